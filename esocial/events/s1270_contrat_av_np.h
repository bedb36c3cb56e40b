#pragma once
// S-1270 (evtContratAvNP): the contribution bases of casual non-port workers
// hired in one period, per establishment and tax section.

#include <string>

#include "esocial/core/common.h"
#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"

struct TRemunAvNPItem {
  tpTpInsc tpInsc{};
  std::string nrInsc;
  std::string codLotacao;
  double vrBcCp00 = 0;
  double vrBcCp15 = 0;
  double vrBcCp20 = 0;
  double vrBcCp25 = 0;
  double vrBcCp13 = 0;
  double vrBcFgts = 0;
  double vrDescCP = 0;
};
using TRemunAvNPColecao = TOwnedCollection<TRemunAvNPItem>;

class TEvtContratAvNP : public TeSocialEvento {
 public:
  explicit TEvtContratAvNP(TVrexeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

  bool GerarXML() override;

  TIdeEvento3 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TRemunAvNPColecao remunAvNp;

 private:
  void GerarRemunAvNP();
};

class TS1270CollectionItem : public TEventoCollectionItem<TEvtContratAvNP, TTipoEvento::teS1270> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtContratAvNP& EvtContratAvNP() { return Evento(); }
};
using TS1270Collection = TEventoCollection<TS1270CollectionItem>;
