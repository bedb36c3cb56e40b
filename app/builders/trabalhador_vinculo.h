#pragma once
// What the builders of an employee's events share: the employee behind a
// register row and the ideVinculo group.

#include <string>

#include "app/builders/apoio_construcao.h"
#include "app/builders/leitor.h"
#include "esocial/core/common.h"

// Puts the employee table on the employee `codigo`; false when there is no
// such employee (the table stays where it was).
bool LocalizaFuncionario(TApoioConstrucao& ap, const std::string& codigo);

// The line of a register row whose employee is not in the employee table.
void LinhaFuncionarioNaoCadastrado(TApoioConstrucao& ap, const std::string& codigo);

// ideVinculo from the employee's row: CPF, NIS and the eSocial registration.
void PreencheIdeVinculo(TLeitor& funcionario, TIdeVinculo& ide);
