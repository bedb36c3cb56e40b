#pragma once
// The checks the service makes on a received lot before giving it a protocol.

#include <libxml/tree.h>

#include <string>
#include <vector>

#include "certificate_identity.h"
#include "model.h"
#include "schema_cache.h"
#include "xml_security.h"

namespace esim {

constexpr int kMaxEventsPerLot = 50;

struct LotCheck {
  int status = 201;  // 201: accepted; else the rejection code (401, 402, 403, 404, 405)
  std::vector<Occurrence> occurrences;
  bool lot_valid = false;  // the lot passed its XSD: identification below is usable
  int group = 0;
  int tp_amb = 2;
  Inscription employer;
  Inscription transmitter;
  std::vector<AcceptedEvent> events;  // filled when accepted
};

// lote_eventos: the loteEventos element of the SOAP body.
LotCheck CheckLot(const xmlNode* lote_eventos, const CertificateIdentity& client,
                  SchemaCache& schemas, XmlSecurity& security);

// Base64 of the SHA-256 of text.
std::string Sha256Base64(const std::string& text);

// Makes the accepted event's `xml` and `hash` from its checked document and lets the
// document go; nothing when they are made already.
void FinishEvent(AcceptedEvent& event);

}  // namespace esim
