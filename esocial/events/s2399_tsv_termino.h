#pragma once
// S-2399 (evtTSVTermino): end of the activity of a worker without an
// employment bond, with the amounts paid on termination.

#include <string>

#include "esocial/core/evento_collection.h"
#include "esocial/events/evento_tsv.h"

// The dismissal and remuneration events have statement types of the same
// name with other contents, hence the namespace.
namespace esS2399 {

struct TDmDevCollectionItem {
  std::string ideDmDev;
  TideEstabLotCollection ideEstabLot;
};
using TDmDevCollection = TOwnedCollection<TDmDevCollectionItem>;

}  // namespace esS2399

class TVerbasRescS2399 : public TVerbasResc {
 public:
  esS2399::TDmDevCollection dmDev;
};

struct TInfoTSVTermino {
  TDateTime dtTerm;
  std::string mtvDesligTSV;
  TVerbasRescS2399 verbasResc;
  TQuarentena quarentena;
  // Alimony: categories 201, 202 and 721, layout 2.5.00 only.
  double percAliment = 0;
  double vrAlim = 0;
  tpPensaoAlim pensAlim{};
};

class TEvtTSVTermino : public TeSocialEventoTSV {
 public:
  using TeSocialEventoTSV::TeSocialEventoTSV;

  bool GerarXML() override;

  TIdeEvento2 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TideTrabSemVinc IdeTrabSemVInc;
  TInfoTSVTermino InfoTSVTermino;

 private:
  void GerarInfoTSVTermino();
  void GerarVerbasResc(TVerbasRescS2399& verbas);
};

class TS2399CollectionItem : public TEventoCollectionItem<TEvtTSVTermino, TTipoEvento::teS2399> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtTSVTermino& EvtTSVTermino() { return Evento(); }
};
using TS2399Collection = TEventoCollection<TS2399CollectionItem>;
