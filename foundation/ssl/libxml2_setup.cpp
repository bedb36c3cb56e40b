#include "foundation/ssl/libxml2_setup.h"

#include <libxml/entities.h>
#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cstring>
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

namespace {

void MarcarExterna(void* payload, void* data, const xmlChar*) {
  const auto* entity = static_cast<const xmlEntity*>(payload);
  if (entity->etype != XML_INTERNAL_GENERAL_ENTITY &&
      entity->etype != XML_INTERNAL_PARAMETER_ENTITY &&
      entity->etype != XML_INTERNAL_PREDEFINED_ENTITY)
    *static_cast<bool*>(data) = true;
}

// A document that names an external DTD or declares external entities would lose content
// silently (they are never loaded), so it is refused as a whole.
bool DependeDeFora(const xmlDoc* doc) {
  if (doc->extSubset) return true;
  const xmlDtd* dtd = doc->intSubset;
  if (!dtd) return false;
  if (dtd->ExternalID || dtd->SystemID) return true;
  bool externa = false;
  if (dtd->entities)
    xmlHashScan(static_cast<xmlHashTablePtr>(dtd->entities), MarcarExterna, &externa);
  if (dtd->pentities)
    xmlHashScan(static_cast<xmlHashTablePtr>(dtd->pentities), MarcarExterna, &externa);
  return externa;
}

}  // namespace

DocPtr LerXml(const std::string& text) {
  Garantir();
  constexpr int kOptions =
      XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  DocPtr doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, kOptions));
  if (doc && DependeDeFora(doc.get())) doc.reset();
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
