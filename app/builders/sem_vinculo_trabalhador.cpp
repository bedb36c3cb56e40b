/*
 * Reads a FOCADAUT row through TLeitor into the S-2300 worker group, and maps the payroll's
 * internship codes to schema enums through the code tables and Procura.
 * PreencheTrabalhadorSemVinculo copies the values first and records the missing-field lines after.
 * A missing value therefore leaves its field at the default and adds a line rather than stopping
 * the fill. NaturezaEstagio and NivelEstagio record no lines and return nullopt instead, leaving
 * each caller to pick a default or leave the field unset.
 */
#include "app/builders/sem_vinculo_trabalhador.h"

#include "app/builders/mapeador.h"
#include "app/core/funcoes_esocial.h"
#include "foundation/util/text_utils.h"

namespace {

// Pairs the payroll's level codes with schema levels; 5, 6 and 7 are not listed.
constexpr TParCodigo<tpNivelEstagio> kNivelEstagio[] = {
    {"1", tpNivelEstagio::nvFundamental},  {"2", tpNivelEstagio::nvMedio},
    {"3", tpNivelEstagio::nvEnsinoProfis}, {"4", tpNivelEstagio::nvSuperior},
    {"8", tpNivelEstagio::nvEspecial},     {"9", tpNivelEstagio::nvMaeSocial}};
// O and S both map to compulsory; N alone maps to not compulsory.
constexpr TParCodigo<tpNatEstagio> kNatEstagio[] = {{"O", tpNatEstagio::neObrigatiorio},
                                                    {"S", tpNatEstagio::neObrigatiorio},
                                                    {"N", tpNatEstagio::neNaoObrigatorio}};

// Only the text S counts as yes; blank, N, lower-case s and anything else give tpNao.
tpSimNao SimNao(TLeitor& r, const char* coluna) {
  return r.TextoAparado(coluna) == "S" ? tpSimNao::tpSim : tpSimNao::tpNao;
}

// Records a missing-field line under rotulo when the column is empty; the column's value is not
// used.
void Linha(TApoioConstrucao& ap, TLeitor& r, const char* coluna, const char* rotulo) {
  if (r.Vazio(coluna)) ap.ChecaCampoObrigatorio(rotulo, "", "");
}

}  // namespace

std::optional<tpNatEstagio> NaturezaEstagio(const std::string& codigo) {
  // The code is upper-cased before the lookup, so o, s and n match as well.
  return Procura(TTabelaCodigos<tpNatEstagio>{"", kNatEstagio}, UpperCaseAscii(codigo));
}

std::optional<tpNivelEstagio> NivelEstagio(TApoioConstrucao&, TLeitor& tsv) {
  std::optional<int64_t> nivel = tsv.Inteiro("NIVESTAGIO");
  // Zero is treated like a blank column. For example, NIVESTAGIO 4 is looked up as the text 4 and
  // gives nvSuperior.
  if (!nivel || *nivel == 0) return std::nullopt;
  return Procura(TTabelaCodigos<tpNivelEstagio>{"", kNivelEstagio}, std::to_string(*nivel));
}

void PreencheTrabalhadorSemVinculo(TApoioConstrucao& ap, TLeitor& tsv, TTrabalhador& t) {
  t.CpfTrab = tsv.TextoAparado("CPF_AUT");
  t.NisTrab = tsv.TextoAparado("INSC_AUT");
  t.NmTrab = tsv.TextoAparado("NOME_AUT");
  // Sexo is F only for code 2; any other non-blank code, such as 1 or 3, becomes M.
  if (!tsv.Vazio("SEXO")) t.Sexo = tsv.TextoAparado("SEXO") == "2" ? "F" : "M";
  if (!tsv.Vazio("RACACOR")) t.RacaCor = ap.BuscaRacaCor(tsv.TextoAparado("RACACOR"));
  // GrauInstr is looked up even when the column is blank; its missing-field line is added further
  // down.
  t.GrauInstr = ap.BuscaGrauInstrucao(tsv.TextoAparado("GRAUINSTR"));
  if (!tsv.Vazio("ESTCIV")) t.EstCiv = ap.BuscaEstadoCivil(tsv.TextoAparado("ESTCIV"));

  TNascimento& nasc = t.Nascimento;
  if (!tsv.Vazio("DATA_NAS")) nasc.dtNascto = tsv.Data("DATA_NAS");
  if (auto municipio = tsv.Inteiro("NAS_CODMU")) nasc.codMunic = static_cast<int>(*municipio);
  nasc.UF = tsv.TextoAparado("NAS_UF");
  nasc.PaisNascto = tsv.TextoAparado("NAS_PAIS");
  nasc.PaisNac = tsv.TextoAparado("NAS_P_NAC");
  nasc.NmMae = tsv.TextoAparado("MAE_AUT");
  nasc.NmPai = tsv.TextoAparado("PAI_AUT");

  TInfoDeficiencia& def = t.InfoDeficiencia;
  def.DefFisica = SimNao(tsv, "DEF_FIS");
  def.DefVisual = SimNao(tsv, "DEF_VIS");
  def.DefAuditiva = SimNao(tsv, "DEF_AUD");
  def.DefMental = SimNao(tsv, "DEF_MENT");
  def.DefIntelectual = SimNao(tsv, "DEF_INTE");
  def.ReabReadap = SimNao(tsv, "DEF_REAB");

  TBrasil& end = t.Endereco.Brasil;
  end.TpLograd = tsv.TextoAparado("END_TP");
  // A blank street type, or RUA in any letter case, becomes R.
  if (end.TpLograd.empty() || UpperCaseAscii(end.TpLograd) == "RUA") end.TpLograd = "R";
  end.DscLograd = tsv.TextoAparado("END_AUT");
  end.NrLograd = tsv.TextoAparado("NRO_AUT");
  end.Complemento = tsv.TextoAparado("COMPL_AUT");
  end.Bairro = tsv.TextoAparado("BAIRRO_AUT");
  end.Cep = LimpaPontuacao(tsv.Texto("CEP_AUT"));
  if (auto municipio = tsv.Inteiro("END_CODM")) end.CodMunic = static_cast<int>(*municipio);
  // Only the address UF records its line here; the other columns get theirs from the Linha calls
  // below.
  if (tsv.Vazio("ESTADO_AUT"))
    ap.ChecaCampoObrigatorio("Trabalhador.Endereco.Brasil.UF", "", "");
  else
    end.UF = ap.Busca_UF(tsv.TextoAparado("ESTADO_AUT"));

  t.Aposentadoria.TrabAposent = SimNao(tsv, "TRABAPOS");
  if (!tsv.Vazio("FONE_AUT")) t.Contato.FonePrinc = LimpaPontuacao(tsv.Texto("FONE_AUT"));

  // These checks run after the fill, so each one reports a column whose field was left at its
  // default above.
  Linha(ap, tsv, "SEXO", "Trabalhador.Nascimento.SEXO");
  Linha(ap, tsv, "RACACOR", "Trabalhador.Nascimento.RaçaCor");
  Linha(ap, tsv, "GRAUINSTR", "Trabalhador.Nascimento.GrauInstrução");
  Linha(ap, tsv, "ESTCIV", "Trabalhador.Nascimento.EstadoCivil");
  Linha(ap, tsv, "NAS_CODMU", "Trabalhador.Nascimento.codMunic");
  Linha(ap, tsv, "NAS_UF", "Trabalhador.Nascimento.UF");
  Linha(ap, tsv, "NAS_PAIS", "Trabalhador.Nascimento.PaisNascto");
  Linha(ap, tsv, "NAS_P_NAC", "Trabalhador.Nascimento.PaisNacionalidade");
  Linha(ap, tsv, "NAS_CODMU", "Trabalhador.Nascimento.CodMunicipio");
  Linha(ap, tsv, "END_CODM", "Trabalhador.Endereco.CodMunicipio");
  // Checked on the value placed in the address rather than on the column.
  if (end.NrLograd.empty()) ap.ChecaCampoObrigatorio("Trabalhador.Endereco.Brasil.Nr", "", "");
}
