#pragma once
// The tree of an XML document as the viewers show it: one node per element
// ("name", or "name = text" for an element holding only text), its
// attributes first as children "[name = "value"]", then its child elements
// in order. Plain data: the window fills its tree widget from it.

#include <string>
#include <string_view>
#include <vector>

struct TNoXml {
  std::string Texto;
  std::vector<TNoXml> Filhos;
  // Nodes in this subtree, itself included.
  int Conta() const;
};

// The tree of a document's root element. Raises std::runtime_error for a
// text that is not well-formed XML. External entities and the network are
// never touched.
TNoXml MontaArvoreXML(std::string_view xml);

// The document again, one element per line and indented by two blanks per
// level (blank text between elements dropped), for the viewers' text page.
// Parsed as MontaArvoreXML does; raises the same way.
std::string IndentaXml(std::string_view xml);
