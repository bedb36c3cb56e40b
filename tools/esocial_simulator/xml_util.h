#pragma once
// Small libxml2 helpers: owned documents, safe parsing, element lookup by
// local name (namespace versions vary between layouts), text escaping.

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace esim {

struct XmlDocDeleter {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocDeleter>;

// Parses a document without network access or entity substitution. Documents
// with a DTD are refused: no service message carries one. On failure returns
// null and fills error.
XmlDocPtr ParseXml(std::string_view text, std::string& error);

// The number of "<" in the text: a bound on the elements (and other nodes that need
// markup) a parse of it would build, known before parsing.
size_t CountTags(std::string_view text);

// Escapes &, <, >, " and ' for element text and attribute values.
std::string EscapeXml(std::string_view text);

std::string LocalName(const xmlNode* node);
std::string NamespaceOf(const xmlNode* node);
std::string NodeText(const xmlNode* node);
std::string Attribute(const xmlNode* node, const char* name);

std::vector<xmlNode*> ElementChildren(const xmlNode* parent);
// First element child with the given local name, or null.
xmlNode* FindChild(const xmlNode* parent, std::string_view local_name);
// First element below node (document order) with the given local name, or null.
xmlNode* FindDescendant(const xmlNode* node, std::string_view local_name);
std::vector<xmlNode*> FindDescendants(const xmlNode* node, std::string_view local_name);
// Text of FindDescendant, trimmed; empty when absent.
std::string DescendantText(const xmlNode* node, std::string_view local_name);

// "eSocial/evtRemun/ideEvento/perApur": where a node sits, for occurrences.
std::string ElementPath(const xmlNode* node);

// The element as the root of a document of its own, with the namespaces it uses
// declared on it (a signed event is verified as the signer saw it).
XmlDocPtr StandaloneCopy(const xmlNode* element);

// The root element serialised without XML declaration or added blanks.
std::string SerializeRoot(xmlDoc* doc);

// Inclusive canonical form of a whole document.
std::string Canonical(xmlDoc* doc);

std::string Trim(std::string_view text);

}  // namespace esim
