// The remuneration builders: S-1200 of the month's ES1200 rows of the key's
// worker or CPF (one demonstrative per row, employee or worker without
// bond) and S-1200 of the payment of a worker without bond its key names.

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/builders/construtor.h"
#include "app/builders/folha_comum.h"
#include "app/builders/lotacao_trabalhador.h"
#include "app/builders/periodicos.h"
#include "app/builders/remuneracao_itens.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/tipos_registro.h"
#include "foundation/util/text_utils.h"

using namespace esS1200;

namespace {

// The complementary data of a worker without bond of the categories that
// have no registration event.
void InfoComplemSemVinculo(TApoioConstrucao& ap, TEvtRemun& e) {
  TLeitor trabalhador(ap, ap.DM().adst_FOCADAUT());
  if (!ap.Checa_Categoria_TSV(trabalhador.TextoAparado("CODCATEG"))) return;
  TInfoComplem& complem = e.ideTrabalhador.infoComplem();
  complem.nmTrab = trabalhador.Texto("NOME_AUT");
  complem.dtNascto = trabalhador.DataObrigatoria("DATA_NAS");
  complem.codCBO = trabalhador.Texto("CBO_AUT");
  complem.natAtividade = tpNatAtividade::navNaoInformar;
}

void IdeTrabalhador(TApoioConstrucao& ap, TEvtRemun& e, bool empregado) {
  if (empregado) {
    TLeitor funcionario(ap, ap.DM().adst_FUNCIONARIOS());
    e.ideTrabalhador.cpfTrab = funcionario.TextoAparado("CPF_FUN");
    e.ideTrabalhador.nisTrab = funcionario.TextoAparado("NO_PIS_FUN");
    return;
  }
  TLeitor trabalhador(ap, ap.DM().adst_FOCADAUT());
  e.ideTrabalhador.cpfTrab = trabalhador.TextoAparado("CPF_AUT");
  e.ideTrabalhador.nisTrab = trabalhador.TextoAparado("INSC_AUT");
  InfoComplemSemVinculo(ap, e);
}

// The remuneration in other employers of the demonstrative's row.
void GeraInfoMV(TApoioConstrucao& ap, TEvtRemun& e, TLeitor& remuneracao) {
  xbase::TQuery& outros = ap.DM().ADSq_ES1200OE();
  outros.Close();
  outros.ParamByName("xNoReg") = ap.DM().ADSq_ES1200().FieldByName("NO_REG").Value();
  outros.Open();
  if (!outros.IsEmpty())
    e.ideTrabalhador.infoMV().indMV = ap.BuscaINdMultiploVinculos(remuneracao.Texto("INDMV"));
  TLeitor r(ap, outros, "ES1200OE");
  for (outros.First(); !outros.Eof(); outros.Next()) {
    const double valor = r.NumeroOuZero("VLRRENUMOE");
    if (valor <= 0) continue;
    TRemunOutrEmprCollectionItem& item = e.ideTrabalhador.infoMV().remunOutrEmpr.Add();
    item.tpInsc = ap.BuscaTpInsc(r.Texto("TPINSC"));
    item.nrInsc = r.TextoAparado("NRINSC");
    item.codCateg = static_cast<int>(r.Inteiro("CODCATEG").value_or(0));
    item.vlrRemunOE = valor;
  }
  // The multiple bond declared needs the other employers' pay: rows that are
  // all zero leave it without any.
  if (!outros.IsEmpty() && e.ideTrabalhador.infoMV().remunOutrEmpr.Count() == 0)
    ap.ChecaCampoObrigatorio("ES1200OE.VLRRENUMOE", "",
                             "remuneração em outras empresas não informada");
  outros.Close();
}

// One demonstrative: the current ES1200 row.
void GeraDmDev(TApoioConstrucao& ap, TEvtRemun& e, TLeitor& r, bool empregado,
               const std::string& trabalhador) {
  TDMDevCollectionItem& dm = e.dmDev.Add();
  dm.ideDmDev = r.Texto("IDEDMDEV");
  dm.codCateg = static_cast<int>(r.InteiroObrigatorio("CODCATEG", "Categoria ", " não informada"));

  TIdeEstabLotCollectionItem& estab = dm.infoPerApur().ideEstabLot.Add();
  estab.tpInsc = tpTpInsc::tiCNPJ;
  estab.nrInsc = ap.BuscaIdEmpregador();
  // The rule the dismissal reads the employee's last payroll by.
  estab.codLotacao = LotacaoDaRemuneracao(ap, r);
  const int64_t diasAv = r.Inteiro("QTDDIASAV").value_or(0);
  if (diasAv > 0) estab.qtdDiasAv = static_cast<int>(diasAv);

  // An employee's rows only: a worker without bond has no registration
  // number nor exposure degree.
  const bool linhaDeEmpregado = empregado && r.TextoAparado("TP_TRAB") == "F";
  TRemunPer1200CollectionItem& remun = estab.remunPerApur.Add();
  if (linhaDeEmpregado)
    remun.matricula = TrimText(ap.DM().adst_FUNCIONARIOS().FieldByName("CD_ESOCIAL").AsString());
  if (!r.Vazio("INDSIMPLES")) remun.indSimples = ap.BuscatpIndSimples(r.Texto("INDSIMPLES"));

  const xbase::TValue noReg = ap.DM().ADSq_ES1200().FieldByName("NO_REG").Value();
  ItensRemuneracao(ap, remun, noReg, linhaDeEmpregado, trabalhador);
  if (r.TextoAparado("IDEDMDEV") != "02") PlanosDeSaude(ap, remun, noReg);

  if (linhaDeEmpregado) {
    const int64_t grau = r.Inteiro("GRAUEXP").value_or(0);
    remun.infoAgNocivo().grauExp =
        ap.BuscaGrauExpAgNocivo(FormataNumeroZeros(static_cast<double>(grau), 2, 0));
  }
  if (!empregado) {
    TLeitor semVinculo(ap, ap.DM().adst_FOCADAUT());
    if (ap.Checa_Categoria_TSV(semVinculo.TextoAparado("CODCATEG"))) {
      TInfoComplCont& complementar = dm.infoComplCont();
      complementar.codCBO = semVinculo.Texto("CBO_AUT");
      complementar.natAtividade = tpNatAtividade::navNaoInformar;
      if (LocalizaPagamentoSemVinculo(ap, trabalhador, r.TextoAparado("PERAPUR"))) {
        TLeitor pagamento(ap, ap.DM().adst_FOAUTONOMO());
        complementar.qtdDiasTrab = static_cast<int>(pagamento.Inteiro("DIAS_TRAB").value_or(0));
      }
    }
  }
}

// The payments one S-1200 of a worker without bond carries: the event is
// the worker's in the period (the history keeps one per worker and month),
// so every payment of the month goes, the one picked among them. The picked
// one alone when it is not among them (no payment date, or another month's).
std::vector<TPagamentoSemVinculo> PagamentosDoEvento(TApoioConstrucao& ap, TLeitor& escolhido,
                                                     const std::string& periodo) {
  const int64_t codigo = escolhido.Inteiro("CODIGO_AUT").value_or(0);
  std::vector<TPagamentoSemVinculo> pagos =
      PagamentosSemVinculoDoMes(ap, escolhido.TextoAparado("CODAUT_AUT"), periodo);
  const bool dentro = std::any_of(pagos.begin(), pagos.end(), [&](const TPagamentoSemVinculo& p) {
    return p.codigo == codigo;
  });
  if (!dentro) pagos = {PagamentoSemVinculo(escolhido)};
  return pagos;
}

// What a worker without bond was paid in the month through the sections of
// one tax allocation.
struct TTotalLotacao {
  std::string lotacao;
  double valor = 0;
  double gps = 0;
};

std::vector<TTotalLotacao> TotaisPorLotacao(TApoioConstrucao& ap,
                                            const std::vector<TPagamentoSemVinculo>& pagos) {
  std::vector<TTotalLotacao> totais;
  for (const TPagamentoSemVinculo& pago : pagos) {
    const std::string lotacao = ap.BuscaLotacaoSecao(pago.secao);
    auto total = std::find_if(totais.begin(), totais.end(),
                              [&](const TTotalLotacao& t) { return t.lotacao == lotacao; });
    if (total == totais.end()) total = totais.insert(totais.end(), TTotalLotacao{lotacao});
    total->valor += pago.valor;
    total->gps += pago.gps;
  }
  return totais;
}

double Centavos(double valor) {
  return std::round(valor * 100) / 100;
}

}  // namespace

void TConstrutoresEventos::GeraS1200(const TChaveRegistro& chave) {
  // Every demonstrative of the key's worker (or CPF) in its period, from the
  // first.
  xbase::TQuery& q = DM().ADSq_ES1200();
  TLeitor r(*this, q, "ES1200");
  q.First();
  // The worker is the key's (its type and code), or the first row's.
  Estado().sTipoTrabalhador =
      chave.tipoTrabalhador.empty() ? r.Texto("TP_TRAB") : chave.tipoTrabalhador;
  const bool empregado = Estado().sTipoTrabalhador == "F";
  const std::string codigo =
      TrimText(chave.codigo).empty() ? r.TextoAparado("CODTRAB") : TrimText(chave.codigo);
  const bool achou = LocalizaTrabalhador(*this, empregado, codigo);
  const std::string nome = achou ? NomeTrabalhador(*this, empregado) : std::string();
  // The record as its rows tell it: an exclusion's S-3000 takes the worker
  // and the period of the row.
  TChaveRegistro registroDoEvento = chave;
  registroDoEvento.tipoTrabalhador = Estado().sTipoTrabalhador;
  registroDoEvento.codigo = codigo;
  registroDoEvento.periodo = r.TextoAparado("PERAPUR");
  registroDoEvento.indApuracao = r.TextoAparado("INDAPUR");
  TRegistroConstruido registro{
      "Remuneração:" + codigo + " " + Esquerda(nome, 25), codigo,
      SequencialTrabalhador(codigo, empregado),
      empregado ? Numero(TTipoRegistro::Remuneracao) : Numero(TTipoRegistro::RemuneracaoSemVinculo),
      "Remuneração " + Entrada().mesFolha,
      // The worker's rows of one period: the history keeps the event under it.
      registroDoEvento.periodo};
  TEvtRemun* e = Prologo(*this, registroDoEvento, registro, Eventos().Periodicos.S1200, [&] {
    // The demonstrative names the event in the history, an exclusion's
    // too: the next preparation of the record finds it excluded.
    Contexto().RegistraIdeDmDev(r.Texto("IDEDMDEV"));
    if (!achou)
      TrabalhadorNaoEncontrado(*this, empregado, codigo);
    else if (empregado)
      ChecaCadastrosFuncionario();
    else
      ChecaCadastrosSemVinculo(*this);
  });
  if (!e) return FimDasLinhas(q);
  if (achou) IdeTrabalhador(*this, *e, empregado);
  ApuracaoDoRegistro(r, e->ideEvento, true);
  Estado().codIDEDMDEV = r.Texto("IDEDMDEV");
  Contexto().RegistraIdeDmDev(Estado().codIDEDMDEV);
  if (!r.Vazio("IDEDMDEV")) GeraInfoMV(*this, *e, r);
  for (; !q.Eof(); q.Next()) GeraDmDev(*this, *e, r, empregado && achou, codigo);
}

void TConstrutoresEventos::GeraS1200TSV(const TChaveRegistro& chave) {
  TLeitor trabalhador(*this, DM().adst_FOCADAUT());
  TLeitor pagamento(*this, DM().adst_FOAUTONOMO());
  const std::string codigo = trabalhador.TextoAparado("CODCAD_AUT");
  TRegistroConstruido registro{
      "Remuneração TSV:" + codigo + " " + Esquerda(trabalhador.Texto("NOME_AUT"), 20),
      pagamento.TextoAparado("CODAUT_AUT"), SequencialDe(pagamento, "CODIGO_AUT")};
  TEvtRemun* e = Prologo(*this, chave, registro, Eventos().Periodicos.S1200);
  if (!e) return;
  e->ideEvento.IndApuracao = tpIndApuracao::iapuMensal;
  e->ideEvento.perApur = Entrada().mesFolha;
  e->ideTrabalhador.cpfTrab = trabalhador.TextoAparado("CPF_AUT");
  e->ideTrabalhador.nisTrab = trabalhador.TextoAparado("INSC_AUT");
  InfoComplemSemVinculo(*this, *e);

  TDMDevCollectionItem& dm = e->dmDev.Add();
  dm.ideDmDev = "10";
  dm.codCateg = static_cast<int>(
      trabalhador.InteiroObrigatorio("CODCATEG", "evtRemun.dmDev.codcateg", " não informado"));
  // One group per tax allocation, with the fees (524 for the categories
  // without registration, 521 otherwise) and the social security (13).
  const bool semCadastro = Checa_Categoria_TSV(trabalhador.TextoAparado("CODCATEG"));
  const std::vector<TPagamentoSemVinculo> pagos =
      PagamentosDoEvento(*this, pagamento, Entrada().mesFolha);
  for (const TTotalLotacao& total : TotaisPorLotacao(*this, pagos)) {
    TIdeEstabLotCollectionItem& estab = dm.infoPerApur().ideEstabLot.Add();
    estab.tpInsc = tpTpInsc::tiCNPJ;
    estab.nrInsc = BuscaIdEmpregador();
    estab.codLotacao = total.lotacao;
    estab.qtdDiasAv = 30;
    TRemunPer1200CollectionItem& remun = estab.remunPerApur.Add();
    remun.indSimples = tpIndSimples::idsIntegralmente;
    auto item = [&](const char* rubrica, double valor) {
      TRubricaCollectionItem& i = remun.itensRemun.Add();
      i.ideTabRubr = BuscaIdeTabRubr();
      i.codRubr = rubrica;
      i.qtdRubr = 1;
      i.fatorRubr = 1;
      i.vrUnit = i.vrRubr = Centavos(valor);
    };
    item(semCadastro ? "524" : "521", total.valor);
    item("13", total.gps);
  }
}
