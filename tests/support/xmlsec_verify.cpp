/*
 * Runs the xmlsec1 command over a signed document, trusting the test CA, and returns its exit
 * status and combined output. The document lives in a scratch folder that exists only for the
 * call.
 */
#include "tests/support/xmlsec_verify.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "tests/support/scratch_dir.h"
#include "tests/support/test_certificates.h"

namespace kvtest {

XmlsecResult XmlsecVerify(const std::string& signedXml, const std::string& idNode,
                          const std::string& idAttr) {
  ScratchDir dir("kvtest-xmlsec");
  auto file = dir / "signed.xml";
  {
    // The inner block closes the stream, so the file is complete before xmlsec1 reads it.
    std::ofstream out(file, std::ios::binary);
    out << signedXml;
  }
  // Every argument comes from this process (scratch paths, test names), never from input.
  std::string command =
      "xmlsec1 --verify --trusted-pem '" + TestCertificates::Get().CaPem().string() + "'";
  // With no idNode, no --id-attr is given, which suits URI=""; otherwise it becomes, e.g.,
  // --id-attr:Id evtInfoEmpregador.
  if (!idNode.empty()) command += " --id-attr:" + idAttr + " " + idNode;
  command += " '" + file.string() + "' 2>&1";
  XmlsecResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    result.output = "cannot run xmlsec1";
    return result;
  }
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  int status = pclose(pipe);
  // Only a normal exit with status 0 counts; a signal or nonzero status leaves ok false.
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

}  // namespace kvtest
