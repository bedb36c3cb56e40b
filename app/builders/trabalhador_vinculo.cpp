#include "app/builders/trabalhador_vinculo.h"

#include "foundation/util/text_utils.h"

bool LocalizaFuncionario(TfrmeSocial& frm, const std::string& codigo) {
  if (TrimView(codigo).empty()) return false;
  return frm.DM().adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)});
}

void LinhaFuncionarioNaoCadastrado(TfrmeSocial& frm, const std::string& codigo) {
  frm.ChecaCampoObrigatorio("Funcionário não Cadastrado", "", codigo.empty() ? " " : codigo);
}

void PreencheIdeVinculo(TLeitor& funcionario, TIdeVinculo& ide) {
  ide.cpfTrab = funcionario.TextoAparado("CPF_FUN");
  ide.nisTrab = funcionario.TextoAparado("NO_PIS_FUN");
  ide.matricula = funcionario.TextoAparado("CD_ESOCIAL");
}
