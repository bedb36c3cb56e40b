// The payment builder: S-1210 of the month's ES1210 rows of the key's CPF, one
// infoPgto per payment row (each of its own bond), with the items paid and
// their alimony, the vacations of a vacation payment and the bases of
// earlier periods.

#include "app/builders/construtor.h"
#include "app/builders/folha_comum.h"
#include "app/builders/pagamentos_ferias.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/tipos_registro.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"

using namespace esS1210;

namespace {

tpSimNao SimNao(TLeitor& r, std::string_view campo) {
  return r.TextoAparado(campo) == "N" ? tpSimNao::tpNao : tpSimNao::tpSim;
}

// PER_REF must be a month "AAAA-MM"; anything else is a line (never an
// error that ends the run).
void ChecaPeriodoReferencia(TApoioConstrucao& ap, TLeitor& r) {
  const std::string per = r.TextoAparado("PER_REF");
  TDateTime data;
  const bool forma = per.size() == 7 && per[4] == '-' &&
                     per.find_first_not_of("0123456789", 0) == 4 &&
                     per.substr(5).find_first_not_of("0123456789") == std::string::npos;
  if (forma && TryTextToDateTime("01/" + per.substr(5, 2) + "/" + per.substr(0, 4), data)) return;
  ap.ChecaCampoObrigatorio(r.Nome() + ".PER_REF", "",
                           "valor \"" + per + "\" não é um período AAAA-MM");
}

// The alimony deducted from one item paid. False when the alimony table is
// outdated: the window closes.
bool PensaoDoItem(TApoioConstrucao& ap, TRubricasComPensaoItem& item, const xbase::TValue& noReg,
                  const std::string& codigo, const std::string& trabalhador) {
  TDMeSocial& dm = ap.DM();
  if (!dm.ibdES1210PA().HasField("CODIGO_EVE")) {
    ap.Contexto().fechaComMensagem(
        " Tabela ES1210PA (Pensão) não está atualizada. \r Contate o suporte para realizar a "
        "atualização! ");
    ap.ChecaCampoObrigatorio("ES1210PA ", "", "tabela desatualizada, nada enviado");
    return false;
  }
  xbase::TQuery& pensoes = dm.ADSq_ES1210PA();
  pensoes.Close();
  pensoes.ParamByName("xNoReg") = noReg;
  pensoes.ParamByName("xCodEve") = codigo;
  pensoes.Open();
  TLeitor p(ap, pensoes, "ES1210PA");
  for (pensoes.First(); !pensoes.Eof(); pensoes.Next()) {
    TPensaoAlimCollectionItem& pensao = item.penAlim().Add();
    pensao.cpfBenef = p.TextoAparado("CPFBENIF");
    pensao.dtNasctoBenef = p.Data("DTNASCBEN");
    pensao.nmBenefic = p.Texto("NMBENEFIC");
    if (TrimText(pensao.nmBenefic).empty())
      ap.ChecaCampoObrigatorio("nmBenefic ", "", " não informado Colaborador:" + trabalhador);
    pensao.vlrPensao = p.NumeroOuZero("VRPENSAO");
  }
  pensoes.Close();
  return true;
}

bool ItensPagos(TApoioConstrucao& ap, TdetPgtoFlItem& det, const xbase::TValue& noReg,
                const std::string& trabalhador) {
  xbase::TQuery& itens = ap.DM().ADSq_ES1210rp();
  itens.Close();
  itens.ParamByName("xNoReg") = noReg;
  itens.Open();
  TLeitor r(ap, itens, "ES1210RP");
  bool seguir = true;
  for (itens.First(); seguir && !itens.Eof(); itens.Next()) {
    const std::optional<std::string> codigo = LocalizaRubrica(ap, r, trabalhador);
    if (!codigo) continue;
    TRubricasComPensaoItem& item = det.retPagtoTot().Add();
    item.ideTabRubr = ap.BuscaIdeTabRubr();
    item.codRubr = TrimText(ap.Busca_CodRubr(*codigo));
    item.qtdRubr = r.NumeroOuZero("QTDE");
    item.fatorRubr = 1;
    item.vrUnit = item.vrRubr = r.NumeroOuZero("VR_TOTAL");
    seguir = PensaoDoItem(ap, item, noReg, *codigo, trabalhador);
  }
  itens.Close();
  return seguir;
}

void PagamentoAnterior(TApoioConstrucao& ap, TInfoPgtoItem& pgto, const xbase::TValue& noReg) {
  xbase::TQuery& bases = ap.DM().ADSq_ES1210IA();
  bases.Close();
  bases.ParamByName("xNoReg") = noReg;
  bases.Open();
  TLeitor r(ap, bases, "ES1210IA");
  if (!bases.IsEmpty()) {
    TDetPgtoAntItem& ant = pgto.detPgtoAnt().Add();
    ant.codCateg = static_cast<int>(r.Inteiro("CODCATEG").value_or(101));
    for (bases.First(); !bases.Eof(); bases.Next()) {
      TInfoPgtoAntItem& base = ant.infoPgtoAnt.Add();
      base.tpBcIRRF = ap.BuscaTp1200iaPagAnt(r.Texto("TIPO_BASE"));
      base.vrBcIRRF = r.NumeroOuZero("VALOR_BASE");
    }
  }
  bases.Close();
}

// One payment: the current ES1210 row, of its own bond `v` (the worker the
// row names). False when the run must stop.
bool GeraInfoPgto(TApoioConstrucao& ap, TEvtPgtos& e, TLeitor& r, const TVinculoDaLinha& v) {
  ChecaPeriodoReferencia(ap, r);
  TInfoPgtoItem& pgto = e.IdeBenef.InfoPgto.Add();
  pgto.DtPgto = r.DataObrigatoria("DT_PGTO", "EvtPgto.DTPgto");
  const std::optional<int64_t> tipo = r.Inteiro("TP_PGTO");
  pgto.TpPgto = ap.BuscaTpPgto1210(tipo.value_or(0));
  pgto.IndResBr = SimNao(r, "INDRESBR");

  TdetPgtoFlItem& det = pgto.detPgtoFl.Add();
  det.perRef = r.TextoAparado("PER_REF");
  det.ideDmDev = r.Texto("IDEDMDEV");
  det.indPagtoTt = SimNao(r, "INDPGTOTOT");
  det.vrLiq = r.NumeroOuZero("VR_LIQUI");

  const xbase::TValue noReg = ap.DM().ADSq_ES1210().FieldByName("NO_REG").Value();
  if (!ItensPagos(ap, det, noReg, v.codigo)) return false;
  const std::string matricula = v.empregado && v.achou ? v.matricula : std::string();
  if (tipo == 7 && !FeriasDoPagamento(ap, pgto, noReg, matricula, v.codigo)) return false;
  if (tipo == 9) PagamentoAnterior(ap, pgto, noReg);
  return true;
}

}  // namespace

void TConstrutoresEventos::GeraS1210(const TChaveRegistro& chave) {
  // Every payment of the key's CPF in its month, from the first: the event
  // is the person's, filed under the key's worker whatever row comes first.
  xbase::TQuery& q = DM().ADSq_ES1210();
  TLeitor r(*this, q, "ES1210");
  const TTrabalhadorDoEvento trabalhador = TrabalhadorDoEvento(chave, q);
  Estado().sTipoTrabalhador = trabalhador.tipo;
  Estado().codIDEDMDEV = r.Texto("IDEDMDEV");
  const bool empregado = trabalhador.Empregado();
  const std::string& codigo = trabalhador.codigo;
  const bool achou = LocalizaTrabalhador(*this, empregado, codigo);
  const std::string nome = achou ? NomeTrabalhador(*this, empregado) : std::string();
  // Filed under the key's worker, in the month the key was prepared for; a
  // worker without bond takes the same sequence as in S-1200, never an
  // employee's with the same code.
  const TChaveRegistro registroDoEvento = RegistroDoEvento(chave, trabalhador, r, false);
  const std::string periodo = registroDoEvento.PeriodoDoEvento();
  const TRegistroConstruido registro = RegistroDaFolha(registroDoEvento, "Renum. Pgto", nome, 20);
  TEvtPgtos* e = Prologo(*this, registroDoEvento, registro, Eventos().Periodicos.S1210, [&] {
    // The demonstrative names the event in the history, an exclusion's
    // too: the next preparation of the record finds it excluded.
    Contexto().RegistraIdeDmDev(Estado().codIDEDMDEV);
    if (!achou) TrabalhadorNaoEncontrado(*this, empregado, codigo);
  });
  if (!e) return FimDasLinhas(q);
  e->IdeEvento.IndApuracao = tpIndApuracao::iapuMensal;
  e->IdeEvento.perApur = periodo;
  Contexto().RegistraIdeDmDev(Estado().codIDEDMDEV);
  e->IdeBenef.CpfBenef = r.TextoAparado("CPF");
  const double deducao = r.NumeroOuZero("VRDEDDEP");
  if (deducao > 0) e->IdeBenef.deps().vrDedDep = deducao;
  for (; !q.Eof(); q.Next()) {
    if (!GeraInfoPgto(*this, *e, r, VinculoDaLinha(*this, r))) return;
  }
}
