/*
 * Holds the bond and contract data of a worker as plain structs nested by value, with TVinculo at
 * the top. TVinculo carries the regime groups under TInfoRegimeTrab, the contract under
 * TInfoContrato, and one group for each of the bond's other events. Repeated groups are
 * TOwnedCollection aliases over small item structs. No member is a pointer, so every group exists
 * from construction, and only the field values tell a filled group from an empty one.
 */
#pragma once
// Bond and contract groups (S-2200, S-2206, S-2300, S-2306 and the
// termination events).

#include <string>

#include "esocial/core/common_ident.h"
#include "esocial/core/esocial_enums.h"
#include "esocial/core/owned_collection.h"
#include "foundation/util/date_time.h"

struct TFGTS {
  tpOpcFGTS OpcFGTS{};
  TDateTime DtOpcFGTS;
};

struct TIdeTrabSubstituidoCollectionItem {
  std::string CpfTrabSubst;
};
using TIdeTrabSubstituidoCollection = TOwnedCollection<TIdeTrabSubstituidoCollectionItem>;

// hipLeg is a plain int with no code list, while tpinclContr goes through tpInclContr and starts
// at icLocaisSemFiliais. The substitute list holds one CPF text per item.
struct TTrabTemporario {
  int hipLeg = 0;
  std::string justContr;
  tpInclContr tpinclContr{};
  std::string justProrr;
  TIdeTomadorServ IdeTomadorServ;
  TIdeTrabSubstituidoCollection IdeTrabSubstituido;
};

// TpAdmissao starts at taAdmissao and NatAtividade at navNaoInformar. dtBase is a plain int with
// no code list, and cnpjSindCategProf is free text.
struct TInfoCeletista {
  TDateTime DtAdm;
  tpTpAdmissao TpAdmissao{};
  tpTpIndAdmissao IndAdmissao{};
  tpTpRegJor TpRegJor{};
  tpNatAtividade NatAtividade{};
  int dtBase = 0;
  std::string cnpjSindCategProf;
  TFGTS FGTS;
  TTrabTemporario TrabTemporario;
  TAprend aprend;
};

struct TInfoDecJud {
  std::string nrProcJud;
};

// Once the tpPlanRP field is declared, the bare name means the field inside this struct. Its own
// declaration therefore names the enumeration as ::tpPlanRP, and a later member needing the type
// must qualify it the same way. An unset plan holds prpPlanoPrevidenciarioOuUnico.
struct TInfoEstatutario {
  tpIndProvim IndProvim{};
  tpTpProv TpProv{};
  TDateTime DtNomeacao;
  TDateTime DtPosse;
  TDateTime DtExercicio;
  ::tpPlanRP tpPlanRP{};  // the field shares its type's name
  TInfoDecJud infoDecJud;
};

// Both regime groups are plain members, so both always exist; nothing here records which one
// applies to the bond.
struct TInfoRegimeTrab {
  TInfoCeletista InfoCeletista;
  TInfoEstatutario InfoEstatutario;
};

// UndSalFixo starts at sfPorHora, the first unit, not at sfNaoaplicavel. VrSalFx is a double, with
// no rounding applied here.
struct TRemuneracao {
  double VrSalFx = 0;
  tpUndSalFixo UndSalFixo{};
  std::string DscSalVar;
};

// dtTerm stays 0 (unset) until assigned, and clauAssec starts at tpSim because that is tpSimNao's
// first value.
struct TDuracao {
  tpTpContr TpContr{};
  TDateTime dtTerm;
  tpSimNao clauAssec{};
};

struct TLocalTrabGeral {
  tpTpInsc TpInsc{};
  std::string NrInsc;
  std::string DescComp;
};

struct TLocalTrabDom {
  std::string TpLograd;
  std::string DscLograd;
  std::string NrLograd;
  std::string Complemento;
  std::string Bairro;
  std::string Cep;
  int CodMunic = 0;
  tpuf Uf{};
};

struct TLocalTrabalho {
  TLocalTrabGeral LocalTrabGeral;
  TLocalTrabDom LocalTrabDom;
};

struct THorarioCollectionItem {
  tpTpDia Dia{};
  std::string CodHorContrat;
};
using THorarioCollection = TOwnedCollection<THorarioCollectionItem>;

// iniInterv and termInterv are text, not TDateTime, so their format is whatever the caller stores;
// durInterv is a plain int.
struct THorarioIntervaloCollectionItem {
  tpTpIntervalo tpInterv{};
  int durInterv = 0;
  std::string iniInterv;
  std::string termInterv;
};
using THorarioIntervaloCollection = TOwnedCollection<THorarioIntervaloCollectionItem>;

// tmpParc starts at tpNaoeTempoParcial, and QtdHrsSem is a double, so fractional weekly hours are
// kept as given.
struct THorContratual {
  double QtdHrsSem = 0;
  tpTpJornada TpJornada{};
  std::string DscTpJorn;
  tpTmpParc tmpParc{};
  THorarioCollection horario;
};

struct TDescAtividadeCollectionItem {
  std::string descAtivDesemp;
};
using TDescAtividadeCollection = TOwnedCollection<TDescAtividadeCollectionItem>;

struct TInfoAtivDesemp {
  TDescAtividadeCollection DescAtividade;
};

struct TFiliacaoSindicalItem {
  std::string CnpjSindTrab;
};
using TFiliacaoSindical = TOwnedCollection<TFiliacaoSindicalItem>;

struct TAlvaraJudicial {
  std::string NrProcJud;
};

struct TObservacoesCollectionItem {
  std::string observacao;
};
using TObservacoesCollection = TOwnedCollection<TObservacoesCollectionItem>;

struct TInfoContrato {
  std::string CodCargo;
  std::string CodFuncao;
  int CodCateg = 0;
  std::string codCarreira;
  TDateTime dtIngrCarr;
  TRemuneracao Remuneracao;
  TDuracao Duracao;
  TLocalTrabalho LocalTrabalho;
  THorContratual HorContratual;
  TInfoAtivDesemp InfoAtivDesemp;
  TFiliacaoSindical FiliacaoSindical;
  TAlvaraJudicial AlvaraJudicial;
  TObservacoesCollection observacoes;
};

struct TSucessaoVinc {
  tpTpInsc tpInscAnt{};
  std::string cnpjEmpregAnt;
  std::string CnpjEmpSucessora;
  std::string MatricAnt;
  TDateTime dtTransf;
  std::string Observacao;
};

struct TtransfDom {
  std::string cpfSubstituido;
  std::string matricAnt;
  TDateTime dtTransf;
};

struct TMudancaCPF {
  std::string cpfAnt;
  std::string matricAnt;
  TDateTime dtAltCPF;
  std::string observacao;
};

struct TAfastamento {
  TDateTime DtIniAfast;
  tpMotivosAfastamento codMotAfast{};
};

struct TDesligamento {
  TDateTime DtDeslig;
};

struct TInfoASO {
  TDateTime DtAso;
  std::string NrCRM;
  tpuf UfCRM{};
};

// Holds every bond group at once, including groups that only some events fill. cadIni starts at
// tpSim and TpRegTrab at trCLT.
struct TVinculo {
  std::string Matricula;
  tpTpRegTrab TpRegTrab{};
  tpTpRegPrev TpRegPrev{};
  std::string NrRecInfPrelim;
  tpSimNao cadIni{};
  TInfoRegimeTrab InfoRegimeTrab;
  TInfoContrato InfoContrato;
  TSucessaoVinc SucessaoVinc;
  TtransfDom transfDom;
  TMudancaCPF mudancaCPF;
  TAfastamento Afastamento;
  TDesligamento Desligamento;
  TInfoASO InfoASO;
};

struct TcargoFuncao {
  std::string codCargo;
  std::string codFuncao;
};

// Uf here is text, while TageIntegracao::Uf is tpuf, so this one passes through no code list.
struct TinstEnsino {
  std::string cnpjInstEnsino;
  std::string nmRazao;
  std::string dscLograd;
  std::string nrLograd;
  std::string bairro;
  std::string Cep;
  int codMunic = 0;
  std::string Uf;
};

struct TageIntegracao {
  std::string cnpjAgntInteg;
  std::string nmRazao;
  std::string dscLograd;
  std::string nrLograd;
  std::string bairro;
  std::string Cep;
  int codMunic = 0;
  tpuf Uf{};
};

struct TsupervisorEstagio {
  std::string cpfSupervisor;
  std::string nmSuperv;
};

struct TinfoEstagiario {
  tpNatEstagio natEstagio{};
  tpNivelEstagio nivEstagio{};
  std::string areaAtuacao;
  std::string nrApol;
  double vlrBolsa = 0;
  TDateTime dtPrevTerm;
  TinstEnsino instEnsino;
  TageIntegracao ageIntegracao;
  TsupervisorEstagio supervisorEstagio;
};

struct TQuarentena {
  TDateTime dtFimQuar;
};
