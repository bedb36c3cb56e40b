#pragma once
// The records that hold what the eSocial batch services answer: the status of
// a batch or event with its occurrences, reception and processing data, and
// the receipt of an event with the worker's contract portrait. Filled by the
// readers TRetEnvioLote and TRetConsultaLote; every field starts empty (texts
// "", numbers 0, dates unset, enumerations at their first value).

#include <functional>
#include <string>

#include "esocial/core/common.h"
#include "esocial/core/esocial_enums.h"
#include "esocial/core/owned_collection.h"
#include "foundation/util/date_time.h"

// Receives a message meant for the user (the application shows it or logs it).
using TOnMensagemRetorno = std::function<void(const std::string& Msg)>;

// One occurrence of a batch status. Tipo: 1 error, 2 warning.
struct TOcorrenciasCollectionItem {
  int Codigo = 0;
  std::string Descricao;
  int Tipo = 0;
  std::string Localizacao;
};
using TOcorrenciasCollection = TOwnedCollection<TOcorrenciasCollectionItem>;

// One occurrence of a processed event.
struct TOcorrenciasProcCollectionItem {
  int Codigo = 0;
  std::string Descricao;
  int Tipo = 0;
  std::string Localizacao;
};
using TOcorrenciasProcCollection = TOwnedCollection<TOcorrenciasProcCollectionItem>;

struct TStatus {
  int cdResposta = 0;
  std::string descResposta;
  int tempoEstimadoConclusao = 0;  // seconds; only the query answer carries it
  TOcorrenciasCollection Ocorrencias;
};

struct TDadosRecepcaoLote {
  TDateTime dhRecepcao;
  std::string versaoAplicRecepcao;
  std::string Protocolo;
};

struct TdadosProcLote {
  std::string versaoAplicProcLote;
};

// Reception of one event.
struct TRecepcao {
  TpTpAmb tpAmb{};
  TDateTime dhRecepcao;
  std::string versaoAplicRecepcao;
  std::string Protocolo;
};

// Processing result of one event.
struct TProcessamento {
  int cdResposta = 0;
  std::string descResposta;
  std::string versaoAplicProcLote;
  TDateTime dhProcessamento;
  TOcorrenciasProcCollection Ocorrencias;
};

struct TCargo {
  std::string codCargo;
  std::string nmCargo;
  std::string codCBO;
};

struct TFuncao {
  std::string codFuncao;
  std::string nmFuncao;  // the answer's dscFuncao
  std::string codCBO;
};

struct TTrabalhadorConsulta {
  std::string CpfTrab;
  std::string NisTrab;
  std::string NmTrab;
};

struct TInfoDeficienciaConsulta {
  std::string infoCota;
};

struct TVinculoConsulta {
  std::string Matricula;
};

struct TInfoCeletistaConsulta {
  TDateTime DtAdm;
  tpTpRegJor TpRegJor{};
  int dtBase = 0;  // month of the collective agreement, 1..12
  std::string cnpjSindCategProf;
};

struct TInfoEstatutarioConsulta {
  TDateTime DtPosse;
  TDateTime DtExercicio;
};

struct TinfoContratoConsulta {
  TCargo Cargo;
  TFuncao Funcao;
  std::string codCateg;
};

struct TLocalTrabGeralConsulta {
  tpTpInsc TpInsc{};
  std::string NrInsc;
  std::string Cnae;
};

struct THorarioConsultaCollectionItem {
  tpTpDia dia{};
  std::string codHorContrat;
  std::string hrEntr;
  std::string hrSaida;
  int durJornada = 0;
  std::string perHorFlexivel;
  THorarioIntervaloCollection horarioIntervalo;
};
using THorarioConsultaCollection = TOwnedCollection<THorarioConsultaCollectionItem>;

struct THorContratualConsulta {
  double QtdHrsSem = 0;  // a decimal in the answer (44.5 hours, say)
  tpTpJornada TpJornada{};
  std::string DscTpJorn;
  tpTmpParc tmpParc{};
  THorarioConsultaCollection horario;
};

// The contract portrait that the receipt of an admission or contract event carries.
struct TContrato {
  TInscricao IdeEmpregador;
  TTrabalhadorConsulta Trabalhador;
  TInfoDeficienciaConsulta InfoDeficiencia;
  TVinculoConsulta Vinculo;
  TInfoCeletistaConsulta InfoCeletista;
  TInfoEstatutarioConsulta InfoEstatutario;
  TinfoContratoConsulta InfoContrato;
  TRemuneracao Remuneracao;
  TDuracao Duracao;
  TLocalTrabGeralConsulta LocalTrabGeral;
  THorContratualConsulta HorContratual;
};

struct TRecibo {
  std::string nrRecibo;
  std::string Hash;
  TContrato Contrato;
};
