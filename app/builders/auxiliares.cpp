// Small helpers every builder shares: the operation, the employer's
// registration, the rubric table id, the categories of workers without bond
// and the check of an employee's registrations.

#include "app/builders/construtor.h"
#include "app/funcoes_esocial.h"
#include "foundation/util/text_utils.h"

TModoLancamento TfrmeSocial::BuscaModoLancamento() {
  switch (rdgOperacao.ItemIndex) {
    case 1:
      return TModoLancamento::mlAlteracao;
    case 2:
      return TModoLancamento::mlExclusao;
    default:
      return TModoLancamento::mlInclusao;
  }
}

tpTpInsc TfrmeSocial::BuscaTpInscEmpregador() {
  return tpTpInsc::tiCNPJ;
}

std::string TfrmeSocial::BuscaIdEmpregador() {
  return edt_IDEMPREGADO.Text;
}

std::string TfrmeSocial::BuscaIdeTabRubr(const std::string&) {
  // Punctuation removed first, so "12.345.678/0002-95" and "12345678000295"
  // give the same branch "0002".
  const std::string cgc = LimpaPontuacao(DM().adst_DADOS().FieldByName("CGC").AsString());
  if (ChecaVazio(cgc)) return "0001";
  return Copia(cgc, 9, 4);
}

bool TfrmeSocial::Checa_Categoria_TSV(const std::string& sCategoria) {
  return sCategoria == "701" || sCategoria == "711" || sCategoria == "712";
}

void TfrmeSocial::ChecaCadastrosFuncionario() {
  TLeitor funcionario(*this, DM().adst_FUNCIONARIOS());
  ::ChecaCadastrosFuncionario(*this, funcionario);
}

namespace {

bool Localiza(xbase::TTable& tabela, const char* campo, const std::string& valor) {
  return tabela.Locate({campo}, {xbase::TValue(valor)});
}

}  // namespace

void ChecaCadastrosFuncionario(TfrmeSocial& frm, TLeitor& funcionario) {
  TDMeSocial& dm = frm.DM();
  const std::string sindicato = funcionario.Texto("SINDIC_FUN");
  xbase::TTable& sindicat = dm.adst_SINDICATOS();
  const bool temSindicato = Localiza(sindicat, "CODIGO_SID", sindicato);
  if (!temSindicato) frm.ChecaCampoObrigatorio("Sindicato ", "", sindicato);
  const std::string entidade =
      temSindicato ? TrimText(sindicat.FieldByName("CODENTIDA").AsString()) : std::string();
  if (!Localiza(dm.adst_FOENTIDADE(), "CODIGO_ENT", entidade))
    frm.ChecaCampoObrigatorio("Entidade", "", "Sindicato:" + sindicato);
  const std::string funcao = funcionario.Texto("FUNCAO_FUN");
  if (!Localiza(dm.adst_FUNCAO(), "COD_FUNC", funcao))
    frm.ChecaCampoObrigatorio("Função ", "", funcao);
  const std::string horario = funcionario.Texto("HORARIO");
  if (!Localiza(dm.adst_FOHORAR(), "CODIGO_HOR", horario))
    frm.ChecaCampoObrigatorio("Horario ", "", horario);
  if (funcionario.Vazio("COD_PLANO")) return;
  const std::string cinco = CodigoDoPlano(funcionario, "COD_PLANO");
  if (cinco == "00000") return;
  if (!Localiza(dm.adst_FOPLANO(), "COD_PLA", cinco))
    frm.ChecaCampoObrigatorio("Plano de Saude ", "", cinco + " não encontrado");
}
