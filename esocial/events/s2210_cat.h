/*
 * Declares the S-2210 event and its data: the registrant, the accident place, lists of affected
 * parts and causing agents, the medical certificate, the reference to an earlier CAT, and TCat,
 * which gathers them. TEvtCAT has one private writer per group, and GerarCAT calls them in the
 * order of TCat's members. TS2210CollectionItem binds the event to teS2210 within an event
 * collection.
 */
#pragma once
// S-2210 (evtCAT): the work accident communication (CAT).

#include <string>

#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"

// Who registers the CAT.
struct TIdeRegistrador {
  tpTpRegistrador tpRegistrador{};
  tpTpInsc tpInsc{};
  std::string nrInsc;
};

struct TLocalAcidente {
  tpTpLocal tpLocal{};
  std::string dscLocal;
  std::string dscLograd;
  std::string nrLograd;
  // Passed through InteiroOpcional and written as an optional seven-character text field.
  int codMunic = 0;
  tpuf uf{};
  std::string cnpjLocalAcid;
  std::string pais;
  std::string codPostal;
};

struct TParteAtingidaItem {
  // Written as a required text field of up to nine characters.
  int codParteAting = 0;
  tpLateralidade lateralidade{};
};
using TParteAtingidaColecao = TOwnedCollection<TParteAtingidaItem>;

struct TAgenteCausadorItem {
  int codAgntCausador = 0;
};
using TAgenteCausadorColecao = TOwnedCollection<TAgenteCausadorItem>;

// The medical certificate; written only when dtAtendimento is set.
struct TAtestado {
  std::string codCNES;
  TDateTime dtAtendimento;
  std::string hrAtendimento;  // "hhmm"
  tpSimNao indInternacao{};
  int durTrat = 0;  // days
  tpSimNao indAfast{};
  // An integer code, written as optional text of up to nine characters through InteiroOpcional.
  int dscLesao = 0;
  std::string dscCompLesao;
  std::string diagProvavel;
  std::string codCID;
  std::string observacao;
  TEmitente Emitente;
};

// The earlier CAT a reopening or death communication refers to; written only
// when dtCatOrig is set.
struct TCatOrigem {
  TDateTime dtCatOrig;
  std::string nrCatOrig;
};

struct TCat {
  TDateTime dtAcid;
  std::string TpAcid;            // accident type code, "1.0.01"
  std::string hrAcid;            // "hhmm"
  std::string hrsTrabAntesAcid;  // "hhmm"
  tpTpCat tpCat{};
  tpSimNao indCatObito{};
  // This field feeds the element dtObito.
  TDateTime dtOBito;
  tpSimNao indComunPolicia{};
  // Written like dscLesao, as optional text through InteiroOpcional.
  int codSitGeradora = 0;
  tpIniciatCAT iniciatCAT{};
  std::string observacao;
  TLocalAcidente LocalAcidente;
  TParteAtingidaColecao ParteAtingida;
  TAgenteCausadorColecao AgenteCausador;
  TAtestado Atestado;
  TCatOrigem CatOrigem;
};

class TEvtCAT : public TeSocialEvento {
 public:
  using TeSocialEvento::TeSocialEvento;

  bool GerarXML() override;

  TIdeEvento2 IdeEvento;
  // Written by GerarIdeRegistrador, ahead of the employer.
  TIdeRegistrador IdeRegistrador;
  TIdeEmpregador IdeEmpregador;
  TideTrabalhador2 IdeTrabalhador;
  TCat Cat;

 private:
  void GerarIdeRegistrador();
  void GerarCAT();
  void GerarLocalAcidente(const TLocalAcidente& local);
  void GerarAtestado(const TAtestado& atestado);
  void GerarCatOrigem(const TCatOrigem& origem);
};

class TS2210CollectionItem : public TEventoCollectionItem<TEvtCAT, TTipoEvento::teS2210> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtCAT& EvtCAT() { return Evento(); }
};
using TS2210Collection = TEventoCollection<TS2210CollectionItem>;
