/*
 * Reads columns from the current row of either a table or a query, whichever pointer the
 * constructor set. Unusable values become validation lines through apoio_.ChecaCampoObrigatorio
 * instead of exceptions. Texto is the base reader. TextoAparado trims its result, and the number
 * and date readers parse that trimmed text. When parsing fails, they catch xbase::EConversionError
 * and report through Invalido under the label nome_ + "." + column.
 */
#include "app/builders/leitor.h"

#include <cmath>

#include "app/builders/apoio_construcao.h"
#include "foundation/util/text_utils.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/value.h"

namespace {

// "FUNCIONA.DBF" and "funciona" both name the table "FUNCIONA".
std::string NomeTabela(std::string nome) {
  size_t ponto = nome.find('.');
  if (ponto != std::string::npos) nome.resize(ponto);
  // Only ASCII a–z is raised, so accented letters pass through unchanged.
  for (char& c : nome) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return nome;
}

}  // namespace

namespace construcao {

TLeitor::TLeitor(TApoioConstrucao& ap, xbase::TTable& tabela)
    : apoio_(ap), tabela_(&tabela), nome_(NomeTabela(tabela.TableName())) {}

TLeitor::TLeitor(TApoioConstrucao& ap, xbase::TQuery& consulta, std::string nome)
    : apoio_(ap), consulta_(&consulta), nome_(NomeTabela(std::move(nome))) {}

bool TLeitor::TemCampo(std::string_view campo) const {
  // Exactly one of tabela_ and consulta_ is non-null, depending on the constructor. A query
  // reports a missing column as a negative index.
  return tabela_ ? tabela_->HasField(campo) : consulta_->FieldIndex(campo) >= 0;
}

bool TLeitor::ExigeCampo(std::string_view campo, const std::string& falta) {
  if (TemCampo(campo)) return true;
  apoio_.ChecaCampoObrigatorio(Rotulo(campo), "", falta + " (a tabela não tem a coluna)");
  return false;
}

std::string TLeitor::Texto(std::string_view campo) const {
  std::string texto =
      tabela_ ? tabela_->FieldByName(campo).AsString() : consulta_->FieldByName(campo).AsString();
  // Only the trailing blanks go, via the length of the right-trimmed view, so leading blanks stay.
  texto.resize(TrimRightView(texto).size());
  return texto;
}

std::string TLeitor::TextoAparado(std::string_view campo) const {
  return TrimText(Texto(campo));
}

bool TLeitor::Vazio(std::string_view campo) const {
  return apoio_.ChecaVazio(Texto(campo));
}

std::string TLeitor::Rotulo(std::string_view campo) const {
  return nome_ + "." + std::string(campo);
}

void TLeitor::Invalido(std::string_view campo, const std::string& texto, const char* oque) {
  apoio_.ChecaCampoObrigatorio(Rotulo(campo), "", "valor \"" + texto + "\" " + oque);
}

std::optional<double> TLeitor::Numero(std::string_view campo) {
  const std::string texto = TextoAparado(campo);
  // A blank value returns nullopt without recording a line. Callers that need a value use
  // InteiroObrigatorio or DataObrigatoria.
  if (texto.empty()) return std::nullopt;
  try {
    double v = xbase::ParseNumber(texto);
    if (std::isfinite(v)) return v;
  } catch (const xbase::EConversionError&) {
  }
  Invalido(campo, texto, "não é um número");
  return std::nullopt;
}

std::optional<int64_t> TLeitor::Inteiro(std::string_view campo) {
  const std::string texto = TextoAparado(campo);
  if (texto.empty()) return std::nullopt;
  try {
    double v = xbase::ParseNumber(texto);
    // "12" and "12.0" give 12, while "12.5" fails the trunc test. The 9e15 bound stays under 2^53,
    // so the double is an exact integer and the cast cannot overflow.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9e15)
      return static_cast<int64_t>(v);
  } catch (const xbase::EConversionError&) {
  }
  Invalido(campo, texto, "não é um número inteiro");
  return std::nullopt;
}

int64_t TLeitor::InteiroObrigatorio(std::string_view campo, const std::string& rotulo,
                                    const std::string& mensagem) {
  // The blank test comes before Inteiro so that a blank gets the required-field line with rotulo
  // and mensagem. Bad text still gets Inteiro's own line, and both cases return 0.
  if (TextoAparado(campo).empty()) {
    apoio_.ChecaCampoObrigatorio(rotulo.empty() ? Rotulo(campo) : rotulo, "", mensagem);
    return 0;
  }
  return Inteiro(campo).value_or(0);
}

double TLeitor::NumeroOuZero(std::string_view campo) {
  return Numero(campo).value_or(0);
}

TDateTime TLeitor::Data(std::string_view campo) {
  const std::string texto = TextoAparado(campo);
  if (texto.empty()) return TDateTime();
  try {
    return xbase::ParseDate(texto);
  } catch (const xbase::EConversionError&) {
    Invalido(campo, texto, "não é uma data válida");
    return TDateTime();
  }
}

TDateTime TLeitor::DataObrigatoria(std::string_view campo, const std::string& rotulo) {
  if (TextoAparado(campo).empty()) {
    apoio_.ChecaCampoObrigatorio(rotulo.empty() ? Rotulo(campo) : rotulo, "", "");
    return TDateTime();
  }
  return Data(campo);
}

}  // namespace construcao
