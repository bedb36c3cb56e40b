#include "foundation/ssl/c14n_libxml2.h"

#include <libxml/c14n.h>

#include "foundation/ssl/libxml2_setup.h"

namespace libxml2 {

namespace {

struct Visibilidade {
  xmlNode* apice;     // only this subtree (none: the whole document)
  xmlNode* excluido;  // without this subtree (none: nothing left out)
};

int Visivel(void* data, xmlNodePtr node, xmlNodePtr parent) {
  const auto* v = static_cast<const Visibilidade*>(data);
  xmlNode* n = node->type == XML_NAMESPACE_DECL ? parent : node;
  bool dentro = v->apice == nullptr;
  for (xmlNode* p = n; p; p = p->parent) {
    if (p == v->excluido) return 0;
    if (p == v->apice) dentro = true;
  }
  return dentro ? 1 : 0;
}

std::string Texto(xmlChar* out, int size) {
  std::string result;
  if (size > 0 && out) result.assign(reinterpret_cast<const char*>(out), size);
  xmlFree(out);
  return result;
}

// Attributes in the xml namespace (xml:lang, xml:space...) of an ancestor are inherited
// by the apex of a canonical subset; a copy of the subtree alone would lose them.
bool AncestralComAtributoXml(const xmlNode* elemento) {
  for (const xmlNode* p = elemento->parent; p && p->type == XML_ELEMENT_NODE; p = p->parent)
    for (const xmlAttr* a = p->properties; a; a = a->next)
      if (a->ns && a->ns->prefix && xmlStrEqual(a->ns->prefix, BAD_CAST "xml")) return true;
  return false;
}

}  // namespace

std::string Canonicalizar(xmlDoc* doc, xmlNode* apice, xmlNode* excluido, int mode,
                          bool comentarios) {
  if (!apice && !excluido) {
    xmlChar* out = nullptr;
    int size = xmlC14NDocDumpMemory(doc, nullptr, mode, nullptr, comentarios ? 1 : 0, &out);
    return Texto(out, size);
  }
  Visibilidade v{apice, excluido};
  xmlOutputBufferPtr buffer = xmlAllocOutputBuffer(nullptr);
  if (!buffer) return {};
  int ok = xmlC14NExecute(doc, Visivel, &v, mode, nullptr, comentarios ? 1 : 0, buffer);
  std::string result;
  if (ok >= 0)
    result.assign(reinterpret_cast<const char*>(xmlOutputBufferGetContent(buffer)),
                  xmlOutputBufferGetSize(buffer));
  xmlOutputBufferClose(buffer);
  return result;
}

std::string CanonicalizarSubarvore(xmlDoc* doc, xmlNode* elemento) {
  if (AncestralComAtributoXml(elemento))
    return Canonicalizar(doc, elemento, nullptr, XML_C14N_1_0, false);
  DocPtr copia(xmlNewDoc(BAD_CAST "1.0"));
  xmlNode* raiz = copia ? xmlDocCopyNode(elemento, copia.get(), 1) : nullptr;
  if (!raiz) return {};
  xmlDocSetRootElement(copia.get(), raiz);
  // Every namespace in scope of the original is on the copy's root, as the namespace
  // axis of the subset's apex holds them (the copy declared those its nodes use).
  if (xmlNsPtr* emEscopo = xmlGetNsList(doc, elemento)) {
    for (xmlNsPtr* ns = emEscopo; *ns; ++ns) {
      bool declarado = false;
      for (xmlNs* d = raiz->nsDef; d && !declarado; d = d->next)
        declarado = xmlStrEqual(d->prefix, (*ns)->prefix);
      if (!declarado) xmlNewNs(raiz, (*ns)->href, (*ns)->prefix);
    }
    xmlFree(emEscopo);
  }
  xmlChar* out = nullptr;
  int size = xmlC14NDocDumpMemory(copia.get(), nullptr, XML_C14N_1_0, nullptr, 0, &out);
  return Texto(out, size);
}

}  // namespace libxml2
