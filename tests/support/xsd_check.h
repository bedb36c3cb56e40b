#pragma once
// Checking documents against the official XSDs in tests, directly with
// libxml2 (independent of the program's own validator).

#include <filesystem>
#include <string>
#include <string_view>

namespace kvtest {

// Validates `xml` against the XSD file `xsd`. Returns "" when the document is
// valid, else the parser's or validator's messages, one per line. Each XSD is
// compiled once per process.
std::string XsdErrors(std::string_view xml, const std::filesystem::path& xsd);

// A ds:Signature element that satisfies the event XSDs (which require one)
// but verifies nothing: for documents written before signing.
std::string DummySignature();

}  // namespace kvtest
