/*
 * Holds a worker's registration data as plain structs nested by value under TTrabalhador. Every
 * group, including the two address variants, exists from construction, so only field values show
 * whether one was filled. TTrabalhador::ExtrangeiroSN is what picks between the address groups.
 * The dependent list is the only repeated group.
 */
#pragma once
// Worker registration groups (S-2200, S-2205, S-2300).

#include <string>

#include "esocial/core/esocial_enums.h"
#include "esocial/core/owned_collection.h"
#include "foundation/util/date_time.h"

struct TNascimento {
  TDateTime dtNascto;
  int codMunic = 0;
  std::string UF;
  std::string PaisNascto;
  std::string PaisNac;
  std::string NmMae;
  std::string NmPai;
};

struct TCTPS {
  std::string NrCtps;
  std::string SerieCtps;
  std::string UfCtps;
};

struct TRIC {
  std::string NrRic;
  std::string OrgaoEmissor;
  TDateTime DtExped;
};

struct TRG {
  std::string NrRg;
  std::string OrgaoEmissor;
  TDateTime DtExped;
};

struct TRNE {
  std::string NrRne;
  std::string OrgaoEmissor;
  TDateTime DtExped;
};

struct TOC {
  std::string NrOc;
  std::string OrgaoEmissor;
  TDateTime DtExped;
  TDateTime DtValid;
};

// categoriaCnh starts at cnA and ufCnh at ufAC, both first values, so an unset licence cannot be
// told from those values alone.
struct TCNH {
  std::string nrRegCnh;
  TDateTime DtExped;
  tpuf ufCnh{};
  TDateTime DtValid;
  TDateTime dtPriHab;
  tpCnh categoriaCnh{};
};

struct TDocumentos {
  TCTPS CTPS;
  TRIC RIC;
  TRG RG;
  TRNE RNE;
  TOC OC;
  TCNH CNH;
};

// UF here is tpuf, whereas TNascimento::UF is text; CodMunic is a plain int.
struct TBrasil {
  std::string TpLograd;
  std::string DscLograd;
  std::string NrLograd;
  std::string Complemento;
  std::string Bairro;
  std::string Cep;
  int CodMunic = 0;
  tpuf UF{};
};

struct TExterior {
  std::string PaisResid;
  std::string DscLograd;
  std::string NrLograd;
  std::string Complemento;
  std::string Bairro;
  std::string NmCid;
  std::string CodPostal;
};

struct TEndereco {
  TBrasil Brasil;
  TExterior Exterior;
};

struct TTrabEstrangeiro {
  TDateTime DtChegada;
  tpClassTrabEstrang ClassTrabEstrang{};
  std::string CasadoBr;
  std::string FilhosBr;
};

// Every tpSimNao flag starts at tpSim, its first value, so a group that was never filled reads as
// tpSim throughout.
struct TInfoDeficiencia {
  tpSimNao DefFisica{};
  tpSimNao DefMental{};
  tpSimNao DefIntelectual{};
  tpSimNao DefMotora{};
  tpSimNao DefVisual{};
  tpSimNao DefAuditiva{};
  tpSimNao ReabReadap{};
  tpSimNao infoCota{};
  std::string Observacao;
};

struct TDependenteCollectionItem {
  tpTpDep tpDep{};
  std::string nmDep;
  TDateTime dtNascto;
  std::string cpfDep;
  tpSimNao depIRRF{};
  tpSimNao depSF{};
  tpSimNao incTrab{};
};
using TDependenteCollection = TOwnedCollection<TDependenteCollectionItem>;

struct TAposentadoria {
  tpSimNao TrabAposent{};
};

struct TContatoTrabalhador {
  std::string FonePrinc;
  std::string FoneAlternat;
  std::string EmailPrinc;
  std::string EmailAlternat;
};

// RacaCor and EstCiv are plain ints, and Sexo and GrauInstr are text, so none passes through a
// code list. IndPriEmpr starts at tpSim.
struct TTrabalhador {
  std::string CpfTrab;
  std::string NisTrab;
  std::string NmTrab;
  std::string Sexo;
  int RacaCor = 0;
  int EstCiv = 0;
  std::string GrauInstr;
  std::string nmSoc;
  tpSimNao IndPriEmpr{};
  TNascimento Nascimento;
  TDocumentos Documentos;
  TEndereco Endereco;
  TTrabEstrangeiro TrabEstrangeiro;
  TInfoDeficiencia InfoDeficiencia;
  TDependenteCollection Dependente;
  TAposentadoria Aposentadoria;
  TContatoTrabalhador Contato;
  bool ExtrangeiroSN = false;  // true: the worker's address is the foreign one
};
