/*
 * Builds one set of non-periodic events in a TNaoPeriodicos: the employee events S-2190 to S-2299,
 * the director's S-2300, S-2306 and S-2399, and one S-3000 exclusion. Each event is appended with
 * Add().Evento() and then passed through Identificar, which fills the event identification and the
 * employer. The rest comes from the exemplo helpers and literal values. PreencherNaoPeriodicos is
 * the entry point, and its call order sets the order of events inside each kind's list.
 */
#pragma once
// The non-periodic events of the end-to-end run, one of each kind the application builds:
// the life of an office assistant at the test employer (admission to dismissal), a
// director without employment bond, and an exclusion. Built on the shared worker data.

#include "esocial/events/nao_periodicos.h"
#include "tests/support/alteracoes_exemplo.h"
#include "tests/support/trabalhador_exemplo.h"

namespace e2e {

using namespace exemplo;

// The employer of the test certificate, which is the lot's.
inline constexpr const char* kCnpjEmpregador = "11222333000181";

// Fills the identification and then the employer, which is always the CNPJ kind with
// kCnpjEmpregador. If the event type has IdeEvento.indRetif, PreencherIdeEvento2 runs only when
// comRetificacao is true, and IdeEvento is otherwise left as it was. Every call in this file uses
// the default of true.
template <class Evento>
void Identificar(Evento& e, bool comRetificacao = true) {
  // The requires expression is checked at compile time, so the branch not taken never has to
  // compile for that event type.
  if constexpr (requires { e.IdeEvento.indRetif; }) {
    if (comRetificacao) PreencherIdeEvento2(e.IdeEvento);
  } else {
    // Event types without indRetif always get PreencherIdeEvento, whatever comRetificacao says.
    PreencherIdeEvento(e.IdeEvento);
  }
  e.IdeEmpregador.TpInsc = tpTpInsc::tiCNPJ;
  e.IdeEmpregador.NrInsc = kCnpjEmpregador;
}

// The office assistant's life at the employer, from the preliminary registration
// to the dismissal.
inline void PreencherEmpregado(TNaoPeriodicos& np) {
  {
    auto& e = np.S2190.Add().Evento();
    Identificar(e);
    e.InfoRegPrelim = {kCpfTrabalhadora, Data(1988, 4, 12), Data(2019, 5, 2)};
  }
  {
    auto& e = np.S2200.Add().Evento();
    Identificar(e);
    PreencherTrabalhador(e.Trabalhador);
    PreencherVinculoCeletista(e.Vinculo);
    // The preliminary-registration receipt is a literal here, not taken from the S-2190 built just
    // above.
    e.Vinculo.NrRecInfPrelim = "1.2.0000000000098765432";
  }
  {
    auto& e = np.S2205.Add().Evento();
    Identificar(e);
    PreencherAlteracaoCadastral(e);
  }
  {
    auto& e = np.S2206.Add().Evento();
    Identificar(e);
    PreencherAlteracaoContratual(e);
  }
  {
    auto& e = np.S2230.Add().Evento();
    Identificar(e);
    PreencherIdeVinculo(e.IdeVinculo);
    TiniAfastamento& ini = e.infoAfastamento.iniAfastamento;
    ini.DtIniAfast = Data(2020, 2, 10);
    ini.codMotAfast = tpMotivosAfastamento::mtvAcidenteDoencaNaoTrabalho;
    ini.infoMesmoMtv = tpSimNao::tpNao;
    ini.tpAcidTransito = tpTpAcidTransito::tpatNao;
    // infoAtestado() gives a list, and exactly one certificate is added to it.
    TinfoAtestadoItem& atestado = ini.infoAtestado().Add();
    atestado.codCID = "M545";
    atestado.qtDiasAfast = 30;
    atestado.Emitente() = {"Dr. João Batista Moreira", tpIdeOC::idCRM, "123456", "SP"};
  }
  {
    auto& e = np.S2250.Add().Evento();
    Identificar(e);
    PreencherIdeVinculo(e.IdeVinculo);
    e.InfoAvPrevio.DetAvPrevio = {
        Data(2020, 7, 1), Data(2020, 7, 31),
        tpTpAvPrevio::tpAvPrevTrabDadoPeloEmpregadorAoEmpregadoRed2horasDiarias,
        "Aviso prévio trabalhado com redução de duas horas diárias"};
  }
  {
    auto& e = np.S2260.Add().Evento();
    Identificar(e);
    PreencherIdeVinculo(e.IdeVinculo);
    TInfoConvInterm& info = e.InfoConvInterm;
    info.codConv = "CONV-2020-0042";
    info.dtInicio = Data(2020, 11, 23);
    info.dtFim = Data(2020, 11, 27);
    info.dtPrevPgto = Data(2020, 12, 5);
    info.jornada = {"HC0800", "Das 8h às 17h com uma hora de intervalo"};
    info.localTrab.indLocal = "1";
  }
  {
    auto& e = np.S2298.Add().Evento();
    Identificar(e);
    PreencherIdeVinculo(e.IdeVinculo);
    TInfoReintegr& info = e.InfoReintegr;
    info.tpReint = tpTpReint::trReintegracaoDecisaoJudicial;
    info.nrProcJud = "00012345620198020001";
    info.dtEfetRetorno = Data(2020, 9, 14);
    info.dtEfeito = Data(2020, 3, 2);
    info.indPagtoJuizo = tpSimNao::tpNao;
  }
  {
    // Dismissal without cause, with the amounts of the termination at the headquarters.
    auto& e = np.S2299.Add().Evento();
    Identificar(e);
    PreencherIdeVinculo(e.IdeVinculo);
    TInfoDeslig& d = e.InfoDeslig;
    d.mtvDeslig = "02";
    d.dtDeslig = Data(2021, 7, 30);
    d.indPagtoAPI = tpSimNao::tpSim;
    d.dtProjFimAPI = Data(2021, 9, 3);
    d.pensAlim = tpPensaoAlim::paNaoExistePensaoAlimenticia;
    d.indCumprParc = tpCumprParcialAviso::cpaAvisoprevioIndenizadoNaoExigivel;
    // One termination item carries both amounts, codes "1000" and "1010", both under the
    // employer's CNPJ as the establishment.
    auto& dmDev = d.VerbasResc().dmDev.Add();
    dmDev.ideDmDev = "RESC-2021-07";
    AdicionarVerba(dmDev.infoPerApur().ideEstabLot, kCnpjEmpregador, "1000", 4850.37);
    AdicionarVerba(dmDev.infoPerApur().ideEstabLot, kCnpjEmpregador, "1010", 1617.00);
  }
}

// A statutory director without employment bond: start, change and end of term.
inline void PreencherSemVinculo(TNaoPeriodicos& np) {
  {
    // A statutory director without employment bond: start, change and end of term.
    auto& e = np.S2300.Add().Evento();
    Identificar(e);
    // The director's data is filled inline rather than by PreencherTrabalhador. This CPF, NIS and
    // category 721 are repeated by hand in the S-2306 and S-2399 below, so a change here must be
    // made there too.
    TTrabalhador& t = e.Trabalhador;
    t.CpfTrab = "39053344705";
    t.NisTrab = "20945678910";
    t.NmTrab = "Roberto Carlos Mendes";
    t.Sexo = "M";
    t.RacaCor = 1;
    t.EstCiv = 2;
    t.GrauInstr = "10";
    PreencherNascimento(t.Nascimento);
    t.Nascimento.NmMae = "Helena Mendes";
    t.Nascimento.NmPai = "";
    PreencherEnderecoBrasil(t.Endereco.Brasil);
    TInfoDeficiencia& def = t.InfoDeficiencia;
    // The chained assignment sets all six flags to tpNao.
    def.DefFisica = def.DefVisual = def.DefAuditiva = def.DefMental = def.DefIntelectual =
        def.ReabReadap = tpSimNao::tpNao;
    TinfoTSVInicio& i = e.infoTSVInicio;
    i.cadIni = tpSimNao::tpNao;
    i.codCateg = 721;
    i.dtInicio = Data(2021, 2, 1);
    i.infoComplementares.cargoFuncao = {"DIR01", "FDIR01"};
    i.infoComplementares.Remuneracao = {18500, tpUndSalFixo::sfPorMes, ""};
    i.infoComplementares.Fgts = {tpOpcFGTS::ofOptante, Data(2021, 2, 1)};
  }
  {
    auto& e = np.S2306.Add().Evento();
    Identificar(e);
    // These three fields point to the worker started by the S-2300 above, with the same CPF, NIS
    // and category.
    e.IdeTrabSemVinc.cpfTrab = "39053344705";
    e.IdeTrabSemVinc.nisTrab = "20945678910";
    e.IdeTrabSemVinc.codCateg = 721;
    TinfoTSVAlteracao& a = e.infoTSVAlteracao;
    a.dtAlteracao = Data(2021, 8, 1);
    a.infoComplementares.cargoFuncao = {"DIR02", ""};
    a.infoComplementares.Remuneracao = {21000, tpUndSalFixo::sfPorMes, ""};
  }
  {
    auto& e = np.S2399.Add().Evento();
    Identificar(e);
    // The S-2399 type spells this member IdeTrabSemVInc; it carries the same identification as the
    // S-2306.
    e.IdeTrabSemVInc.cpfTrab = "39053344705";
    e.IdeTrabSemVInc.nisTrab = "20945678910";
    e.IdeTrabSemVInc.codCateg = 721;
    TInfoTSVTermino& t = e.InfoTSVTermino;
    t.dtTerm = Data(2021, 10, 31);
    t.mtvDesligTSV = "01";
    t.pensAlim = tpPensaoAlim::paNaoExistePensaoAlimenticia;
    auto& dmDev = t.verbasResc.dmDev.Add();
    dmDev.ideDmDev = "TERM-2021-10";
    AdicionarVerba(dmDev.ideEstabLot, kCnpjEmpregador, "3000", 18500);
  }
}

// Employee events are added first, then the director's, then the exclusion.
inline void PreencherNaoPeriodicos(TNaoPeriodicos& np) {
  PreencherEmpregado(np);
  PreencherSemVinculo(np);
  {
    // The leave sent by mistake for another worker is excluded.
    auto& e = np.S3000.Add().Evento();
    Identificar(e);
    // The excluded S-2230 is named by a literal receipt number and a CPF and NIS that differ from
    // the director's. Nothing here ties it to the S-2230 built in PreencherEmpregado.
    e.InfoExclusao.tpEvento = TTipoEvento::teS2230;
    e.InfoExclusao.nrRecEvt = "1.2.0000000000045678912";
    e.InfoExclusao.IdeTrabalhador.cpfTrab = "52998224725";
    e.InfoExclusao.IdeTrabalhador.nisTrab = "12056234566";
  }
}

}  // namespace e2e
