#pragma once
// A payroll row's fields as the shortcuts' preparation reads them and the
// single-record tab shows them, and the look-ups that find a shortcut's
// record.

#include <cstdint>
#include <string>

class TJanelaAtalho;

namespace xbase {
class TQuery;
class TTable;
class TValue;
}  // namespace xbase

namespace localizacao {

// A field as the single-record tab shows it (dates as dd/mm/yyyy).
std::string Texto(xbase::TTable& t, const char* nome);

// An amount as the tab shows it; text that is no number as it stands (the
// builder gives its line).
std::string Valor(TJanelaAtalho& janela, xbase::TTable& t, const char* nome);

// A code's integer value (0: none).
int64_t Inteiro(const std::string& texto);

// The selection code's integer value padded with zeros to `largura`.
std::string Preenchido(const std::string& codigo, int largura);

bool Localiza(xbase::TTable& t, const char* campo, const xbase::TValue& valor);

// The record in its table and in the data module's query over the same
// table, which some builders read instead.
bool LocalizaTambemNaConsulta(xbase::TTable& t, xbase::TQuery& q, const char* campo,
                              const xbase::TValue& valor);

}  // namespace localizacao
