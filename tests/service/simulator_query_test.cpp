// The simulator's query service: scripted processing answers, per-event
// receipts and errors, the totalizers each event kind produces (each valid
// against its XSD and signed), and answers that are not documents at all.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include "tests/service/simulator_fixture.h"

namespace simtest {
namespace {

using SimulatorQuery = SimulatorTest;

// evento Id -> its retornoEvento document and totalizers (tipo -> document).
struct EventResult {
  // The retornoEvento document the simulator returned for one evento, unwrapped into a document of
  // its own.
  std::string answer;
  // Keyed by the tot element's tipo attribute; being a std::map, iteration runs in sorted tipo
  // order, which the totalizer test relies on when it compares lists.
  std::map<std::string, std::string> totalizers;
};

// Walks each evento of a final answer by its Id, then unwraps the first child of its retornoEvento
// and of each tot. Each evento must carry a retornoEvento, since front() is taken unchecked; an
// evento Id seen twice reuses one entry, so its answer is replaced and its totalizers are merged.
std::map<std::string, EventResult> EventResults(const std::string& final_answer) {
  std::map<std::string, EventResult> results;
  for (const auto& [id, evento] : Elements(final_answer, "evento", "Id")) {
    EventResult& result = results[id];
    // Embedded yields the wrapped child (the signed document), not the retornoEvento wrapper
    // itself.
    result.answer = Embedded(evento, "retornoEvento", "Id").front().second;
    // Two tot elements with the same tipo keep only the last document.
    for (const auto& [tipo, document] : Embedded(evento, "tot", "tipo"))
      result.totalizers[tipo] = document;
  }
  return results;
}

// The script gives one query answer per call, in order: two waiting answers, then the final one,
// which later queries repeat.
TEST_F(SimulatorQuery, ProcessingThenFinalWithSignedReceipts) {
  WriteScript("query = 101 5, 101, final  # two waits\n");
  std::string protocol = Accepted(
      Lot(3, {Signed(EventId(1), S1200(EventId(1))), Signed(EventId(2), S1210(EventId(2)))}));

  std::string first = Query(protocol);
  EXPECT_EQ(FirstText(first, "cdResposta"), "101");
  EXPECT_EQ(FirstText(first, "descResposta"), "Lote Aguardando Processamento.");
  // The first waiting answer carries the estimate written in the script, 5.
  EXPECT_EQ(FirstText(first, "tempoEstimadoConclusao"), "5");
  EXPECT_EQ(FirstText(first, "protocoloEnvio"), protocol);
  // While the lot waits, no event results are present.
  EXPECT_TRUE(Texts(first, "retornoEventos").empty());
  std::string second = Query(protocol);
  EXPECT_EQ(FirstText(second, "cdResposta"), "101");
  // A bare 101 in the script is answered with an estimate of 1.
  EXPECT_EQ(FirstText(second, "tempoEstimadoConclusao"), "1");

  std::string final_answer = Query(protocol);
  EXPECT_EQ(FirstText(final_answer, "cdResposta"), "201");
  EXPECT_EQ(FirstText(final_answer, "descResposta"), "Lote Processado com Sucesso.");
  auto results = EventResults(final_answer);
  // Asserted so that the loop below runs over exactly the two events sent.
  ASSERT_EQ(results.size(), 2u) << final_answer;
  std::set<std::string> receipts;
  for (const auto& [id, result] : results) {
    SCOPED_TRACE(id);
    EXPECT_EQ(SchemaErrors(result.answer, "RetornoEvento-v1_2_0.xsd"), std::vector<std::string>{});
    EXPECT_EQ(FirstText(result.answer, "cdResposta"), "201");
    EXPECT_EQ(FirstText(result.answer, "descResposta"), "Sucesso.");
    EXPECT_EQ(FirstText(result.answer, "protocoloEnvioLote"), protocol);
    // A receipt is "1.2." followed by 19 digits.
    EXPECT_TRUE(
        std::regex_match(FirstText(result.answer, "nrRecibo"), std::regex(R"(1\.2\.\d{19})")));
    EXPECT_EQ(FirstText(result.answer, "hash").size(), 44u);  // Base64 of SHA-256
    receipts.insert(FirstText(result.answer, "nrRecibo"));
    // The receipt's signature is checked by xmlsec1 against the test CA, apart from the
    // simulator's own code.
    EXPECT_TRUE(VerifiedByXmlsec1(result.answer, pki_->ca(), scratch_.path()));
  }
  // Two distinct receipts prove that each event got its own.
  EXPECT_EQ(receipts.size(), 2u);
  EXPECT_EQ(Query(protocol), final_answer) << "the final answer is the same on every query";
}

TEST_F(SimulatorQuery, TotalizersFollowTheirSchemasAndAreSigned) {
  // The fourth event uses the older layout, which yields fewer totalizers.
  const std::string remun = EventId(1), pgtos = EventId(2), fecha = EventId(3), old = EventId(4);
  std::string protocol =
      Accepted(Lot(3, {Signed(remun, S1200(remun)), Signed(pgtos, S1210(pgtos)),
                       Signed(fecha, S1299(fecha)), Signed(old, S1200(old, "02_04_02"))}));
  auto results = EventResults(Query(protocol));

  // Layout 2.4.02 has no FGTS totalizers.
  const std::map<std::string, std::vector<std::string>> expected = {
      {remun, {"S5001", "S5003"}},
      {pgtos, {"S5002"}},
      {fecha, {"S5011", "S5012", "S5013"}},
      {old, {"S5001"}},
  };
  // Maps each totalizer tipo to its root element, used both to build the XSD name (S5003 on
  // 02_05_00 gives "evtBasesFGTS-v02_05_00.xsd") and to find the totalizer's Id.
  const std::map<std::string, std::string> roots = {
      {"S5001", "evtBasesTrab"}, {"S5002", "evtIrrfBenef"}, {"S5003", "evtBasesFGTS"},
      {"S5011", "evtCS"},        {"S5012", "evtIrrf"},      {"S5013", "evtFGTS"}};
  for (const auto& [id, tipos] : expected) {
    // operator[] inserts an empty entry for a missing event, so a missing event shows as an empty
    // list in the comparison instead of a crash.
    const EventResult& result = results[id];
    std::vector<std::string> got;
    // Sorted by the map, so the expected lists are written in sorted order.
    for (const auto& [tipo, document] : result.totalizers) got.push_back(tipo);
    EXPECT_EQ(got, tipos) << id;
    for (const auto& [tipo, document] : result.totalizers) {
      SCOPED_TRACE(id + " " + tipo);
      std::string layout = id == old ? "02_04_02" : "02_05_00";
      EXPECT_EQ(SchemaErrors(document, roots.at(tipo) + "-v" + layout + ".xsd"),
                std::vector<std::string>{})
          << document;
      EXPECT_TRUE(VerifiedByXmlsec1(document, pki_->ca(), scratch_.path()));
      // nrRecArqBase ties each totalizer to the receipt of the event that produced it.
      EXPECT_EQ(FirstText(document, "nrRecArqBase"), FirstText(result.answer, "nrRecibo"));
      EXPECT_EQ(FirstText(document, "perApur"), "2024-01");
      std::string totalizer_id = Elements(document, roots.at(tipo), "Id").front().first;
      // "ID1" plus 33 digits: 36 characters in all.
      EXPECT_TRUE(std::regex_match(totalizer_id, std::regex(R"(ID1\d{33})"))) << totalizer_id;
    }
  }
  // Bases follow the event: the sum of its items, the worker, the lotation.
  const std::string& s5001 = results[remun].totalizers["S5001"];
  EXPECT_EQ(FirstText(s5001, "cpfTrab"), kWorkerCpf);
  EXPECT_EQ(FirstText(s5001, "codLotacao"), "LOT1");
  // The sum of the two S-1200 items: 2500.00 + 300.50 = 2800.50.
  EXPECT_EQ(FirstText(s5001, "valor"), "2800.50");
  EXPECT_EQ(FirstText(results[remun].totalizers["S5003"], "remFGTS"), "2800.50");
  EXPECT_EQ(FirstText(results[pgtos].totalizers["S5002"], "valor"), "2576.46");

  // A dismissal with severance items: S-5001 of the dismissal month.
  const std::string deslig = EventId(5);
  // The S-2299 goes in a lot of group 2; sent, queried and unpacked in one chain.
  auto dismissal = EventResults(Query(Accepted(Lot(2, {Signed(deslig, S2299(deslig))}))))[deslig];
  ASSERT_EQ(dismissal.totalizers.size(), 1u);
  const std::string& bases = dismissal.totalizers["S5001"];
  EXPECT_EQ(SchemaErrors(bases, "evtBasesTrab-v02_04_02.xsd"), std::vector<std::string>{}) << bases;
  EXPECT_EQ(FirstText(bases, "perApur"), "2024-01");
  EXPECT_EQ(FirstText(bases, "matricula"), "M001");
  // The two severance items: 1200.00 + 99.99 = 1299.99.
  EXPECT_EQ(FirstText(bases, "valor"), "1299.99");
}

TEST_F(SimulatorQuery, ScriptedEventOutcomes) {
  const std::string remun = EventId(1), pgtos = EventId(2), fecha = EventId(3);
  // A [lot 1] section addresses the first lot sent; its events are named either by position (event
  // 1, the S-1200) or by Id (the S-1210). "401 1234 text" sets status, occurrence code and
  // description.
  WriteScript("[lot 1]\nevent 1 = 401 1234 \"Erro de teste\"\nevent " + pgtos + " = 202\n");
  std::string protocol = Accepted(Lot(
      3, {Signed(remun, S1200(remun)), Signed(pgtos, S1210(pgtos)), Signed(fecha, S1299(fecha))}));
  auto results = EventResults(Query(protocol));
  ASSERT_EQ(results.size(), 3u);

  const EventResult& failed = results[remun];
  EXPECT_EQ(SchemaErrors(failed.answer, "RetornoEvento-v1_2_0.xsd"), std::vector<std::string>{});
  EXPECT_EQ(FirstText(failed.answer, "cdResposta"), "401");
  // The test expects occurrence tipo 1 for a 401 and tipo 2 for a 202.
  EXPECT_EQ(FirstText(failed.answer, "tipo"), "1");
  EXPECT_EQ(FirstText(failed.answer, "codigo"), "1234");
  EXPECT_EQ(FirstText(failed.answer, "descricao"), "Erro de teste");
  // A failed event gets neither receipt nor totalizers.
  EXPECT_TRUE(FirstText(failed.answer, "nrRecibo").empty());
  EXPECT_TRUE(failed.totalizers.empty());

  const EventResult& warned = results[pgtos];
  EXPECT_EQ(FirstText(warned.answer, "cdResposta"), "202");
  EXPECT_EQ(FirstText(warned.answer, "tipo"), "2");
  EXPECT_FALSE(FirstText(warned.answer, "nrRecibo").empty());
  // An event answered with 202 still gets a receipt and its S-5002.
  EXPECT_EQ(warned.totalizers.size(), 1u);

  EXPECT_EQ(FirstText(results[fecha].answer, "cdResposta"), "201");
}

// A lot is processed aside as soon as it is accepted, by the script as it stood then; an
// outcome scripted afterwards, before the query, is what the query answers.
TEST_F(SimulatorQuery, AnOutcomeScriptedAfterTheSendIsTheOneAnswered) {
  const std::string id = EventId(1);
  std::string protocol = Accepted(Lot(3, {Signed(id, S1200(id))}));
  // Leaves time for the lot to be processed under the empty script, so the script written next
  // comes after processing.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // processed aside by now
  // A [protocol ...] section addresses a lot by its protocol rather than by its order of sending.
  WriteScript("[protocol " + protocol + "]\nevent 1 = 401 1234 \"Erro de teste\"\n");
  auto results = EventResults(Query(protocol));
  EXPECT_EQ(FirstText(results[id].answer, "cdResposta"), "401");
  EXPECT_TRUE(FirstText(results[id].answer, "nrRecibo").empty());
}

// An answered lot leaves the simulator's memory; queried again it is read back: the same
// document, or the outcome a script set for it since.
TEST_F(SimulatorQuery, AnAnsweredLotQueriedAgainIsTheSameOrAsScriptedSince) {
  const std::string id = EventId(1);
  std::string protocol =
      Accepted(Lot(3, {Signed(id, S1200(id)), Signed(EventId(2), S1210(EventId(2)))}));
  // Posted directly, without the XSD checks of Query, to compare raw result documents.
  const std::string first = ResultDocument(PostQuery(protocol).body);
  ASSERT_EQ(FirstText(first, "cdResposta"), "201");
  EXPECT_EQ(ResultDocument(PostQuery(protocol).body), first);
  WriteScript("[protocol " + protocol + "]\nevent 1 = 401 1234 \"Erro de teste\"\n");
  auto results = EventResults(ResultDocument(PostQuery(protocol).body));
  EXPECT_EQ(FirstText(results[id].answer, "cdResposta"), "401");
  EXPECT_EQ(FirstText(results[EventId(2)].answer, "cdResposta"), "201");
  // With the script emptied, the stored first answer comes back unchanged.
  WriteScript("");
  EXPECT_EQ(ResultDocument(PostQuery(protocol).body), first);
}

TEST_F(SimulatorQuery, ResentEventKeepsItsFirstReceipt) {
  const std::string id = EventId(1);
  LotEvent event = Signed(id, S1200(id));
  std::string first =
      FirstText(EventResults(Query(Accepted(Lot(3, {event}))))[id].answer, "nrRecibo");
  // The same signed event, Id included, sent again in a new lot.
  std::string again_answer = Query(Accepted(Lot(3, {event})));
  // The duplicate flag is the evtDupl attribute of each evento.
  auto again = Elements(again_answer, "evento", "evtDupl");
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again.front().first, "true");
  EXPECT_EQ(FirstText(EventResults(again_answer)[id].answer, "nrRecibo"), first);
}

// Lots sent back to back, more events than the simulator keeps waiting to be processed:
// every lot is answered in full, and the events sent again in the later lots each get the
// receipt they got first.
TEST_F(SimulatorQuery, LotsSentFasterThanProcessedKeepTheFirstReceipts) {
  // 20 events in each of 5 lots, so 100 events are accepted before any query.
  constexpr int kEvents = 20, kLots = 5;
  std::vector<LotEvent> events;
  for (int n = 1; n <= kEvents; ++n) events.push_back(Signed(EventId(n), S1200(EventId(n))));
  std::vector<std::string> protocols;
  // All lots are posted back to back before the first query.
  for (int l = 0; l < kLots; ++l) protocols.push_back(Accepted(Lot(3, events)));

  std::map<std::string, std::string> first;  // event Id -> receipt
  for (const auto& [id, result] : EventResults(Query(protocols.front())))
    first[id] = FirstText(result.answer, "nrRecibo");
  ASSERT_EQ(first.size(), static_cast<size_t>(kEvents));
  std::set<std::string> receipts;
  for (const auto& [id, receipt] : first) receipts.insert(receipt);
  // Within the first lot every receipt must be distinct.
  EXPECT_EQ(receipts.size(), first.size()) << "a receipt given twice";
  for (int l = 1; l < kLots; ++l) {
    const std::string answer = Query(protocols[l]);
    auto results = EventResults(answer);
    // Each later lot must be answered in full, with as many events as the first.
    ASSERT_EQ(results.size(), first.size()) << "lot " << l + 1;
    for (const auto& [id, result] : results)
      EXPECT_EQ(FirstText(result.answer, "nrRecibo"), first[id]) << "lot " << l + 1 << " " << id;
    const auto duplicates = Elements(answer, "evento", "evtDupl");
    // Every event of a later lot must be flagged as a duplicate.
    EXPECT_EQ(duplicates.size(), first.size()) << "lot " << l + 1;
    for (const auto& [duplicate, evento] : duplicates)
      EXPECT_EQ(duplicate, "true") << "lot " << l + 1;
  }
}

TEST_F(SimulatorQuery, RejectedQueries) {
  std::string protocol = Accepted(Lot(3, {Signed(EventId(1), S1200(EventId(1)))}));
  // A second client certificate from the same CA, for a holder that does not own the lot.
  auto other_holder =
      pki_->IssueClient("other", "OUTRA EMPRESA LTDA", "2.16.76.1.3.3;UTF8:99999999000191");
  struct Case {
    const char* name;
    std::string protocol;
    const kvtest::SimulatorPki::Client* client;
    const char* status;
    const char* occurrence;
  } cases[] = {
      {"unknown protocol", "1.2.202401.0000000000000000001", nullptr, "501", "1102"},
      {"empty protocol", "", nullptr, "501", "1102"},
      {"lot of another holder", protocol, &other_holder, "504", "1103"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A null client falls back to the company's certificate in PostQuery.
    auto result = PostQuery(c.protocol, c.client);
    std::string document = ResultDocument(result.body);
    EXPECT_EQ(SchemaErrors(document, "RetornoProcessamentoLote-v1_3_0.xsd"),
              std::vector<std::string>{});
    EXPECT_EQ(FirstText(document, "cdResposta"), c.status) << document;
    EXPECT_EQ(FirstText(document, "codigo"), c.occurrence);
  }
}

// Each case rewrites the protocol's query answer in the running simulator before posting, so one
// accepted lot serves every case.
TEST_F(SimulatorQuery, ScriptedAnswersPerProtocolWhileRunning) {
  std::string protocol = Accepted(Lot(3, {Signed(EventId(1), S1200(EventId(1)))}));
  struct Case {
    const char* answer;
    long status;
    bool transport_error;
    const char* code;  // cdResposta of a document answer
  } cases[] = {
      {"garbage", 200, false, nullptr},      {"empty", 200, false, nullptr},
      {"empty-result", 200, false, nullptr}, {"http 500", 500, false, nullptr},
      {"close", 0, true, nullptr},           {"reject 301 \"Fora do ar\"", 200, false, "301"},
      {"final", 200, false, "201"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Writing the script truncates the file, so each case replaces the previous case's answer.
    WriteScript("[protocol " + protocol + "]\nquery = " + c.answer + "\n");
    auto result = PostQuery(protocol);
    EXPECT_EQ(result.status, c.status) << result.error;
    // "close" ends the connection without an answer: status 0 and a transport error; every other
    // case must arrive without one.
    EXPECT_EQ(!result.error.empty(), c.transport_error) << result.error;
    // ResultDocument is empty for answers that are not documents, so FirstText is empty too,
    // matching the "" used when no code is expected.
    EXPECT_EQ(FirstText(ResultDocument(result.body), "cdResposta"), c.code ? c.code : "");
  }
}

TEST_F(SimulatorQuery, ResultFormsCarryTheSameDocument) {
  std::string protocol = Accepted(Lot(3, {Signed(EventId(1), S1210(EventId(1)))}));
  std::map<std::string, std::string> bodies;
  // The script's result setting chooses how the result element carries the document: embedded,
  // escaped as text, or under a prefixed result element.
  for (const char* form : {"xml", "escaped", "prefixed"}) {
    WriteScript(std::string("result = ") + form + "\n");
    auto result = PostQuery(protocol);
    ASSERT_EQ(result.status, 200);
    bodies[form] = result.body;
  }
  // In the escaped form the eSocial document arrives as text, with its markup escaped.
  EXPECT_NE(bodies["escaped"].find("<ConsultarLoteEventosResult>&lt;eSocial"), std::string::npos);
  EXPECT_NE(bodies["prefixed"].find("<ns2:ConsultarLoteEventosResult><eSocial"), std::string::npos);
  EXPECT_FALSE(ResultDocument(bodies["xml"]).empty());
  // ResultDocument must yield the same document from each form.
  EXPECT_EQ(ResultDocument(bodies["escaped"]), ResultDocument(bodies["xml"]));
  EXPECT_EQ(ResultDocument(bodies["prefixed"]), ResultDocument(bodies["xml"]));
}

}  // namespace
}  // namespace simtest
