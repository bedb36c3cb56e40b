#include "foundation/xml/gerador.h"

#include <cmath>

#include "foundation/util/code_page.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_text.h"

namespace {

constexpr std::string_view kNenhumValor = "Nenhum valor informado";
constexpr std::string_view kMenorQueMinimo = "Tamanho menor que o mínimo permitido";
constexpr std::string_view kMaiorQueMaximo = "Tamanho maior que o máximo permitido";
constexpr std::string_view kConteudoInvalido = "Conteúdo inválido";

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
  auto length = static_cast<int>(UTF8Length(text));
  if (length >= width) return;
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

bool IsBlankText(const TVariant& v) {
  const std::string* t = v.TextPtr();
  return t && TrimView(*t).empty();
}

}  // namespace

void TGerador::wGrupo(std::string_view TAG, std::string_view ID, bool Identar) {
  bool closing = !TAG.empty() && TAG.front() == '/';
  if (!closing) {
    TagNivel += '<';
    TagNivel += TAG;
    TagNivel += '>';
  }
  if (closing && TAG.substr(1, 3) == "det") {
    // Detail groups repeat; closing one cuts every deeper entry with it.
    std::size_t p = TagNivel.find("<det");
    if (p != std::string::npos) TagNivel.erase(p);
  } else if (!TAG.empty()) {
    std::string entry;
    entry.reserve(TAG.size() + 1);
    entry += '<';
    entry += TAG.substr(1);
    entry += '>';
    std::size_t p = TagNivel.find(entry);
    if (p != std::string::npos) TagNivel.erase(p, entry.size());
  }

  if (Identar && closing) --Opcoes.NivelIdentacao;
  if (Opcoes.IdentarXML && Opcoes.NivelIdentacao > 0)
    ArquivoFormatoXML.append(
        static_cast<std::size_t>(Opcoes.TamanhoIdentacao * Opcoes.NivelIdentacao), ' ');
  ArquivoFormatoXML += '<';
  ArquivoFormatoXML += TAG;
  ArquivoFormatoXML += '>';
  if (Opcoes.IdentarXML) ArquivoFormatoXML += "\r\n";
  if (Identar && !closing) ++Opcoes.NivelIdentacao;
}

void TGerador::wCampo(TpcnTipoCampo Tipo, std::string_view ID, std::string_view TAG, int16_t min,
                      int16_t max, int16_t ocorrencias, const TVariant& valor,
                      std::string_view Descricao, bool ParseTextoXML, std::string_view Atributo) {
  ID = TrimView(ID);
  TAG = TrimView(TAG);
  Atributo = TrimView(Atributo);
  int minimo = min;
  int maximo = max;

  std::string owned;       // formatted text, when not a view of the value
  std::string_view texto;  // the text to write
  bool vazio = false;      // the value counts as empty
  bool invalido = false;   // a number that could not be converted

  switch (Tipo) {
    case tcStr:
    case tcStrOrig:
    case tcNumStr: {
      const std::string* held = valor.TextPtr();
      if (!held) owned = valor.AsString();
      std::string_view raw = held ? std::string_view(*held) : std::string_view(owned);
      texto = Tipo == tcStrOrig ? raw : TrimView(raw);
      vazio = texto.empty();
      if (Tipo == tcNumStr && static_cast<int>(UTF8Length(texto)) < minimo) {
        std::string padded(texto);
        PadZeros(padded, minimo);
        owned = std::move(padded);
        texto = owned;
      }
      break;
    }
    case tcEsp: {
      owned = valor.AsString();
      vazio = owned.empty();
      texto = TrimView(owned);
      if (!IsNumberText(texto)) wAlerta(ID, TAG, Descricao, kConteudoInvalido);
      break;
    }
    case tcInt: {
      int64_t n = 0;
      if (!IsBlankText(valor) && !valor.TryAsInteger(n)) {
        n = 0;
        invalido = true;
      }
      owned = std::to_string(n);
      PadZeros(owned, minimo);
      texto = owned;
      vazio = n == 0 && ocorrencias == 0;
      break;
    }
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe10: {
      if (!Opcoes.SuprimirDecimais) {
        ++minimo;
        ++maximo;
      }
      double v = 0;
      if (!IsBlankText(valor) && !valor.TryAsFloat(v)) {
        v = 0;
        invalido = true;
        owned = "0.00";
      } else if (Opcoes.SuprimirDecimais && std::isfinite(v) && v == std::trunc(v)) {
        owned = FormatFixed(v, 0, Opcoes.DecimalChar);
      } else {
        owned = FormatFixed(v, DecimalPlaces(Tipo), Opcoes.DecimalChar);
      }
      PadZeros(owned, minimo);
      texto = owned;
      vazio = v == 0 && ocorrencias == 0;
      break;
    }
    case tcDat:
    case tcDatCFe:
    case tcDatVcto:
    case tcDatHor: {
      TDateTime dt = valor.AsDateTime();
      vazio = dt.DatePart().value == 0;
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
      texto = owned;
      break;
    }
    case tcHor:
    case tcHorCFe: {
      TDateTime dt = valor.AsDateTime();
      int h, n, s, ms;
      dt.DecodeTime(h, n, s, ms);
      AppendTime(owned, h, n, s, Tipo == tcHor);
      texto = owned;
      vazio = h == 0 && n == 0 && s == 0;
      break;
    }
    case tcBoolStr:
      texto = valor.AsBoolean() ? "true" : "false";
      break;
    case tcDatHorCFe:
      // No caller uses this type: written with an empty content.
      break;
  }

  if (invalido) {
    std::string alerta(kConteudoInvalido);
    alerta += " [";
    alerta += valor.AsString();
    alerta += ']';
    wAlerta(ID, TAG, Descricao, alerta);
  }

  // Lengths count characters; plain ASCII needs no decoding.
  auto tamanho = static_cast<int>(UTF8Length(texto));
  std::string_view alerta;
  if (ocorrencias == 1 && vazio && minimo > 0) {
    alerta = kNenhumValor;
  } else if (tamanho < minimo && tamanho >= 2) {
    alerta = kMenorQueMinimo;
  }
  // An optional field that counts as empty is not written: its text has no
  // length to exceed.
  if (tamanho > maximo && !(vazio && ocorrencias != 1)) alerta = kMaiorQueMaximo;
  if (!alerta.empty()) {
    std::string linha(alerta);
    if (alerta != kNenhumValor && !vazio) {
      linha += " [";
      linha += valor.AsString();
      linha += ']';
    }
    wAlerta(ID, TAG, Descricao, linha);
  }

  if (Opcoes.SomenteValidar) return;
  std::string& out = ArquivoFormatoXML;
  auto indent = [&] {
    if (Opcoes.IdentarXML && Opcoes.NivelIdentacao > 0)
      out.append(static_cast<std::size_t>(Opcoes.TamanhoIdentacao * Opcoes.NivelIdentacao), ' ');
  };
  if (ocorrencias == 1 && vazio) {
    indent();
    bool attribute = !Atributo.empty() && !Opcoes.IdentarXML;
    out += '<';
    out += TAG;
    if (attribute) {
      out += ' ';
      out += Atributo;
    }
    if (Opcoes.TagVaziaNoFormatoResumido) {
      out += "/>";
    } else {
      out += "></";
      out += TAG;
      out += '>';
    }
    if (Opcoes.IdentarXML) out += "\r\n";
  } else if (ocorrencias == 1 || !vazio) {
    indent();
    out += '<';
    out += TAG;
    if (!Atributo.empty()) {
      out += ' ';
      out += Atributo;
    }
    out += '>';
    if (ParseTextoXML) {
      AppendFilteredXmlText(out, Opcoes.RetirarEspacos, texto, Opcoes.RetirarAcentos, true, ";");
    } else {
      out += texto;
    }
    out += "</";
    out += TAG;
    out += '>';
    if (Opcoes.IdentarXML) out += "\r\n";
  }
}

void TGerador::wAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao,
                       std::string_view Alerta) {
  if (TrimView(Alerta).empty()) return;
  // One pass over the template, so a placeholder inside a value stays text.
  static constexpr std::string_view kTagNivel = "%TAGNIVEL%", kTag = "%TAG%", kId = "%ID%",
                                    kMsg = "%MSG%", kDescricao = "%DESCRICAO%";
  std::string_view formato = Opcoes.FormatoAlerta;
  std::string linha;
  linha.reserve(formato.size() + TagNivel.size() + Alerta.size() + Descricao.size() + 16);
  std::size_t i = 0;
  while (i < formato.size()) {
    std::string_view rest = formato.substr(i);
    if (rest.front() == '%') {
      if (rest.starts_with(kTagNivel)) {
        linha += TagNivel;
        i += kTagNivel.size();
        continue;
      }
      if (rest.starts_with(kTag)) {
        linha += TAG;
        i += kTag.size();
        continue;
      }
      if (rest.starts_with(kId)) {
        linha += ID;
        i += kId.size();
        continue;
      }
      if (rest.starts_with(kMsg)) {
        linha += Alerta;
        i += kMsg.size();
        continue;
      }
      if (rest.starts_with(kDescricao)) {
        linha += TrimView(Descricao);
        i += kDescricao.size();
        continue;
      }
    }
    linha += rest.front();
    ++i;
  }
  ListaDeAlertas.push_back(std::move(linha));
}
