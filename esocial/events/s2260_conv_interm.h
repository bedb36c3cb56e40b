#pragma once
// S-2260: call of an intermittent worker for a period of work.

#include <string>

#include "esocial/core/common.h"
#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "foundation/util/date_time.h"

struct Tjornada {
  std::string codHorContrat;
  std::string dscJornada;
};

// Where the work is done; the address only when it is not the employer's
// establishment.
struct TlocalTrab {
  std::string indLocal;
  TBrasil localTrabInterm;
};

struct TInfoConvInterm {
  std::string codConv;
  TDateTime dtInicio;
  TDateTime dtFim;
  TDateTime dtPrevPgto;  // written from layout 2.4.02 on
  Tjornada jornada;
  TlocalTrab localTrab;
};

class TEvtConvInterm : public TeSocialEvento {
 public:
  using TeSocialEvento::TeSocialEvento;

  bool GerarXML() override;

  TIdeEvento2 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TIdeVinculo IdeVinculo;
  TInfoConvInterm InfoConvInterm;

 private:
  void GerarInfoConvInterm();
};

class TS2260CollectionItem : public TEventoCollectionItem<TEvtConvInterm, TTipoEvento::teS2260> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtConvInterm& EvtConvInterm() { return Evento(); }
  const TEvtConvInterm& EvtConvInterm() const { return Evento(); }
};
using TS2260Collection = TEventoCollection<TS2260CollectionItem>;
