#pragma once
// TLocalizadorAtalho: the search TAtalhoEvento::Prepara makes for the record
// a shortcut code and its selection code name. It positions the record's
// rows, and fills the prepared record: its key, its description, and the
// operation and receipt its last history row decides.

#include <cstdint>
#include <string>

#include "app/shortcuts/registro_preparado.h"

class TAtalhoEvento;
class TDMeSocial;
class TJanelaAtalho;
struct TAtalhoRegistro;

namespace localizacao {

// Finds the record named by a shortcut code and its selection code, one
// group of shortcuts per method, and decides what the single-record tab
// shows.
class TLocalizadorAtalho {
 public:
  TLocalizadorAtalho(TAtalhoEvento& atalho, TJanelaAtalho& janela,
                     const TEntradaPreparacao& entrada, TRegistroPreparado& r);
  void Busca(const TAtalhoRegistro& a);

 private:
  void Descricao(const std::string& texto) { r_.descricao = texto; }
  // A record type of the prepared record's history rows (of one of its
  // bonds, for a CPF's event).
  bool DoRegistro(int64_t tipoReg) const;
  void Codigo(const std::string& texto) { r_.codigo = texto; }

  // The record was found: the last receipted history row of the record
  // decides inclusion or alteration; an excluded record is included again.
  // A receipt counts only when it is of the same record type. `exclusao`
  // (when set) prepares the exclusion page for that event.
  // `periodo` (not empty): the receipt of that payroll period only.
  // Its key is its history key `chave` unless the caller names another.
  void Encontrado(const TAtalhoRegistro& a, const std::string& chave,
                  const std::string& periodo = {});
  // The same with the record's history rows given (a CPF's event: every
  // bond's of its period).
  void Encontrado(const TAtalhoRegistro& a, const std::string& chave,
                  TRegistroNoHistorico historico);

  // The employee of a code, in the employee table and in the data module's
  // employee query (the builders read both); false when there is none.
  bool Funcionario(const std::string& cod);
  std::string NomeFuncionario();

  // ---- by the kind of record the shortcut names (localizador_atalho.cpp;
  // the workers': localizador_trabalhadores.cpp) ----
  // Employer, establishment, lotação, job, item, schedule and process rows.
  void Tabela(const TAtalhoRegistro& a);
  // Admission, preliminary admission, registration and contract changes,
  // dismissal.
  void Empregado(const TAtalhoRegistro& a);
  // Notice, leave, intermittent call and reinstatement rows of an employee.
  void EventoDoEmpregado(const TAtalhoRegistro& a);
  // Workers without an employment bond: the worker, a payment, a leave.
  void SemVinculo(const TAtalhoRegistro& a);
  // The periodic events prepared from their own tables (S-1250 to S-1300).
  void Periodico(const TAtalhoRegistro& a);

  TAtalhoEvento& atalho_;
  TJanelaAtalho& janela_;
  TDMeSocial& dm_;
  const TEntradaPreparacao& entrada_;
  TRegistroPreparado& r_;
  const std::string& sel_;
};

}  // namespace localizacao
