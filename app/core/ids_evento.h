#pragma once
// The event Ids of an installation's employers. An Id is "ID", the employer
// (its kind and 14 digits), the second it was made and a sequence of five
// digits. The service answers an Id it already knows with that event's
// first receipt (a duplicate), so an employer never gets the same Id twice:
// not from two presses within one second, not from two runs of the program,
// not from two company folders of the same employer.
//
// The last Id given to each employer is kept in a small file of the
// installation's root folder, "KVESOCIAL_IDS/<kind and 14 digits>.ID", read
// and written under that file's lock. A new Id is the one the clock and the
// builder ask for when it comes after the last one, else the one right after
// it (the sequence moves on, then the second). The file is written in place
// and not flushed: a lot is flushed, with its Ids, before it leaves, and a
// machine that stops comes back with its clock past the seconds used.
//
//   TIdsEvento ids;
//   ids.Pasta(raiz);
//   std::string id = ids.Reserva(candidato);  // "ID" + 34 digits

#include <filesystem>
#include <string>

#include "platform/xbase/file_io.h"

class TIdsEvento {
 public:
  // The folder of the Id files (the installation's root folder).
  void Pasta(const std::filesystem::path& pasta);
  // The Id to give for `candidato` (an Id of the form above), recorded as
  // the employer's last. Raises EKvError when the Id file cannot be used.
  std::string Reserva(const std::string& candidato);

 private:
  void Abre(const std::string& empregador);

  std::filesystem::path pasta_;
  std::string empregador_;  // whose file is open
  xbase::TFile arquivo_;
};

// Whether the text has the form of an event Id ("ID" + 34 digits).
bool FormaDeIdEvento(const std::string& id);
// The Id right after `id`, of the same employer: the next sequence, or the
// first of the next second after sequence 99999.
std::string IdSeguinte(const std::string& id);
