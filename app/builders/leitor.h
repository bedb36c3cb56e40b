#pragma once
// TLeitor: strict reading of the current row of a payroll table or query.
//
// The payroll product's columns hold codes and numbers as text or as xBase
// numbers, and the engine reads an empty text as 0 and raises on a text that
// is no number. A builder never wants either: a blank number must not pass as
// 0 unnoticed, and a bad one must not end the run with an exception. So every
// builder reads its row through a TLeitor, which turns an unusable value into
// a validation line (label "TABLE.COLUMN", the run then sends nothing) and
// hands back "no value":
//
//   TLeitor r(ap, ap.DM().adst_S1005());             // a table: named after it
//   TLeitor q(ap, ap.DM().ADSq_ES1200(), "ES1200");  // a query: give its table
//   std::string nrInsc = r.Texto("NRINSC");            // text as stored
//   if (!r.Vazio("R_NRPROC")) ...                      // TApoioConstrucao::ChecaVazio
//   std::optional<int64_t> dias = r.Inteiro("QTDDIASAV");  // blank: nullopt, silently
//   int cat = r.InteiroObrigatorio("CODCATEG", "Categoria ", " não informada");
//   double fap = r.NumeroOuZero("FAP");                // blank is 0 on purpose
//   TDateTime nasc = r.Data("DT_NAS_FUN");             // blank: zero date
//
// Lines for unusable values: label "ES_1005.ALIQRAT", message
// "valor \"x\" não é um número" (or "... não é uma data válida"), under the
// header of the event being built. A column the table does not have is a
// broken table and raises (xbase::EXBaseError) as the engine does.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/util/date_time.h"
#include "platform/xbase/query.h"
#include "platform/xbase/table.h"

class TApoioConstrucao;

// In a namespace of the builders' own: the XML reader of foundation/xml is
// also a global TLeitor, and both link into one program, where two classes of
// one name are two definitions of the same class (the linker keeps one copy of
// their inline members for both). The builders keep calling it TLeitor.
namespace construcao {

class TLeitor {
 public:
  TLeitor(TApoioConstrucao& ap, xbase::TTable& tabela);
  TLeitor(TApoioConstrucao& ap, xbase::TQuery& consulta, std::string nome);

  // The table name the lines carry ("ES_1005").
  const std::string& Nome() const { return nome_; }
  bool TemCampo(std::string_view campo) const;
  // A column the payroll product's table may lack (one this program added to
  // its layout) that the event cannot go without: true when the table has
  // it; otherwise the line "TABLE.COLUMN" with `falta` (what the event misses,
  // the header names the worker or record) and false.
  bool ExigeCampo(std::string_view campo, const std::string& falta);

  // The column as text, blanks at the end removed (xBase text columns are
  // padded); numbers as their digits, dates as "dd/mm/yyyy".
  std::string Texto(std::string_view campo) const;
  // The text trimmed on both sides.
  std::string TextoAparado(std::string_view campo) const;
  // True when the text is empty after removing punctuation and blanks.
  bool Vazio(std::string_view campo) const;

  // A whole number: nullopt for a blank column (no line) and for a value that
  // is not a number (with its line).
  std::optional<int64_t> Inteiro(std::string_view campo);
  // The same, but a blank column also records a line: `rotulo` (default
  // "TABLE.COLUMN") with `mensagem` (default " não informado"). 0 when there
  // is no value.
  int64_t InteiroObrigatorio(std::string_view campo, const std::string& rotulo = {},
                             const std::string& mensagem = {});
  // A number with decimals (rates, amounts), with the rules of Inteiro.
  std::optional<double> Numero(std::string_view campo);
  // An amount whose blank means zero (an N column never written); a value
  // that is not a number still records its line and reads 0.
  double NumeroOuZero(std::string_view campo);
  // A date column or a "dd/mm/yyyy" text: the zero date for a blank; a value
  // that is not a valid date records its line and gives the zero date.
  TDateTime Data(std::string_view campo);
  // The same, and a blank records a line (`rotulo`, default "TABLE.COLUMN",
  // with " não informado").
  TDateTime DataObrigatoria(std::string_view campo, const std::string& rotulo = {});

 private:
  std::string Rotulo(std::string_view campo) const;
  void Invalido(std::string_view campo, const std::string& texto, const char* oque);

  TApoioConstrucao& apoio_;
  xbase::TTable* tabela_ = nullptr;
  xbase::TQuery* consulta_ = nullptr;
  std::string nome_;
};

}  // namespace construcao

using construcao::TLeitor;
