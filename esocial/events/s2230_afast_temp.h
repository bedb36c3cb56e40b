#pragma once
// S-2230: temporary leave of a worker. One event carries the start of a
// leave, its rectification, its end, or start and end together; which parts
// are written follows from which of their dates are given.

#include <memory>
#include <string>

#include "esocial/core/common.h"
#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "foundation/util/date_time.h"

class TinfoAtestadoItem {
 public:
  std::string codCID;
  int qtDiasAfast = 0;

  TEmitente& Emitente() { return MakeOnFirstRead(FEmitente); }
  bool emitenteInst() const { return FEmitente != nullptr; }

 private:
  std::unique_ptr<TEmitente> FEmitente;
};
using TinfoAtestado = TOwnedCollection<TinfoAtestadoItem>;

// Assignment to another body: the receiving body and who bears the pay.
struct TinfoCessao {
  std::string cnpjCess;
  tpInfOnus infOnus{};
};

// Union mandate: the union and who bears the pay.
struct TinfoMandSind {
  std::string cnpjSind;
  tpOnusRemun infOnusRemun{};
};

class TiniAfastamento : public TAfastamento {
 public:
  tpSimNao infoMesmoMtv{};
  tpTpAcidTransito tpAcidTransito{};
  std::string Observacao;
  TinfoCessao infoCessao;
  TinfoMandSind infoMandSind;

  TinfoAtestado& infoAtestado() { return MakeOnFirstRead(FinfoAtestado); }
  bool infoAtestadoInst() const { return FinfoAtestado != nullptr; }

 private:
  std::unique_ptr<TinfoAtestado> FinfoAtestado;
};

// Rectification of a leave already sent: its origin and, for a review or a
// court decision, the process.
struct TinfoRetif {
  int origRetif = 0;
  tpTpProc tpProc{};
  std::string nrProc;
};

struct TfimAfastamento {
  TDateTime dtTermAfast;
};

struct TinfoAfastamento {
  TiniAfastamento iniAfastamento;
  TinfoRetif infoRetif;
  TfimAfastamento fimAfastamento;
};

class TEvtAfastTemp : public TeSocialEvento {
 public:
  using TeSocialEvento::TeSocialEvento;

  bool GerarXML() override;

  TIdeEvento2 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TIdeVinculo IdeVinculo;
  TinfoAfastamento infoAfastamento;

 private:
  void GerarInfoAfastamento();
  void GerarIniAfastamento(TiniAfastamento& ini);
  void GerarInfoAtestado(TinfoAtestado& atestados);
};

class TS2230CollectionItem : public TEventoCollectionItem<TEvtAfastTemp, TTipoEvento::teS2230> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtAfastTemp& EvtAfastTemp() { return Evento(); }
  const TEvtAfastTemp& EvtAfastTemp() const { return Evento(); }
};
using TS2230Collection = TEventoCollection<TS2230CollectionItem>;
