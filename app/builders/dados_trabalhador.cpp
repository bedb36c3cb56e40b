// The worker's personal data shared by the admission and the change of
// registration builders.

#include "app/builders/dados_trabalhador.h"

#include "app/builders/apoio_construcao.h"
#include "app/core/funcoes_esocial.h"
#include "foundation/util/text_utils.h"

// The reader is named "FUNCIONA" so its lines carry that name. It reads the query wherever
// EncontraRegistro left it.
TLeitor LeitorFuncionario(TApoioConstrucao& ap) {
  return TLeitor(ap, ap.DM().adsq_FUNCIONARIOS(), "FUNCIONA");
}

// Built without a name, unlike the query's reader; it reads the employee table at its current row.
TLeitor LeitorTabelaFuncionario(TApoioConstrucao& ap) {
  return TLeitor(ap, ap.DM().adst_FUNCIONARIOS());
}

// Exact match: a lowercase "s", a padded "S " or a blank all give no.
tpSimNao SimSeS(const std::string& texto) {
  return texto == "S" ? tpSimNao::tpSim : tpSimNao::tpNao;
}

void PreencheIdentidade(TApoioConstrucao& ap, TLeitor& f, TTrabalhador& t) {
  t.NisTrab = f.Texto("NO_PIS_FUN");
  t.NmTrab = f.Texto("NOME_FUN");
  // Only "1" is male; blank or any other code gives "F".
  t.Sexo = f.Texto("SEXO_FUN") == "1" ? "M" : "F";
  t.RacaCor = ap.BuscaRacaCor(f.Texto("RACA_FUN"));
  t.EstCiv = ap.BuscaEstadoCivil(f.Texto("ESTCIV_FUN"));
  t.GrauInstr = ap.BuscaGrauInstrucao(f.Texto("GRAU_I_FUN"));
  t.IndPriEmpr = SimSeS(f.Texto("ES_1OEMP"));
  // nmSoc stays unset unless the trimmed column has text.
  if (!f.TextoAparado("NMSOC").empty()) t.nmSoc = f.Texto("NMSOC");
}

bool NascidoNoBrasil(const TNascimento& n) {
  // Trimmed first, so a blank or all-space country counts as Brazil.
  const std::string pais = TrimText(n.PaisNascto);
  return pais.empty() || pais == "105";
}

void PreencheNascimento(TApoioConstrucao&, TLeitor& f, TNascimento& n, bool comPai) {
  n.dtNascto = f.DataObrigatoria("DT_NAS_FUN", "Trabalhador.Nascimento.DtNascto");
  // PaisNascto must be set before codMunic, because NascidoNoBrasil reads it from `n`. For a
  // Brazilian birth a blank town records a line; otherwise a blank is sent as 0 with no line.
  n.PaisNascto = f.Texto("PAIS_NASC");
  // The town and state of birth exist only for a worker born in Brazil.
  n.codMunic = static_cast<int>(
      NascidoNoBrasil(n) ? f.InteiroObrigatorio("COD_M_NAS", "Trabalhador.Nascimento.codMunic")
                         : f.Inteiro("COD_M_NAS").value_or(0));
  n.UF = f.Texto("UF_NAS");
  n.PaisNac = f.Texto("PAIS_NAC");
  n.NmMae = f.Texto("MAE_FUN");
  if (comPai && !f.TextoAparado("PAI_FUN").empty()) n.NmPai = f.Texto("PAI_FUN");
}

void PreencheEnderecoBrasil(TApoioConstrucao& ap, TLeitor& f, TBrasil& b) {
  const std::string tipo = f.TextoAparado("TP_LOGRAD");
  // A blank type defaults to "R", and "Rua" in any letter case also becomes "R". Any other text is
  // sent trimmed, as typed.
  b.TpLograd = tipo.empty() ? "R" : tipo;
  if (UpperCaseAscii(tipo) == "RUA") b.TpLograd = "R";
  b.DscLograd = f.Texto("END_FUN");
  b.NrLograd = f.Texto("NRO_FUN");
  if (!f.TextoAparado("COMPL_FUN").empty()) b.Complemento = f.Texto("COMPL_FUN");
  b.Bairro = f.Texto("BAIRRO_FUN");
  b.Cep = LimpaPontuacao(f.Texto("CEP_FUN"));
  b.CodMunic =
      static_cast<int>(f.InteiroObrigatorio("COD_MUN", "Trabalhador.Endereco.Brasil.CodMunic"));
  // A blank state records a line and leaves UF unset; otherwise the untrimmed text goes to
  // Busca_UF.
  const std::string uf = f.TextoAparado("ESTADO_FUN");
  if (uf.empty())
    ap.ChecaCampoObrigatorio("Trabalhador.Endereco.Brasil.UF", "", "");
  else
    b.UF = ap.Busca_UF(f.Texto("ESTADO_FUN"));
}

void PreencheDeficiencia(TLeitor& f, TInfoDeficiencia& d) {
  // Each flag is yes only for "S", so a blank column means no.
  d.DefFisica = SimSeS(f.Texto("DEF_MOT"));
  d.DefVisual = SimSeS(f.Texto("DEF_VIS"));
  d.DefAuditiva = SimSeS(f.Texto("DEF_AUD"));
  d.DefMental = SimSeS(f.Texto("DEF_MENT"));
  d.DefIntelectual = SimSeS(f.Texto("DEF_INTE"));
  d.ReabReadap = SimSeS(f.Texto("DEF_REAB"));
  d.infoCota = SimSeS(f.Texto("DEF_COTA"));
  if (!f.TextoAparado("DEF_OBS").empty()) d.Observacao = f.Texto("DEF_OBS");
}

void PreencheContato(TLeitor& f, TContatoTrabalhador& c) {
  // Phones are stripped of punctuation and trimmed, and an empty result leaves the optional field
  // unset. The main e-mail is assigned even when blank.
  const std::string fone = TrimText(LimpaPontuacao(f.Texto("FONE_FUN")));
  if (!fone.empty()) c.FonePrinc = fone;
  const std::string fone2 = TrimText(LimpaPontuacao(f.Texto("FONE2_FUN")));
  if (!fone2.empty()) c.FoneAlternat = fone2;
  c.EmailPrinc = f.Texto("EMAIL_FUN");
  if (!f.TextoAparado("EMAIL2_FUN").empty()) c.EmailAlternat = f.Texto("EMAIL2_FUN");
}

void PreencheDependentes(TApoioConstrucao& ap, const std::string& codigoFun,
                         TDependenteCollection& lista, const std::string& rotuloNascimento) {
  xbase::TQuery& q = ap.DM().adsq_FODEPEND();
  // Reopened on this employee's code so rows of another worker are never read. The reader is bound
  // once and reads the current row at each step of the loop.
  q.Close();
  q.ParamByName("xCodigoFun") = xbase::TValue(codigoFun);
  q.Open();
  TLeitor d(ap, q, "FODEPEND");
  for (q.First(); !q.Eof(); q.Next()) {
    // A worker whose only dependants are marked removed gets an empty list.
    if (d.Texto("TIPO_DEP") == "E") continue;  // removed from the worker's record
    TDependenteCollectionItem& dep = lista.Add();
    dep.tpDep = ap.BuscaTipoDependente(d.Texto("TP_E_DEP"));
    dep.nmDep = d.Texto("NOME_DEP");
    dep.dtNascto = d.DataObrigatoria("DTNASC_DEP", rotuloNascimento);
    dep.cpfDep = d.Texto("DEP_CPF");
    dep.depIRRF = SimSeS(d.Texto("DEP_IRRF"));
    dep.depSF = SimSeS(d.Texto("DEP_SF"));
    dep.incTrab = SimSeS(d.Texto("DEP_INCT"));
  }
  q.Close();
}
