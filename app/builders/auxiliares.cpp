// Small helpers every builder shares: the operation, the employer's
// registration, the rubric table id, the categories of workers without bond
// and the check of an employee's registrations.

#include "app/builders/construtor.h"
#include "app/core/funcoes_esocial.h"
#include "foundation/util/text_utils.h"

// operacao 1 is an alteration and 2 an exclusion. Any other value, 0 included, is an inclusion.
TModoLancamento TApoioConstrucao::BuscaModoLancamento() const {
  switch (c_.entrada.operacao) {
    case 1:
      return TModoLancamento::mlAlteracao;
    case 2:
      return TModoLancamento::mlExclusao;
    default:
      return TModoLancamento::mlInclusao;
  }
}

// The employer's registration is CNPJ for every input.
tpTpInsc TApoioConstrucao::BuscaTpInscEmpregador() const {
  return tpTpInsc::tiCNPJ;
}

std::string TApoioConstrucao::BuscaIdEmpregador() const {
  return c_.entrada.idEmpregador;
}

// The rubric code is ignored, so every rubric gets the same table id.
std::string TApoioConstrucao::BuscaIdeTabRubr(const std::string&) {
  // Punctuation removed first, so "12.345.678/0002-95" and "12345678000295"
  // give the same branch "0002".
  const std::string cgc = LimpaPontuacao(DM().adst_DADOS().FieldByName("CGC").AsString());
  if (ChecaVazio(cgc)) return "0001";
  return Copia(cgc, 9, 4);
}

bool TApoioConstrucao::ChecaVazio(const std::string& texto) const {
  return ::ChecaVazio(texto);
}

bool TApoioConstrucao::Checa_Categoria_TSV(const std::string& sCategoria) const {
  return ::Checa_Categoria_TSV(sCategoria);
}

// Reads whatever FUNCIONARIOS row is current, so the employee must already be located.
void TApoioConstrucao::ChecaCadastrosFuncionario() {
  TLeitor funcionario(*this, DM().adst_FUNCIONARIOS());
  ::ChecaCadastrosFuncionario(*this, funcionario);
}

namespace {

bool Localiza(xbase::TTable& tabela, const char* campo, const std::string& valor) {
  return tabela.Locate({campo}, {xbase::TValue(valor)});
}

}  // namespace

// Each lookup uses Locate and so moves that table to the found row. Each registration that is not
// found records its own line, and the checks go on after a miss.
void ChecaCadastrosFuncionario(TApoioConstrucao& ap, TLeitor& funcionario) {
  TDMeSocial& dm = ap.DM();
  const std::string sindicato = funcionario.Texto("SINDIC_FUN");
  xbase::TTable& sindicat = dm.adst_SINDICATOS();
  const bool temSindicato = Localiza(sindicat, "CODIGO_SID", sindicato);
  if (!temSindicato) ap.ChecaCampoObrigatorio("Sindicato ", "", sindicato);
  // The entity code comes from the union row only when the union was found. Otherwise the entity
  // is searched with an empty code.
  const std::string entidade =
      temSindicato ? TrimText(sindicat.FieldByName("CODENTIDA").AsString()) : std::string();
  if (!Localiza(dm.adst_FOENTIDADE(), "CODIGO_ENT", entidade))
    ap.ChecaCampoObrigatorio("Entidade", "", "Sindicato:" + sindicato);
  const std::string funcao = funcionario.Texto("FUNCAO_FUN");
  if (!Localiza(dm.adst_FUNCAO(), "COD_FUNC", funcao))
    ap.ChecaCampoObrigatorio("Função ", "", funcao);
  const std::string horario = funcionario.Texto("HORARIO");
  if (!Localiza(dm.adst_FOHORAR(), "CODIGO_HOR", horario))
    ap.ChecaCampoObrigatorio("Horario ", "", horario);
  // A blank plan, or one whose five-digit code is "00000", is not checked. COD_PLANO 7 is searched
  // as "00007".
  if (funcionario.Vazio("COD_PLANO")) return;
  const std::string cinco = CodigoDoPlano(funcionario, "COD_PLANO");
  if (cinco == "00000") return;
  if (!Localiza(dm.adst_FOPLANO(), "COD_PLA", cinco))
    ap.ChecaCampoObrigatorio("Plano de Saude ", "", cinco + " não encontrado");
}
