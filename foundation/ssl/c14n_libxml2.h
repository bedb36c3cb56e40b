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

// Inclusive Canonical XML 1.0, without comments, of the subtree of `elemento` (the root:
// the whole document), appended to `out`, for the plain shape of the documents this
// system writes: elements and text, at most one default namespace per element, attributes
// without namespace, no processing instruction. A walk of the tree, several times quicker
// than the general canonicaliser. False, with `out` unchanged, when anything in the
// subtree or in scope falls outside that shape: the caller then uses Canonicalizar.
// `semComentarios` also refuses a document with comments (whose text must keep them).
// `comoFilho` gives the element as it stands in its parent's canonical form instead (its
// default namespace declared only where it differs from the parent's).
bool CanonicalizarSimples(const xmlNode* elemento, std::string& out, bool semComentarios = false,
                          bool comoFilho = false);

}  // namespace libxml2
