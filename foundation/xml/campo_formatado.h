#pragma once
// The text of one field as TGerador writes it: the value formatted by its type (numbers
// without locale, padded with zeros to the least length; dates and times in the layout's
// forms), whether it counts as empty, and whether it could be read at all.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/util/code_page.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/variant.h"
#include "foundation/xml/tipo_campo.h"

struct TGeradorOpcoes;

// TrimView, answered without the call for a text that starts and ends with a visible
// character (a field's usual value, tag or identifier).
inline std::string_view Aparar(std::string_view texto) {
  if (texto.empty() || (static_cast<unsigned char>(texto.front()) > ' ' &&
                        static_cast<unsigned char>(texto.back()) > ' '))
    return texto;
  return TrimView(texto);
}

// UTF8Length, answered without the call for plain ASCII (numbers, dates, codes).
inline std::size_t Caracteres(std::string_view texto) {
  for (char c : texto)
    if (static_cast<unsigned char>(c) >= 0x80) return UTF8Length(texto);
  return texto.size();
}

struct TCampoFormatado {
  enum class TConteudo {
    Valido,
    NaoNumerico,   // a tcEsp text that is not a number (written as it is)
    NaoConvertido  // a number that could not be converted (written as zero)
  };

  // The limits the text is checked against: a decimal's grow by one for its separator.
  int minimo = 0;
  int maximo = 0;
  bool vazio = false;
  TConteudo conteudo = TConteudo::Valido;

  // The text to write. It may view the value's own text, so it lives no longer than the
  // value given to FormatarCampo.
  std::string_view Texto() const { return FUsaExterno ? FExterno : std::string_view(FProprio); }

  friend TCampoFormatado FormatarCampo(TpcnTipoCampo Tipo, const TVariant& valor, int16_t min,
                                       int16_t max, int16_t ocorrencias,
                                       const TGeradorOpcoes& opcoes);

 private:
  std::string FProprio;
  std::string_view FExterno;
  bool FUsaExterno = false;
};

TCampoFormatado FormatarCampo(TpcnTipoCampo Tipo, const TVariant& valor, int16_t min, int16_t max,
                              int16_t ocorrencias, const TGeradorOpcoes& opcoes);
