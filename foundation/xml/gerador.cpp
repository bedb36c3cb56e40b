/*
 * Builds the XML document in ArquivoFormatoXML one group tag or field at a time, and collects
 * alerts in ListaDeAlertas for fields that are empty, too short, too long or unreadable. FTagNivel
 * holds the path of open groups as "<a><b>", shown through %TAGNIVEL%. FEntradas holds the start
 * offset of each entry, and groups are closed by offset. A tag containing '<' or '>' switches the
 * path to text search until LimparTagNivel. Each field goes through FormatarCampo, then
 * VerificarCampo, then, unless SomenteValidar is set, a writer. Writers grow the document once per
 * element and fill it through a raw pointer.
 */
#include "foundation/xml/gerador.h"

#include <cstring>

#include "foundation/util/code_page.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_text.h"
#include "foundation/xml/campo_formatado.h"

namespace {

constexpr std::string_view kNenhumValor = "Nenhum valor informado";
constexpr std::string_view kMenorQueMinimo = "Tamanho menor que o mínimo permitido";
constexpr std::string_view kMaiorQueMaximo = "Tamanho maior que o máximo permitido";
constexpr std::string_view kConteudoInvalido = "Conteúdo inválido";

// texto.find(entrada) for the group path's entries ("<name>"): every entry starts with '<',
// so each one is told by its next character before the whole entry is compared.
std::size_t Procurar(std::string_view texto, std::string_view entrada) {
  const std::size_t n = entrada.size();
  if (n < 2) return texto.find(entrada);
  // The loop keeps p + n <= size, and n >= 2 here, so texto[p + 1] is in range. The result equals
  // that of find.
  for (std::size_t p = texto.find(entrada[0]); p != std::string_view::npos && p + n <= texto.size();
       p = texto.find(entrada[0], p + 1))
    if (texto[p + 1] == entrada[1] && texto.compare(p, n, entrada) == 0) return p;
  return std::string_view::npos;
}

bool TemColchete(std::string_view texto) {
  for (char c : texto)
    if (c == '<' || c == '>') return true;
  return false;
}

// Room for `n` more characters at the end of `out`, to be written through the pointer given:
// an element's pieces go in with one growth of the document instead of one each.
char* Crescer(std::string& out, std::size_t n) {
  const std::size_t at = out.size();
  // resize fills the new room with '\0', so the caller must write exactly n characters. The
  // pointer becomes invalid after any later growth of out.
  out.resize(at + n);
  return out.data() + at;
}

char* Por(char* p, std::string_view texto) {
  if (!texto.empty()) std::memcpy(p, texto.data(), texto.size());
  return p + texto.size();
}

char* Por(char* p, char c) {
  *p = c;
  return p + 1;
}

}  // namespace

void TGerador::LimparTagNivel() {
  FTagNivel.clear();
  FEntradas.clear();
  FTagNivelNoTexto = false;
}

void TGerador::AtualizarTagNivelNoTexto(std::string_view TAG, bool closing) {
  if (!closing) {
    FTagNivel += '<';
    FTagNivel += TAG;
    FTagNivel += '>';
  }
  // A closing TAG starts with '/', so substr(1, 3) reads the first three letters of its name.
  if (closing && TAG.substr(1, 3) == "det") {
    // Detail groups repeat; closing one cuts every deeper entry with it.
    std::size_t p = Procurar(FTagNivel, "<det");
    if (p != std::string::npos) FTagNivel.erase(p);
  } else if (!TAG.empty()) {
    std::string entry;
    entry.reserve(TAG.size() + 1);
    entry += '<';
    // The name after TAG's first character, as "/prod" gives "<prod>". The first matching entry is
    // erased.
    entry += TAG.substr(1);
    entry += '>';
    std::size_t p = Procurar(FTagNivel, entry);
    if (p != std::string::npos) FTagNivel.erase(p, entry.size());
  }
}

void TGerador::AtualizarTagNivel(std::string_view TAG, bool closing) {
  // While every '<' and '>' of the path is an entry's own, the text's first "<name>" is its
  // first entry that reads so, and its first "<det" the first entry that starts so.
  if (!FTagNivelNoTexto && (closing ? TemColchete(TAG.substr(1)) : TemColchete(TAG))) {
    // Offsets are dropped; from here on every update searches the text.
    FTagNivelNoTexto = true;
    FEntradas.clear();
  }
  if (FTagNivelNoTexto) {
    AtualizarTagNivelNoTexto(TAG, closing);
    return;
  }
  if (!closing) {
    // The start offset of the new entry, recorded before its bytes are added.
    FEntradas.push_back(static_cast<uint32_t>(FTagNivel.size()));
    char* p = Crescer(FTagNivel, TAG.size() + 2);
    Por(Por(Por(p, '<'), TAG), '>');
  }
  const std::size_t n = FEntradas.size();
  // An entry ends where the next one begins, or at the end of the path.
  auto fim = [&](std::size_t i) { return i + 1 < n ? FEntradas[i + 1] : FTagNivel.size(); };
  if (closing && TAG.substr(1, 3) == "det") {
    // Detail groups repeat; closing one cuts every deeper entry with it.
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t at = FEntradas[i];
      if (fim(i) - at >= 5 && FTagNivel.compare(at, 4, "<det") == 0) {
        FTagNivel.resize(at);
        FEntradas.resize(i);
        return;
      }
    }
  } else if (!TAG.empty()) {
    const std::string_view nome = TAG.substr(1);
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t at = FEntradas[i], tamanho = fim(i) - at;
      // Matches the whole entry by length and name. Closing "/b" on the path "<a><b><c>" finds
      // "<b>" at offset 3.
      if (tamanho == nome.size() + 2 && FTagNivel.compare(at + 1, nome.size(), nome) == 0) {
        FTagNivel.erase(at, tamanho);
        FEntradas.erase(FEntradas.begin() + static_cast<std::ptrdiff_t>(i));
        // Later offsets shift down by the removed length. "<a><b><c>" with offsets 0, 3, 6 becomes
        // "<a><c>" with 0, 3.
        for (std::size_t j = i; j + 1 < n; ++j) FEntradas[j] -= static_cast<uint32_t>(tamanho);
        return;
      }
    }
  }
}

void TGerador::wGrupo(std::string_view TAG, std::string_view ID, bool Identar) {
  const bool closing = !TAG.empty() && TAG.front() == '/';
  AtualizarTagNivel(TAG, closing);

  // A closing tag steps out before indenting, so it lines up with its opening; an opening tag
  // steps in after.
  if (Identar && closing) --Opcoes.NivelIdentacao;
  EscreverIdentacao();
  const bool quebra = Opcoes.IdentarXML;
  char* p = Crescer(ArquivoFormatoXML, TAG.size() + 2 + (quebra ? 2 : 0));
  p = Por(Por(Por(p, '<'), TAG), '>');
  if (quebra) Por(p, "\r\n");
  if (Identar && !closing) ++Opcoes.NivelIdentacao;
}

void TGerador::wCampo(TpcnTipoCampo Tipo, std::string_view ID, std::string_view TAG, int16_t min,
                      int16_t max, int16_t ocorrencias, const TVariant& valor,
                      std::string_view Descricao, bool ParseTextoXML, std::string_view Atributo) {
  ID = Aparar(ID);
  TAG = Aparar(TAG);
  Atributo = Aparar(Atributo);
  const TCampoFormatado campo = FormatarCampo(Tipo, valor, min, max, ocorrencias, Opcoes);
  VerificarCampo(campo, ID, TAG, ocorrencias, valor, Descricao);
  if (Opcoes.SomenteValidar) return;
  // A required field (ocorrencias 1) that is empty gets an empty element. Otherwise the field is
  // written when required or non-empty, and an optional empty field writes nothing.
  if (ocorrencias == 1 && campo.vazio) {
    EscreverCampoVazio(TAG, Atributo);
  } else if (ocorrencias == 1 || !campo.vazio) {
    EscreverCampo(TAG, Atributo, campo.Texto(), ParseTextoXML);
  }
}

void TGerador::VerificarCampo(const TCampoFormatado& campo, std::string_view ID,
                              std::string_view TAG, int16_t ocorrencias, const TVariant& valor,
                              std::string_view Descricao) {
  auto comValor = [&](std::string_view alerta) {
    std::string linha(alerta);
    linha += " [";
    linha += valor.AsString();
    linha += ']';
    return linha;
  };
  // Content alerts do not stop the length checks, so one field can give two alerts. Only the
  // NaoConvertido alert quotes the value.
  if (campo.conteudo == TCampoFormatado::TConteudo::NaoNumerico)
    wAlerta(ID, TAG, Descricao, kConteudoInvalido);
  if (campo.conteudo == TCampoFormatado::TConteudo::NaoConvertido)
    wAlerta(ID, TAG, Descricao, comValor(kConteudoInvalido));

  // Lengths count characters; plain ASCII needs no decoding.
  auto tamanho = static_cast<int>(Caracteres(campo.Texto()));
  std::string_view alerta;
  if (ocorrencias == 1 && campo.vazio && campo.minimo > 0) {
    alerta = kNenhumValor;
  } else if (tamanho < campo.minimo && tamanho >= 2) {
    alerta = kMenorQueMinimo;
  }
  // An optional field that counts as empty is not written: its text has no
  // length to exceed.
  if (tamanho > campo.maximo && !(campo.vazio && ocorrencias != 1)) alerta = kMaiorQueMaximo;
  // A too-long text replaces any earlier choice, so at most one length alert is added.
  if (alerta.empty()) return;
  // The value is quoted in brackets after the message, unless the alert is about a missing or
  // empty value.
  const bool semValor = alerta == kNenhumValor || campo.vazio;
  wAlerta(ID, TAG, Descricao, semValor ? std::string(alerta) : comValor(alerta));
}

void TGerador::EscreverIdentacao() {
  if (Opcoes.IdentarXML && Opcoes.NivelIdentacao > 0)
    ArquivoFormatoXML.append(
        static_cast<std::size_t>(Opcoes.TamanhoIdentacao * Opcoes.NivelIdentacao), ' ');
}

void TGerador::EscreverCampoVazio(std::string_view TAG, std::string_view Atributo) {
  EscreverIdentacao();
  // The attribute is written only when the output is not indented.
  const bool comAtributo = !Atributo.empty() && !Opcoes.IdentarXML;
  const bool resumido = Opcoes.TagVaziaNoFormatoResumido;
  const bool quebra = Opcoes.IdentarXML;
  char* p = Crescer(ArquivoFormatoXML, 1 + TAG.size() + (comAtributo ? 1 + Atributo.size() : 0) +
                                           (resumido ? 2 : 3 + TAG.size() + 1) + (quebra ? 2 : 0));
  p = Por(Por(p, '<'), TAG);
  if (comAtributo) p = Por(Por(p, ' '), Atributo);
  // Short form "<TAG/>", else "<TAG></TAG>"; the size reserved above counts exactly these
  // characters.
  p = resumido ? Por(p, "/>") : Por(Por(Por(p, "></"), TAG), '>');
  if (quebra) Por(p, "\r\n");
}

void TGerador::EscreverCampo(std::string_view TAG, std::string_view Atributo,
                             std::string_view texto, bool ParseTextoXML) {
  std::string& out = ArquivoFormatoXML;
  EscreverIdentacao();
  // Text the filter would give back as it is goes in with the tags.
  const bool direto = !ParseTextoXML || XmlTextIsUnchangedByFilter(texto, Opcoes.RetirarEspacos);
  const std::size_t abertura = 1 + TAG.size() + (Atributo.empty() ? 0 : 1 + Atributo.size()) + 1;
  const std::size_t fechamento = 2 + TAG.size() + 1 + (Opcoes.IdentarXML ? 2 : 0);
  // The direct path reserves opening, text and closing at once. The filtered path reserves only
  // the opening, because the filter appends to out and p must be taken again afterwards.
  char* p = Crescer(out, abertura + (direto ? texto.size() + fechamento : 0));
  p = Por(Por(p, '<'), TAG);
  if (!Atributo.empty()) p = Por(Por(p, ' '), Atributo);
  p = Por(p, '>');
  if (direto) {
    p = Por(p, texto);
  } else {
    AppendFilteredXmlText(out, Opcoes.RetirarEspacos, texto, Opcoes.RetirarAcentos, true, ";");
    // Taken after the append, because the earlier pointer is invalid once out has grown.
    p = Crescer(out, fechamento);
  }
  p = Por(Por(Por(p, "</"), TAG), '>');
  if (Opcoes.IdentarXML) Por(p, "\r\n");
}

void TGerador::wAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao,
                       std::string_view Alerta) {
  // A blank alert adds nothing to the list.
  if (TrimView(Alerta).empty()) return;
  // One pass over the template, so a placeholder inside a value stays text.
  static constexpr std::string_view kTagNivel = "%TAGNIVEL%", kTag = "%TAG%", kId = "%ID%",
                                    kMsg = "%MSG%", kDescricao = "%DESCRICAO%";
  std::string_view formato = Opcoes.FormatoAlerta;
  std::string linha;
  linha.reserve(formato.size() + FTagNivel.size() + Alerta.size() + Descricao.size() + 16);
  std::size_t i = 0;
  while (i < formato.size()) {
    std::string_view rest = formato.substr(i);
    // A '%' that starts no known placeholder is copied as text: "%TAG% %X" gives "prod %X" for TAG
    // prod.
    if (rest.front() == '%') {
      if (rest.starts_with(kTagNivel)) {
        linha += FTagNivel;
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
