#pragma once
// S-1207 (evtBenPrRP): the benefits paid to one beneficiary of a public
// pension regime in one period. The data classes live in the namespace
// esS1207: several share names with S-1200's and S-1210's.

#include <string>

#include "esocial/core/common.h"
#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"

namespace esS1207 {

struct TIdeBenef {
  std::string cpfBenef;
};

struct TItensCollectionItem {
  std::string codRubr;
  std::string ideTabRubr;
  double vrRubr = 0;
};
using TItensCollection = TOwnedCollection<TItensCollectionItem>;

struct TDMDevCollectionItem {
  int tpBenef = 0;
  std::string nrBenefic;
  std::string ideDmDev;
  TItensCollection itens;
};
using TDMDevCollection = TOwnedCollection<TDMDevCollectionItem>;

}  // namespace esS1207

class TEvtBenPrRP : public TeSocialEvento {
 public:
  explicit TEvtBenPrRP(TVrexeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

  bool GerarXML() override;

  TIdeEvento3 ideEvento;
  TIdeEmpregador ideEmpregador;
  esS1207::TIdeBenef ideBenef;
  esS1207::TDMDevCollection dmDev;

 private:
  void GerarDmDev();
};

class TS1207CollectionItem : public TEventoCollectionItem<TEvtBenPrRP, TTipoEvento::teS1207> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtBenPrRP& evtBenPrRP() { return Evento(); }
};
using TS1207Collection = TEventoCollection<TS1207CollectionItem>;
