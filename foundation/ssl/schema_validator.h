#pragma once
// XSD validation with every schema compiled once per process and shared between threads
// (a compiled schema is read-only; each validation has its own context). A schema file
// that changes on disk is compiled again: its file is looked at before each validation
// while it has changed in the last two seconds, and once a second at most after that (a
// schema replaced while the program runs is used within a second; one just written, at once).

#include <libxml/tree.h>

#include <functional>
#include <string>

#include "foundation/ssl/xml_plain_reader.h"

namespace schemas {

// Validates the parsed document against the schema file. True when valid; otherwise
// MsgErro holds the reason: the schema's failure texts, or libxml2's last validation
// error as "<code> - <message>".
bool ValidarDocumento(xmlDoc* doc, const std::string& ArqSchema, std::string& MsgErro);

// ValidarDocumento for a document in the plain shape of xml_plain_reader.h, validated as
// `ler` hands it to the reading it is given (as PercorrerXmlSimples hands the document's
// text), without a tree: the same answer and message. `lido` false (and false returned, with
// nothing told) when `ler` gives up (the text is not in that shape), the schema cannot be
// used, or the document has two attribute values that could be the same identifier (of
// elements of namespaces the schema declares): the caller then parses it and calls
// ValidarDocumento.
bool ValidarLeituraSimples(const std::function<bool(libxml2::TLeituraSimples&)>& ler,
                           const std::string& ArqSchema, std::string& MsgErro, bool& lido);

// Drops every compiled schema (tests and long-running tools).
void LimparCache();

}  // namespace schemas
