#pragma once
// The worker's personal data as the admission (S-2200) and the change of
// registration (S-2205) send them, read from the row of the key's employee.
//
//   TLeitor f = LeitorFuncionario(ap);   // the employee query, on the key's employee
//   PreencheIdentidade(ap, f, e.Trabalhador);
//   PreencheNascimento(ap, f, e.Trabalhador.Nascimento, true);
//   ...
//   PreencheDependentes(ap, codigo, e.Trabalhador.Dependente, "FODEPEND.DTNASC_DEP");

#include <string>

#include "app/builders/leitor.h"
#include "esocial/core/common.h"

class TApoioConstrucao;

// The employee query (adsq_FUNCIONARIOS) on the employee the builder's key
// named (EncontraRegistro puts it there, with the employee table).
TLeitor LeitorFuncionario(TApoioConstrucao& ap);
// The employee table's reader (columns the query does not carry).
TLeitor LeitorTabelaFuncionario(TApoioConstrucao& ap);

// "S" is yes, anything else no.
tpSimNao SimSeS(const std::string& texto);

// NisTrab, NmTrab, Sexo, RacaCor, EstCiv, GrauInstr, IndPriEmpr, nmSoc.
void PreencheIdentidade(TApoioConstrucao& ap, TLeitor& f, TTrabalhador& t);
// True unless the country of birth is set and is not Brazil ("105").
bool NascidoNoBrasil(const TNascimento& n);
// Birth data (the town of birth required of a worker born in Brazil); the father's name only when
// `comPai`.
void PreencheNascimento(TApoioConstrucao& ap, TLeitor& f, TNascimento& n, bool comPai);
// The Brazilian address, with its lines for the town and the state.
void PreencheEnderecoBrasil(TApoioConstrucao& ap, TLeitor& f, TBrasil& b);
void PreencheDeficiencia(TLeitor& f, TInfoDeficiencia& d);
void PreencheContato(TLeitor& f, TContatoTrabalhador& c);
// The worker's current dependants: the rows the payroll marks as removed
// (TIPO_DEP "E") are not sent. A blank or bad birth date records its line
// under `rotuloNascimento`.
void PreencheDependentes(TApoioConstrucao& ap, const std::string& codigoFun,
                         TDependenteCollection& lista, const std::string& rotuloNascimento);
