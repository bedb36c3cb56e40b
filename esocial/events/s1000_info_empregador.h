/*
 * Declares the S-1000 employer-information event as a table event that holds its data in
 * infoEmpregador and writes it in GerarXML through private writers, one for each nested group; the
 * collection item types the generic event item to this event and exposes it under its element
 * name.
 */
#pragma once
// S-1000, employer information: registers, changes or removes the
// employer's registration data for a validity period.

#include "esocial/core/evento_collection.h"
#include "esocial/core/evento_tabela.h"
#include "esocial/events/s1000_info_empregador_dados.h"

class TevtInfoEmpregador : public TeSocialEventoTabela {
 public:
  using TeSocialEventoTabela::TeSocialEventoTabela;

  TInfoEmpregador infoEmpregador;

  bool GerarXML() override;

 private:
  void GerarInfoCadastro(TInfoCadastro& info);
  void GerarDadosIsencao(const TDadosIsencao& dados);
  void GerarContatoEmpregador(const TContato& contato);
  void GerarInfoOP(const TInfoOP& info);
  void GerarInfoComplementares(TInfoComplementares& info);
};

class TS1000CollectionItem
    : public TEventoCollectionItem<TevtInfoEmpregador, TTipoEvento::teS1000> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TevtInfoEmpregador& evtInfoEmpregador() { return Evento(); }
};
using TS1000Collection = TEventoCollection<TS1000CollectionItem>;
