#pragma once
// The base of every event object and the identification groups: event,
// employer, transmitter, worker, bond, validity period.

#include <string>

#include "esocial/core/common_payroll.h"
#include "esocial/core/esocial_enums.h"

// Base of every event object.
class TeSocial {
 public:
  virtual ~TeSocial() = default;

  std::string Id;      // the event Id
  int Sequencial = 0;  // sequence number used to build the Id; 0 asks for a random one
};

// ideEvento of the table events, S-2190 and S-3000.
struct TIdeEvento {
  TpTpAmb TpAmb{};
  TpProcEmi ProcEmi{};
  std::string VerProc;
};

// ideEvento of the non-periodic worker events.
struct TIdeEvento2 : TIdeEvento {
  tpIndRetificacao indRetif{};
  std::string NrRecibo;
};

// ideEvento of the periodic events except S-1298.
struct TIdeEvento3 : TIdeEvento2 {
  tpIndApuracao IndApuracao{};
  std::string perApur;
};

// ideEvento of S-1298.
struct TIdeEvento4 {
  TpTpAmb TpAmb{};
  TpProcEmi ProcEmi{};
  std::string VerProc;
  tpIndApuracao IndApuracao{};
  std::string perApur;
};

// ideEvento of the totalizer records.
struct TIdeEvento5 {
  std::string nrRecArqBase;
  tpIndApuracao IndApuracao{};
  std::string perApur;
};

// ideFolhaPagto inside the exclusion data of S-3000.
struct TIdeFolhaPagto {
  tpIndApuracao indApuracao{};
  std::string perApur;
};

// An inscription: kind and number.
struct TInscricao {
  tpTpInsc TpInsc{};
  std::string NrInsc;
};

struct TIdeEmpregador : TInscricao {
  bool OrgaoPublico = false;
};

// The transmitter of a batch and of the send response.
struct TIdeTransmissor : TIdeEmpregador {};

struct TIdeEstabVinc : TInscricao {};

// ideTomadorServ of a temporary worker.
struct TIdeTomadorServ : TInscricao {
  TIdeEstabVinc ideEstabVinc;
};

// Employer of an apprentice.
struct TAprend : TInscricao {};

struct TideTrabalhador {
  std::string cpfTrab;
};

struct TideTrabalhador2 : TideTrabalhador {
  std::string nisTrab;
};

struct TideTrabalhador3 : TideTrabalhador {
  TProcJudTrabCollection procJudTrab;
};

// ideTrabSemVinculo of S-2306 and S-2399.
struct TideTrabSemVinc : TideTrabalhador2 {
  int codCateg = 0;
};

// ideVinculo of the worker events that refer to an existing bond.
struct TIdeVinculo {
  std::string cpfTrab;
  std::string nisTrab;
  std::string matricula;
  int codCateg = 0;
};

// idePeriodo and novaValidade of the table events; periods as "AAAA-MM".
struct TIdePeriodo {
  std::string IniValid;
  std::string FimValid;
};

// Country of a payment abroad.
struct TIdePais {
  std::string codPais;
  tpIndNIF indNIF{};
  std::string nifBenef;
};

// Address abroad of a payment abroad.
struct TEndExt {
  std::string dscLograd;
  std::string nrLograd;
  std::string complem;
  std::string bairro;
  std::string nmCid;
  std::string codPostal;
};

// Issuer of a medical certificate.
struct TEmitente {
  std::string nmEmit;
  tpIdeOC ideOC{};
  std::string nrOc;
  std::string ufOC;
};

// Person responsible for the information (S-1295, S-1299).
struct TIdeRespInf {
  std::string nmResp;
  std::string cpfResp;
  std::string telefone;
  std::string email;
};

// Contact of the employer (S-1000).
struct TContato {
  std::string NmCtt;
  std::string CpfCtt;
  std::string FoneFixo;
  std::string FoneCel;
  std::string Email;
};
