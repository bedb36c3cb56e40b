/*
 * Parses XML text with libxml2 and either turns its element tree into TNoXml nodes or serialises
 * it again, indented. Both entry points parse through Le, which owns the document in a unique_ptr
 * freed by xmlFreeDoc. No builds each node recursively: first the name, then the attributes, then
 * the child elements.
 */
#include "app/reports/arvore_xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <stdexcept>

namespace {

std::string Texto(const xmlChar* t) {
  return t ? reinterpret_cast<const char*>(t) : "";
}

// True when the element has children and every one is text.
bool SoTexto(const xmlNode* elemento) {
  // An empty element is not text-only, so it shows its name without " = ".
  if (!elemento->children) return false;
  for (const xmlNode* n = elemento->children; n; n = n->next)
    if (n->type != XML_TEXT_NODE && n->type != XML_CDATA_SECTION_NODE) return false;
  return true;
}

std::string NomeQualificado(const xmlNode* n) {
  std::string nome = Texto(n->name);
  if (n->ns && n->ns->prefix) nome = Texto(n->ns->prefix) + ":" + nome;
  return nome;
}

TNoXml No(const xmlNode* elemento) {
  TNoXml no;
  no.Texto = NomeQualificado(elemento);
  if (SoTexto(elemento)) {
    xmlChar* conteudo = xmlNodeGetContent(elemento);
    no.Texto += " = " + Texto(conteudo);
    xmlFree(conteudo);
  }
  for (const xmlAttr* a = elemento->properties; a; a = a->next) {
    // The attribute's child nodes are joined into one string. libxml2 allocates the result, so it
    // is freed after copying.
    xmlChar* valor = xmlNodeListGetString(elemento->doc, a->children, 1);
    std::string nome = Texto(a->name);
    if (a->ns && a->ns->prefix) nome.insert(0, Texto(a->ns->prefix) + ":");
    no.Filhos.push_back({"[" + nome + " = \"" + Texto(valor) + "\"]", {}});
    xmlFree(valor);
  }
  // Only element children recurse. In mixed content, text, comments and other nodes are left out
  // of the tree.
  if (!SoTexto(elemento))
    for (const xmlNode* n = elemento->children; n; n = n->next)
      if (n->type == XML_ELEMENT_NODE) no.Filhos.push_back(No(n));
  return no;
}

using TDocumento = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// No network, no external entities (none is loaded without XML_PARSE_NOENT
// and XML_PARSE_DTDLOAD), no messages on standard error.
TDocumento Le(std::string_view xml, int opcoes = 0) {
  TDocumento doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "documento.xml", nullptr,
                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | opcoes),
                 xmlFreeDoc);
  if (!doc) throw std::runtime_error("XML mal formado");
  return doc;
}

}  // namespace

int TNoXml::Conta() const {
  // For example, a root with one attribute and two child elements that have no children gives 1 +
  // 1 + 2 = 4.
  int total = 1;
  for (const TNoXml& f : Filhos) total += f.Conta();
  return total;
}

TNoXml MontaArvoreXML(std::string_view xml) {
  TDocumento doc = Le(xml);
  const xmlNode* raiz = xmlDocGetRootElement(doc.get());
  if (!raiz) throw std::runtime_error("XML sem elemento raiz");
  return No(raiz);
}

std::string IndentaXml(std::string_view xml) {
  // XML_PARSE_NOBLANKS drops whitespace-only text, which lets the format flag below lay out one
  // element per line.
  TDocumento doc = Le(xml, XML_PARSE_NOBLANKS);
  xmlChar* texto = nullptr;
  int tamanho = 0;
  // The dump allocates the buffer. Its bytes are copied into a std::string before xmlFree releases
  // it.
  xmlDocDumpFormatMemoryEnc(doc.get(), &texto, &tamanho, "UTF-8", 1);
  if (!texto) throw std::runtime_error("XML sem conteúdo");
  std::string indentado(reinterpret_cast<const char*>(texto), static_cast<size_t>(tamanho));
  xmlFree(texto);
  return indentado;
}
