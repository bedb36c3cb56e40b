/*
 * Implements the libxml2 helpers. Parsing yields an owned document and rejects empty input,
 * malformed input, a document type declaration or a missing root. Lookups compare element local
 * names only, so the prefix and namespace of a node never affect a match. Text and attribute
 * readers return an empty string for a null node or an absent value. Serialisation gives either
 * the bare root element or the inclusive canonical form of the whole document.
 */
#include "xml_util.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>

namespace esim {

namespace {

// Only ASCII space, tab, CR and LF count as blank, so Trim keeps every other byte, including
// multibyte UTF-8 spaces.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void Collect(const xmlNode* node, std::string_view local_name, std::vector<xmlNode*>& found,
             bool first_only) {
  for (xmlNode* child = node->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (local_name == reinterpret_cast<const char*>(child->name)) {
      found.push_back(child);
      if (first_only) return;
    }
    // Matches are descended into as well, so without first_only nested elements of the same name
    // are all collected, outer before inner.
    Collect(child, local_name, found, first_only);
    if (first_only && !found.empty()) return;
  }
}

}  // namespace

// Example: " \tabc\n" gives "abc"; a text made only of blanks gives an empty string.
std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

XmlDocPtr ParseXml(std::string_view text, std::string& error) {
  error.clear();
  // Rejected before a parser context is created, so this path allocates nothing.
  if (text.empty()) {
    error = "empty document";
    return nullptr;
  }
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) {
    error = "out of memory";
    return nullptr;
  }
  // NONET stops any network fetch, and NOERROR and NOWARNING keep libxml2 from printing. The error
  // is still recorded on the context and read below. Entities are not substituted because
  // XML_PARSE_NOENT is not given.
  xmlDoc* doc =
      xmlCtxtReadMemory(ctxt, text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) {
    const xmlError* e = xmlCtxtGetLastError(ctxt);
    error = e && e->message ? Trim(e->message) : "malformed XML";
    if (e) error = "line " + std::to_string(e->line) + ": " + error;
  } else if (doc->intSubset || !xmlDocGetRootElement(doc)) {
    error = doc->intSubset ? "a document type declaration is not accepted" : "no root element";
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  // The context is freed on every path once it exists; the document, if kept, is owned by the
  // returned XmlDocPtr from here on.
  xmlFreeParserCtxt(ctxt);
  return XmlDocPtr(doc);
}

// Counts every '<', including those opening comments, CDATA, processing instructions and end tags.
// Example: "<a><b/></a>" gives 3 for 2 elements, so the result is an upper bound, not an element
// count.
size_t CountTags(std::string_view text) {
  size_t count = 0;
  for (char c : text) count += c == '<';
  return count;
}

// The output is never shorter than the input, so reserving the input size avoids regrowth when
// nothing needs escaping.
std::string EscapeXml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string LocalName(const xmlNode* node) {
  return node && node->name ? reinterpret_cast<const char*>(node->name) : "";
}

std::string NamespaceOf(const xmlNode* node) {
  return node && node->ns && node->ns->href ? reinterpret_cast<const char*>(node->ns->href) : "";
}

// For an element, xmlNodeGetContent joins the text of all its descendants, not only its direct
// text children.
std::string NodeText(const xmlNode* node) {
  if (!node) return "";
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

std::string Attribute(const xmlNode* node, const char* name) {
  if (!node) return "";
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

std::vector<xmlNode*> ElementChildren(const xmlNode* parent) {
  std::vector<xmlNode*> children;
  if (!parent) return children;
  for (xmlNode* child = parent->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE) children.push_back(child);
  return children;
}

// Searches direct children only; use FindDescendant for any depth.
xmlNode* FindChild(const xmlNode* parent, std::string_view local_name) {
  if (!parent) return nullptr;
  for (xmlNode* child = parent->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && local_name == reinterpret_cast<const char*>(child->name))
      return child;
  return nullptr;
}

xmlNode* FindDescendant(const xmlNode* node, std::string_view local_name) {
  if (!node) return nullptr;
  std::vector<xmlNode*> found;
  // The node itself is never matched, only elements below it.
  Collect(node, local_name, found, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<xmlNode*> FindDescendants(const xmlNode* node, std::string_view local_name) {
  std::vector<xmlNode*> found;
  if (node) Collect(node, local_name, found, false);
  return found;
}

std::string DescendantText(const xmlNode* node, std::string_view local_name) {
  return Trim(NodeText(FindDescendant(node, local_name)));
}

// The walk stops at the first non-element ancestor, the document node. Example: perApur under
// ideEvento, evtRemun and eSocial gives "eSocial/evtRemun/ideEvento/perApur".
std::string ElementPath(const xmlNode* node) {
  std::string path;
  for (; node && node->type == XML_ELEMENT_NODE; node = node->parent)
    path = path.empty() ? LocalName(node) : LocalName(node) + "/" + path;
  return path;
}

XmlDocPtr StandaloneCopy(const xmlNode* element) {
  // The document is owned before the copy is attempted, so it is freed when the copy fails.
  XmlDocPtr doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* copy = xmlDocCopyNode(const_cast<xmlNode*>(element), doc.get(), 1);
  if (!copy) return nullptr;
  // The copy declares on itself the namespaces it uses from the envelope; the
  // envelope's other declarations stay out of it.
  xmlDocSetRootElement(doc.get(), copy);
  return doc;
}

// Only the root element is written, so comments or processing instructions outside it are left
// out.
std::string SerializeRoot(xmlDoc* doc) {
  xmlBufferPtr buffer = xmlBufferCreate();
  xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
  xmlSaveTree(save, xmlDocGetRootElement(doc));
  xmlSaveClose(save);
  std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                   xmlBufferLength(buffer));
  xmlBufferFree(buffer);
  return text;
}

std::string Canonical(xmlDoc* doc) {
  xmlChar* out = nullptr;
  // A null node set canonicalises the whole document with comments excluded; any failure or empty
  // output gives an empty string.
  int size = xmlC14NDocDumpMemory(doc, nullptr, XML_C14N_1_0, nullptr, 0, &out);
  std::string text = size > 0 ? std::string(reinterpret_cast<const char*>(out), size) : "";
  xmlFree(out);
  return text;
}

}  // namespace esim
