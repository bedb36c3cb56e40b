#pragma once
// TEventos: the root of the event containers (initial, table, non-periodic,
// periodic) and the record of the event files of the last save. Events are
// generated and saved container by container in that order, so a run's
// files follow S-1000, S-1005, the tables, the worker events and the
// periodic events.

#include <string>

#include "esocial/core/evento_container.h"
#include "esocial/events/iniciais.h"
#include "esocial/events/nao_periodicos.h"
#include "esocial/events/periodicos.h"
#include "esocial/events/tabelas.h"

class TEventos {
 public:
  // `AOwner` is the eSocial component, owner of the four containers' events.
  explicit TEventos(IComponenteeSocial* AOwner);
  TEventos(const TEventos&) = delete;
  TEventos& operator=(const TEventos&) = delete;

  TIniciais Iniciais;
  TTabelas Tabelas;
  TNaoPeriodicos NaoPeriodicos;
  TPeriodicos Periodicos;
  // The employer kind of the last generation, copied from the component's
  // configuration by GerarXMLs.
  TEmpregador TipoEmpregador{};
  // The event files written by the last save, in the order written.
  TGeradosCollection Gerados;

  // Frees every event of the four containers and forgets the saved files.
  void Clear();
  // Generates every event; the first failure stops the rest and propagates.
  void GerarXMLs();
  // Saves every event into the component's event folder of the employer and
  // the day (Arquivos.GetPatheSocial of Geral.IdEmpregador, created when
  // missing), one folder for the whole call; returns that folder.
  std::string SaveToFiles();
  // Saves every event into `pasta` and lists the files in Gerados, which
  // starts empty; the files are written together, unflushed (TFileBatch). On
  // a failure Gerados holds the files written before it.
  void SaveToFiles(const std::string& pasta);
  // The same into `lote`: nothing is written until its owner commits it (a
  // lot's files are written once the lot is recorded).
  std::string SaveToFiles(TFileBatch& lote);
  void SaveToFiles(const std::string& pasta, TFileBatch& lote);
  int Count() const;

 private:
  std::string PastaDoComponente() const;
  IComponenteeSocial* FOwner;
};
