// The dismissal builder (S-2299): the employee's rescission record FORECISA
// with its movement lines FOREC_MOV, the employee and the employee's own
// section, health plan and payroll items.

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "app/builders/construtor.h"
#include "app/builders/lotacao_desligamento.h"
#include "app/builders/trabalhador_vinculo.h"
#include "app/core/funcoes_esocial.h"
#include "foundation/util/text_utils.h"

namespace {

// Reasons whose termination carries no rescission amounts (transfers,
// successions and the like).
constexpr std::array<std::string_view, 8> kMotivosSemVerbas{"11", "12", "13", "25",
                                                            "28", "29", "30", "34"};
constexpr std::string_view kNaturezaPlanoSaude = "9219";

// The fixed amount columns of the rescission record, in the order they are
// sent: a fixed payroll item code, or the column that holds the code.
struct TColunaVerba {
  std::string_view codigo;        // fixed item code ("" when `colunaCodigo` holds it)
  std::string_view colunaCodigo;  // FORECISA column with the item code
  std::string_view valor;         // FORECISA amount column
};
constexpr TColunaVerba kColunasVerbas[] = {
    {"500", "", "CAM28_2"},   {"501", "", "CAM26_2"},  {"502", "", "CAM31_2"},
    {"603", "", "CAM33_2"},   {"504", "", "CAM39_2"},  {"505", "", "CAM42_2"},
    {"506", "", "CAM45_2"},   {"009", "", "CAM36_2"},  {"507", "", "CAM40_2"},
    {"508", "", "CAM29_2"},   {"509", "", "CAM34_2"},  {"510", "", "CAM32_2"},
    {"511", "", "CAM37_2"},   {"013", "", "CAM35_2"},  {"513", "", "CAM38_2"},
    {"512", "", "CAM41_2"},   {"515", "", "CA52_2"},   {"", "EVE42", "CAM43_2"},
    {"", "EVE43", "CAM46_2"}, {"", "EVE44", "CA44_2"}, {"", "EVE45", "CA45_2"},
    {"", "EVE51", "CAM47_2"}, {"", "EVE53", "CA53_2"},
};

// The rescission demonstrative being filled: its establishment line and
// the health-plan amount its items gather.
struct TDemonstrativo {
  TApoioConstrucao& ap;
  TideEstabLotItem& estab;
  double planoSaude = 0;

  void Rubrica(const std::string& codigo, double quantidade, double valor) {
    TRubricaCollectionItem& item = estab.detVerbas.Add();
    item.ideTabRubr = ap.BuscaIdeTabRubr();
    item.codRubr = ap.Busca_CodRubr(codigo);
    item.qtdRubr = quantidade;
    item.fatorRubr = 1;
    item.vrRubr = valor;
    // Busca_CodRubr left EVENTOS on the item when it found it.
    xbase::TTable& eventos = ap.DM().adst_EVENTOS();
    if (!item.codRubr.empty() &&
        TrimView(eventos.FieldByName("NATRUBR").AsString()) == kNaturezaPlanoSaude)
      planoSaude += valor;
  }
};

// One fixed column: nothing without an amount; an amount needs its item code.
void VerbaDaColuna(TDemonstrativo& dm, TLeitor& rec, const TColunaVerba& coluna) {
  const double valor = rec.NumeroOuZero(coluna.valor);
  if (valor <= 0) return;
  std::string codigo(coluna.codigo);
  if (codigo.empty()) {
    std::optional<int64_t> numero = rec.Inteiro(coluna.colunaCodigo);
    if (!numero) {
      // Blank: an amount that names no payroll item cannot be sent.
      if (rec.Vazio(coluna.colunaCodigo))
        dm.ap.ChecaCampoObrigatorio(rec.Nome() + "." + std::string(coluna.colunaCodigo), "", "");
      return;
    }
    codigo = FormataNumeroZeros(static_cast<double>(*numero), 3, 0);
  }
  dm.Rubrica(codigo, 1, valor);
}

// The movement lines of the rescission (FOREC_MOV of the employee).
void VerbasDoMovimento(TDemonstrativo& dm, const std::string& codFun) {
  xbase::TQuery& mov = dm.ap.DM().adsq_FOREC_MOV();
  mov.Close();
  mov.ParamByName("xCodigoFun") = xbase::TValue(codFun);
  mov.Open();
  TLeitor linha(dm.ap, mov, "FOREC_MOV");
  for (mov.First(); !mov.Eof(); mov.Next()) {
    const double valor = linha.NumeroOuZero("VR_EVE_REC");
    if (valor <= 0) continue;
    const double quantidade = linha.NumeroOuZero("QTDEVE_REC");
    dm.Rubrica(linha.Texto("CODEVE_REC"), quantidade > 0 ? quantidade : 1, valor);
  }
  mov.Close();
}

// The projected end of a paid notice: the dismissal date plus the notice
// days of the record; without them, the legal notice (30 days and 3 more
// per full year of service, up to 90).
TDateTime FimProjetadoDoAviso(TLeitor& rec, TLeitor& fun, TDateTime demissao) {
  std::optional<int64_t> dias =
      rec.TemCampo("QTDDIASAV") ? rec.Inteiro("QTDDIASAV") : std::optional<int64_t>();
  if (!dias || *dias <= 0) {
    const TDateTime admissao = fun.Data("DT_ADM_FUN");
    int anos = 0;
    if (admissao.value > 0 && demissao.value > admissao.value) {
      int da, ma, aa, dd, md, ad;
      admissao.DecodeDate(aa, ma, da);
      demissao.DecodeDate(ad, md, dd);
      anos = ad - aa - ((md < ma || (md == ma && dd < da)) ? 1 : 0);
    }
    dias = std::min(30 + 3 * std::max(anos, 0), 90);
  }
  return TDateTime{demissao.value + static_cast<double>(*dias)};
}

}  // namespace

void TConstrutoresEventos::GeraS2299(const TChaveRegistro& chave) {
  TLeitor rec(*this, DM().adst_FORECISA());
  TLeitor fun(*this, DM().adst_FUNCIONARIOS());
  const std::string codFun = fun.Texto("CODIGO_FUN");
  const std::string motivo = rec.TextoAparado("MTVDESL");
  TEvtDeslig* e = Prologo(
      *this, chave, {"Rescisão: " + fun.Texto("NOME_FUN"), codFun, SequencialDe(fun, "CODIGO_FUN")},
      Eventos().NaoPeriodicos.S2299, [&] {
        ::ChecaCadastrosFuncionario(*this, fun);
        TEntradaConstrucao& entrada = Entrada();
        if (entrada.operacao != 2) return;
        const auto& itens = entrada.eventosExclusao;
        entrada.eventoExclusao =
            static_cast<int>(std::find(itens.begin(), itens.end(), "S2299") - itens.begin());
        if (entrada.eventoExclusao >= static_cast<int>(itens.size())) entrada.eventoExclusao = -1;
        entrada.cpfExcluido = fun.Texto("CPF_FUN");
        entrada.nisExcluido = fun.Texto("NO_PIS_FUN");
      });
  if (!e) return;
  PreencheIdeVinculo(fun, e->IdeVinculo);

  TInfoDeslig& d = e->InfoDeslig;
  const TDateTime demissao = rec.DataObrigatoria("DT_DEM");
  d.mtvDeslig = motivo;
  d.dtDeslig = demissao;
  d.indPagtoAPI = rec.Texto("AVISOTRAB") == "N" ? tpSimNao::tpSim : tpSimNao::tpNao;
  if (d.indPagtoAPI == tpSimNao::tpSim && demissao.value > 0)
    d.dtProjFimAPI = FimProjetadoDoAviso(rec, fun, demissao);
  d.pensAlim = BuscaPensAlim(rec.Texto("PENSALIM"));
  if (double p = rec.NumeroOuZero("PERCALIM"); p > 0) d.percAliment = p;
  if (double v = rec.NumeroOuZero("VRALIM"); v > 0) d.vrAlim = v;
  if (!rec.Vazio("NRCERTO")) d.nrCertObito = rec.TextoAparado("NRCERTO");
  if (!rec.Vazio("NRPROCT")) d.nrProcTrab = rec.TextoAparado("NRPROCT");
  d.indCumprParc = BuscaTipoIndicadorCumprimentoAviso(rec.Texto("INDCUMAV"));
  if (const std::string obs = rec.TextoAparado("OBS_RES"); !obs.empty()) {
    d.Observacao = obs;
    d.observacoes.Add().observacao = obs;
  }
  if (!rec.Vazio("CNPJSUC")) d.SucessaoVinc.CnpjEmpSucessora = LimpaPontuacao(rec.Texto("CNPJSUC"));
  if (rec.TextoAparado("CONS_ID") == "S") {
    TConsigFGTSItem& consig = d.consigFGTS.Add();
    consig.idConsig = tpSimNao::tpSim;
    consig.insConsig = rec.TextoAparado("CONS_INS");
    consig.nrContr = rec.TextoAparado("CONS_NRC");
  }

  const bool comVerbas = demissao.value >= Entrada().inicioPeriodicos.value &&
                         std::find(kMotivosSemVerbas.begin(), kMotivosSemVerbas.end(), motivo) ==
                             kMotivosSemVerbas.end();
  if (!comVerbas) return;
  esS2299::TDMDevCollectionItem& dmDev = d.VerbasResc().dmDev.Add();
  dmDev.ideDmDev = "20";
  TideEstabLotItem& estab = dmDev.infoPerApur().ideEstabLot.Add();
  estab.tpInsc = tpTpInsc::tiCNPJ;
  estab.nrInsc = BuscaIdEmpregador();
  // The employee's own allocation, never the section another row left.
  estab.codLotacao = LotacaoDoDesligamento(*this, fun, demissao);
  estab.infoAgNocivo().grauExp = BuscaGrauExpAgNocivo(fun.Texto("OCOR_FUN"));
  // A C(1) column cannot tell a single blank from nothing: both mean the
  // employer is not in the Simples.
  if (const std::string simples = rec.TextoAparado("INDSIMP"); !simples.empty() && simples != "0")
    estab.infoSimples().indSimples = BuscatpIndSimples(simples);
  if (!rec.Vazio("DT_FIMQU")) d.Quarentena.dtFimQuar = rec.Data("DT_FIMQU");

  TDemonstrativo demonstrativo{*this, estab};
  for (const TColunaVerba& coluna : kColunasVerbas) VerbaDaColuna(demonstrativo, rec, coluna);
  VerbasDoMovimento(demonstrativo, codFun);
  if (demonstrativo.planoSaude > 0) {
    // The operator is that of the employee's plan (its code in five digits,
    // as FOPLANO keeps it).
    TLeitor plano(*this, DM().adst_FOPLANO());
    const bool temPlano =
        !fun.Vazio("COD_PLANO") &&
        DM().adst_FOPLANO().Locate({"COD_PLA"}, {xbase::TValue(CodigoDoPlano(fun, "COD_PLANO"))});
    if (!temPlano) {
      ChecaCampoObrigatorio(fun.Nome() + ".COD_PLANO", "", "");
      return;
    }
    TDetOperCollectionItem& oper = estab.infoSaudeColet().detOper.Add();
    oper.cnpjOper = LimpaPontuacao(plano.Texto("CNPJ_PLA"));
    oper.regANS = plano.TextoAparado("REG_ANS");
    oper.vrPgTit = std::round(demonstrativo.planoSaude * 100) / 100;
  }
}
