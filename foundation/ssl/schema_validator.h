#pragma once
// XSD validation with every schema compiled once per process and shared between threads
// (a compiled schema is read-only; each validation has its own context). A schema file
// that changes on disk is compiled again.

#include <libxml/tree.h>

#include <string>
#include <string_view>

namespace schemas {

// Validates the parsed document against the schema file. True when valid; otherwise
// MsgErro holds the reason: the schema's failure texts, or libxml2's last validation
// error as "<code> - <message>".
bool ValidarDocumento(xmlDoc* doc, const std::string& ArqSchema, std::string& MsgErro);

// ValidarDocumento for a text in the plain shape of xml_plain_reader.h, validated as it is
// read, without a tree: the same answer and message. `lido` false (and false returned, with
// nothing told) when the text is not in that shape, the schema cannot be used, or the text
// has two attribute values that could be the same identifier: the caller then parses it and
// calls ValidarDocumento.
bool ValidarTextoSimples(std::string_view texto, const std::string& ArqSchema, std::string& MsgErro,
                         bool& lido);

// Drops every compiled schema (tests and long-running tools).
void LimparCache();

}  // namespace schemas
