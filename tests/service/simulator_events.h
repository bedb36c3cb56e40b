#pragma once
// Hand-written eSocial documents for the simulator tests: events that satisfy
// their XSDs (signed with the xmlsec1 command, independent of our signer), lots,
// SOAP envelopes per the WSDLs, and readers of the simulator's answers.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/simulator_harness.h"

namespace simtest {

constexpr const char* kEmployerRoot = "12345678";
constexpr const char* kEmployerCnpj = "12345678000195";
constexpr const char* kWorkerCpf = "12345678909";

// "ID1" + employer root padded to 14 + 20240101120000 + n in 5 digits.
std::string EventId(int n);

// Unsigned events with an empty signature template. S-1200 pays 2500.00 and
// 300.50 to one worker; S-1210 pays a net 2576.46; S-1299 closes 2024-01 with
// remuneration and payments.
std::string S1000(const std::string& id);
std::string S1200(const std::string& id, const std::string& layout = "02_05_00");
std::string S1210(const std::string& id);
std::string S1299(const std::string& id);
std::string S3000(const std::string& id);
// Layout 2.4.02: dismissal on 2024-01-20 with severance items 1200.00 and 99.99.
std::string S2299(const std::string& id);

// xmlsec1 --sign with signer's key; returns the signed document without its
// XML declaration. work: a folder for the files the command needs.
// id_node: when not empty ("namespace:element"), its Id attribute is declared to
// xmlsec1 so that the template may reference "#Id".
std::string Sign(const std::string& unsigned_document, const kvtest::SimulatorPki::Client& signer,
                 const std::filesystem::path& work, const std::string& id_node = "");

struct LotEvent {
  std::string id;
  std::string xml;  // signed event without declaration
};

std::string Lot(int group, const std::vector<LotEvent>& events,
                const std::string& transmitter = kEmployerCnpj, int transmitter_tp = 1,
                const std::string& employer = kEmployerRoot);

// SOAP 1.1 envelopes as the WSDLs define them.
std::string SendEnvelope(const std::string& lot);
std::string QueryEnvelope(const std::string& protocol);

// The eSocial document inside the operation's result element (embedded or
// escaped), as a document of its own; empty when there is none.
std::string ResultDocument(const std::string& soap);

// Errors of xml against an XSD of the schema folder; empty when valid.
std::vector<std::string> SchemaErrors(const std::string& xml, const std::string& xsd);

// Texts of the elements with this local name, in document order.
std::vector<std::string> Texts(const std::string& xml, const std::string& local_name);
std::string FirstText(const std::string& xml, const std::string& local_name);

// Each element with this local name as a document of its own, with the value
// of one of its attributes: (attribute value, document).
std::vector<std::pair<std::string, std::string>> Elements(const std::string& xml,
                                                          const std::string& local_name,
                                                          const std::string& attribute);
// The same for the first child element of each (the document a wrapper carries).
std::vector<std::pair<std::string, std::string>> Embedded(const std::string& xml,
                                                          const std::string& local_name,
                                                          const std::string& attribute);

// Whether the xmlsec1 command verifies the document's signature with ca trusted.
bool VerifiedByXmlsec1(const std::string& xml, const std::filesystem::path& ca,
                       const std::filesystem::path& work);

}  // namespace simtest
