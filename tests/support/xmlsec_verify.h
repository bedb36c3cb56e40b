#pragma once
// Independent check of XML signatures with the xmlsec1 command, trusting the test CA.

#include <string>

namespace kvtest {

struct XmlsecResult {
  bool ok = false;
  std::string output;  // xmlsec1's messages, for failure reports
};

// Verifies the signed document. For a reference to an identifier, `idNode` names the
// element that carries it ("evtInfoEmpregador" with `idAttr` "Id"); empty for URI="".
XmlsecResult XmlsecVerify(const std::string& signedXml, const std::string& idNode = "",
                          const std::string& idAttr = "Id");

}  // namespace kvtest
