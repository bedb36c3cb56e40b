// The single-record selection of the periodic events: the periodic tables
// (S-1250, S-1260, S-1270, S-1280, S-1300) and a worker's remuneration and
// payment of the month (S-1200, S-1210).

#include "app/core/atalhos_registro.h"
#include "app/core/catalogo_dados.h"
#include "app/core/dm_esocial.h"
#include "app/core/evento_do_cpf.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/historico.h"
#include "app/core/prompt.h"
#include "app/core/tipos_registro.h"
#include "app/core/ultimo_recibo.h"
#include "app/shortcuts/atalho_evento.h"
#include "app/window/ambiente_atalho.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

namespace {

using xbase::TValue;

// Returns empty text when the table is past its last row or has no such field, so a table without
// that column gives "" instead of raising. Otherwise it returns the field's text with the
// surrounding blanks trimmed.
std::string Texto(xbase::TTable& t, const char* nome) {
  if (t.Eof() || !t.HasField(nome)) return {};
  return TrimText(t.FieldByName(nome).AsString());
}

// Unlike Texto, this checks only for the end of the query and not whether the field exists, so the
// named field must be one the query returns.
std::string TextoConsulta(xbase::TQuery& q, const char* nome) {
  if (q.Eof()) return {};
  return TrimText(q.FieldByName(nome).AsString());
}

// n starts at 0, and that is the value returned when TryTextToInt does not set it. For example, "
// 42 " gives 42, and a blank code gives 0.
int64_t Inteiro(const std::string& texto) {
  int64_t n = 0;
  TryTextToInt(TrimText(texto), n);
  return n;
}

}  // namespace

// Locates NO_REG, the integer value of `codigo`, in the table of the shortcut's event and builds
// r.descricao from that row. Only the five periodic-table shortcuts are handled, and any other
// code returns false. In each case a missing row returns false before r.descricao is written.
bool TAtalhoEvento::PreparaPeriodicoDeTabela(const std::string& codigo, TRegistroPreparado& r) {
  TDMeSocial& dm = dm_;
  // A code that is not a number becomes NO_REG 0.
  const TValue noReg(Inteiro(codigo));
  switch (static_cast<TAtalho>(r.atalho)) {
    case TAtalho::Avulsos: {
      xbase::TTable& t = dm.adst_S1270();
      if (!t.Locate({"NO_REG"}, {noReg})) return false;
      r.descricao = Texto(t, "PERAPUR");
      return true;
    }
    case TAtalho::ComplementaresPeriodicos: {
      xbase::TTable& t = dm.adst_S1280();
      if (!t.Locate({"NO_REG"}, {noReg})) return false;
      // Positions the S-1020 table on the row whose NO_REG equals this row's COD_S1005. The result
      // of that Locate does not decide whether the record counts as found.
      if (t.HasField("COD_S1005"))
        dm.adst_S1020().Locate({"NO_REG"}, {TValue(Inteiro(Texto(t, "COD_S1005")))});
      r.descricao = Texto(t, "PERAPUR");
      return true;
    }
    case TAtalho::ContribuicaoSindical: {
      xbase::TTable& t = dm.adst_S1300();
      if (!t.Locate({"NO_REG"}, {noReg})) return false;
      // A blank or unknown union shows none (never the row another step
      // left current); the builder gives its line.
      xbase::TTable& e = dm.adst_FOENTIDADE();
      // COD_ENT is looked up as text. When the union is not found, the name part is empty, so the
      // description starts with " - " followed by PERAPUR.
      const bool entidade = e.Locate({"CODIGO_ENT"}, {TValue(Texto(t, "COD_ENT"))});
      r.descricao = (entidade ? Texto(e, "DESC_ENT") : std::string()) + " - " + Texto(t, "PERAPUR");
      return true;
    }
    case TAtalho::AquisicaoProducaoRural:
    case TAtalho::ComercializacaoProducaoRural: {
      // This one flag picks all three: the S-1250 or S-1260 table, its rows query, and the amount
      // field that is summed.
      const bool aquisicao = static_cast<TAtalho>(r.atalho) == TAtalho::AquisicaoProducaoRural;
      xbase::TTable& t = aquisicao ? dm.adst_S1250() : dm.adst_S1260();
      if (!t.Locate({"NO_REG"}, {noReg})) return false;
      xbase::TTable& est = dm.adst_S1005();
      // The establishment's NRINSC appears only when its S-1005 row is found; otherwise the
      // description starts with " -  ".
      const bool estabelecimento = est.Locate({"NO_REG"}, {TValue(Inteiro(Texto(t, "COD_S1005")))});
      xbase::TQuery& q = aquisicao ? dm.adsq_s1250Adq() : dm.adsq_s1260IndCom();
      // The query is closed before its parameter changes so that Open runs again for this row's
      // NO_REG.
      q.Close();
      q.ParamByName("xNoReg") = TValue(Inteiro(Texto(t, "NO_REG")));
      q.Open();
      int linhas = 0;
      double total = 0;
      // Counts the rows and sums VrTotAquis or VrTotCom. For example, rows of 100.50 and 49.50
      // give linhas 2 and total 150.00, which FormataValor shows with two decimals.
      for (q.First(); !q.Eof(); q.Next()) {
        ++linhas;
        total += q.FieldByName(aquisicao ? "VrTotAquis" : "VrTotCom").AsCurrency();
      }
      // An acquisition without rows has nothing to send; a trade counts as
      // found.
      if (aquisicao && linhas == 0) return false;
      // Result shape: "<NRINSC> -  2 Indicativo da Aquisição - Valor Total: <total>", with the
      // text exactly as the code builds it.
      r.descricao = (estabelecimento ? Texto(est, "NRINSC") : std::string()) + " -  " +
                    std::to_string(linhas) +
                    (aquisicao ? " Indicativo da Aquisição" : " Indicativo de Comercialização") +
                    " - Valor Total: " + janela_.FormataValor(2, total);
      return true;
    }
    default:
      return false;
  }
}

// The SQL is reset from the catalog definition and the parameters are cleared on every call, so
// nothing an earlier user left on this shared query carries over. The query stays open for the
// grids and the S-1210 builder.
bool TAtalhoEvento::AbrePagamentosDoMes(const std::string& periodo, const std::string& cpf) {
  xbase::TQuery& q = dm_.ADSq_ES1210();
  q.Close();
  q.ClearParams();
  q.SetSQL(DefConsulta("ADSq_ES1210").sql);
  q.ParamByName("xPerApur") = TValue(periodo);
  q.ParamByName("xCPF") = TValue(cpf);
  q.Open();
  return !q.Eof();
}

namespace {

// True only for the month's remuneration and the record's remuneration. Every other code, the
// payment shortcuts included, counts as a payment.
bool EhRemuneracao(int atalho) {
  const TAtalho a = static_cast<TAtalho>(atalho);
  return a == TAtalho::Remuneracao || a == TAtalho::RemuneracaoDoRegistro;
}

}  // namespace

// Remuneracao and Pagamentos take the employee-in-month path, and every other code takes the
// record-number path. The caller must therefore pass only the four payroll shortcuts.
bool TAtalhoEvento::PreparaFolhaDoTrabalhador(const TEntradaPreparacao& entrada,
                                              TRegistroPreparado& r) {
  // The items of the month's movement never sent are shown before anything.
  verificaEventosNaoEnviadosMes(entrada.empresa);
  const TAtalho atalho = static_cast<TAtalho>(r.atalho);
  if (atalho == TAtalho::Remuneracao || atalho == TAtalho::Pagamentos)
    return PreparaFolhaDoEmpregadoNoMes(entrada, r);
  return PreparaFolhaDoRegistro(entrada, r);
}

// The event is the CPF's, of the period and apuration: its history rows are
// every bond's whose rows the event carries, and the last receipt of any of
// them decides inclusion or alteration.
void TAtalhoEvento::HistoricoDaFolha(bool remuneracao, const TEntradaPreparacao& entrada,
                                     TRegistroPreparado& r) {
  r.historico = HistoricoDoEventoDoCpf(dm_, *r.registro);
  THistorico& historico = janela_.Historico();
  // With no last receipt among those rows, the operation, receipt and exclusion page are left as
  // the caller set them.
  if (!PosicionaUltimoRecibo(historico, r.historico)) return;
  xbase::TTable& h = historico.adst_ES_HIST();
  // A last receipt row with OPCAO 3 also stops here, leaving the record unchanged.
  if (h.FieldByName("OPCAO").AsInteger() == 3) return;
  // Operation 1 means altering the receipt of the positioned ES_HIST row, whose COD_REG is kept in
  // codigoHistorico. The exclusion page is then built for S1200 or S1210.
  r.operacao = 1;
  r.temRecibo = true;
  r.codigoHistorico = static_cast<int>(h.FieldByName("COD_REG").AsInteger());
  PreparaExclusao(remuneracao ? "S1200" : "S1210", entrada, r);
}

// A remuneration opens by period, apuration indicator and CPF. Payments open by period and CPF
// only, and their key carries an empty indicator.
bool TAtalhoEvento::AbreFolhaDoCpf(bool remuneracao, const TChaveRegistro& chave) {
  return remuneracao ? AbreRemuneracoesDoCpf(dm_, chave.periodo, chave.indApuracao, chave.cpf)
                     : AbrePagamentosDoMes(chave.periodo, chave.cpf);
}

bool TAtalhoEvento::PreparaFolhaDoEmpregadoNoMes(const TEntradaPreparacao& entrada,
                                                 TRegistroPreparado& r) {
  // The employee's remuneration or payments of the window's month (a
  // remuneration of its period kind: annual for the thirteenth salary).
  TDMeSocial& dm = dm_;
  const bool remuneracao = EhRemuneracao(r.atalho);
  // The selection is padded to five digits to match CODIGO_FUN. For example, "42" becomes "00042",
  // and a selection that is not a number becomes a padded 0.
  const std::string codTrab = FormataNumeroZeros(static_cast<double>(Inteiro(r.selecao)), 5, 0);
  xbase::TTable& f = dm.adst_FUNCIONARIOS();
  if (!f.Locate({"CODIGO_FUN"}, {TValue(codTrab)})) return false;
  // This path always prepares an employee, tipo "F".
  r.tipoTrabalhador = "F";
  // indApuracao is "2" when the window's apuration is annual, "1" otherwise, and empty for
  // payments. The CPF starts as the register's CPF_FUN.
  TChaveRegistro chave{.tipo = *AtalhoRegistro(r.atalho)->construtor,
                       .codigo = codTrab,
                       .tipoTrabalhador = r.tipoTrabalhador,
                       .periodo = entrada.mesFolha,
                       .indApuracao = remuneracao ? (entrada.apuracaoAnual ? "2" : "1") : "",
                       .cpf = Texto(f, "CPF_FUN")};
  const std::string nome = Texto(f, "NOME_FUN");
  if (remuneracao) {
    // The employee's own rows by type and code (a worker without bond
    // may share the code) say whether it was paid, and under which CPF.
    if (!AbreRemuneracoesDoTrabalhador(dm, chave.periodo, chave.indApuracao, r.tipoTrabalhador,
                                       codTrab))
      return false;
    // A CPF on the employee's first remuneration row replaces the register's, so the event opens
    // under the CPF it was paid under. An empty one keeps CPF_FUN.
    const std::string cpf = TextoConsulta(dm.ADSq_ES1200(), "CPF");
    if (!cpf.empty()) chave.cpf = cpf;
  }
  // An employee whose CPF has no rows in the period counts as not found.
  if (!AbreFolhaDoCpf(remuneracao, chave)) return false;
  r.descricao = nome;
  r.grades = remuneracao ? TRegistroPreparado::TGrades::Remuneracao
                         : TRegistroPreparado::TGrades::Pagamentos;
  r.periodo = remuneracao ? TRegistroPreparado::TPeriodo::DaJanelaComApuracao
                          : TRegistroPreparado::TPeriodo::DaJanela;
  // r.registro must be set before HistoricoDaFolha, which dereferences it.
  r.registro = chave;
  HistoricoDaFolha(remuneracao, entrada, r);
  return true;
}

bool TAtalhoEvento::PreparaFolhaDoRegistro(const TEntradaPreparacao& entrada,
                                           TRegistroPreparado& r) {
  TDMeSocial& dm = dm_;
  const bool remuneracao = EhRemuneracao(r.atalho);
  // A query of its own from the catalog, separate from the data module's ES1200 and ES1210 queries
  // that AbreFolhaDoCpf opens afterwards.
  auto q = dm.NovaConsultaDoCatalogo(remuneracao ? "ADSq_ES1200_Registro" : "ADSq_ES1210_Registro");
  q->ParamByName("xNoReg") = TValue(Inteiro(r.selecao));
  q->Open();
  if (q->Eof()) return false;
  r.tipoTrabalhador = TextoConsulta(*q, "TP_TRAB");
  const TChaveRegistro chave{.tipo = *AtalhoRegistro(r.atalho)->construtor,
                             .codigo = TextoConsulta(*q, "CODTRAB"),
                             .tipoTrabalhador = r.tipoTrabalhador,
                             .periodo = TextoConsulta(*q, "PERAPUR"),
                             .indApuracao = remuneracao ? TextoConsulta(*q, "INDAPUR") : "",
                             .cpf = TextoConsulta(*q, "CPF")};
  // TP_TRAB "F" is found among employees by CODIGO_FUN, and any other type among FOCADAUT by
  // CODCAD_AUT. The code is used exactly as the row stores it, without padding.
  const bool empregado = r.tipoTrabalhador == "F";
  xbase::TTable& t = empregado ? dm.adst_FUNCIONARIOS() : dm.adst_FOCADAUT();
  const bool achou = t.Locate({empregado ? "CODIGO_FUN" : "CODCAD_AUT"}, {TValue(chave.codigo)});
  const std::string nome = Texto(t, empregado ? "NOME_FUN" : "NOME_AUT");
  // The period comes from the payroll row, not from the window, and it becomes r.mesFolha.
  r.mesFolha = chave.periodo;
  r.periodo = TRegistroPreparado::TPeriodo::DoRegistro;
  r.registro = chave;
  // When the CPF has no rows, the key and period stay set, but the grids, description and history
  // are not filled. The result is still whether the worker was found.
  if (!AbreFolhaDoCpf(remuneracao, chave)) return achou;
  r.grades = remuneracao ? TRegistroPreparado::TGrades::RemuneracaoDoRegistro
                         : TRegistroPreparado::TGrades::PagamentosDoRegistro;
  r.descricao = nome + " Período: " + chave.periodo;
  HistoricoDaFolha(remuneracao, entrada, r);
  // The result is whether the worker was found. A payroll row whose worker is not found returns
  // false even though r was filled.
  return achou;
}
