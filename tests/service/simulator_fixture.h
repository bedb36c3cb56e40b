#pragma once
// A running simulator with its certificates, a script file and helpers to post
// lots and queries, for the simulator tests.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/service/simulator_events.h"
#include "tests/support/schemas.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/simulator_harness.h"

namespace simtest {

class SimulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KV_REQUIRE_SCHEMAS();
    pki_ = std::make_unique<kvtest::SimulatorPki>(scratch_.path());
    StartSimulator({});
  }

  void StartSimulator(const std::filesystem::path& capture) {
    simulator_.reset();
    simulator_ = std::make_unique<kvtest::SimulatorProcess>(
        *pki_, kvtest::SimulatorProcess::Options{script_path(), capture});
  }

  std::filesystem::path script_path() const { return scratch_ / "script.txt"; }

  void WriteScript(const std::string& text) {
    std::ofstream out(script_path(), std::ios::trunc);
    out << text;
  }

  LotEvent Signed(const std::string& id, const std::string& unsigned_document) {
    return {id, Sign(unsigned_document, pki_->Company(), scratch_.path())};
  }

  kvtest::HttpsResult PostSend(const std::string& lot) {
    return kvtest::PostHttps(simulator_->SendUrl(), SendEnvelope(lot), kvtest::kSendSoapAction,
                             pki_->ca(), &pki_->Company());
  }

  kvtest::HttpsResult PostQuery(const std::string& protocol,
                                const kvtest::SimulatorPki::Client* client = nullptr) {
    return kvtest::PostHttps(simulator_->QueryUrl(), QueryEnvelope(protocol),
                             kvtest::kQuerySoapAction, pki_->ca(),
                             client ? client : &pki_->Company());
  }

  // Posts a lot, checks the answer against its XSD and returns the answer document.
  std::string Send(const std::string& lot) {
    kvtest::HttpsResult result = PostSend(lot);
    EXPECT_EQ(result.status, 200) << result.error << result.body;
    std::string document = ResultDocument(result.body);
    EXPECT_EQ(SchemaErrors(document, "RetornoEnvioLoteEventos-v1_1_0.xsd"),
              std::vector<std::string>{})
        << document;
    return document;
  }

  // Sends a lot that must be accepted; returns its protocol.
  std::string Accepted(const std::string& lot) {
    std::string document = Send(lot);
    EXPECT_EQ(FirstText(document, "cdResposta"), "201") << document;
    return FirstText(document, "protocoloEnvio");
  }

  // Queries a protocol, checks the answer against its XSD, returns the document.
  std::string Query(const std::string& protocol) {
    kvtest::HttpsResult result = PostQuery(protocol);
    EXPECT_EQ(result.status, 200) << result.error << result.body;
    std::string document = ResultDocument(result.body);
    EXPECT_EQ(SchemaErrors(document, "RetornoProcessamentoLote-v1_3_0.xsd"),
              std::vector<std::string>{})
        << document;
    return document;
  }

  kvtest::ScratchDir scratch_{"kv-simulator"};
  std::unique_ptr<kvtest::SimulatorPki> pki_;
  std::unique_ptr<kvtest::SimulatorProcess> simulator_;
};

}  // namespace simtest
