/*
 * Validates documents against XSD files with libxml2 alone. XsdErrors asks Compilado for the
 * compiled schema, which is parsed on first use under a mutex and kept for the rest of the process
 * in a map keyed by path. XsdErrors then parses the text and validates it, and the Anotar callback
 * gathers every message into one string.
 */
#include "tests/support/xsd_check.h"

#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>

#include <map>
#include <memory>
#include <mutex>

namespace kvtest {

namespace {

// The error callback's second parameter is `xmlError*` or `const xmlError*`
// depending on the libxml2 version; take whichever it is.
template <class Fn>
struct Coletor;
// Partial specialization on the callback's pointer type deduces E from xmlStructuredErrorFunc, so
// Anotar matches the installed libxml2 signature exactly.
template <class E>
struct Coletor<void (*)(void*, E)> {
  static void Anotar(void* destino, E erro) {
    auto& texto = *static_cast<std::string*>(destino);
    if (erro && erro->message) {
      if (erro->line > 0) texto += "line " + std::to_string(erro->line) + ": ";
      texto += erro->message;
    }
  }
};
constexpr auto kAnotar = &Coletor<xmlStructuredErrorFunc>::Anotar;

struct SchemaFree {
  void operator()(xmlSchema* s) const { xmlSchemaFree(s); }
};
using SchemaPtr = std::unique_ptr<xmlSchema, SchemaFree>;

// Compiles `xsd` once; the error text when it cannot be compiled.
xmlSchema* Compilado(const std::filesystem::path& xsd, std::string& erros) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, SchemaPtr> cache;
  // The lock also covers the loader swap below, so two calls of Compilado never interleave the
  // global set and restore.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(xsd); it != cache.end()) return it->second.get();
  // The program's own libxml2 set-up refuses file loads outside its validator; the XSD and
  // its imports are read here with libxml2's plain loader (no network) instead.
  const xmlExternalEntityLoader carregador = xmlGetExternalEntityLoader();
  xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
  xmlSchemaParserCtxt* ctx = xmlSchemaNewParserCtxt(xsd.c_str());
  SchemaPtr schema;
  if (ctx) {
    xmlSchemaSetParserStructuredErrors(ctx, kAnotar, &erros);
    schema.reset(xmlSchemaParse(ctx));
    xmlSchemaFreeParserCtxt(ctx);
  }
  // Restored before any return, so the program's own loader is back even when the XSD cannot be
  // read or compiled.
  xmlSetExternalEntityLoader(carregador);
  // A missing context replaces any collected text with a single read error.
  if (!ctx) {
    erros = "cannot read " + xsd.string();
    return nullptr;
  }
  if (!schema) {
    if (erros.empty()) erros = "cannot compile " + xsd.string();
    return nullptr;
  }
  // Only successful compiles enter the cache; a failure is tried again on the next call.
  return cache.emplace(xsd, std::move(schema)).first->second.get();
}

}  // namespace

std::string XsdErrors(std::string_view xml, const std::filesystem::path& xsd) {
  std::string erros;
  xmlSchema* schema = Compilado(xsd, erros);
  if (!schema) return erros;
  xmlDoc* doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "event.xml", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) {
    const xmlError* erro = xmlGetLastError();
    return std::string("not well-formed: ") + (erro && erro->message ? erro->message : "?");
  }
  xmlSchemaValidCtxt* ctx = xmlSchemaNewValidCtxt(schema);
  xmlSchemaSetValidStructuredErrors(ctx, kAnotar, &erros);
  int rc = xmlSchemaValidateDoc(ctx, doc);
  xmlSchemaFreeValidCtxt(ctx);
  xmlFreeDoc(doc);
  // libxml2 returns 0 for valid, a positive code for invalid and -1 for an internal error; the
  // code is reported only when no message was collected.
  if (rc != 0 && erros.empty()) erros = "invalid (code " + std::to_string(rc) + ")";
  return erros;
}

std::string DummySignature() {
  return R"(<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo>)"
         R"(<CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>)"
         R"(<SignatureMethod Algorithm="http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"/>)"
         R"(<Reference URI=""><Transforms>)"
         R"(<Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/>)"
         R"(<Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>)"
         R"(</Transforms><DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"/>)"
         R"(<DigestValue>AAAA</DigestValue></Reference></SignedInfo>)"
         R"(<SignatureValue>AAAA</SignatureValue>)"
         R"(<KeyInfo><X509Data><X509Certificate>AAAA</X509Certificate></X509Data></KeyInfo>)"
         R"(</Signature>)";
}

}  // namespace kvtest
