#pragma once
// S-1202 (evtRmnRPPS): the remuneration of a public servant under a public
// pension regime, organised like S-1200 but per establishment (ideEstab),
// with laws in place of collective agreements for earlier periods. The data
// classes live in the namespace esS1202: several share names with S-1200's.

#include <memory>
#include <string>

#include "esocial/core/common.h"
#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "foundation/util/date_time.h"

namespace esS1202 {

class TeS1202IdeTrabalhador : public TideTrabalhador2 {
 public:
  int qtdDepFP = 0;

  TProcJudTrabCollection& procJudTrab() { return MakeOnFirstRead(FprocJudTrab); }
  bool procJudTrabInst() const { return FprocJudTrab != nullptr; }

 private:
  std::unique_ptr<TProcJudTrabCollection> FprocJudTrab;
};

class TRemunPer1202CollectionItem : public TRemunPerCollectionItem {
 public:
  int codCateg = 0;
};
using TRemunPer1202Collection = TOwnedCollection<TRemunPer1202CollectionItem>;

// One establishment; remunPerApur is written for the current period,
// remunPerAnt for an earlier one.
struct TIdeEstabCollectionItem {
  tpTpInsc tpInsc{};
  std::string nrInsc;
  TRemunPer1202Collection remunPerApur;
  TRemunPer1202Collection remunPerAnt;
};
using TIdeEstabCollection = TOwnedCollection<TIdeEstabCollectionItem>;

struct TIdePeriodoCollectionItem {
  std::string perRef;
  TIdeEstabCollection ideEstab;
};
using TIdePeriodoCollection = TOwnedCollection<TIdePeriodoCollectionItem>;

// The law that gave rise to differences of earlier periods.
struct TIdeADCCollectionItem {
  TDateTime DtLei;
  std::string nrLei;
  TDateTime DtEf;
  TIdePeriodoCollection idePeriodo;
};
using TIdeADCCollection = TOwnedCollection<TIdeADCCollectionItem>;

struct TInfoPerApur {
  TIdeEstabCollection ideEstab;
};

struct TInfoPerAnt {
  TIdeADCCollection ideADC;
};

class TDMDevCollectionItem {
 public:
  std::string ideDmDev;

  TInfoPerApur& infoPerApur() { return MakeOnFirstRead(FinfoPerApur); }
  bool infoPerApurInst() const { return FinfoPerApur != nullptr; }
  TInfoPerAnt& infoPerAnt() { return MakeOnFirstRead(FinfoPerAnt); }
  bool infoPerAntInst() const { return FinfoPerAnt != nullptr; }

 private:
  std::unique_ptr<TInfoPerApur> FinfoPerApur;
  std::unique_ptr<TInfoPerAnt> FinfoPerAnt;
};
using TDMDevCollection = TOwnedCollection<TDMDevCollectionItem>;

}  // namespace esS1202

class TEvtRemunRPPS : public TeSocialEvento {
 public:
  explicit TEvtRemunRPPS(TVrexeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

  bool GerarXML() override;

  TIdeEvento3 ideEvento;
  TIdeEmpregador ideEmpregador;
  esS1202::TeS1202IdeTrabalhador ideTrabalhador;
  esS1202::TDMDevCollection dmDev;

 private:
  void GerarIdeTrabalhadorRPPS();
  void GerarDmDev();
  void GerarIdeADC(esS1202::TIdeADCCollection& lista);
  // `remuneracao` is "remunPerApur" or "remunPerAnt": the list of each
  // establishment that is written.
  void GerarIdeEstab(esS1202::TIdeEstabCollection& lista, const std::string& remuneracao);
  void GerarRemunPer(esS1202::TRemunPer1202Collection& lista, const std::string& grupo);
};

class TS1202CollectionItem : public TEventoCollectionItem<TEvtRemunRPPS, TTipoEvento::teS1202> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtRemunRPPS& evtRmnRPPS() { return Evento(); }
};
using TS1202Collection = TEventoCollection<TS1202CollectionItem>;
