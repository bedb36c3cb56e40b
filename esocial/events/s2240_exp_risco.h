#pragma once
// S-2240 (evtExpRisco): the worker's exposure to environmental risk factors
// and the protective equipment used.

#include <string>

#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"

// Start or change of the exposure conditions; written only when dtCondicao
// is set.
struct TExpRisco {
  TDateTime dtCondicao;
  TInfoAmbCollection InfoAmb;
};
struct TiniExpRisco : TExpRisco {};
struct TaltExpRisco : TExpRisco {};

// End of the exposure: only the environment codes are written.
struct TfimExpRisco {
  TDateTime dtFimCondicao;
  TInfoAmbCollection infoAmb;
};

// Person responsible for the environmental records.
struct TRespRegItem {
  TDateTime dtIni;
  TDateTime dtFim;
  std::string nisResp;
  std::string nrOc;
  tpuf ufOC{};
};
using TRespRegCollection = TOwnedCollection<TRespRegItem>;

struct TinfoExpRisco {
  TiniExpRisco iniExpRisco;
  TaltExpRisco altExpRisco;
  TfimExpRisco fimExpRisco;
  TRespRegCollection respReg;
};

class TEvtExpRisco : public TeSocialEvento {
 public:
  using TeSocialEvento::TeSocialEvento;

  bool GerarXML() override;

  TIdeEvento2 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TIdeVinculo IdeVinculo;
  TinfoExpRisco infoExpRisco;

 private:
  void GerarInfoExpRisco();
  // iniExpRisco / altExpRisco with its date element and the full
  // environment list.
  void GerarExpRisco(TExpRisco& exp, const std::string& grupo, const std::string& tagData);
  void GerarInfoAmb(TInfoAmbCollection& ambientes);
  void GerarFatRisco(TFatRiscoCollection& fatores);
  void GerarEpcEpi(TEpcEpi& epcEpi);
  void GerarFimExpRisco(const TfimExpRisco& fim);
  void GerarRespReg(const TRespRegCollection& responsaveis);
};

class TS2240CollectionItem : public TEventoCollectionItem<TEvtExpRisco, TTipoEvento::teS2240> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtExpRisco& EvtExpRisco() { return Evento(); }
};
using TS2240Collection = TEventoCollection<TS2240CollectionItem>;
