#pragma once
// Checks of the requests the simulator captured (ESOCIAL_SIMULATOR_CAPTURE), with the
// independent command-line tools: every lot against the official lot XSD and every event
// in it against its own XSD with `xmllint`, every event signature with `xmlsec1`. Events
// are cut out of the lot as text, exactly the bytes that went on the wire.

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// One event of a captured lot.
struct EventoCapturado {
  std::string id;   // the evento element's Id
  std::string xml;  // the event document as sent
};

// The lot inside a captured send envelope ("" when there is none).
std::string LoteDoEnvelope(const std::string& envelope);
// The query document inside a captured query envelope.
std::string ConsultaDoEnvelope(const std::string& envelope);
// The events of a lot, in order.
std::vector<EventoCapturado> EventosDoLote(const std::string& lote);

// The XSD of an event document of the schema folder: from its namespace
// ".../schema/evt/<root>/v<layout>", file "<root>-v<layout>.xsd" (letter case ignored).
std::filesystem::path XsdDoEvento(const std::string& evento);

struct ResultadoComando {
  bool ok = false;
  std::string saida;
};
// `xmllint --noout --schema xsd` over the document.
ResultadoComando XmllintValida(const std::string& xml, const std::filesystem::path& xsd,
                               const std::filesystem::path& trabalho);
// `xmlsec1 --verify --trusted-pem ca` over the document.
ResultadoComando Xmlsec1Verifica(const std::string& xml, const std::filesystem::path& ca,
                                 const std::filesystem::path& trabalho);

}  // namespace e2e
