// ESOCIAL_SIMULATOR_CAPTURE: every request body saved, one file per request,
// named in arrival order after the service it reached.

#include <gtest/gtest.h>

#include "tests/service/simulator_fixture.h"
#include "tests/support/files.h"

namespace simtest {
namespace {

using SimulatorCapture = SimulatorTest;

TEST_F(SimulatorCapture, SavesEveryRequestInArrivalOrder) {
  auto capture = scratch_ / "capture";  // created by the simulator
  StartSimulator(capture);
  std::string send = SendEnvelope(Lot(3, {Signed(EventId(1), S1200(EventId(1)))}));
  auto sent = kvtest::PostHttps(simulator_->SendUrl(), send, kvtest::kSendSoapAction, pki_->ca(),
                                &pki_->Company());
  std::string protocol = FirstText(ResultDocument(sent.body), "protocoloEnvio");
  ASSERT_FALSE(protocol.empty()) << sent.body;
  PostQuery(protocol);
  kvtest::PostHttps(simulator_->Url("/outro"), "x", "", pki_->ca(), &pki_->Company());

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(capture))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"0001-envio.xml", "0002-consulta.xml", "0003-outro.xml"}));
  EXPECT_EQ(kvtest::FileText(capture / "0001-envio.xml"), send) << "saved byte for byte";
  EXPECT_EQ(kvtest::FileText(capture / "0002-consulta.xml"), QueryEnvelope(protocol));
  EXPECT_EQ(kvtest::FileText(capture / "0003-outro.xml"), "x");
  // The captured lot is what a client test re-checks with xmllint and xmlsec1.
  EXPECT_EQ(FirstText(kvtest::FileText(capture / "0001-envio.xml"), "protocoloEnvio"), "");
}

}  // namespace
}  // namespace simtest
