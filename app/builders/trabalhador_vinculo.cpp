/*
 * Finds a register row's employee by code, writes the required-field line when the employee is
 * absent, and copies CPF, NIS and eSocial registration into ideVinculo.
 */
#include "app/builders/trabalhador_vinculo.h"

#include "foundation/util/text_utils.h"

bool LocalizaFuncionario(TApoioConstrucao& ap, const std::string& codigo) {
  // A blank or all-space code returns false without moving the table.
  if (TrimView(codigo).empty()) return false;
  return ap.DM().adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)});
}

void LinhaFuncionarioNaoCadastrado(TApoioConstrucao& ap, const std::string& codigo) {
  ap.ChecaCampoObrigatorio("Funcionário não Cadastrado", "", codigo.empty() ? " " : codigo);
}

void PreencheIdeVinculo(TLeitor& funcionario, TIdeVinculo& ide) {
  ide.cpfTrab = funcionario.TextoAparado("CPF_FUN");
  ide.nisTrab = funcionario.TextoAparado("NO_PIS_FUN");
  ide.matricula = funcionario.TextoAparado("CD_ESOCIAL");
}
