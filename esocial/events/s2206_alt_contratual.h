#pragma once
// S-2206: change of a worker's employment contract. The regime and contract
// groups have writers of their own: they carry fewer fields than those of the
// admission.

#include <memory>
#include <string>

#include "esocial/core/common.h"
#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "foundation/util/date_time.h"

// Public servants: reason of the change.
struct TServPubl {
  tpMtvAlt mtvAlter{};
};

class TInfoContratoS2206 : public TInfoContrato {
 public:
  TServPubl& servPubl() { return MakeOnFirstRead(FservPubl); }
  bool servPublInst() const { return FservPubl != nullptr; }

 private:
  std::unique_ptr<TServPubl> FservPubl;
};

struct TAltContratual {
  TDateTime dtALteracao;  // element dtAlteracao
  TDateTime dtEf;
  std::string dscAlt;
  TVinculo Vinculo;  // only tpRegPrev is written
  TInfoRegimeTrab infoRegimeTrab;
  TInfoContratoS2206 infoContrato;
};

class TEvtAltContratual : public TeSocialEvento {
 public:
  using TeSocialEvento::TeSocialEvento;

  bool GerarXML() override;

  TIdeEvento2 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TIdeVinculo IdeVinculo;
  TAltContratual AltContratual;

 private:
  void GerarAltContratual();
  // infoCeletista when the union's CNPJ is given, else infoEstatutario when
  // the plan code is not "0"; possibly neither.
  void GerarInfoRegimeTrabS2206(const TInfoRegimeTrab& regime);
  void GerarInfoContratoS2206(TInfoContratoS2206& contrato, const TInfoRegimeTrab& regime);
};

class TS2206CollectionItem : public TEventoCollectionItem<TEvtAltContratual, TTipoEvento::teS2206> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtAltContratual& EvtAltContratual() { return Evento(); }
  const TEvtAltContratual& EvtAltContratual() const { return Evento(); }
};
using TS2206Collection = TEventoCollection<TS2206CollectionItem>;
