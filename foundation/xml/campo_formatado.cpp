/*
 * Turns one field value into the text TGerador writes, choosing the form by TpcnTipoCampo. Texts
 * are trimmed, and a value that already holds a string is viewed in place rather than copied.
 * Integers and decimals are written without locale and zero-padded to the minimum length; dates
 * and times are built digit by digit. The same pass records whether the field counts as empty and
 * whether its content could be read. The writer's checks use both afterwards.
 */
#include "foundation/xml/campo_formatado.h"

#include <cmath>

#include "foundation/util/code_page.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"
#include "foundation/xml/gerador.h"

namespace {

// Writes the last two decimal digits of v; AppendFour writes the last four, so year 2024 gives
// "2024".
void AppendTwo(std::string& out, int v) {
  out += static_cast<char>('0' + (v / 10) % 10);
  out += static_cast<char>('0' + v % 10);
}

void AppendFour(std::string& out, int v) {
  AppendTwo(out, (v / 100) % 100);
  AppendTwo(out, v % 100);
}

void AppendDate(std::string& out, TDateTime dt, bool dashes) {
  int y, m, d;
  dt.DecodeDate(y, m, d);
  AppendFour(out, y);
  if (dashes) out += '-';
  AppendTwo(out, m);
  if (dashes) out += '-';
  AppendTwo(out, d);
}

void AppendTime(std::string& out, int h, int n, int s, bool colons) {
  AppendTwo(out, h);
  if (colons) out += ':';
  AppendTwo(out, n);
  if (colons) out += ':';
  AppendTwo(out, s);
}

// Pads with "0" up to `width` characters, after a leading minus sign.
void PadZeros(std::string& text, int width) {
  auto length = static_cast<int>(Caracteres(text));
  if (length >= width) return;
  // Zeros go after a minus sign: "-5" padded to width 4 gives "-005". The width counts characters,
  // not bytes.
  std::size_t at = (!text.empty() && text[0] == '-') ? 1 : 0;
  text.insert(at, static_cast<std::size_t>(width - length), '0');
}

int DecimalPlaces(TpcnTipoCampo tipo) {
  switch (tipo) {
    case tcDe2:
      return 2;
    case tcDe3:
      return 3;
    case tcDe4:
      return 4;
    case tcDe6:
      return 6;
    case tcDe10:
      return 10;
    default:
      return 0;
  }
}

// Only a value holding blank text counts here. Such a number becomes 0 without the NaoConvertido
// mark.
bool IsBlankText(const TVariant& v) {
  const std::string* t = v.TextPtr();
  return t && TrimView(*t).empty();
}

}  // namespace

TCampoFormatado FormatarCampo(TpcnTipoCampo Tipo, const TVariant& valor, int16_t min, int16_t max,
                              int16_t ocorrencias, const TGeradorOpcoes& opcoes) {
  TCampoFormatado campo;
  campo.minimo = min;
  campo.maximo = max;
  std::string& owned = campo.FProprio;

  switch (Tipo) {
    case tcStr:
    case tcStrOrig:
    case tcNumStr: {
      const std::string* held = valor.TextPtr();
      if (held) {
        // Held text is viewed, not copied. Only tcStrOrig keeps its surrounding blanks.
        campo.FExterno = Tipo == tcStrOrig ? std::string_view(*held) : Aparar(*held);
        campo.FUsaExterno = true;
      } else {
        std::string texto = valor.AsString();
        owned = Tipo == tcStrOrig ? std::move(texto) : std::string(TrimView(texto));
      }
      campo.vazio = campo.Texto().empty();
      if (Tipo == tcNumStr && static_cast<int>(Caracteres(campo.Texto())) < campo.minimo) {
        // The padded copy must be owned, so the view is dropped: "42" with minimum 5 becomes
        // "00042".
        owned = std::string(campo.Texto());
        campo.FUsaExterno = false;
        PadZeros(owned, campo.minimo);
      }
      break;
    }
    case tcEsp: {
      std::string texto = valor.AsString();
      // Emptiness is judged before trimming, so a text of blanks does not count as empty.
      campo.vazio = texto.empty();
      owned = std::string(TrimView(texto));
      if (!IsNumberText(owned)) campo.conteudo = TCampoFormatado::TConteudo::NaoNumerico;
      break;
    }
    case tcInt: {
      int64_t n = 0;
      if (!IsBlankText(valor) && !valor.TryAsInteger(n)) {
        n = 0;
        campo.conteudo = TCampoFormatado::TConteudo::NaoConvertido;
      }
      owned = std::to_string(n);
      PadZeros(owned, campo.minimo);
      // Zero counts as empty only for an optional field (ocorrencias 0). A required one writes
      // "0", padded.
      campo.vazio = n == 0 && ocorrencias == 0;
      break;
    }
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe10: {
      if (!opcoes.SuprimirDecimais) {
        // The limits grow by one for the separator. With '.' as DecimalChar, tcDe2 1.5 with
        // minimum 4 is checked against 5 and padded from "1.50" to "01.50".
        ++campo.minimo;
        ++campo.maximo;
      }
      double v = 0;
      if (!IsBlankText(valor) && !valor.TryAsFloat(v)) {
        v = 0;
        campo.conteudo = TCampoFormatado::TConteudo::NaoConvertido;
        owned = "0.00";
      } else if (opcoes.SuprimirDecimais && std::isfinite(v) && v == std::trunc(v)) {
        AppendFixed(owned, v, 0, opcoes.DecimalChar);
      } else {
        AppendFixed(owned, v, DecimalPlaces(Tipo), opcoes.DecimalChar);
      }
      PadZeros(owned, campo.minimo);
      campo.vazio = v == 0 && ocorrencias == 0;
      break;
    }
    case tcDat:
    case tcDatCFe:
    case tcDatVcto:
    case tcDatHor: {
      TDateTime dt = valor.AsDateTime();
      // A value whose date part is zero counts as empty even when it carries a time.
      campo.vazio = dt.DatePart().value == 0;
      if (Tipo == tcDatVcto) {
        int y, m, d;
        dt.DecodeDate(y, m, d);
        AppendTwo(owned, d);
        owned += '/';
        AppendTwo(owned, m);
        owned += '/';
        AppendFour(owned, y);
      } else {
        AppendDate(owned, dt, Tipo != tcDatCFe);
      }
      if (Tipo == tcDatHor) {
        int h, n, s, ms;
        dt.DecodeTime(h, n, s, ms);
        owned += 'T';
        AppendTime(owned, h, n, s, true);
      }
      break;
    }
    case tcHor:
    case tcHorCFe: {
      TDateTime dt = valor.AsDateTime();
      int h, n, s, ms;
      dt.DecodeTime(h, n, s, ms);
      AppendTime(owned, h, n, s, Tipo == tcHor);
      // Midnight, 00:00:00, counts as empty.
      campo.vazio = h == 0 && n == 0 && s == 0;
      break;
    }
    case tcBoolStr:
      owned = valor.AsBoolean() ? "true" : "false";
      break;
    case tcDatHorCFe:
      // No caller uses this type: written with an empty content.
      break;
  }
  return campo;
}
