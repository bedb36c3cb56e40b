#pragma once
// Occurrence codes of the simulator's own checks (listed in README.md).

namespace esim {

constexpr int kOccLotSchema = 1001;      // the lot does not match its XSD
constexpr int kOccEventSchema = 1002;    // an event does not match its XSD
constexpr int kOccUnknownEvent = 1003;   // unknown or not sendable event kind, or no XSD for it
constexpr int kOccSignature = 1004;      // event signature missing or invalid
constexpr int kOccTooManyEvents = 1005;  // more than 50 events
constexpr int kOccWrongGroup = 1006;     // event kind outside the lot's group
constexpr int kOccEmployer = 1007;       // event employer differs from the lot's
constexpr int kOccIdMismatch = 1008;     // evento Id differs from the event's Id
constexpr int kOccTransmitterCertificate = 1009;  // transmitter is not the certificate holder
constexpr int kOccEmptyLot = 1010;                // no lot in loteEventos
constexpr int kOccLotVersion = 1011;              // lot namespace of another version
constexpr int kOccQuerySchema = 1101;             // the query does not match its XSD
constexpr int kOccProtocolUnknown = 1102;         // no lot has this protocol
constexpr int kOccQueryCertificate = 1103;        // the lot was sent under another holder
constexpr int kOccEmptyQuery = 1104;              // no query in consulta
constexpr int kOccQueryVersion = 1105;            // query namespace of another version

}  // namespace esim
