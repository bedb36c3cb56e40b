#pragma once
// What the simulator remembers of the lots it accepted.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "certificate_identity.h"
#include "event_catalog.h"
#include "xml_util.h"

namespace esim {

// One occurrence of a status: type 1 error, 2 warning.
struct Occurrence {
  int code = 0;
  std::string text;
  int type = 1;
  std::string location;
};

struct Inscription {
  int tp = 0;
  std::string nr;
};

struct AcceptedEvent {
  std::string id;
  const EventKind* kind = nullptr;
  std::string layout;  // "02_04_02"
  std::string xml;     // the event as its own document, as signed
  Inscription employer;
  std::string receipt;  // nrRecibo; for a duplicate, the first receipt
  std::string hash;     // Base64 SHA-256 of the canonical event
  bool duplicate = false;
  // The checked document, until the lot is processed: `xml` and `hash` are only
  // needed for the answers, so they are made then (FinishEvent), not while the
  // client waits for its protocol.
  std::shared_ptr<xmlDoc> doc;
};

struct Lot {
  int number = 0;  // send request number
  std::string protocol;
  int group = 0;
  int tp_amb = 2;
  Inscription employer;
  Inscription transmitter;
  CertificateIdentity sender;
  std::string received_at;  // dhRecepcao
  std::vector<AcceptedEvent> events;
  std::string processed_at;  // dhProcessamento, fixed when the lot is first processed
  // Signed parts of the final answer per event and outcome, so repeated queries
  // return the same documents.
  std::map<std::string, std::string> fragments;
};

}  // namespace esim
