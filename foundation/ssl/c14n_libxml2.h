#pragma once
// Canonical XML of libxml2 documents, as the signer and the verifier need it.

#include <libxml/tree.h>

#include <string>

namespace libxml2 {

// The canonical bytes (libxml2 mode `mode`) of the subtree of `apice` (none: the whole
// document) without the subtree of `excluido` (none: nothing left out); empty on
// failure. A subset is chosen node by node over the whole document.
std::string Canonicalizar(xmlDoc* doc, xmlNode* apice, xmlNode* excluido, int mode,
                          bool comentarios);

// Inclusive Canonical XML 1.0, without comments, of the subtree of `elemento`: the bytes
// Canonicalizar gives for it, made from a copy of the subtree alone (with the namespaces
// in scope declared on it) rather than a walk over the whole document. Empty on failure.
std::string CanonicalizarSubarvore(xmlDoc* doc, xmlNode* elemento);

}  // namespace libxml2
