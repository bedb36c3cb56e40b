#pragma once
// S-2220 (evtMonit): the occupational health certificate (ASO) with its
// examinations. The application never fills it; it is generated like the
// other events when present.

#include <string>

#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"

// The professional responsible for the biological monitoring.
struct TRespMonit {
  std::string NisResp;
  std::string NrConsClasse;
  tpuf UfConsClasse{};
};

struct TExameColecaoItem {
  TDateTime DtExm;
  int ProcRealizado = 0;
  std::string obsProc;
  tpInterprExm interprExm{};
  tpOrdExame ordExame{};
  TDateTime dtIniMonit;
  TDateTime dtFimMonit;
  tpIndResult indResult{};
  TRespMonit respMonit;
};
using TExameColecao = TOwnedCollection<TExameColecaoItem>;

struct TCrm {
  std::string NrCRM;
  tpuf UfCRM{};
};

struct TMedico {
  std::string NmMed;
  TCrm CRM;
};

struct TIdeServSaude {
  std::string CodCNES;
  std::string FrmCtt;
  std::string Email;
  TMedico Medico;
};

struct TAso {
  TDateTime DtAso;
  tpTpAso tpAso{};
  tpResAso ResAso{};
  TExameColecao Exame;
  TIdeServSaude IdeServSaude;
};

class TevtMonit : public TeSocialEvento {
 public:
  using TeSocialEvento::TeSocialEvento;

  bool GerarXML() override;

  TIdeEvento2 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TIdeVinculo IdeVinculo;
  TAso Aso;

 private:
  void GerarAso();
  void GerarExame(const TExameColecao& exames);
  void GerarIdeServSaude(const TIdeServSaude& servico);
};

class TS2220CollectionItem : public TEventoCollectionItem<TevtMonit, TTipoEvento::teS2220> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TevtMonit& evtMonit() { return Evento(); }
};
using TS2220Collection = TEventoCollection<TS2220CollectionItem>;
