#pragma once
// What the remuneration (S-1200) and payment (S-1210) builders share: the
// worker the staging rows name, the Id sequence of a worker, the payment of
// a worker without bond and the payroll item a staging row names.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/builders/apoio_construcao.h"
#include "app/builders/construtor.h"
#include "app/builders/leitor.h"
#include "app/core/chave_registro.h"

// Puts FUNCIONA (employee) or FOCADAUT (worker without bond) on the worker's
// row; false, without a word, when there is none.
bool LocalizaTrabalhador(TApoioConstrucao& ap, bool empregado, const std::string& codigo);

// The worker a CPF's event (S-1200, S-1210) is built for, which the history
// files it under: the key's own (its type; when the key gives none, the type
// of the key's rows among the event's), else the first row's. The rows of
// `linhas` are read from the first; the query is left on its first row.
struct TTrabalhadorDoEvento {
  std::string tipo;  // TP_TRAB: "F" an employee, anything else a worker without bond
  std::string codigo;
  bool Empregado() const { return tipo == "F"; }
};
TTrabalhadorDoEvento TrabalhadorDoEvento(const TChaveRegistro& chave, xbase::TQuery& linhas);

// The record a CPF's event is filed under, as the history keeps it: the key
// with the event's worker `t`, in the key's period (else the one of its
// first row `primeira`: PERAPUR, and INDAPUR when `comApuracao`; payments
// are always monthly).
TChaveRegistro RegistroDoEvento(const TChaveRegistro& chave, const TTrabalhadorDoEvento& t,
                                TLeitor& primeira, bool comApuracao);

// What the send row says of a CPF's event filed as `registro`: the
// description (`rotulo` + ":" + the code + " " + the first `largura`
// characters of the worker's `nome`), the key, the worker's sequence and
// record type, and `rotulo` + " " + the event's own period as its TIPO and
// period.
TRegistroConstruido RegistroDaFolha(const TChaveRegistro& registro, const std::string& rotulo,
                                    const std::string& nome, int largura);

// The bond of one staging row (ES1200, ES1210) of a CPF's event: the worker
// the row itself names (TP_TRAB "F": an employee; CODTRAB), with FUNCIONA or
// FOCADAUT put on that worker. Every demonstrative and payment carries its
// own bond's data, never another row's worker.
struct TVinculoDaLinha {
  bool empregado = false;
  std::string codigo;
  bool achou = false;     // the payroll tables have the worker
  std::string matricula;  // an employee's registration (FUNCIONA.CD_ESOCIAL)
};
TVinculoDaLinha VinculoDaLinha(TApoioConstrucao& ap, TLeitor& linha);

// The name of the worker LocalizaTrabalhador put the tables on.
std::string NomeTrabalhador(TApoioConstrucao& ap, bool empregado);

// The line of a worker the payroll tables do not have.
void TrabalhadorNaoEncontrado(TApoioConstrucao& ap, bool empregado, const std::string& codigo);

// The registrations a worker without bond links to (its function), each one
// missing recorded as a line, as ChecaCadastrosFuncionario does for an
// employee.
void ChecaCadastrosSemVinculo(TApoioConstrucao& ap);

// The Id sequence of a worker's event: the employee's code; 80000 + the code
// for a worker without bond, so that an employee and a worker without bond
// with the same code get different sequences. A code that does not fit
// (above 19999) or is no number gives 0 (a drawn sequence): the five digits
// never wrap into another worker's. The run keeps every Id unique anyway.
int SequencialTrabalhador(const std::string& codigo, bool empregado);

// Puts FOAUTONO on the payment of the worker without bond made in the
// period ("AAAA-MM" of DATA_PAG); false when there is none, or when the
// payments carry no date (a table without DATA_PAG).
bool LocalizaPagamentoSemVinculo(TApoioConstrucao& ap, const std::string& codigo,
                                 const std::string& periodo);

// One payment to a worker without bond (a FOAUTONO row).
struct TPagamentoSemVinculo {
  int64_t codigo = 0;  // CODIGO_AUT
  std::string secao;   // SECAO_AUT
  double valor = 0;    // VRSAL_AUT
  double gps = 0;      // VR_GPS
};

// The payment the FOAUTONO table stands on.
TPagamentoSemVinculo PagamentoSemVinculo(TLeitor& pagamento);

// The payments of worker `codigo` (CODAUT_AUT) made in the month `mes`
// ("AAAA-MM" of DATA_PAG), in date order; none when the payments carry no
// date (a table without DATA_PAG cannot tell the month's from the others).
std::vector<TPagamentoSemVinculo> PagamentosSemVinculoDoMes(TApoioConstrucao& ap,
                                                            const std::string& codigo,
                                                            const std::string& mes);

// The payroll item of a staging row (CODIGO_EVE written with three digits),
// with EVENTOS on its row. nullopt when the code is blank or no number (the
// reader's line) or when EVENTOS has no such item: a pay item is never left
// out in silence, the line names the item and the worker.
std::optional<std::string> LocalizaRubrica(TApoioConstrucao& ap, TLeitor& item,
                                           const std::string& trabalhador);

// Moves the worker's staging query past its rows, as a finished builder
// leaves it (an exclusion is built once per worker, whatever its number of
// rows).
void FimDasLinhas(xbase::TQuery& q);

// The income-tax incidence of the EVENTOS row: a blank one records the line
// "codIncIRRF " + `mensagem` + the item's code and reads 0.
int IncidenciaIRRF(TApoioConstrucao& ap, const std::string& mensagem);
