// The builders of a worker without employment bond (FOCADAUT): the start
// S-2300, the contract change S-2306 and the end S-2399 with the payments
// of the month the worker left (FOAUTONO).

#include <algorithm>
#include <map>

#include "app/builders/construtor.h"
#include "app/builders/folha_comum.h"
#include "app/builders/mapeador.h"
#include "app/builders/sem_vinculo_trabalhador.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/linhas.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"

namespace {

// Categories whose start carries the complementary contract data.
bool CategoriaComComplementares(int64_t c) {
  return c == 201 || c == 202 || c == 305 || c == 721 || c == 722 || c == 723 || c == 771 ||
         c == 901;
}

// Categories whose contract change carries the nature of the activity.
bool CategoriaComNatureza(int64_t c) {
  return c == 201 || c == 202 || c == 401 || c == 731 || c == 734 || c == 738;
}

TRegistroConstruido RegistroDoTrabalhador(TLeitor& tsv, bool comSequencial) {
  return {"Autônomos: " + tsv.Texto("NOME_AUT"), tsv.Texto("CODCAD_AUT"),
          comSequencial ? SequencialDe(tsv, "CODCAD_AUT") : 0};
}

void PreencheIdeTrabSemVinc(TLeitor& tsv, TideTrabSemVinc& ide) {
  ide.cpfTrab = tsv.TextoAparado("CPF_AUT");
  ide.nisTrab = tsv.TextoAparado("INSC_AUT");
  ide.codCateg = static_cast<int>(tsv.InteiroObrigatorio("CODCATEG"));
}

// The job of the worker: FUNCAO located by CODFUN_AUT.
std::string CargoDoTrabalhador(TApoioConstrucao& ap, TLeitor& tsv) {
  const std::string funcao = tsv.Texto("CODFUN_AUT");
  xbase::TTable& funcoes = ap.DM().adst_FUNCAO();
  if (TrimView(funcao).empty() || !funcoes.Locate({"COD_FUNC"}, {xbase::TValue(funcao)})) {
    ap.ChecaCampoObrigatorio("Função ", "", funcao);
    return {};
  }
  return TLeitor(ap, funcoes).TextoAparado("CD_ESOCIAL");
}

// The payments of the worker in the month of `termino` (FOAUTONO), one
// rubric line each, grouped by the tax allocation of their section. The
// payroll holds no other rescission data for these workers, so nothing else
// of verbasResc is sent; nor anything when the payments carry no date (the
// month's payments cannot be told from the others).
void VerbasDoMes(TApoioConstrucao& ap, TLeitor& tsv, TDateTime termino, TVerbasRescS2399& verbas) {
  const std::string categoria = tsv.TextoAparado("CODCATEG");
  const std::string item = ap.Checa_Categoria_TSV(categoria) ? "524" : "521";
  esS2399::TDmDevCollectionItem* dmDev = nullptr;
  std::map<std::string, TideEstabLotItem*> porLotacao;
  for (const TPagamentoSemVinculo& pg :
       PagamentosSemVinculoDoMes(ap, tsv.Texto("CODCAD_AUT"), FormatDateMask(termino, "yyyy-mm"))) {
    if (pg.valor <= 0) continue;
    if (!dmDev) {
      dmDev = &verbas.dmDev.Add();
      dmDev->ideDmDev = "20";
    }
    const std::string lotacao = ap.BuscaLotacaoSecao(pg.secao);
    TideEstabLotItem*& estab = porLotacao[lotacao];
    if (!estab) {
      estab = &dmDev->ideEstabLot.Add();
      estab->tpInsc = tpTpInsc::tiCNPJ;
      estab->nrInsc = ap.BuscaIdEmpregador();
      estab->codLotacao = TrimText(lotacao);
      ap.ChecaCampoObrigatorio("FOAUTONO.SECAO_AUT", estab->codLotacao, "");
    }
    TRubricaCollectionItem& rubrica = estab->detVerbas.Add();
    rubrica.ideTabRubr = ap.BuscaIdeTabRubr();
    rubrica.codRubr = ap.Busca_CodRubr(item);
    rubrica.vrRubr = pg.valor;
  }
}

// The end the payroll recorded for the worker (DESLIG_DT, a column of this
// program's layout). The payroll product's register keeps no end date: the
// end is then the day the event is sent, and the wait window tells which
// date went.
TDateTime DataDeTermino(TApoioConstrucao& ap, TLeitor& tsv) {
  if (tsv.TemCampo("DESLIG_DT")) return tsv.DataObrigatoria("DESLIG_DT");
  const TDateTime hoje = ap.Agora().DatePart();
  ap.Contexto().Avisa("data de término: " + FormatDateMask(hoje, "dd/mm/yyyy") +
                      ", a data do envio");
  return hoje;
}

}  // namespace

void TConstrutoresEventos::GeraS2300(const TChaveRegistro& chave) {
  TLeitor tsv(*this, DM().adst_FOCADAUT());
  TEvtTSVInicio* e =
      Prologo(*this, chave, RegistroDoTrabalhador(tsv, true), Eventos().NaoPeriodicos.S2300);
  if (!e) return;
  PreencheTrabalhadorSemVinculo(*this, tsv, e->Trabalhador);

  TinfoTSVInicio& info = e->infoTSVInicio;
  const TDateTime inicio = tsv.DataObrigatoria("DATA_ADM", "Data de Admissão não informada");
  info.cadIni = inicio.value >= Entrada().dDataInicio_eSocial_NaoPeriodicos.value ? tpSimNao::tpNao
                                                                                  : tpSimNao::tpSim;
  info.dtInicio = inicio;
  // The category decides what else the start carries; without it the
  // event cannot be sent.
  const std::optional<int64_t> categoria = tsv.Inteiro("CODCATEG");
  if (!categoria) {
    if (tsv.Vazio("CODCATEG")) ChecaCampoObrigatorio(tsv.Nome() + ".CODCATEG", "", "");
    return;
  }
  info.codCateg = static_cast<int>(*categoria);
  if (!CategoriaComComplementares(*categoria)) {
    info.natAtividade = tpNatAtividade::navUrbano;
    return;
  }
  if (tsv.Vazio("TP_SAL_AUT")) ChecaCampoObrigatorio("Trabalhador.Remuneracao.UndSalFixo", "", "");
  if (tsv.Vazio("VR_SAL_AUT")) ChecaCampoObrigatorio("Trabalhador.Remuneracao.VrSalFx", "", "");
  esS2300::TinfoComplementares& comp = info.infoComplementares;
  comp.cargoFuncao.codCargo = CargoDoTrabalhador(*this, tsv);
  comp.Remuneracao.VrSalFx = tsv.NumeroOuZero("VR_SAL_AUT");
  comp.Remuneracao.UndSalFixo = BuscaTipoSalarioFixo(tsv.TextoAparado("TP_SAL_AUT"));
  if (comp.Remuneracao.UndSalFixo == tpUndSalFixo::sfPorTarefa ||
      comp.Remuneracao.UndSalFixo == tpUndSalFixo::sfNaoaplicavel)
    comp.Remuneracao.DscSalVar = tsv.TextoAparado("DSCSALVAR");
  if (*categoria == 721) comp.Fgts.OpcFGTS = tpOpcFGTS::ofOptante;
  if (*categoria == 722) comp.Fgts.OpcFGTS = tpOpcFGTS::ofNaoOptante;
  if (*categoria != 901) return;
  TinfoEstagiario& est = comp.infoEstagiario;
  est.natEstagio =
      NaturezaEstagio(tsv.TextoAparado("NATESTAGIO")).value_or(tpNatEstagio::neNaoObrigatorio);
  est.nivEstagio = NivelEstagio(*this, tsv).value_or(tpNivelEstagio::nvSuperior);
  est.areaAtuacao = tsv.TextoAparado("EST_AREA");
  est.nrApol = tsv.TextoAparado("EST_NRAPOL");
  est.vlrBolsa = tsv.NumeroOuZero("EST_VRBOLS");
  if (!tsv.Vazio("DTPREVTERM")) est.dtPrevTerm = tsv.Data("DTPREVTERM");
  est.instEnsino.cnpjInstEnsino = LimpaPontuacao(tsv.Texto("IENS_CNPJ"));
  est.instEnsino.nmRazao = tsv.TextoAparado("IENS_RAZ");
}

void TConstrutoresEventos::GeraS2306(const TChaveRegistro& chave) {
  TLeitor tsv(*this, DM().adst_FOCADAUT());
  TEvtTSVAltContr* e =
      Prologo(*this, chave, RegistroDoTrabalhador(tsv, false), Eventos().NaoPeriodicos.S2306);
  if (!e) return;
  PreencheIdeTrabSemVinc(tsv, e->IdeTrabSemVinc);
  TinfoTSVAlteracao& info = e->infoTSVAlteracao;
  info.dtAlteracao = Agora().DatePart();
  if (CategoriaComNatureza(e->IdeTrabSemVinc.codCateg)) {
    const std::string natureza = tsv.TextoAparado("NATATIVIDA");
    if (natureza == "1") info.natAtividade = tpNatAtividade::navUrbano;
    if (natureza == "2") info.natAtividade = tpNatAtividade::navRural;
  }
  esS2306::TinfoComplementares& comp = info.infoComplementares;
  comp.cargoFuncao.codCargo = CargoDoTrabalhador(*this, tsv);
  comp.Remuneracao.VrSalFx = tsv.NumeroOuZero("VR_SAL_AUT");
  std::optional<int64_t> unidade = tsv.Inteiro("TP_SAL_AUT");
  comp.Remuneracao.UndSalFixo = BuscaUndSalFixoTSV(unidade.value_or(0));
  comp.Remuneracao.DscSalVar = tsv.TextoAparado("DSCSALVAR");
  TinfoEstagiario& est = comp.infoEstagiario;
  if (auto natureza = NaturezaEstagio(tsv.TextoAparado("NATESTAGIO"))) est.natEstagio = *natureza;
  if (auto nivel = NivelEstagio(*this, tsv)) est.nivEstagio = *nivel;
  if (!tsv.Vazio("DTPREVTERM")) est.dtPrevTerm = tsv.Data("DTPREVTERM");
  est.instEnsino.cnpjInstEnsino = LimpaPontuacao(tsv.Texto("IENS_CNPJ"));
  est.instEnsino.nmRazao = tsv.TextoAparado("IENS_RAZ");
  est.areaAtuacao = tsv.TextoAparado("EST_AREA");
  est.nrApol = tsv.TextoAparado("EST_NRAPOL");
  est.vlrBolsa = tsv.NumeroOuZero("EST_VRBOLS");
  if (!tsv.Vazio("EST_CPFSUP")) {
    est.supervisorEstagio.cpfSupervisor = LimpaPontuacao(tsv.Texto("EST_CPFSUP"));
    est.supervisorEstagio.nmSuperv = tsv.TextoAparado("EST_NOMSUP");
  }
}

void TConstrutoresEventos::GeraS2399(const TChaveRegistro& chave) {
  TLeitor tsv(*this, DM().adst_FOCADAUT());
  TEvtTSVTermino* e =
      Prologo(*this, chave, RegistroDoTrabalhador(tsv, false), Eventos().NaoPeriodicos.S2399);
  if (!e) return;
  PreencheIdeTrabSemVinc(tsv, e->IdeTrabSemVInc);
  TInfoTSVTermino& info = e->InfoTSVTermino;
  info.dtTerm = DataDeTermino(*this, tsv);
  info.mtvDesligTSV = tsv.TextoAparado("DESLIG_MTV");
  if (info.dtTerm.value > 0) VerbasDoMes(*this, tsv, info.dtTerm, info.verbasResc);
}
