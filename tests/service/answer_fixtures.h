#pragma once
// Hand-written answer and totalizer documents (tests/fixtures/service) and the
// SOAP answers that carry them, for the reader tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "foundation/util/xml_text.h"

namespace svctest {

inline std::filesystem::path FixturesDir() {
  return std::filesystem::path(KV_SOURCE_DIR) / "tests" / "fixtures" / "service";
}

// The bytes of a fixture file; throws when it is missing.
inline std::string Fixture(const std::string& name) {
  std::ifstream in(FixturesDir() / name, std::ios::binary);
  if (!in) throw std::runtime_error("fixture not found: " + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// `text` with the first `from` replaced by `to`; throws when `from` is absent.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
  std::size_t p = text.find(from);
  if (p == std::string::npos) throw std::runtime_error("text to replace not found: " + from);
  return text.replace(p, from.size(), to);
}

// `text` without its first element `tag` (start tag, content, end tag); throws when the
// element is absent.
inline std::string RemoveElement(std::string text, const std::string& tag) {
  const std::string end_tag = "</" + tag + ">";
  std::size_t begin = text.find("<" + tag + ">");
  if (begin == std::string::npos) begin = text.find("<" + tag + " ");
  std::size_t end = begin == std::string::npos ? begin : text.find(end_tag, begin);
  if (end == std::string::npos) throw std::runtime_error("element to remove not found: " + tag);
  return text.erase(begin, end + end_tag.size() - begin);
}

// How the service's result element carries the answer document.
enum class Forma { Embutida, Escapada, Prefixada };

// A SOAP 1.1 answer of `operacao` ("EnviarLoteEventos", "ConsultarLoteEventos")
// carrying `documento`, as the services send it.
inline std::string RespostaSoap(const std::string& operacao, std::string documento, Forma forma) {
  documento = RemoveXmlDeclaration(documento);
  std::string p = forma == Forma::Prefixada ? "ns2:" : "";
  std::string ns = operacao == "EnviarLoteEventos"
                       ? "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0"
                       : "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/"
                         "consulta/retornoProcessamento/v1_1_0";
  std::string xmlns =
      forma == Forma::Prefixada ? " xmlns:ns2=\"" + ns + "\"" : " xmlns=\"" + ns + "\"";
  std::string conteudo =
      forma == Forma::Escapada ? ConvertXmlEntities(documento, false) : documento;
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" +
         p + operacao + "Response" + xmlns + "><" + p + operacao + "Result>" + conteudo + "</" + p +
         operacao + "Result></" + p + operacao + "Response></s:Body></s:Envelope>";
}

}  // namespace svctest
