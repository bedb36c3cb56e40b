/*
 * Each Preencher function assigns into an event structure the caller already owns, and the larger
 * ones build on the smaller: PreencherIdeEvento2 on PreencherIdeEvento, PreencherTrabalhador on
 * the birth and address fillers, and both bond fillers on their regime filler plus
 * PreencherContrato. The shared constants tie the groups of one event together, so the CPF, NIS
 * and employer CNPJ agree wherever they appear. Fillers that add to collections through Add()
 * append, so each should run once per object.
 */
#pragma once
// Realistic worker, bond and employer data for the worker event tests: a
// company employer, a CLT employee, a statutory servant. Numbers carry valid
// check digits; names carry accents (the writer removes them).

#include <string>

#include "esocial/core/common.h"
#include "foundation/util/date_time.h"

namespace exemplo {

// Takes year, month and day in that order, so Data(1988, 4, 12) is 12 April 1988.
inline TDateTime Data(int ano, int mes, int dia) {
  return TDateTime::FromDate(ano, mes, dia);
}

inline constexpr const char* kCnpjEmpregador = "04252011000110";
inline constexpr const char* kCnpjSindicato = "60701190000104";
inline constexpr const char* kCpfTrabalhadora = "52998224725";
inline constexpr const char* kNisTrabalhadora = "12056234566";
// Used only by PreencherIdeEvento2, and only when retificacao is true.
inline constexpr const char* kReciboAnterior = "1.2.0000000000123456789";

inline void PreencherIdeEvento(TIdeEvento& ide) {
  ide.TpAmb = TpTpAmb::taProducaoRestrita;
  ide.ProcEmi = TpProcEmi::peAplicEmpregador;
  // VerProc is fixed text, the same in every event these helpers fill.
  ide.VerProc = "KVeSocial 1.0";
}

// A first sending, or a rectification of the event with receipt kReciboAnterior.
inline void PreencherIdeEvento2(TIdeEvento2& ide, bool retificacao = false) {
  PreencherIdeEvento(ide);
  ide.indRetif = retificacao ? tpIndRetificacao::ireRetificacao : tpIndRetificacao::ireOriginal;
  // An original leaves NrRecibo as the object already had it, so a reused object that once held a
  // rectification keeps the old receipt.
  if (retificacao) ide.NrRecibo = kReciboAnterior;
}

inline void PreencherEmpregador(TIdeEmpregador& emp) {
  emp.TpInsc = tpTpInsc::tiCNPJ;
  emp.NrInsc = kCnpjEmpregador;
}

inline void PreencherIdeVinculo(TIdeVinculo& ide) {
  ide.cpfTrab = kCpfTrabalhadora;
  ide.nisTrab = kNisTrabalhadora;
  // Same matricula as PreencherVinculoCeletista, so an ide built here refers to the CLT bond, not
  // to the statutory one (SRV4521).
  ide.matricula = "000123";
}

inline void PreencherNascimento(TNascimento& n) {
  n.dtNascto = Data(1988, 4, 12);
  // Same municipality code as the address in PreencherEnderecoBrasil.
  n.codMunic = 3550308;
  n.UF = "SP";
  n.PaisNascto = "105";
  n.PaisNac = "105";
  n.NmMae = "Maria José Ferreira";
  n.NmPai = "Carlos Alberto Ferreira";
}

inline void PreencherEnderecoBrasil(TBrasil& b) {
  b.TpLograd = "R";
  b.DscLograd = "Rua Vergueiro";
  b.NrLograd = "1500";
  b.Complemento = "Apto 52";
  b.Bairro = "Vila Mariana";
  b.Cep = "04101000";
  b.CodMunic = 3550308;
  b.UF = tpuf::ufSP;
}

inline void PreencherTrabalhador(TTrabalhador& t) {
  t.CpfTrab = kCpfTrabalhadora;
  t.NisTrab = kNisTrabalhadora;
  t.NmTrab = "Ana Paula Ferreira";
  t.Sexo = "F";
  t.RacaCor = 1;
  t.EstCiv = 2;
  t.GrauInstr = "09";
  t.IndPriEmpr = tpSimNao::tpNao;
  PreencherNascimento(t.Nascimento);
  t.Documentos.CTPS = {"1234567", "0012", "SP"};
  t.Documentos.RG = {"338765432", "SSP/SP", Data(2006, 8, 15)};
  PreencherEnderecoBrasil(t.Endereco.Brasil);
  // One dependent; a second call on the same worker adds another.
  auto& filho = t.Dependente.Add();
  filho.tpDep = tpTpDep::tdFilhoOuEnteado;
  filho.nmDep = "Lucas Ferreira Santos";
  filho.dtNascto = Data(2015, 9, 3);
  filho.cpfDep = "11144477735";
  filho.depIRRF = tpSimNao::tpSim;
  filho.depSF = tpSimNao::tpSim;
  filho.incTrab = tpSimNao::tpNao;
  // The group is reset first, then every flag is set to tpNao explicitly, so the outcome does not
  // rest on tpSimNao's default value.
  t.InfoDeficiencia = {};
  for (tpSimNao* d :
       {&t.InfoDeficiencia.DefFisica, &t.InfoDeficiencia.DefVisual, &t.InfoDeficiencia.DefAuditiva,
        &t.InfoDeficiencia.DefMental, &t.InfoDeficiencia.DefIntelectual,
        &t.InfoDeficiencia.ReabReadap, &t.InfoDeficiencia.infoCota})
    *d = tpSimNao::tpNao;
  t.Aposentadoria.TrabAposent = tpSimNao::tpNao;
  t.Contato.FonePrinc = "11987654321";
  t.Contato.EmailPrinc = "ana.ferreira@example.com.br";
}

// The CLT regime of an office assistant: fixed schedule, union, FGTS.
inline void PreencherCeletista(TInfoCeletista& c) {
  c.DtAdm = Data(2019, 5, 2);
  c.TpAdmissao = tpTpAdmissao::taAdmissao;
  c.IndAdmissao = tpTpIndAdmissao::iaNormal;
  c.TpRegJor = tpTpRegJor::rjSubmetidosHorarioTrabalho;
  c.NatAtividade = tpNatAtividade::navUrbano;
  c.dtBase = 5;
  c.cnpjSindCategProf = kCnpjSindicato;
  // The FGTS option date equals the admission date DtAdm.
  c.FGTS = {tpOpcFGTS::ofOptante, Data(2019, 5, 2)};
}

// A statutory servant in a career, appointed to an effective post.
inline void PreencherEstatutario(TInfoEstatutario& e) {
  e.IndProvim = tpIndProvim::ipNormal;
  e.TpProv = tpTpProv::tpNomeacaoCargoEfetivo;
  e.DtNomeacao = Data(2018, 2, 1);
  e.DtPosse = Data(2018, 2, 15);
  e.DtExercicio = Data(2018, 2, 20);
  e.tpPlanRP = tpPlanRP::prpPlanoFinanceiro;
}

// The contract groups both regimes share: pay, duration, place, schedule.
inline void PreencherContrato(TInfoContrato& k, int codCateg) {
  k.CodCateg = codCateg;
  k.Remuneracao = {2350.00, tpUndSalFixo::sfPorMes, ""};
  k.Duracao.TpContr = tpTpContr::PrazoIndeterminado;
  k.LocalTrabalho.LocalTrabGeral = {tpTpInsc::tiCNPJ, kCnpjEmpregador, "Sede administrativa"};
  // 44 weekly hours spread over five entries, Monday to Friday, each with the same schedule code.
  k.HorContratual.QtdHrsSem = 44;
  k.HorContratual.TpJornada = tpTpJornada::tjJornadaComHorarioDiarioFolgaFixos;
  k.HorContratual.tmpParc = tpTmpParc::tpNaoeTempoParcial;
  for (tpTpDia dia : {tpTpDia::diSegundaFeira, tpTpDia::diTercaFeira, tpTpDia::diQuartaFeira,
                      tpTpDia::diQuintaFeira, tpTpDia::diSextaFeira})
    k.HorContratual.horario.Add() = {dia, "HC0800"};
}

inline void PreencherVinculoCeletista(TVinculo& v) {
  v.Matricula = "000123";
  v.TpRegTrab = tpTpRegTrab::trCLT;
  v.TpRegPrev = tpTpRegPrev::rpRGPS;
  v.cadIni = tpSimNao::tpNao;
  PreencherCeletista(v.InfoRegimeTrab.InfoCeletista);
  v.InfoContrato.CodCargo = "AUXADM";
  PreencherContrato(v.InfoContrato, 101);
  // Only the CLT bond gets a union affiliation; the statutory filler adds none.
  v.InfoContrato.FiliacaoSindical.Add().CnpjSindTrab = kCnpjSindicato;
}

inline void PreencherVinculoEstatutario(TVinculo& v) {
  v.Matricula = "SRV4521";
  v.TpRegTrab = tpTpRegTrab::trEstatutario;
  v.TpRegPrev = tpTpRegPrev::rpRPPS;
  v.cadIni = tpSimNao::tpNao;
  PreencherEstatutario(v.InfoRegimeTrab.InfoEstatutario);
  v.InfoContrato.CodCargo = "PROFEF";
  v.InfoContrato.codCarreira = "MAGISTERIO";
  // Career entry date equals the DtExercicio that PreencherEstatutario set.
  v.InfoContrato.dtIngrCarr = Data(2018, 2, 20);
  // Category 301 here against 101 for the CLT bond; the rest of the contract groups is identical
  // for both.
  PreencherContrato(v.InfoContrato, 301);
}

// One line of termination amounts: rubric `codRubr` of table "TAB01" worth
// `valor`, at the establishment `nrInsc` and stocking "LOT001"; the quantity
// stays 0 (not informed) unless given.
inline void AdicionarVerba(TideEstabLotCollection& lista, const std::string& nrInsc,
                           const std::string& codRubr, double valor, double qtdRubr = 0) {
  // Each call adds a new establishment holding exactly one rubric: two rubrics for the same nrInsc
  // give two entries, not one entry with two lines.
  auto& estab = lista.Add();
  estab.tpInsc = tpTpInsc::tiCNPJ;
  estab.nrInsc = nrInsc;
  estab.codLotacao = "LOT001";
  auto& verba = estab.detVerbas.Add();
  verba.codRubr = codRubr;
  verba.ideTabRubr = "TAB01";
  verba.qtdRubr = qtdRubr;
  verba.vrRubr = valor;
}

}  // namespace exemplo
