#pragma once
// S-3000 (evtExclusao): asks eSocial to exclude an event it has already
// accepted, named by the excluded event's type and receipt number and
// identified by the worker, the payroll period or both.

#include <string>

#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"

struct TInfoExclusao {
  TTipoEvento tpEvento{};  // type of the excluded event
  std::string nrRecEvt;    // its receipt number
  TideTrabalhador2 IdeTrabalhador;
  TIdeFolhaPagto IdeFolhaPagto;
};

class TEvtExclusao : public TeSocialEvento {
 public:
  using TeSocialEvento::TeSocialEvento;

  bool GerarXML() override;

  // The excluded types identified by the worker and, when given, the period.
  static bool IdentificaPorTrabalhadorEPeriodo(TTipoEvento tpEvento);

  TIdeEvento IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TInfoExclusao InfoExclusao;

 private:
  void GerarInfoExclusao();
};

class TS3000CollectionItem : public TEventoCollectionItem<TEvtExclusao, TTipoEvento::teS3000> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtExclusao& EvtExclusao() { return Evento(); }
};
using TS3000Collection = TEventoCollection<TS3000CollectionItem>;
