/*
 * Fills an S-1200 remuneration period from two detail queries keyed by the demonstrative's
 * register number. ItensRemuneracao walks the ES1200RE rows into itensRemun, and PlanosDeSaude
 * walks the ES1200SA rows into one detOper per plan with its dependants. Both open their query
 * through AbreConsulta, which closes it and rebinds xNoReg first, so a query left open by an
 * earlier demonstrative is reopened for this one. Operadora is shared by both: it locates the plan
 * in FOPLANO and appends the operator. ItensRemuneracao falls back to the employee's own plan only
 * when ES1200SA has no rows for the same demonstrative.
 */
#include "app/builders/remuneracao_itens.h"

#include "app/builders/construtor.h"
#include "app/builders/folha_comum.h"
#include "app/builders/leitor.h"
#include "app/core/funcoes_esocial.h"
#include "foundation/util/text_utils.h"

using namespace esS1200;

namespace {

// The payroll-item nature that sends an item's total to the employee's own plan in
// ItensRemuneracao.
constexpr int kNaturezaPlanoDeSaude = 9219;

// Incidences whose items S-1200 leaves out.
bool ForaDaRemuneracao(int incidencia) {
  // The ranges are inclusive: 31, 35, 51, 55, 81 and 83 are left out, while 36, 50 or 84 are kept.
  return (incidencia >= 31 && incidencia <= 35) || (incidencia >= 51 && incidencia <= 55) ||
         (incidencia >= 81 && incidencia <= 83);
}

// The query is closed before the parameter is set so the new value applies on Open. The same query
// is returned so callers can test IsEmpty or iterate it directly.
xbase::TQuery& AbreConsulta(xbase::TQuery& q, const xbase::TValue& noReg) {
  q.Close();
  q.ParamByName("xNoReg") = noReg;
  q.Open();
  return q;
}

// The operator of a plan: a detOper with FOPLANO's CNPJ and ANS register;
// nullptr (with its line) when the plan is not in FOPLANO.
TDetOperCollectionItem* Operadora(TApoioConstrucao& ap, TRemunPer1200CollectionItem& remun,
                                  const std::string& cinco, bool checaTamanhoAns) {
  // Locate moves FOPLANO's cursor to the plan row that the TLeitor below reads. On failure, a
  // missing-field line is recorded and no detOper is appended.
  xbase::TTable& planos = ap.DM().adst_FOPLANO();
  if (!planos.Locate({"COD_PLA"}, {xbase::TValue(cinco)})) {
    ap.ChecaCampoObrigatorio("Plano de Saude ", "", cinco + " não encontrado");
    return nullptr;
  }
  TLeitor plano(ap, planos);
  const std::string ans = plano.TextoAparado("REG_ANS");
  // Only PlanosDeSaude asks for the length check. Either way, regANS keeps the first six
  // characters: a seven-character register such as 1234567 records the line and is sent as 123456.
  if (checaTamanhoAns && Tamanho(ans) > 6)
    ap.ChecaCampoObrigatorio("regANS Operadora Plano de Saude ", "",
                             cinco + " Invalido, maximo 6 digitos");
  // The detOper is appended before its fields are checked. An operator with a blank CNPJ or
  // register therefore still appears, alongside the lines recorded for it.
  TDetOperCollectionItem& oper = remun.infoSaudeColet().detOper.Add();
  oper.cnpjOper = plano.TextoAparado("CNPJ_PLA");
  oper.regANS = Esquerda(ans, 6);
  ap.ChecaCampoObrigatorio("CNPJ Operadora Plano de Saude ", oper.cnpjOper,
                           cinco + " não encontrado");
  ap.ChecaCampoObrigatorio("regANS Operadora Plano de Saude ", oper.regANS,
                           cinco + " não encontrado");
  return &oper;
}

// A 9219 item of a demonstrative without ES1200SA rows: the employee's own
// plan (`plano`) carries the item's total.
void PlanoDoEmpregado(TApoioConstrucao& ap, TRemunPer1200CollectionItem& remun,
                      const xbase::TValue& noReg, double total, const std::string& plano) {
  // Any ES1200SA row for this demonstrative leaves the plan amounts to PlanosDeSaude. This reopens
  // ES1200SA only, so the ES1200RE query the caller is looping over keeps its cursor.
  if (!AbreConsulta(ap.DM().ADSq_ES1200SA(), noReg).IsEmpty()) return;
  // vrPgTit is assigned here, not added to. Operadora appends on every call, so a second 9219 item
  // on the same demonstrative gives a second detOper instead of a summed one.
  if (TDetOperCollectionItem* oper = Operadora(ap, remun, plano, false)) oper->vrPgTit = total;
}

}  // namespace

void ItensRemuneracao(TApoioConstrucao& ap, TRemunPer1200CollectionItem& remun,
                      const xbase::TValue& noReg,
                      const std::optional<std::string>& planoDoEmpregado,
                      const std::string& trabalhador) {
  xbase::TQuery& itens = AbreConsulta(ap.DM().ADSq_ES1200RE(), noReg);
  TLeitor item(ap, itens, "ES1200RE");
  TLeitor evento(ap, ap.DM().adst_EVENTOS());
  for (itens.First(); !itens.Eof(); itens.Next()) {
    const double total = item.NumeroOuZero("VR_TOTAL");
    // A zero or negative total is skipped before any lookup, so it produces no rubric and no
    // missing-field lines.
    if (total <= 0) continue;
    const std::optional<std::string> codigo = LocalizaRubrica(ap, item, trabalhador);
    if (!codigo) continue;
    // The nature check runs before ForaDaRemuneracao. An item whose incidence then excludes it can
    // still record a missing NATRUBR line.
    const int incidencia = IncidenciaIRRF(ap, " não informado evento: ");
    int natureza = 0;
    if (evento.Vazio("NATRUBR"))
      ap.ChecaCampoObrigatorio("CodNaturezaRubr ", "",
                               " não informado evento:" + evento.TextoAparado("CODIGO_EVE"));
    else
      natureza = static_cast<int>(evento.Inteiro("NATRUBR").value_or(0));
    if (ForaDaRemuneracao(incidencia)) continue;

    TRubricaCollectionItem& rubrica = remun.itensRemun.Add();
    rubrica.ideTabRubr = ap.BuscaIdeTabRubr();
    rubrica.codRubr = ap.Busca_CodRubr(*codigo);
    rubrica.qtdRubr = item.NumeroOuZero("QTDE");
    rubrica.fatorRubr = item.NumeroOuZero("FATOR_EVE");
    rubrica.vrUnit = item.NumeroOuZero("VR_UNIT");
    rubrica.vrRubr = total;
    // Only 9219 items reach the plan fallback, and only when the caller passed a plan code; a
    // worker without bond passes none.
    if (natureza == kNaturezaPlanoDeSaude && planoDoEmpregado)
      PlanoDoEmpregado(ap, remun, noReg, total, *planoDoEmpregado);
  }
}

void PlanosDeSaude(TApoioConstrucao& ap, TRemunPer1200CollectionItem& remun,
                   const xbase::TValue& noReg) {
  xbase::TQuery& planos = AbreConsulta(ap.DM().ADSq_ES1200SA(), noReg);
  TLeitor r(ap, planos, "ES1200SA");
  planos.First();
  // The outer loop takes the current row's plan code, and the inner loop consumes every following
  // row with that code, so each pass advances the cursor. A blank code still forms its own run,
  // and its rows are passed over because oper stays nullptr.
  while (!planos.Eof()) {
    const std::string plano = r.TextoAparado("COD_PLANO");
    TDetOperCollectionItem* oper = nullptr;
    if (plano.empty())
      ap.ChecaCampoObrigatorio("Código Plano de Saude ", "", " não encontrado");
    else
      oper = Operadora(ap, remun, CodigoDoPlano(r, "COD_PLANO"), true);
    // The plan's rows are consecutive (the query runs in plan order).
    for (; !planos.Eof() && r.TextoAparado("COD_PLANO") == plano; planos.Next()) {
      if (!oper) continue;
      const double titular = r.NumeroOuZero("VLRPGTIT");
      const double dependente = r.NumeroOuZero("VLRPGDEP");
      // A row with no dependant type, or with a dependant amount of zero or less, folds both
      // amounts into the holder. For example, titular 100 and dependente 40 with blank TPDEP add
      // 140 to vrPgTit; with TPDEP set, they add 100 and a detPlano of 40.
      if (r.Vazio("TPDEP") || dependente <= 0) {
        oper->vrPgTit += titular + dependente;
        continue;
      }
      oper->vrPgTit += titular;
      TDetPlanoCollectionItem& dep = oper->detPlano.Add();
      dep.tpDep = ap.BuscaTipoDependente(r.Texto("TPDEP"));
      dep.cpfDep = r.TextoAparado("CPFDEP");
      dep.nmDep = r.Texto("NMDEP");
      dep.dtNascto = r.Data("DTNASCTO");
      // A birth date of zero or less counts as not given; the detPlano is still kept with that
      // date.
      if (dep.dtNascto.value <= 0)
        ap.ChecaCampoObrigatorio("DtNascto ", "", " não encontrado no Dependente:" + dep.nmDep);
      dep.vlrPgDep = dependente;
    }
  }
  planos.Close();
}
