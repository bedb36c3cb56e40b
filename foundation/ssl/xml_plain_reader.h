#pragma once
// The tree of a document in the plain shape this system's writer produces, built straight
// from the text: what the signer reads right after an event is written, without the general
// parser's work.
//
// The plain shape: the UTF-8 declaration exactly as the writer puts it, then one element
// tree and nothing after it; names without prefix; a default namespace
// declaration (never an empty one) and plain attributes in double or single quotes, one space
// or more between them, all names ASCII; text in well-formed UTF-8 with the five predefined
// entities and character references to printable ASCII, tab or line feed. Anything else
// (comments, CDATA, processing instructions, a document type, prefixes, other references,
// control characters, carriage returns, raw tabs or line breaks in attribute values) gives
// no tree: the caller then parses with LerXml, which also tells a document that is not
// well-formed. Every tree given is the one LerXml builds from the same text.

#include <string_view>

#include "foundation/ssl/libxml2_setup.h"

namespace libxml2 {

// The document's tree, or none when the text falls outside the plain shape. With
// `canonico`, also whether the text after the declaration is already the document's
// inclusive canonical form (Canonical XML 1.0 without comments), so that it needs no
// canonicalisation: false when unsure.
DocPtr LerXmlSimples(std::string_view text, bool* canonico = nullptr);

// LerXmlSimples, and LerXml when it gives no tree (`canonico` false then).
DocPtr LerXmlRapido(const std::string& text, bool* canonico = nullptr);

}  // namespace libxml2
