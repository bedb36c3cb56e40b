/*
 * Prepares XML text for plain-text search with a single scan over '<' positions. Text between
 * special markup is copied to the output as is. Comments and processing instructions are dropped,
 * CDATA content becomes escaped text, and any other "<!" declaration raises EVrexDFeException.
 * TemMarcacaoEspecial is a cheap check that callers use to skip this copy.
 */
#include "foundation/xml/texto_para_leitura.h"

#include "foundation/util/errors.h"
#include "foundation/util/xml_text.h"

namespace {

constexpr auto npos = std::string_view::npos;

[[noreturn]] void Recusar(const std::string& motivo) {
  throw EVrexDFeException("XML recusado: " + motivo);
}

// Position just after `fim`, searched from `de`; raises when absent.
std::size_t Apos(std::string_view xml, std::size_t de, std::string_view fim, const char* oque) {
  std::size_t p = xml.find(fim, de);
  if (p == npos) Recusar(std::string(oque) + " sem fim");
  return p + fim.size();
}

}  // namespace

bool TemMarcacaoEspecial(std::string_view xml) {
  // Only the character after '<' is looked at, so "<!--", "<![CDATA[", "<!DOCTYPE" and "<?" all
  // count. A '<' at the very end does not.
  for (std::size_t p = xml.find('<'); p != npos; p = xml.find('<', p + 1))
    if (p + 1 < xml.size() && (xml[p + 1] == '!' || xml[p + 1] == '?')) return true;
  return false;
}

std::string TextoParaLeitura(std::string_view xml) {
  std::string out;
  out.reserve(xml.size());
  // Start of the input not yet copied. Each removed or converted block first flushes the text in
  // [copiado, p).
  std::size_t copiado = 0;
  for (std::size_t p = xml.find('<'); p != npos; p = xml.find('<', p)) {
    std::string_view resto = xml.substr(p);
    std::size_t depois;
    // The order of tests matters: comments and CDATA must be recognised before the general "<!"
    // refusal.
    if (resto.starts_with("<!--")) {
      depois = Apos(xml, p + 4, "-->", "comentário");
    } else if (resto.starts_with("<?")) {
      depois = Apos(xml, p + 2, "?>", "instrução de processamento");
    } else if (resto.starts_with("<![CDATA[")) {
      // 9 is the length of "<![CDATA[".
      std::size_t inicio = p + 9;
      depois = Apos(xml, inicio, "]]>", "seção CDATA");
      out.append(xml.substr(copiado, p - copiado));
      // depois - 3 drops "]]>". The content is escaped so that its '<' can never be found as a
      // tag.
      out += ConvertXmlEntities(xml.substr(inicio, depois - 3 - inicio), false);
      copiado = p = depois;
      continue;
    } else if (resto.starts_with("<!")) {
      Recusar(resto.starts_with("<!DOCTYPE")
                  ? "declaração de tipo de documento (DOCTYPE) não é aceita"
                  : "declaração \"<!\" não é aceita");
    } else {
      // An ordinary tag is kept and copied later; the search resumes at the next character.
      ++p;
      continue;
    }
    out.append(xml.substr(copiado, p - copiado));
    copiado = p = depois;
  }
  out.append(xml.substr(copiado));
  return out;
}
