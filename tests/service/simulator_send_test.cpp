// The simulator's send service: protocol for a sound lot, rejections with
// occurrences, SOAP faults for envelopes that do not follow the WSDL, and the
// TLS client-certificate requirement.

#include <gtest/gtest.h>

#include <future>
#include <regex>

#include "tests/service/simulator_fixture.h"

namespace simtest {
namespace {

using SimulatorSend = SimulatorTest;

// Happy path: one signed S-1200 in a group-3 lot must be accepted with 201 and the fixed success
// text. The answer's nrInsc elements must be exactly kEmployerRoot followed by kEmployerCnpj, in
// that order and with no others.
TEST_F(SimulatorSend, SoundLotGetsAProtocol) {
  // The same EventId(1) is passed as the lot's evento Id and written into the event itself, so the
  // Id comparison behind occurrence 1008 passes.
  std::string document = Send(Lot(3, {Signed(EventId(1), S1200(EventId(1)))}));
  EXPECT_EQ(FirstText(document, "cdResposta"), "201");
  EXPECT_EQ(FirstText(document, "descResposta"), "Lote Recebido com Sucesso.");
  // A.B.AAAAMM.N(19): agent 1, environment from the events' tpAmb (2).
  EXPECT_TRUE(
      std::regex_match(FirstText(document, "protocoloEnvio"), std::regex(R"(1\.2\.\d{6}\.\d{19})")))
      << document;
  EXPECT_EQ(Texts(document, "nrInsc"), (std::vector<std::string>{kEmployerRoot, kEmployerCnpj}));
}

// The event template signs with an empty Reference URI. Here the URI is rewritten to "#<Id>"
// before signing, so the simulator must accept both reference forms.
TEST_F(SimulatorSend, SignatureMayReferenceTheEventId) {
  const std::string id = EventId(1);
  std::string event = S1200(id);
  // The length 6 is exactly URI="". If the template lacked that text, find would give npos and
  // replace would throw std::out_of_range.
  event.replace(event.find("URI=\"\""), 6, "URI=\"#" + id + "\"");
  // The rewritten text is what gets signed, so the digest covers the reference to the Id. The last
  // argument is passed only in this signing.
  std::string signed_event =
      Sign(event, pki_->Company(), scratch_.path(),
           "http://www.esocial.gov.br/schema/evt/evtRemun/v02_05_00:evtRemun");
  // Without this guard, a signer that dropped the "#Id" reference would still let the 201 below
  // pass, and the test would prove nothing.
  ASSERT_NE(signed_event.find("URI=\"#" + id), std::string::npos);
  std::string document = Send(Lot(3, {{id, signed_event}}));
  EXPECT_EQ(FirstText(document, "cdResposta"), "201") << document;
}

// PostHttps is called directly, not through Send, so that the extra Expect header can be added to
// the request.
TEST_F(SimulatorSend, HonoursExpectContinue) {
  // libcurl asks for 100-continue before large bodies, such as a lot of 50 events.
  auto result = kvtest::PostHttps(simulator_->SendUrl(),
                                  SendEnvelope(Lot(3, {Signed(EventId(1), S1200(EventId(1)))})),
                                  kvtest::kSendSoapAction, pki_->ca(), &pki_->Company(),
                                  "text/xml; charset=utf-8", {"Expect: 100-continue"});
  // The HTTP status only shows that the transport worked. The lot outcome is the cdResposta inside
  // the body, which ResultDocument extracts.
  EXPECT_EQ(result.status, 200) << result.error;
  EXPECT_EQ(FirstText(ResultDocument(result.body), "cdResposta"), "201");
}

// Each case breaks one rule and expects a given cdResposta and occurrence codigo. All inputs are
// built first and then sent in turn to the same simulator.
TEST_F(SimulatorSend, RejectsWithOccurrences) {
  const std::string id = EventId(1);
  LotEvent good = Signed(id, S1200(id));

  // Copying good keeps its signature. Changing the 7-character amount 2500.00 afterwards makes the
  // signed content differ, so rejection 401/1004 is expected.
  LotEvent tampered = good;  // signed, then a value changed
  tampered.xml.replace(tampered.xml.find("2500.00"), 7, "2599.00");

  // The 16 characters "<perApur>2024-01" become a full date, which breaks the event's XSD. The
  // text is signed after the change, so only the schema is wrong.
  std::string bad_period = S1200(id);  // against the XSD, yet properly signed
  bad_period.replace(bad_period.find("<perApur>2024-01"), 16, "<perApur>2024-01-31");

  // 51 sound events, signed a few at a time to keep the test short.
  const kvtest::SimulatorPki::Client& signer = pki_->Company();
  // std::launch::async runs each signing on its own thread. signer is captured by reference, which
  // holds because every future is drained by get() below, before the function returns.
  std::vector<std::future<LotEvent>> signing;
  // 51 events is one more than the limit named by the "more than 50 events" case.
  for (int n = 1; n <= 51; ++n)
    signing.push_back(std::async(std::launch::async, [this, n, &signer] {
      // S3000 events go into Lot(2, many). Only the event count should differ from a sound lot.
      return LotEvent{EventId(n), Sign(S3000(EventId(n)), signer, scratch_.path())};
    }));
  std::vector<LotEvent> many;
  // Calling get() in creation order keeps the events ordered by n and rethrows any signing
  // exception here, on the test thread.
  for (auto& f : signing) many.push_back(f.get());

  // Same signed XML, but the lot lists it under EventId(2), so the only fault is the Id mismatch
  // (1008).
  LotEvent other_id = good;
  other_id.id = EventId(2);

  // Signed by a certificate the simulator's CA did not issue.
  auto stranger = pki_->IssueClient("stranger", "EMPRESA TESTE LTDA",
                                    "2.16.76.1.3.3;UTF8:12345678000195", true);
  // The content is sound and freshly signed. Only the certificate chain makes this case fail.
  LotEvent foreign_signer{id, Sign(S1200(id), stranger, scratch_.path())};

  std::string bad_lot = Lot(3, {good});
  // The length 18 is exactly "<tpInsc>1</tpInsc>". Only the first match in the lot text changes,
  // and the case expects the lot-level XSD rejection 1001.
  bad_lot.replace(bad_lot.find("<tpInsc>1</tpInsc>"), 18, "<tpInsc>7</tpInsc>");

  struct Case {
    const char* name;
    std::string lot;
    const char* status;
    const char* occurrence;
  } cases[] = {
      {"signature broken after signing", Lot(3, {tampered}), "401", "1004"},
      {"signer outside the trusted CA", Lot(3, {foreign_signer}), "401", "1004"},
      {"event against its XSD", Lot(3, {Signed(id, bad_period)}), "402", "1002"},
      {"lot against its XSD", bad_lot, "402", "1001"},
      {"transmitter is not the certificate holder", Lot(3, {good}, "98765432000100"), "404",
       "1009"},
      {"more than 50 events", Lot(2, many), "401", "1005"},
      {"table event in the periodic group", Lot(3, {Signed(id, S1000(id))}), "401", "1006"},
      {"periodic event in the table group", Lot(1, {good}), "401", "1006"},
      {"event of another employer", Lot(3, {good}, kEmployerCnpj, 1, "87654321"), "401", "1007"},
      {"evento Id differs from the event's", Lot(3, {other_id}), "401", "1008"},
  };
  // SCOPED_TRACE labels any failure with the case name, since all cases share these assertions.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string document = Send(c.lot);
    EXPECT_EQ(FirstText(document, "cdResposta"), c.status) << document;
    EXPECT_EQ(FirstText(document, "codigo"), c.occurrence) << document;
    // Every rejection here has tipo 1. ScriptedSendAnswers below expects tipo 2 for a warning.
    EXPECT_EQ(FirstText(document, "tipo"), "1");
    EXPECT_FALSE(FirstText(document, "descricao").empty());
    // FirstText must come back empty for every rejected lot.
    EXPECT_TRUE(FirstText(document, "protocoloEnvio").empty()) << "a rejected lot has no protocol";
  }
}

// Trust must not be cached per certificate. After one acceptance, a tampered event and an event
// signed by another key still fail.
TEST_F(SimulatorSend, ASignerSeenBeforeStillHasEverySignatureChecked) {
  // The first lot makes the company's certificate a known signer.
  const std::string id = EventId(1);
  LotEvent good = Signed(id, S1200(id));
  // ASSERT stops the test if the first lot is refused. Without that acceptance, the later
  // rejections would not show anything about a known signer.
  ASSERT_EQ(FirstText(Send(Lot(3, {good})), "cdResposta"), "201");

  LotEvent tampered = good;
  tampered.xml.replace(tampered.xml.find("2500.00"), 7, "2599.00");
  // Signed with another key, showing the known certificate in its KeyInfo.
  auto stranger = pki_->IssueClient("stranger", "EMPRESA TESTE LTDA",
                                    "2.16.76.1.3.3;UTF8:12345678000195", true);
  LotEvent borrowed{EventId(2), Sign(S1200(EventId(2)), stranger, scratch_.path())};
  // Returns the offset and length of the certificate body. The +17 is the length of
  // "<X509Certificate>".
  auto certificate = [](const std::string& xml) {
    const size_t start = xml.find("<X509Certificate>") + 17;
    return std::make_pair(start, xml.find("</X509Certificate>", start) - start);
  };
  const auto [from, size] = certificate(good.xml);
  const auto [at, length] = certificate(borrowed.xml);
  // borrowed keeps the stranger's signature value but now shows the company's certificate. Only
  // checking the signature against the key it shows can catch this.
  borrowed.xml.replace(at, length, good.xml.substr(from, size));

  for (const LotEvent* e : {&tampered, &borrowed}) {
    std::string document = Send(Lot(3, {*e}));
    EXPECT_EQ(FirstText(document, "cdResposta"), "401") << document;
    EXPECT_EQ(FirstText(document, "codigo"), "1004") << document;
  }
  // A new sound event with Id 3 still gets 201, so the two rejections did not block the signer.
  EXPECT_EQ(FirstText(Send(Lot(3, {Signed(EventId(3), S1200(EventId(3)))})), "cdResposta"), "201");
}

// The transmitter may be read from the subject CN or from an e-CPF. An e-CPF sending as a CNPJ
// gets 404, the same status as the "transmitter is not the certificate holder" case.
TEST_F(SimulatorSend, TransmitterFromEitherFormOfTheCertificate) {
  // Subject "NAME:CNPJ" instead of otherName, and an e-CPF (birth date + CPF).
  auto by_subject = pki_->IssueClient("cn-form", "EMPRESA TESTE LTDA:12345678000272", "");
  auto by_cpf =
      pki_->IssueClient("ecpf", "FULANO DE TAL", "2.16.76.1.3.1;UTF8:0101198012345678909");
  const std::string id = EventId(1);
  std::string event = S1200(id);

  struct Case {
    const char* name;
    const kvtest::SimulatorPki::Client* client;
    std::string transmitter;
    int tp;
    const char* status;
  } cases[] = {
      {"CN with CNPJ, same root", &by_subject, kEmployerCnpj, 1, "201"},
      {"e-CPF as transmitter", &by_cpf, kWorkerCpf, 2, "201"},
      {"e-CPF transmitting as a CNPJ", &by_cpf, kEmployerCnpj, 1, "404"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // ++n gives each case its own event Id (1, 2, 3).
    std::string unique = EventId(++n);
    std::string text = S1200(unique);
    LotEvent signed_event{unique, Sign(text, *c.client, scratch_.path())};
    // c.client serves both as the TLS client certificate and as the event signer, so the transport
    // holder and the signer are the same certificate.
    auto result = kvtest::PostHttps(simulator_->SendUrl(),
                                    SendEnvelope(Lot(3, {signed_event}, c.transmitter, c.tp)),
                                    kvtest::kSendSoapAction, pki_->ca(), c.client);
    std::string document = ResultDocument(result.body);
    EXPECT_EQ(FirstText(document, "cdResposta"), c.status) << document;
  }
}

// Requests that do not follow the WSDL must end as SOAP faults (500) or plain HTTP errors, never
// as a lot answer.
TEST_F(SimulatorSend, EnvelopesThatDoNotFollowTheWsdlAreFaults) {
  std::string lot = Lot(3, {Signed(EventId(1), S1200(EventId(1)))});
  // The lot namespace bound to the operation, as an old client text had it.
  std::string lot_namespace_operation =
      "<soap:Envelope  xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"  "
      "xmlns:v1=\"http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1\"><soap:Body>"
      "<v1:EnviarLoteEventos><v1:loteEventos>" +
      lot + "</v1:loteEventos></v1:EnviarLoteEventos></soap:Body></soap:Envelope>";
  // A query envelope whose operation child is loteEventos instead of consulta.
  std::string query_with_lote =
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:v1=\"http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/consulta/"
      "retornoProcessamento/v1_1_0\"><soap:Body><v1:ConsultarLoteEventos><v1:loteEventos/>"
      "</v1:ConsultarLoteEventos></soap:Body></soap:Envelope>";

  struct Case {
    const char* name;
    std::string url;
    std::string body;
    std::string action;
    std::string content_type;
    long status;
  } cases[] = {
      {"operation in the lot namespace", simulator_->SendUrl(), lot_namespace_operation,
       kvtest::kSendSoapAction, "text/xml; charset=utf-8", 500},
      {"query child other than consulta", simulator_->QueryUrl(), query_with_lote,
       kvtest::kQuerySoapAction, "text/xml; charset=utf-8", 500},
      {"send action on the query path", simulator_->QueryUrl(), QueryEnvelope("1"),
       kvtest::kSendSoapAction, "text/xml; charset=utf-8", 500},
      {"no action", simulator_->SendUrl(), SendEnvelope(lot), "", "text/xml; charset=utf-8", 500},
      {"not XML", simulator_->SendUrl(), "not xml", kvtest::kSendSoapAction, "text/xml", 500},
      {"SOAP 1.2 media type", simulator_->SendUrl(), SendEnvelope(lot), kvtest::kSendSoapAction,
       "application/soap+xml; charset=utf-8", 415},
      {"unknown path", simulator_->Url("/servicos/empregador/outro.svc"), SendEnvelope(lot),
       kvtest::kSendSoapAction, "text/xml", 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result =
        kvtest::PostHttps(c.url, c.body, c.action, pki_->ca(), &pki_->Company(), c.content_type);
    EXPECT_EQ(result.status, c.status) << result.error << result.body;
    // Only the 500 cases must carry an <s:Fault> with a non-empty faultstring. The 415 and 404
    // bodies are not checked.
    if (c.status == 500) {
      EXPECT_NE(result.body.find("<s:Fault>"), std::string::npos) << result.body;
      EXPECT_FALSE(FirstText(result.body, "faultstring").empty());
    }
  }
}

// A body of a million empty elements is refused before it is parsed, with a fault that
// names the problem (parsed, it would take gigabytes).
TEST_F(SimulatorSend, BodyWithTooManyElementsIsAFaultNamingTheLimit) {
  // 1,000,000 copies of the 4-byte "<a/>" make 4,000,000 bytes, which fits in the reserved 4 << 20
  // = 4,194,304, so the appends never reallocate.
  std::string lixo;
  lixo.reserve(4 << 20);
  for (int i = 0; i < 1000000; ++i) lixo += "<a/>";
  std::string envelope = SendEnvelope("<x>" + lixo + "</x>");
  auto result = kvtest::PostHttps(simulator_->SendUrl(), envelope, kvtest::kSendSoapAction,
                                  pki_->ca(), &pki_->Company());
  EXPECT_EQ(result.status, 500) << result.error;
  // The faultstring must name the limit 250000, a quarter of the elements sent.
  EXPECT_NE(FirstText(result.body, "faultstring").find("o serviço aceita no máximo 250000"),
            std::string::npos)
      << result.body;
}

// Both requests must fail during the TLS handshake. Status 0 with a non-empty error means no HTTP
// answer arrived at all.
TEST_F(SimulatorSend, ClientCertificateFromTheCaIsRequired) {
  std::string envelope = SendEnvelope(Lot(3, {Signed(EventId(1), S1200(EventId(1)))}));
  // Issued with the same trailing true flag as the stranger signer in the other tests.
  auto foreign =
      pki_->IssueClient("foreign", "OUTRA LTDA", "2.16.76.1.3.3;UTF8:12345678000195", true);
  auto without = kvtest::PostHttps(simulator_->SendUrl(), envelope, kvtest::kSendSoapAction,
                                   pki_->ca(), nullptr);
  auto untrusted = kvtest::PostHttps(simulator_->SendUrl(), envelope, kvtest::kSendSoapAction,
                                     pki_->ca(), &foreign);
  EXPECT_EQ(without.status, 0);
  EXPECT_FALSE(without.error.empty());
  EXPECT_EQ(untrusted.status, 0);
  EXPECT_FALSE(untrusted.error.empty());
}

// The script answers by lot number: lot 1 gets a 202 warning with occurrence 77, lot 2 a 301
// rejection. Later WriteScript calls replace the script with a single unsectioned send line.
TEST_F(SimulatorSend, ScriptedSendAnswers) {
  const std::string id = EventId(1);
  std::string lot = Lot(3, {Signed(id, S1200(id))});

  WriteScript("[lot 1]\nsend = 202 77 \"Aviso de teste\"\n[lot 2]\nsend = reject 301\n");
  // The same lot text is sent twice. The first send counts as lot 1 and the second as lot 2, so
  // the order of these sends matters.
  std::string warned = Send(lot);
  EXPECT_EQ(FirstText(warned, "cdResposta"), "202");
  EXPECT_EQ(FirstText(warned, "codigo"), "77");
  EXPECT_EQ(FirstText(warned, "descricao"), "Aviso de teste");
  // A warning carries tipo 2, unlike the tipo 1 of the rejections, and a 202 lot still gets a
  // protocol.
  EXPECT_EQ(FirstText(warned, "tipo"), "2");
  EXPECT_FALSE(FirstText(warned, "protocoloEnvio").empty());

  std::string rejected = Send(lot);
  EXPECT_EQ(FirstText(rejected, "cdResposta"), "301");
  EXPECT_TRUE(FirstText(rejected, "protocoloEnvio").empty());

  struct Case {
    const char* answer;
    long status;
    bool transport_error;
    bool has_result;
  } cases[] = {
      {"empty", 200, false, false},        {"garbage", 200, false, false},
      {"empty-result", 200, false, false}, {"http 500", 500, false, false},
      {"http 503", 503, false, false},     {"close", 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Each case rewrites the whole script, so the lot sections above no longer apply.
    WriteScript(std::string("send = ") + c.answer + "\n");
    auto result = PostSend(lot);
    EXPECT_EQ(result.status, c.status) << result.error;
    EXPECT_EQ(!result.error.empty(), c.transport_error) << result.error;
    // None of these scripted answers may yield a result document, not even those with HTTP 200.
    EXPECT_TRUE(ResultDocument(result.body).empty()) << result.body;
  }
}

TEST_F(SimulatorSend, ScriptErrorsAreReportedWithTheirLine) {
  WriteScript("[default]\nsend = 201\nquery = 101, sometimes\n");
  auto result = PostSend(Lot(3, {Signed(EventId(1), S1200(EventId(1)))}));
  EXPECT_EQ(result.status, 500);
  EXPECT_NE(result.body.find("script.txt:3: unknown query answer \"sometimes\""), std::string::npos)
      << result.body;
}

}  // namespace
}  // namespace simtest
