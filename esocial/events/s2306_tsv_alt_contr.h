#pragma once
// S-2306 (evtTSVAltContr): change of the contract conditions of a worker
// without an employment bond.

#include "esocial/core/evento_collection.h"
#include "esocial/events/evento_tsv.h"

// S-2300 has a larger group of the same name.
namespace esS2306 {

struct TinfoComplementares {
  TcargoFuncao cargoFuncao;
  TRemuneracao Remuneracao;
  TinfoEstagiario infoEstagiario;
};

}  // namespace esS2306

struct TinfoTSVAlteracao {
  TDateTime dtAlteracao;
  tpNatAtividade natAtividade{};
  esS2306::TinfoComplementares infoComplementares;
};

class TEvtTSVAltContr : public TeSocialEventoTSV {
 public:
  using TeSocialEventoTSV::TeSocialEventoTSV;

  bool GerarXML() override;

  TIdeEvento2 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TideTrabSemVinc IdeTrabSemVinc;
  TinfoTSVAlteracao infoTSVAlteracao;

 private:
  void GerarInfoTSVAlteracao();
};

class TS2306CollectionItem : public TEventoCollectionItem<TEvtTSVAltContr, TTipoEvento::teS2306> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtTSVAltContr& EvtTSVAltContr() { return Evento(); }
};
using TS2306Collection = TEventoCollection<TS2306CollectionItem>;
