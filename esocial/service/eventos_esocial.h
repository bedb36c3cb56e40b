#pragma once
// TEventoseSocial: the component's root event container (TVrexeSocial::Eventos). It is the
// TEventos of every event list, with what needs the component: saving into the eSocial
// folder of the employer and the day.

#include <string>

#include "esocial/events/eventos.h"

class TVrexeSocial;

class TEventoseSocial : public TEventos {
 public:
  explicit TEventoseSocial(TVrexeSocial& AOwner);

  using TEventos::SaveToFiles;
  // Saves every event into the event folder, Arquivos.GetPatheSocial(now,
  // Geral.IdEmpregador) with a trailing delimiter (created when missing), one folder for
  // the whole call; Gerados lists the files. Returns that folder.
  std::string SaveToFiles();

 private:
  TVrexeSocial& FOwner;
};
