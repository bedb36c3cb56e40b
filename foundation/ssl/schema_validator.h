#pragma once
// XSD validation with every schema compiled once per process and shared between threads
// (a compiled schema is read-only; each validation has its own context). A schema file
// that changes on disk is compiled again.

#include <libxml/tree.h>

#include <string>

namespace schemas {

// Validates the parsed document against the schema file. True when valid; otherwise
// MsgErro holds the reason: the schema's failure texts, or libxml2's last validation
// error as "<code> - <message>".
bool ValidarDocumento(xmlDoc* doc, const std::string& ArqSchema, std::string& MsgErro);

// Drops every compiled schema (tests and long-running tools).
void LimparCache();

}  // namespace schemas
