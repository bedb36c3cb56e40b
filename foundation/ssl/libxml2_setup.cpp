#include "foundation/ssl/libxml2_setup.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <climits>
#include <cstring>
#include <memory>
#include <mutex>

namespace libxml2 {

namespace {

thread_local int gSchemaFiles = 0;
xmlExternalEntityLoader gDefaultLoader = nullptr;

bool IsNetwork(const char* url) {
  if (!url) return false;
  const char* scheme = std::strstr(url, "://");
  return scheme && std::strncmp(url, "file://", 7) != 0;
}

xmlParserInputPtr Loader(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  if (gSchemaFiles > 0 && !IsNetwork(url) && gDefaultLoader) return gDefaultLoader(url, id, ctxt);
  // Anything else a document asks to load (external entities, DTDs, network) is refused.
  return nullptr;
}

}  // namespace

void Garantir() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    gDefaultLoader = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(Loader);
  });
}

DocPtr LerXml(const std::string& text) {
  Garantir();
  // Short texts stored inside their nodes: fewer allocations for the many small fields.
  constexpr int kOptions = XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOERROR |
                           XML_PARSE_NOWARNING | XML_PARSE_COMPACT;
  // The thread's parser is used again, with its dictionary of names (documents keep a
  // reference to it); a dictionary grown past the names of ordinary documents is dropped.
  struct CtxtFree {
    void operator()(xmlParserCtxt* p) const { xmlFreeParserCtxt(p); }
  };
  thread_local std::unique_ptr<xmlParserCtxt, CtxtFree> parser;
  constexpr int kNomesNoDicionario = 20000;
  if (parser && parser->dict && xmlDictSize(parser->dict) > kNomesNoDicionario) parser.reset();
  if (!parser) parser.reset(xmlNewParserCtxt());
  if (!parser || text.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  DocPtr doc(xmlCtxtReadMemory(parser.get(), text.data(), static_cast<int>(text.size()), nullptr,
                               nullptr, kOptions));
  // A document type declaration is refused as a whole: external parts would be lost
  // silently (they are never loaded), and internal entities or declarations would let
  // what the plain-text readers see differ from what is signed and validated.
  if (doc && (doc->intSubset || doc->extSubset)) doc.reset();
  return doc;
}

SchemaFilesAllowed::SchemaFilesAllowed() {
  ++gSchemaFiles;
}
SchemaFilesAllowed::~SchemaFilesAllowed() {
  --gSchemaFiles;
}

bool NomeLocal(const xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && node->name &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

xmlNode* ProcurarElemento(xmlNode* start, const std::string& localName) {
  for (xmlNode* node = start; node;) {
    if (NomeLocal(node, localName.c_str())) return node;
    // Depth-first walk bounded by `start`'s subtree.
    if (node->children && node->type == XML_ELEMENT_NODE) {
      node = node->children;
      continue;
    }
    while (node && node != start && !node->next) node = node->parent;
    if (!node || node == start) break;
    node = node->next;
  }
  return nullptr;
}

std::string Conteudo(const xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

std::string Atributo(const xmlNode* node, const char* name, bool* found) {
  if (found) *found = false;
  if (!node || node->type != XML_ELEMENT_NODE) return {};
  for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
    if (attr->ns || std::strcmp(reinterpret_cast<const char*>(attr->name), name) != 0) continue;
    if (found) *found = true;
    return Conteudo(reinterpret_cast<const xmlNode*>(attr));
  }
  return {};
}

}  // namespace libxml2
