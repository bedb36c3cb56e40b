#pragma once
// Totalizer events (S-5001, S-5002, S-5003, S-5011, S-5012, S-5013) returned
// with the receipts of the events that produce them. Values are derived from
// the event in a simple documented way (README.md), not by the government's rules.

#include <string>
#include <vector>

#include "model.h"
#include "schema_cache.h"
#include "xml_security.h"

namespace esim {

struct Totalizer {
  std::string tipo;  // "S5001"
  std::string xml;   // signed document without XML declaration
};

class TotalizerFactory {
 public:
  TotalizerFactory(SchemaCache& schemas, XmlSecurity& security)
      : schemas_(schemas), security_(security) {}

  // The totalizers of an accepted event with its receipt; each is signed and
  // checked against its XSD (a failure there is a simulator fault and throws).
  std::vector<Totalizer> For(const AcceptedEvent& event);

 private:
  std::string NewId(const Inscription& employer);
  Totalizer Finish(const char* tipo, const char* root, const std::string& layout,
                   const std::string& text);

  SchemaCache& schemas_;
  XmlSecurity& security_;
  int sequence_ = 0;
};

}  // namespace esim
