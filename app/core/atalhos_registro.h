#pragma once
// The shortcut codes: the number the command line takes after the user
// (`kvesocial FIRMA1 USUARIO 8 00012`), the one the pending page and the
// S-2206 step of the batch page send a record with. One table holds every
// code: a code that names a record has its dataset and key, the history's
// record type, the builder and batch group of its event, how its operation
// is chosen and what the exclusion page and the answer do with it; a code
// that opens a page has only what it opens. The preparation
// (TAtalhoEvento::eSocialEvento), the generation dispatcher, the protocol
// query, the pending page and `kvesocial --help` all read it.
//
//   if (const TAtalhoRegistro* a = AtalhoRegistro(TAtalho::Funcionario)) a->grupo;  // 1
//   DadosAtalho(19)->titulo;  // "página Envio Lote"

#include <optional>
#include <string>

#include "app/core/codigos_atalho.h"
#include "app/core/construtores.h"
#include "app/core/tipos_registro.h"

// How the record of a code is found and shown on the single-record tab.
enum class TLocalizacaoAtalho {
  Pagina,             // no record: the code opens a page or queries a protocol
  Tabela,             // employer, establishment, lotação, job, item, schedule, process
  Empregado,          // an employee's admission, changes and dismissal
  EventoDoEmpregado,  // a notice, leave, intermittent call or reinstatement row
  SemVinculo,         // a worker without bond, their payment or leave
  Periodico,          // the periodic events' own tables (S-1250 .. S-1300)
  Folha,              // a worker's remuneration or payments of a month
};

// How the operation of the prepared record is chosen.
enum class TRegraOperacao {
  Nenhuma,            // no record
  UltimoRecibo,       // the record's last receipt: alteration; none or excluded: inclusion
  UltimoReciboDoMes,  // the same among the receipts of the payroll month
  MarcaDoProcesso,    // the history row the process's CDES_REG names: alteration
  FolhaDoMes,         // the worker's last receipt of the month (and demonstrative)
};

struct TAtalhoRegistro {
  TAtalho codigo;
  // The single-record tab's title; for a page code, what it opens.
  const char* titulo;
  TLocalizacaoAtalho localizacao;
  // The dataset the selection code is looked up in and its key column, and
  // what the selection code names (shown by `kvesocial --help`).
  const char* dataset;
  const char* chave;
  const char* selecao;
  // The history's record type of the record, and the exclusion page's event
  // that removes it (nullptr: the exclusion page is left as it is).
  TTipoRegistro tipoReg;
  const char* exclusao;
  int grupo;  // rdgGrupo index: 0 tables, 1 non-periodic, 2 periodic; -1 none
  std::optional<TConstrutor> construtor;
  TRegraOperacao operacao;
  // The exclusion page takes the CPF and NIS of a worker without bond.
  bool semVinculo;
  // A receipt found ticks the rectification box (outside the table events).
  bool retificaComRecibo;
  // The employee's change marks (P_2205, P_2206) cleared once the service
  // accepted an event of the record type (MarcasLimpasPeloEvento).
  bool limpaP2205, limpaP2206;
  // The pending page sends its event's pending rows with this code.
  bool pendente;

  bool NomeiaRegistro() const { return construtor.has_value(); }
};

// The row of a code; nullptr for a code the program does not know.
const TAtalhoRegistro* DadosAtalho(int codigo);
// The row of a code that names a record; nullptr for any other code.
const TAtalhoRegistro* AtalhoRegistro(int codigo);
inline const TAtalhoRegistro* AtalhoRegistro(TAtalho atalho) {
  return AtalhoRegistro(Numero(atalho));
}
// The first code whose record is built by `construtor` (nullptr: none): how
// a record a batch step or a page's box builds is named and looked up.
const TAtalhoRegistro* AtalhoDoConstrutor(TConstrutor construtor);
// The tab title of a code that names a record ("" for any other code).
std::string TituloAtalho(int codigo);
// A record as the clerk knows it: its shortcut's title and its code
// ("Funcionário S-2200 00007").
std::string NomeRegistro(int codigo, const std::string& selecao);
// The change marks of an employee (P_2205, P_2206) that the service's
// acceptance of an event of a record type clears on the event's own record:
// those of the codes naming that type (an admission both, a registration
// change P_2205, a contract change P_2206; any other type none).
struct TMarcasAlteracao {
  bool p2205 = false;
  bool p2206 = false;
};
TMarcasAlteracao MarcasLimpasPeloEvento(int tipoReg);
// The shortcut that sends one pending row of an event ("S-2200"), as the
// pending page lists it; TAtalho::Nenhum for an event it cannot send.
TAtalho AtalhoDoEventoPendente(const std::string& evento);
// Every row, in ascending code order.
const TAtalhoRegistro* AtalhosInicio();
const TAtalhoRegistro* AtalhosFim();
