// The remuneration builders: S-1200 of the period's ES1200 rows of the key's
// CPF (one demonstrative per row, each with its own bond: employee or worker
// without bond) and S-1200 of the payment of a worker without bond its key
// names.

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "app/builders/construtor.h"
#include "app/builders/folha_comum.h"
#include "app/builders/lotacao_trabalhador.h"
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

// One demonstrative: the current ES1200 row, of its own bond `v` (the
// worker the row names, whose tables VinculoDaLinha put on it).
void GeraDmDev(TApoioConstrucao& ap, TEvtRemun& e, TLeitor& r, const TVinculoDaLinha& v) {
  // An employee's rows only: a worker without bond has no registration
  // number, own plan nor exposure degree.
  const bool linhaDeEmpregado = v.empregado && v.achou;
  std::optional<std::string> plano;
  if (linhaDeEmpregado) {
    TLeitor funcionario(ap, ap.DM().adst_FUNCIONARIOS());
    plano = CodigoDoPlano(funcionario, "COD_PLANO");
  }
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

  TRemunPer1200CollectionItem& remun = estab.remunPerApur.Add();
  if (linhaDeEmpregado) remun.matricula = v.matricula;
  if (!r.Vazio("INDSIMPLES")) remun.indSimples = ap.BuscatpIndSimples(r.Texto("INDSIMPLES"));

  const xbase::TValue noReg = ap.DM().ADSq_ES1200().FieldByName("NO_REG").Value();
  ItensRemuneracao(ap, remun, noReg, plano, v.codigo);
  if (r.TextoAparado("IDEDMDEV") != "02") PlanosDeSaude(ap, remun, noReg);

  if (linhaDeEmpregado) {
    const int64_t grau = r.Inteiro("GRAUEXP").value_or(0);
    remun.infoAgNocivo().grauExp =
        ap.BuscaGrauExpAgNocivo(FormataNumeroZeros(static_cast<double>(grau), 2, 0));
  }
  if (!v.empregado && v.achou) {
    TLeitor semVinculo(ap, ap.DM().adst_FOCADAUT());
    if (ap.Checa_Categoria_TSV(semVinculo.TextoAparado("CODCATEG"))) {
      TInfoComplCont& complementar = dm.infoComplCont();
      complementar.codCBO = semVinculo.Texto("CBO_AUT");
      complementar.natAtividade = tpNatAtividade::navNaoInformar;
      if (LocalizaPagamentoSemVinculo(ap, v.codigo, r.TextoAparado("PERAPUR"))) {
        TLeitor pagamento(ap, ap.DM().adst_FOAUTONOMO());
        complementar.qtdDiasTrab = static_cast<int>(pagamento.Inteiro("DIAS_TRAB").value_or(0));
      }
    }
  }
}

// The registrations of a bond of the event other than its worker's: a line
// for each one missing, as for the event's own worker.
void ChecaVinculo(TApoioConstrucao& c, const TVinculoDaLinha& v) {
  if (!v.achou)
    TrabalhadorNaoEncontrado(c, v.empregado, v.codigo);
  else if (v.empregado)
    c.ChecaCadastrosFuncionario();
  else
    ChecaCadastrosSemVinculo(c);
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
  // Every demonstrative of the key's CPF in its period, from the first: the
  // event is the person's, whatever bond the key names.
  xbase::TQuery& q = DM().ADSq_ES1200();
  TLeitor r(*this, q, "ES1200");
  const TTrabalhadorDoEvento trabalhador = TrabalhadorDoEvento(chave, q);
  Estado().sTipoTrabalhador = trabalhador.tipo;
  const bool empregado = trabalhador.Empregado();
  const std::string& codigo = trabalhador.codigo;
  const bool achou = LocalizaTrabalhador(*this, empregado, codigo);
  const std::string nome = achou ? NomeTrabalhador(*this, empregado) : std::string();
  // The record as the event tells it: filed under the key's worker, in the
  // event's own period (the year of an annual one); an exclusion's S-3000
  // takes them too.
  const TChaveRegistro registroDoEvento = RegistroDoEvento(chave, trabalhador, r, true);
  const std::string periodo = registroDoEvento.PeriodoDoEvento();
  const TRegistroConstruido registro = RegistroDaFolha(registroDoEvento, "Remuneração", nome, 25);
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
  const bool anual = TrimText(registroDoEvento.indApuracao) == "2";
  e->ideEvento.IndApuracao = anual ? tpIndApuracao::ipaAnual : tpIndApuracao::iapuMensal;
  e->ideEvento.perApur = periodo;
  Estado().codIDEDMDEV = r.Texto("IDEDMDEV");
  Contexto().RegistraIdeDmDev(Estado().codIDEDMDEV);
  if (!r.Vazio("IDEDMDEV")) GeraInfoMV(*this, *e, r);
  // Each row's demonstrative with its own bond; every other bond's
  // registrations checked once.
  std::set<std::pair<bool, std::string>> checados{{empregado, codigo}};
  for (; !q.Eof(); q.Next()) {
    const TVinculoDaLinha v = VinculoDaLinha(*this, r);
    if (checados.insert({v.empregado, v.codigo}).second) ChecaVinculo(*this, v);
    GeraDmDev(*this, *e, r, v);
  }
}

void TConstrutoresEventos::GeraS1200TSV(const TChaveRegistro& chave) {
  TLeitor trabalhador(*this, DM().adst_FOCADAUT());
  TLeitor pagamento(*this, DM().adst_FOAUTONOMO());
  const std::string codigo = trabalhador.TextoAparado("CODCAD_AUT");
  // The period the shortcut prepared the payment for (the month of its
  // date); a key without one: the payroll month.
  const std::string periodo =
      TrimText(chave.periodo).empty() ? Entrada().mesFolha : TrimText(chave.periodo);
  TRegistroConstruido registro{
      "Remuneração TSV:" + codigo + " " + Esquerda(trabalhador.Texto("NOME_AUT"), 20),
      pagamento.TextoAparado("CODAUT_AUT"),
      SequencialDe(pagamento, "CODIGO_AUT"),
      {},
      {},
      periodo};
  TEvtRemun* e = Prologo(*this, chave, registro, Eventos().Periodicos.S1200);
  if (!e) return;
  e->ideEvento.IndApuracao = tpIndApuracao::iapuMensal;
  e->ideEvento.perApur = periodo;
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
  const std::vector<TPagamentoSemVinculo> pagos = PagamentosDoEvento(*this, pagamento, periodo);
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
