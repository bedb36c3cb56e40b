/*
 * Takes the eSocial answer document out of a SOAP answer. It finds the start tag of a result
 * element by name, in any letter case and with any namespace prefix, then the closing tag with
 * that same prefix. It returns the trimmed text between them, decoded once when that text starts
 * escaped. DocumentoDaResposta adds the checks for an empty answer, a refused answer and a missing
 * result, and takes its error texts from the Msg helpers, which the batch readers also use.
 */
#include "esocial/service/resposta_servico.h"

#include "foundation/util/errors.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_text.h"
#include "foundation/xml/texto_para_leitura.h"

namespace {

constexpr auto npos = std::string::npos;

// Characters of a namespace prefix, scanned backwards from the colon that comes before the name.
bool CaractereDeNome(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.';
}

// What may follow a tag name, so that a hit inside a longer name ("<ResultadoX" for "<Resultado")
// is skipped.
bool FimDeNome(char c) {
  return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Position of the "<" of the start tag named `nome` (in any case) in `texto`, with
// its prefix ("NS2:") in `prefixo`; npos when there is none.
std::size_t AchaInicio(std::string_view texto, std::string_view nome, std::string& prefixo) {
  for (std::size_t p = FindTextAscii(texto, nome); p != npos;
       p = FindTextAscii(texto, nome, p + 1)) {
    std::size_t fim = p + nome.size();
    // A hit at position 0 has no room for "<", and a hit at the very end has no character after
    // the name, so both are skipped.
    if (p == 0 || fim >= texto.size() || !FimDeNome(texto[fim])) continue;
    std::size_t lt = p - 1;
    // For "<ns2:Nome>", the hit's previous character is ':', q walks back over "ns2" to just after
    // '<', and lt lands on '<'. A colon with nothing before it (q == lt) is rejected.
    if (texto[lt] == ':') {
      std::size_t q = lt;
      while (q > 0 && CaractereDeNome(texto[q - 1])) --q;
      if (q == 0 || q == lt) continue;
      lt = q - 1;
    }
    if (texto[lt] != '<') continue;  // a closing tag or text
    // The prefix keeps its colon ("ns2:") and is empty when there is none, so it can go straight
    // into the closing tag.
    prefixo = texto.substr(lt + 1, p - lt - 1);
    return lt;
  }
  return npos;
}

}  // namespace

std::string DocumentoDoResultado(std::string_view soap, std::string_view elemento) {
  std::string legivel;
  // soap is rebound to view the readable copy, so legivel must outlive every later use of soap.
  if (TemMarcacaoEspecial(soap)) soap = legivel = TextoParaLeitura(soap);
  std::string prefixo;
  std::size_t inicio = AchaInicio(soap, elemento, prefixo);
  if (inicio == npos) return {};
  std::size_t gt = soap.find('>', inicio);
  // A self-closing start tag has no content, so it gives an empty result.
  if (gt == npos || soap[gt - 1] == '/') return {};
  // The closing tag must carry the same prefix as the start tag, and the search begins past the
  // start tag.
  std::size_t fim = FindTextAscii(soap, "</" + prefixo + std::string(elemento), gt + 1);
  if (fim == npos) return {};
  std::string conteudo = TrimText(soap.substr(gt + 1, fim - gt - 1));
  // Only content that opens escaped is decoded. Embedded XML keeps its own entities as they are.
  if (conteudo.rfind("&lt;", 0) == 0) return TrimText(ConvertXmlEntities(conteudo, true));
  return conteudo;
}

bool DocumentoDaResposta(std::string_view soap, std::string_view elemento, std::string& documento,
                         std::string& msgErro) {
  // Whitespace alone also counts as empty, and documento is not touched.
  if (TrimText(soap).empty()) {
    msgErro = MsgRespostaVazia();
    return false;
  }
  try {
    documento = DocumentoDoResultado(soap, elemento);
  } catch (const EVrexDFeException& e) {
    msgErro = "Resposta inválida do serviço eSocial: " + std::string(e.what());
    return false;
  }
  if (documento.empty()) {
    msgErro = MsgSemResultado(elemento);
    return false;
  }
  return true;
}

std::string MsgRespostaVazia() {
  return "Resposta vazia do serviço eSocial.";
}

std::string MsgSemResultado(std::string_view elemento) {
  return "Resposta inválida do serviço eSocial: o elemento " + std::string(elemento) +
         " não foi encontrado ou está vazio.";
}

std::string MsgSemDocumento(std::string_view raiz) {
  return "Resposta inválida do serviço eSocial: o documento " + std::string(raiz) +
         " não foi encontrado.";
}

std::string MsgSemStatus(std::string_view raiz) {
  return "Resposta inválida do serviço eSocial: o documento " + std::string(raiz) +
         " não traz o código de resposta (status/cdResposta).";
}

std::string MsgErroLeitura(std::string_view raiz, std::string_view causa) {
  return "Erro ao ler a resposta " + std::string(raiz) +
         " do serviço eSocial: " + std::string(causa);
}
