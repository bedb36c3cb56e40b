#pragma once
// eSocial event kinds by root element: code and lot group.

#include <string>
#include <string_view>

namespace esim {

struct EventKind {
  const char* root;  // "evtRemun"
  const char* code;  // "S-1200"
  int group;         // 1 initial and table, 2 non-periodic, 3 periodic, 0 totalizer (never sent)
};

// Null for an unknown root element.
const EventKind* FindEventKind(std::string_view root);

// "http://www.esocial.gov.br/schema/evt/evtRemun/v02_04_02" -> "02_04_02" when the
// namespace belongs to that root; empty otherwise.
std::string LayoutOfNamespace(std::string_view ns, std::string_view root);

std::string EventNamespace(std::string_view root, std::string_view layout);

// "evtRemun-v02_04_02.xsd"
std::string EventSchemaFile(std::string_view root, std::string_view layout);

}  // namespace esim
