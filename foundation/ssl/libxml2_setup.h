#pragma once
// libxml2 as the security layer uses it: initialised once, documents parsed without
// network access, without document type declarations, and errors kept off stderr.
//
// The process-wide external-entity loader is replaced: it never reaches the network and
// opens local files only while a schema is being compiled (SchemaFilesAllowed).
//
// libxml2's memory functions are replaced too (not in address-sanitized builds): each
// thread keeps up to 1 MB of the small blocks libxml2 frees for its next documents. The
// blocks are the C library's own, so memory may pass between libxml2 and free()/malloc().

#include <libxml/tree.h>

#include <memory>
#include <string>

namespace libxml2 {

void Garantir();

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// Parses UTF-8 text; none on failure or when the text has a document type declaration.
DocPtr LerXml(const std::string& text);

// While alive on a thread, the entity loader may open local files (schema includes and
// imports). Network locations stay refused.
class SchemaFilesAllowed {
 public:
  SchemaFilesAllowed();
  ~SchemaFilesAllowed();
  SchemaFilesAllowed(const SchemaFilesAllowed&) = delete;
  SchemaFilesAllowed& operator=(const SchemaFilesAllowed&) = delete;
};

// Element helpers on local names (prefix ignored).
bool NomeLocal(const xmlNode* node, const char* name);
// Depth-first search from `start` (itself first) for an element with that local name.
xmlNode* ProcurarElemento(xmlNode* start, const std::string& localName);
// The text of a node's content.
std::string Conteudo(const xmlNode* node);
// The value of an attribute without namespace, "" when absent; `found` tells apart.
std::string Atributo(const xmlNode* node, const char* name, bool* found = nullptr);

}  // namespace libxml2
