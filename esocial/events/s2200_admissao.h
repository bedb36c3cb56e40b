#pragma once
// S-2200: admission and initial registration of a worker with the complete
// worker (trabalhador) and bond (vinculo) data.

#include "esocial/core/common.h"
#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"

class TEvtAdmissao : public TeSocialEvento {
 public:
  using TeSocialEvento::TeSocialEvento;

  bool GerarXML() override;

  TIdeEvento2 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TTrabalhador Trabalhador;
  TVinculo Vinculo;
};

class TS2200CollectionItem : public TEventoCollectionItem<TEvtAdmissao, TTipoEvento::teS2200> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtAdmissao& EvtAdmissao() { return Evento(); }
  const TEvtAdmissao& EvtAdmissao() const { return Evento(); }
};
using TS2200Collection = TEventoCollection<TS2200CollectionItem>;
