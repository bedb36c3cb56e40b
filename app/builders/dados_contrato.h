#pragma once
// The employment contract as the admission (S-2200) and the change of
// contract (S-2206) send it, read from the current employee row and the
// registrations it points to.

#include <string>

#include "app/builders/leitor.h"
#include "esocial/core/common.h"

class TApoioConstrucao;

// The union registrations of the employee, located by
// ChecaCadastrosFuncionario: the union entity's CNPJ without punctuation,
// the filiation CNPJ (the union's when SINDICAL is "1"), the union's base
// month and the job's eSocial code. A registration that was not found gives
// empty values (its line is already recorded).
struct TCadastrosFuncionario {
  std::string cnpjSindicato;
  std::string cnpjFiliacao;
  std::string codCargo;
  bool achouSindicato = false;
};
TCadastrosFuncionario LeCadastrosFuncionario(TApoioConstrucao& ap, TLeitor& f);
// dtBase: SINDICAT.MES_DTBASE as a month; a blank records its line.
int DataBaseSindicato(TApoioConstrucao& ap, const TCadastrosFuncionario& c);

// The work place of a worker of an establishment: ES_1005 row NOR_S1005.
struct TbuscaLocalTrabGeral {
  tpTpInsc tpInsc = tpTpInsc::tiCNPJ;
  std::string NrInsc;
  std::string DescComp;
};
// The establishment of the employee row `f` (its NOR_S1005), by a
// parameterised query; an error shows its message and leaves the work place
// empty.
TbuscaLocalTrabGeral buscaLocalTrabGeral(TApoioConstrucao& ap, TLeitor& f);

// tpRegTrab and tpRegPrev from TP_REG_TRA and TP_REG_PRE.
void PreencheRegimes(TLeitor& f, TVinculo& v);
// Salary and its unit.
void PreencheRemuneracao(TApoioConstrucao& ap, TLeitor& f, TRemuneracao& r);
// Weekly hours, kind of working day and the schedule's days.
void PreencheHorario(TApoioConstrucao& ap, TLeitor& f, THorContratual& h);
// Weekly hours: NO_HOR_SEM, or NO_HOR_FUN / 5 rounded half to even; at least 1.
int HorasSemanais(TLeitor& f);

// True for the domestic categories (104, 106), whose work place is the
// employer's home (LOCTRAB).
bool CategoriaDomestica(const std::string& categoria);
// The domestic work place of LOCTRAB row CD_LOTRA (none when CD_LOTRA is blank
// or "0"); `tomador` (S-2200) also receives the employer's registration: an
// 11-digit number is the employer's CPF, labelled and checked as one.
void PreencheLocalDomestico(TApoioConstrucao& ap, TLeitor& f, TLocalTrabDom& local,
                            TIdeTomadorServ* tomador);
// The work place of the contract: the domestic one for the domestic
// categories, else the establishment of NOR_S1005, whose absence is the
// worker's line (an establishment's worker cannot be sent without it).
void PreencheLocalTrabalho(TApoioConstrucao& ap, TLeitor& f, TLocalTrabalho& local,
                           TIdeTomadorServ* tomador);
