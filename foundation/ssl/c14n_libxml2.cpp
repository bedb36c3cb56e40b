#include "foundation/ssl/c14n_libxml2.h"

#include <libxml/c14n.h>

#include <algorithm>
#include <cstring>
#include <vector>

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

std::string TextoLivre(xmlChar* out, int size) {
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

const char* Texto(const xmlChar* s) {
  return reinterpret_cast<const char*>(s);
}

// The canonical form of a character of text (or of an attribute value): its reference,
// or null when it stands as it is.
constexpr const char* Referencia(char c, bool atributo) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return atributo ? nullptr : "&gt;";
    case '"':
      return atributo ? "&quot;" : nullptr;
    case '\t':
      return atributo ? "&#x9;" : nullptr;
    case '\n':
      return atributo ? "&#xA;" : nullptr;
    case '\r':
      return "&#xD;";
    default:
      return nullptr;
  }
}

// The bytes that stop a run of text (or of an attribute value) written as it is: the end
// of the string and those Referencia replaces.
struct Paradas {
  bool texto[256] = {}, atributo[256] = {};
  constexpr Paradas() {
    for (int c = 0; c < 256; ++c) {
      texto[c] = c == 0 || Referencia(static_cast<char>(c), false);
      atributo[c] = c == 0 || Referencia(static_cast<char>(c), true);
    }
  }
};
constexpr Paradas kParadas;

void Escapar(std::string& out, const char* s, bool atributo) {
  const bool* para = atributo ? kParadas.atributo : kParadas.texto;
  for (const char* run = s;; ++s) {
    while (!para[static_cast<unsigned char>(*s)]) ++s;
    out.append(run, s);
    if (*s == '\0') return;
    out += Referencia(*s, atributo);
    run = s + 1;
  }
}

void EscaparTexto(std::string& out, const char* s) {
  Escapar(out, s, false);
}

void EscaparAtributo(std::string& out, const char* s) {
  Escapar(out, s, true);
}

// Whether the element declares a default namespace (its URI in `href`); a prefixed or
// an empty default declaration clears `simples`.
bool DefaultDeclarado(const xmlNode* e, const char*& href, bool& simples) {
  bool declara = false;
  for (const xmlNs* ns = e->nsDef; ns; ns = ns->next) {
    if (ns->prefix || !ns->href || !*ns->href) {
      simples = false;
      return false;
    }
    href = Texto(ns->href);
    declara = true;
  }
  return declara;
}

class C14NSimples {
 public:
  C14NSimples(std::string& out, bool semComentarios) : out_(out), semComentarios_(semComentarios) {}

  // `herdado`: the default namespace in scope of the element's parent (null: none);
  // `emitido`: the one the output's parent element rendered (null: none).
  bool Elemento(const xmlNode* e, const char* herdado, const char* emitido) {
    bool simples = true;
    const char* padrao = herdado;
    DefaultDeclarado(e, padrao, simples);
    if (!simples || (e->ns && e->ns->prefix)) return false;
    out_ += '<';
    out_ += Texto(e->name);
    bool mesmo = padrao == emitido || (padrao && emitido && !std::strcmp(padrao, emitido));
    if (!mesmo) {
      if (!padrao) return false;  // would need xmlns=""
      out_ += " xmlns=\"";
      EscaparAtributo(out_, padrao);
      out_ += '"';
    }
    if (e->properties && !Atributos(e)) return false;
    out_ += '>';
    for (const xmlNode* c = e->children; c; c = c->next) {
      switch (c->type) {
        case XML_ELEMENT_NODE:
          if (!Elemento(c, padrao, padrao)) return false;
          break;
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
          if (c->content) EscaparTexto(out_, Texto(c->content));
          break;
        case XML_COMMENT_NODE:
          if (semComentarios_) return false;
          break;
        default:
          return false;
      }
    }
    out_ += "</";
    out_ += Texto(e->name);
    out_ += '>';
    return true;
  }

 private:
  bool Atributos(const xmlNode* e) {
    std::vector<const xmlAttr*> lista;
    for (const xmlAttr* a = e->properties; a; a = a->next) {
      if (a->ns) return false;
      lista.push_back(a);
    }
    std::sort(lista.begin(), lista.end(), [](const xmlAttr* a, const xmlAttr* b) {
      return std::strcmp(Texto(a->name), Texto(b->name)) < 0;
    });
    for (const xmlAttr* a : lista) {
      out_ += ' ';
      out_ += Texto(a->name);
      out_ += "=\"";
      for (const xmlNode* t = a->children; t; t = t->next) {
        if (t->type != XML_TEXT_NODE) return false;
        if (t->content) EscaparAtributo(out_, Texto(t->content));
      }
      out_ += '"';
    }
    return true;
  }

  std::string& out_;
  bool semComentarios_;
};

}  // namespace

bool CanonicalizarSimples(const xmlNode* elemento, std::string& out, bool semComentarios,
                          bool comoFilho) {
  if (!elemento || elemento->type != XML_ELEMENT_NODE) return false;
  // The context: ancestors may only declare default namespaces and carry no xml:* attribute;
  // nothing but the root element may stand at the document's top level.
  const char* herdado = nullptr;
  bool achado = false;
  for (const xmlNode* p = elemento->parent; p; p = p->parent) {
    if (p->type == XML_DOCUMENT_NODE) {
      for (const xmlNode* c = p->children; c; c = c->next)
        if (c->type != XML_ELEMENT_NODE && (c->type != XML_COMMENT_NODE || semComentarios))
          return false;
      break;
    }
    if (p->type != XML_ELEMENT_NODE) return false;
    bool simples = true;
    const char* href = nullptr;
    bool declara = DefaultDeclarado(p, href, simples);
    if (!simples) return false;
    if (declara && !achado) {
      herdado = href;
      achado = true;
    }
  }
  if (AncestralComAtributoXml(elemento)) return false;
  const std::size_t antes = out.size();
  if (C14NSimples(out, semComentarios).Elemento(elemento, herdado, comoFilho ? herdado : nullptr))
    return true;
  out.resize(antes);
  return false;
}

std::string Canonicalizar(xmlDoc* doc, xmlNode* apice, xmlNode* excluido, int mode,
                          bool comentarios) {
  if (!apice && !excluido) {
    xmlChar* out = nullptr;
    int size = xmlC14NDocDumpMemory(doc, nullptr, mode, nullptr, comentarios ? 1 : 0, &out);
    return TextoLivre(out, size);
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
  return TextoLivre(out, size);
}

}  // namespace libxml2
