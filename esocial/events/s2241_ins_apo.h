#pragma once
// S-2241 (evtInsApo): unhealthy or dangerous working conditions and
// special-retirement conditions.

#include <string>

#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"

// One condition (start, change or end): its date and the environments. The
// condition classes name the date after their element; it is one field.
struct TInsPerApo {
  TDateTime DtCondicao;
  TInfoAmbCollection InfoAmb;
};
struct TiniInsalPeric : TInsPerApo {
  TDateTime& DtiniCondicao() { return DtCondicao; }
};
struct TaltInsalPeric : TInsPerApo {
  TDateTime& DtaltCondicao() { return DtCondicao; }
};
struct TfimInsalPeric : TInsPerApo {
  TDateTime& DtfimCondicao() { return DtCondicao; }
};
struct TiniAposentEsp : TInsPerApo {
  TDateTime& DtiniCondicao() { return DtCondicao; }
};
struct TaltAposentEsp : TInsPerApo {
  TDateTime& DtaltCondicao() { return DtCondicao; }
};
struct TfimAposentEsp : TInsPerApo {
  TDateTime& DtfimCondicao() { return DtCondicao; }
};

struct TInsalPeric {
  TiniInsalPeric iniInsalPeric;
  TaltInsalPeric altInsalPeric;
  TfimInsalPeric fimInsalPeric;
};

struct TAposentEsp {
  TiniAposentEsp iniAposentEsp;
  TaltAposentEsp altAposentEsp;
  TfimAposentEsp fimAposentEsp;
};

class TEvtInsApo : public TeSocialEvento {
 public:
  using TeSocialEvento::TeSocialEvento;

  bool GerarXML() override;

  TIdeEvento2 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TIdeVinculo IdeVinculo;
  TInsalPeric InsalPeric;
  TAposentEsp AposentEsp;

 private:
  // One condition group when its date is set: the date element, then one
  // environment group per item named `grupoAmbiente`, with the risk factor
  // codes when `comFatores`.
  void GerarCondicao(const TInsPerApo& condicao, const std::string& grupo,
                     const std::string& tagData, const std::string& grupoAmbiente, bool comFatores);
};

class TS2241CollectionItem : public TEventoCollectionItem<TEvtInsApo, TTipoEvento::teS2241> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtInsApo& EvtInsApo() { return Evento(); }
};
using TS2241Collection = TEventoCollection<TS2241CollectionItem>;
