// The batch-query answer reader over hand-written answers: receipts with the
// contract portrait, evtDupl, totalizer items, missing groups and answers that
// cannot be read.

#include "esocial/service/ret_consulta_lote.h"

#include <gtest/gtest.h>

#include <vector>

#include "esocial/service/resposta_servico.h"
#include "esocial/service/s5001.h"
#include "esocial/service/s5002.h"
#include "esocial/service/s5003.h"
#include "esocial/service/s5012.h"
#include "tests/service/answer_fixtures.h"

namespace {

using svctest::Fixture;
using svctest::Forma;
using svctest::Replace;
using svctest::RespostaSoap;

// Opening of a processed-batch answer with status 201, left open just inside retornoEventos.
// Together with kRodape it wraps event elements built in a test, so the answer passes the status
// check and only the given events are read.
constexpr const char* kCabecalho =
    "<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/retornoProcessamento/"
    "v1_3_0\"><retornoProcessamentoLoteEventos><status><cdResposta>201</cdResposta>"
    "<descResposta>Lote Processado com Sucesso.</descResposta></status><retornoEventos>";
// Closes the three elements kCabecalho leaves open, innermost first, so the joined text is
// well-formed.
constexpr const char* kRodape = "</retornoEventos></retornoProcessamentoLoteEventos></eSocial>";

// A processed-batch answer whose events are `eventos` (the evento elements).
std::string Resposta(const std::string& eventos) {
  // Plain concatenation with no escaping, so `eventos` must already be well-formed markup.
  return kCabecalho + eventos + kRodape;
}

// The content of a totalizer fixture, as a tot element carries it.
std::string Tot(const std::string& tipo, const std::string& fixture) {
  // The fixture's XML declaration is removed because a declaration may only open a document. The
  // tot element's text then equals exactly the stripped fixture, which TotalizerItems compares
  // against the item's XML.
  return "<tot tipo=\"" + tipo + "\">" + RemoveXmlDeclaration(Fixture(fixture)) + "</tot>";
}

// Puts the text into the reader's Leitor and parses it with LerXml, skipping the SOAP extraction
// that LerResposta does. Returns LerXml's outcome, and MsgErro holds the reason when it is false.
bool Ler(TRetConsultaLote& ret, const std::string& documento) {
  ret.Leitor.Arquivo = documento;
  return ret.LerXml();
}

TEST(RetConsultaLote, ReceiptWithContractPortrait) {
  TRetConsultaLote ret;
  // ASSERT stops the test on a failed read, so the fields below are never checked against an empty
  // result.
  ASSERT_TRUE(Ler(ret, Fixture("ret_consulta_contrato.xml"))) << ret.MsgErro();
  // The batch leaves out ideEmpregador: it is not taken from the event's document.
  EXPECT_EQ(ret.IdeEmpregador.NrInsc, "");
  // The transmitter is read at batch level even though the employer above is not.
  EXPECT_EQ(ret.IdeTransmissor.NrInsc, "98765432000198");
  EXPECT_EQ(ret.Status.cdResposta, 201);
  EXPECT_EQ(ret.Status.tempoEstimadoConclusao, 0);
  // dhRecepcao is compared as a whole TDateTime, so hours, minutes and seconds must all match.
  EXPECT_EQ(ret.DadosRecLote.dhRecepcao, TDateTime::FromDateTime(2024, 3, 1, 9, 15, 0));
  EXPECT_EQ(ret.DadosRecLote.Protocolo, "1.1.202403.0000000000000000042");
  EXPECT_EQ(ret.DadosProcLote.versaoAplicProcLote, "2.7.0");

  // ASSERT before indexing: RetEventos[0] on an empty collection would not be a valid check.
  ASSERT_EQ(ret.RetEventos.Count(), 1);
  const TRetEventosCollectionItem& ev = ret.RetEventos[0];
  EXPECT_EQ(ev.Id, "ID1123456780000002024030109000000001");
  // This event is flagged as a duplicate, yet it still carries a receipt and a full contract
  // portrait. The flag does not stop the rest of the event from being read.
  EXPECT_TRUE(ev.evtDupl);
  // The event-level employer holds an 8-digit number, while the contract portrait below holds its
  // own 14-digit one. The two are read from different elements and kept apart.
  EXPECT_EQ(ev.IdeEmpregador.NrInsc, "12345678");
  EXPECT_EQ(ev.Recepcao.tpAmb, TpTpAmb::taProducao);
  EXPECT_EQ(ev.Recepcao.dhRecepcao, TDateTime::FromDateTime(2024, 3, 1, 9, 15, 0));
  EXPECT_EQ(ev.Recepcao.versaoAplicRecepcao, "1.4.2");
  EXPECT_EQ(ev.Recepcao.Protocolo, "1.1.202403.0000000000000000042");
  // The event's own status (202, one Tipo 2 occurrence) is kept apart from the batch status of 201
  // checked above.
  EXPECT_EQ(ev.Processamento.cdResposta, 202);
  EXPECT_EQ(ev.Processamento.descResposta, "Sucesso com Advertências.");
  EXPECT_EQ(ev.Processamento.versaoAplicProcLote, "2.7.0");
  EXPECT_EQ(ev.Processamento.dhProcessamento, TDateTime::FromDateTime(2024, 3, 1, 9, 20, 31));
  ASSERT_EQ(ev.Processamento.Ocorrencias.Count(), 1);
  EXPECT_EQ(ev.Processamento.Ocorrencias[0].Codigo, 1110);
  EXPECT_EQ(ev.Processamento.Ocorrencias[0].Tipo, 2);
  EXPECT_EQ(ev.Processamento.Ocorrencias[0].Localizacao, "infoContrato/cargo/codCBO");
  EXPECT_EQ(ev.Recibo.nrRecibo, "1.1.0000000000123456789");
  EXPECT_EQ(ev.Recibo.Hash, "q83vEjRWeJCrze8SNFZ4kKvN7xI0VniQq83vEjRWeJA=");
  // No tot elements in this fixture, so the collection stays empty rather than holding a
  // placeholder.
  EXPECT_EQ(ev.tot.Count(), 0);

  // The contract portrait comes from inside the receipt, which is why it hangs under Recibo and
  // not under the event.
  const TContrato& c = ev.Recibo.Contrato;
  EXPECT_EQ(c.IdeEmpregador.NrInsc, "12345678000195");
  EXPECT_EQ(c.Trabalhador.CpfTrab, "12345678909");
  EXPECT_EQ(c.Trabalhador.NisTrab, "12056412547");
  EXPECT_EQ(c.Trabalhador.NmTrab, "Maria das Graças Conceição");
  EXPECT_EQ(c.InfoDeficiencia.infoCota, "N");
  EXPECT_EQ(c.Vinculo.Matricula, "000123");
  // Date-only fields compare against FromDate, which has no time part.
  EXPECT_EQ(c.InfoCeletista.DtAdm, TDateTime::FromDate(2024, 2, 15));
  EXPECT_EQ(c.InfoCeletista.TpRegJor, tpTpRegJor::rjSubmetidosHorarioTrabalho);
  EXPECT_EQ(c.InfoCeletista.dtBase, 5) << "the month of the date the answer carries";
  EXPECT_EQ(c.InfoCeletista.cnpjSindCategProf, "11222333000181");
  // An absent statutory group leaves DtPosse at the zero date instead of failing the read.
  EXPECT_TRUE(c.InfoEstatutario.DtPosse.IsZero());
  EXPECT_EQ(c.InfoContrato.codCateg, "101");
  EXPECT_EQ(c.InfoContrato.Cargo.codCargo, "ANL01");
  EXPECT_EQ(c.InfoContrato.Cargo.nmCargo, "Analista de Departamento Pessoal");
  EXPECT_EQ(c.InfoContrato.Cargo.codCBO, "252305");
  EXPECT_EQ(c.InfoContrato.Funcao.codFuncao, "F010");
  EXPECT_EQ(c.InfoContrato.Funcao.nmFuncao, "Coordenadora de Folha");
  EXPECT_EQ(c.InfoContrato.Funcao.codCBO, "252310");
  // The decimal salary is read as a double. EXPECT_DOUBLE_EQ compares within a few ULPs, not bit
  // for bit.
  EXPECT_DOUBLE_EQ(c.Remuneracao.VrSalFx, 4850.75);
  EXPECT_EQ(c.Remuneracao.UndSalFixo, tpUndSalFixo::sfPorMes);
  EXPECT_EQ(c.Remuneracao.DscSalVar, "Comissão de 2% sobre vendas");
  EXPECT_EQ(c.Duracao.TpContr, tpTpContr::PrazoDeterminado);
  EXPECT_EQ(c.Duracao.dtTerm, TDateTime::FromDate(2024, 8, 13));
  EXPECT_EQ(c.Duracao.clauAssec, tpSimNao::tpSim);
  EXPECT_EQ(c.LocalTrabGeral.TpInsc, tpTpInsc::tiCNPJ);
  EXPECT_EQ(c.LocalTrabGeral.NrInsc, "12345678000276");
  EXPECT_EQ(c.LocalTrabGeral.Cnae, "6920601");
  EXPECT_DOUBLE_EQ(c.HorContratual.QtdHrsSem, 42.5);
  EXPECT_EQ(c.HorContratual.TpJornada, tpTpJornada::tjJornada12x36);
  EXPECT_EQ(c.HorContratual.tmpParc, tpTmpParc::tpNaoeTempoParcial);
  // Two horario groups, in document order. The first has one interval and the second has none, so
  // the nested interval list must not carry over from one horario to the next.
  ASSERT_EQ(c.HorContratual.horario.Count(), 2);
  const auto& h1 = c.HorContratual.horario[0];
  EXPECT_EQ(h1.dia, tpTpDia::diSegundaFeira);
  EXPECT_EQ(h1.codHorContrat, "H08");
  // Hours stay as four-digit strings, with the leading zero kept.
  EXPECT_EQ(h1.hrEntr, "0800");
  EXPECT_EQ(h1.hrSaida, "1700");
  EXPECT_EQ(h1.durJornada, 480);
  EXPECT_EQ(h1.perHorFlexivel, "N");
  ASSERT_EQ(h1.horarioIntervalo.Count(), 1);
  EXPECT_EQ(h1.horarioIntervalo[0].tpInterv, tpTpIntervalo::tinHorarioFixo);
  EXPECT_EQ(h1.horarioIntervalo[0].durInterv, 60);
  EXPECT_EQ(h1.horarioIntervalo[0].iniInterv, "1200");
  EXPECT_EQ(h1.horarioIntervalo[0].termInterv, "1300");
  EXPECT_EQ(c.HorContratual.horario[1].dia, tpTpDia::diSabado);
  EXPECT_EQ(c.HorContratual.horario[1].horarioIntervalo.Count(), 0);
}

TEST(RetConsultaLote, UnknownEvtDuplDoesNotStopTheOtherEvents) {
  TRetConsultaLote ret;
  ASSERT_TRUE(Ler(ret, Fixture("ret_consulta_evtdupl_desconhecido.xml"))) << ret.MsgErro();
  // Three events: an unreadable evtDupl on the first does not abort the read, so the later events
  // and the third event's totalizer are still filled.
  ASSERT_EQ(ret.RetEventos.Count(), 3);
  EXPECT_FALSE(ret.RetEventos[0].evtDupl) << "\"sim\" is not understood";
  EXPECT_EQ(ret.RetEventos[0].Recibo.nrRecibo, "1.2.0000000000000000001");
  EXPECT_TRUE(ret.RetEventos[1].evtDupl) << "\"TRUE\"";
  EXPECT_FALSE(ret.RetEventos[2].evtDupl) << "no attribute";
  ASSERT_EQ(ret.RetEventos[2].tot.Count(), 1);
  // EventoComo<TS5012> returns the parsed totalizer only when it is an S5012 and null otherwise,
  // hence the ASSERT before dereferencing.
  auto* s5012 = ret.RetEventos[2].tot[0].EventoComo<TS5012>();
  ASSERT_NE(s5012, nullptr);
  // Three CRs show the whole totalizer document was parsed, not just its root.
  EXPECT_EQ(s5012->EvtIrrf().InfoIRRF.InfoCRContrib.Count(), 3);
}

TEST(RetConsultaLote, EvtDuplValues) {
  struct Caso {
    const char* atributo;
    bool duplicado;
  };
  // Each case changes only the first event's attribute; an empty string means no attribute at all.
  // Traced: "true", "True" and "1" give true, so the match ignores letter case and accepts 1. An
  // empty value, "false", "0" or any other word gives false, the same as a missing attribute.
  const Caso casos[] = {{"", false},
                        {" evtDupl=\"true\"", true},
                        {" evtDupl=\"True\"", true},
                        {" evtDupl=\"false\"", false},
                        {" evtDupl=\"1\"", true},
                        {" evtDupl=\"0\"", false},
                        {" evtDupl=\"\"", false},
                        {" evtDupl=\"duplicado\"", false}};
  for (const Caso& c : casos) {
    TRetConsultaLote ret;
    // The second event always carries evtDupl="true", which shows one event's value never leaks
    // into the next and a false first event does not reset the second.
    std::string eventos = std::string("<evento Id=\"ID1\"") + c.atributo +
                          "><retornoEvento/></evento><evento Id=\"ID2\" evtDupl=\"true\">"
                          "<retornoEvento/></evento>";
    // Resposta supplies the 201 status, so only evtDupl parsing can make these reads differ.
    ASSERT_TRUE(Ler(ret, Resposta(eventos))) << c.atributo;
    ASSERT_EQ(ret.RetEventos.Count(), 2) << c.atributo;
    EXPECT_EQ(ret.RetEventos[0].evtDupl, c.duplicado) << c.atributo;
    EXPECT_EQ(ret.RetEventos[0].Id, "ID1");
    EXPECT_TRUE(ret.RetEventos[1].evtDupl) << c.atributo;
  }
}

TEST(RetConsultaLote, MissingGroupsLeaveTheirRecordsEmpty) {
  TRetConsultaLote ret;
  ASSERT_TRUE(Ler(ret, Fixture("ret_consulta_grupos_ausentes.xml"))) << ret.MsgErro();
  EXPECT_EQ(ret.IdeEmpregador.NrInsc, "") << "not the first event's employer";
  EXPECT_EQ(ret.IdeTransmissor.NrInsc, "");
  // Missing batch-level groups leave their fields empty while the read as a whole still succeeds.
  EXPECT_EQ(ret.DadosRecLote.Protocolo, "");
  ASSERT_EQ(ret.RetEventos.Count(), 3);

  const auto& e1 = ret.RetEventos[0];
  // The first event has an employer and a 401 status but no occurrences and no receipt, so both
  // its receipt number and its contract stay empty.
  EXPECT_EQ(e1.IdeEmpregador.NrInsc, "87654321");
  EXPECT_EQ(e1.Processamento.cdResposta, 401);
  EXPECT_EQ(e1.Processamento.Ocorrencias.Count(), 0);
  EXPECT_EQ(e1.Recibo.nrRecibo, "");
  EXPECT_EQ(e1.Recibo.Contrato.Trabalhador.CpfTrab, "");

  const auto& e2 = ret.RetEventos[1];
  // The second event has no processing group, so cdResposta stays at 0 and is not copied from
  // another event.
  EXPECT_EQ(e2.Id, "ID1123456780000002024030109000000002");
  EXPECT_EQ(e2.Processamento.cdResposta, 0);
  ASSERT_EQ(e2.tot.Count(), 1);
  // A tot whose content lacks its event still gets an S5002 object. The failure is recorded in
  // that totalizer's own MsgErro rather than failing the whole answer.
  auto* s5002 = e2.tot[0].EventoComo<TS5002>();
  ASSERT_NE(s5002, nullptr);
  EXPECT_NE(s5002->EvtirrfBenef().MsgErro, "") << "a totalizer without its event";
  EXPECT_EQ(s5002->EvtirrfBenef().Id, "");

  const auto& e3 = ret.RetEventos[2];
  ASSERT_EQ(e3.tot.Count(), 1);
  // An empty tot still gets an event of its type. Its XML, Id and GetXml are all empty, so callers
  // can test for emptiness instead of null.
  EXPECT_EQ(e3.tot[0].tipo, "S5001");
  EXPECT_EQ(e3.tot[0].XML, "");
  ASSERT_NE(e3.tot[0].EventoComo<TS5001>(), nullptr);
  EXPECT_EQ(e3.tot[0].EventoComo<TS5001>()->EvtBasesTrab().Id, "");
  EXPECT_EQ(e3.tot[0].EventoComo<TS5001>()->GetXml(), "");
}

TEST(RetConsultaLote, TotalizerItems) {
  // Three tot elements on one event: a valid S5001, the same document typed in lower case, and an
  // unknown type whose content is actually an S5012.
  std::string eventos = "<evento Id=\"ID1123456780000002024030109000000001\"><retornoEvento/>" +
                        Tot("S5001", "s5001_dois_estab.xml") +
                        Tot("s5001", "s5001_dois_estab.xml") + Tot("S9999", "s5012_tres_crs.xml") +
                        "</evento>";
  TRetConsultaLote ret;
  ASSERT_TRUE(Ler(ret, Resposta(eventos))) << ret.MsgErro();
  ASSERT_EQ(ret.RetEventos.Count(), 1);
  const TtotCollection& tot = ret.RetEventos[0].tot;
  ASSERT_EQ(tot.Count(), 3);

  EXPECT_EQ(tot[0].tipo, "S5001");
  std::string documento = RemoveXmlDeclaration(Fixture("s5001_dois_estab.xml"));
  EXPECT_EQ(tot[0].XML, documento) << "from the totalizer's own content to before </tot>";
  ASSERT_NE(tot[0].Evento, nullptr);
  // Evento points to the base event type; GetTipoEvento reports the kind chosen from the tipo
  // attribute.
  EXPECT_EQ(tot[0].Evento->GetTipoEvento(), TTipoEvento::teS5001);
  TS5001* s5001 = tot[0].EventoComo<TS5001>();
  ASSERT_NE(s5001, nullptr);
  EXPECT_EQ(s5001->EvtBasesTrab().Id, "ID1123456780000002024020512000000001");
  EXPECT_EQ(s5001->EvtBasesTrab().InfoCp.IdeEstabLot.Count(), 2);
  EXPECT_EQ(s5001->GetXml(), documento);
  // EventoComo with the wrong type returns null instead of casting.
  EXPECT_EQ(tot[0].EventoComo<TS5002>(), nullptr);

  // Lower-case "s5001" gets no Evento but keeps its raw XML, so a caller can still parse the
  // document itself.
  EXPECT_EQ(tot[1].tipo, "s5001");
  EXPECT_EQ(tot[1].Evento, nullptr) << "types are matched exactly";
  EXPECT_EQ(tot[1].XML, documento);
  // No event is built even though the content is a valid S5012: the kind comes from the attribute,
  // not from the content.
  EXPECT_EQ(tot[2].tipo, "S9999");
  EXPECT_EQ(tot[2].Evento, nullptr);
}

TEST(RetConsultaLote, S5003FailureGoesToTheHandler) {
  // Two S5003 totalizers, the first with an invalid admission date and the second complete.
  std::string eventos = "<evento Id=\"ID1123456780000002024030109000000001\"><retornoEvento/>" +
                        Tot("S5003", "s5003_dtadm_invalida.xml") +
                        Tot("S5003", "s5003_completo.xml") + "</evento>";
  TRetConsultaLote ret;
  std::vector<std::string> mensagens;
  // OnMensagem receives each totalizer's failure. Collecting the messages lets the test check how
  // many arrive and what they say.
  ret.OnMensagem = [&](const std::string& msg) { mensagens.push_back(msg); };
  ASSERT_TRUE(Ler(ret, Resposta(eventos))) << "a totalizer does not fail the answer";
  // Exactly one message: the complete second totalizer reports nothing, and the failing first one
  // does not stop the loop over the tot items.
  ASSERT_EQ(mensagens.size(), 1u);
  // The message quotes the offending date text, so a user can find the bad value.
  EXPECT_NE(mensagens[0].find("2023-02-30"), std::string::npos) << mensagens[0];
  const auto& tot = ret.RetEventos[0].tot;
  ASSERT_EQ(tot.Count(), 2);
  // The handler does not take the message away; the totalizer's MsgErro keeps the same text.
  EXPECT_EQ(tot[0].EventoComo<TS5003>()->EvtBasesFGTS().MsgErro, mensagens[0]);
  EXPECT_EQ(tot[1].EventoComo<TS5003>()->EvtBasesFGTS().MsgErro, "");

  // Without a handler the message stays with the totalizer.
  TRetConsultaLote semHandler;
  // A fresh reader with no handler set: the read still succeeds.
  ASSERT_TRUE(Ler(semHandler, Resposta(eventos)));
  EXPECT_EQ(semHandler.RetEventos[0].tot[0].EventoComo<TS5003>()->EvtBasesFGTS().MsgErro,
            mensagens[0]);
}

TEST(RetConsultaLote, BatchStillBeingProcessed) {
  TRetConsultaLote ret;
  // Status 101 with an estimated time and no retornoEventos. A batch still waiting is a successful
  // read with no events, and here the batch-level employer is present and read.
  std::string doc =
      "<eSocial><retornoProcessamentoLoteEventos>"
      "<ideEmpregador><tpInsc>1</tpInsc><nrInsc>12345678</nrInsc></ideEmpregador>"
      "<status><cdResposta>101</cdResposta><descResposta>Lote Aguardando Processamento."
      "</descResposta><tempoEstimadoConclusao>30</tempoEstimadoConclusao></status>"
      "</retornoProcessamentoLoteEventos></eSocial>";
  ASSERT_TRUE(Ler(ret, doc)) << ret.MsgErro();
  EXPECT_EQ(ret.Status.cdResposta, 101);
  EXPECT_EQ(ret.Status.tempoEstimadoConclusao, 30);
  EXPECT_EQ(ret.IdeEmpregador.NrInsc, "12345678");
  EXPECT_EQ(ret.RetEventos.Count(), 0);
}

TEST(RetConsultaLote, UnreadableAnswersFailWithAClearMessage) {
  struct Caso {
    const char* nome;
    std::string texto;
    bool soap;
    std::string mensagem;
  };
  // The root element name that each document-level error message quotes.
  const std::string raiz = "retornoProcessamentoLoteEventos";
  // Cases traced: empty text gives MsgRespostaVazia; text without this root, a send answer
  // included, gives MsgSemDocumento; the root with no status gives MsgSemStatus. The SOAP cases
  // fail at the result element before any document is looked at.
  const Caso casos[] = {
      {"empty document", "", false, MsgRespostaVazia()},
      {"garbage", Fixture("lixo.txt"), false, MsgSemDocumento(raiz)},
      {"send answer", Fixture("ret_envio_201.xml"), false, MsgSemDocumento(raiz)},
      {"no status",
       "<eSocial><retornoProcessamentoLoteEventos><retornoEventos><evento Id=\"ID1\">"
       "<retornoEvento/></evento></retornoEventos></retornoProcessamentoLoteEventos></eSocial>",
       false, MsgSemStatus(raiz)},
      {"empty SOAP answer", "", true, MsgRespostaVazia()},
      {"garbage SOAP answer", Fixture("lixo.txt"), true,
       MsgSemResultado("ConsultarLoteEventosResult")},
      {"empty result", RespostaSoap("ConsultarLoteEventos", "", Forma::Prefixada), true,
       MsgSemResultado("ConsultarLoteEventosResult")},
  };
  for (const Caso& c : casos) {
    TRetConsultaLote ret;
    // The soap flag picks LerResposta, which first extracts ConsultarLoteEventosResult, over
    // feeding the document straight to LerXml.
    bool lido = c.soap ? ret.LerResposta(c.texto) : Ler(ret, c.texto);
    EXPECT_FALSE(lido) << c.nome;
    EXPECT_EQ(ret.MsgErro(), c.mensagem) << c.nome;
    EXPECT_EQ(ret.Status.cdResposta, 0) << c.nome;
    // In the "no status" case the document holds an event, yet none is kept once the read fails.
    EXPECT_EQ(ret.RetEventos.Count(), 0) << c.nome;
  }
}

TEST(RetConsultaLote, InvalidDateEndsReadingKeepingEarlierEvents) {
  std::string doc = Fixture("ret_consulta_evtdupl_desconhecido.xml");
  // Searching for the date from the second event's Id onward means only that event's dhRecepcao is
  // altered.
  std::size_t segundo = doc.find("ID1123456780000002024030109000000002");
  std::size_t data = doc.find("<dhRecepcao>2024-03-01", segundo);
  ASSERT_NE(data, std::string::npos);
  // 22 is the 12 characters of "<dhRecepcao>" plus the 10-character date. Replacing exactly that
  // span swaps in an out-of-range month and leaves the time part as it was.
  doc.replace(data, 22, "<dhRecepcao>2024-13-01");
  TRetConsultaLote ret;
  EXPECT_FALSE(Ler(ret, doc));
  EXPECT_NE(ret.MsgErro().find("2024-13-01"), std::string::npos) << ret.MsgErro();
  // Two entries: the first event is intact and the second, where parsing stopped, is already in
  // the list. The third is never reached.
  ASSERT_EQ(ret.RetEventos.Count(), 2);
  EXPECT_EQ(ret.RetEventos[0].Recibo.nrRecibo, "1.2.0000000000000000001");
  // The batch status, read before the events, survives the failure.
  EXPECT_EQ(ret.Status.cdResposta, 201);
}

TEST(RetConsultaLote, SoapAnswerInEveryFormReadsAlike) {
  // The three SOAP shapes: result embedded as markup, escaped as text, or under a namespace
  // prefix.
  for (Forma forma : {Forma::Embutida, Forma::Escapada, Forma::Prefixada}) {
    SCOPED_TRACE(static_cast<int>(forma));
    TRetConsultaLote ret;
    ASSERT_TRUE(ret.LerResposta(
        RespostaSoap("ConsultarLoteEventos", Fixture("ret_consulta_contrato.xml"), forma)))
        << ret.MsgErro();
    ASSERT_EQ(ret.RetEventos.Count(), 1);
    // Text with a percent sign and accented letters comes out the same in every form.
    EXPECT_EQ(ret.RetEventos[0].Recibo.Contrato.Remuneracao.DscSalVar,
              "Comissão de 2% sobre vendas");
    EXPECT_EQ(ret.RetEventos[0].Recibo.Contrato.HorContratual.horario.Count(), 2);
  }
}

// A comment holding a fake receipt or a fake event is never read, in the
// document and in the SOAP answer around it; an answer with a DOCTYPE is
// refused.
TEST(RetConsultaLote, CommentsAndDocumentTypesNeverGiveFalseValues) {
  const std::string doc = Fixture("ret_consulta_contrato.xml");
  const std::string falso =
      "<!--<evento Id=\"IDFALSO\"><retornoEvento><recibo><nrRecibo>9.9.9</nrRecibo></recibo>"
      "</retornoEvento></evento>-->";
  // A commented nrRecibo placed inside the real recibo, before the real one, so a reader that took
  // the first match would pick the fake.
  const std::string comRecibo =
      Replace(doc, "<recibo>", "<recibo><!--<nrRecibo>9.9.9</nrRecibo>-->");
  // A whole commented event placed before the real one in retornoEventos.
  const std::string comEvento = Replace(doc, "<retornoEventos>", "<retornoEventos>" + falso);
  for (const std::string& texto : {comRecibo, comEvento}) {
    TRetConsultaLote ret;
    ASSERT_TRUE(Ler(ret, texto)) << ret.MsgErro();
    ASSERT_EQ(ret.RetEventos.Count(), 1);
    // One event with the real Id shows the commented event was neither counted nor merged.
    EXPECT_EQ(ret.RetEventos[0].Id, "ID1123456780000002024030109000000001");
    EXPECT_EQ(ret.RetEventos[0].Recibo.nrRecibo, "1.1.0000000000123456789");
  }

  // A fake answer in a comment of the SOAP envelope, before the real one.
  std::string soap = RespostaSoap("ConsultarLoteEventos", doc, Forma::Embutida);
  // The commented result sits before the real result in the body, so a search for the result
  // element that ignored comments would take the fake.
  soap = Replace(soap, "<s:Body>",
                 "<s:Body><!--<ConsultarLoteEventosResult>" + RemoveXmlDeclaration(comEvento) +
                     "</ConsultarLoteEventosResult>-->");
  TRetConsultaLote ret;
  ASSERT_TRUE(ret.LerResposta(soap)) << ret.MsgErro();
  ASSERT_EQ(ret.RetEventos.Count(), 1);
  EXPECT_EQ(ret.RetEventos[0].Recibo.nrRecibo, "1.1.0000000000123456789");

  // A DOCTYPE declaring an internal entity. The reader refuses the document outright, so no entity
  // is ever expanded into a value.
  const std::string comDoctype =
      Replace(doc, "<eSocial ", "<!DOCTYPE eSocial [<!ENTITY r \"9.9.9\">]><eSocial ");
  TRetConsultaLote recusado;
  // The refusal leaves no events and gives a message naming DOCTYPE.
  EXPECT_FALSE(Ler(recusado, comDoctype));
  EXPECT_NE(recusado.MsgErro().find("DOCTYPE"), std::string::npos) << recusado.MsgErro();
  EXPECT_EQ(recusado.RetEventos.Count(), 0);
  // The same refusal applies when the document arrives inside a SOAP answer.
  EXPECT_FALSE(
      recusado.LerResposta(RespostaSoap("ConsultarLoteEventos", comDoctype, Forma::Embutida)));
  EXPECT_NE(recusado.MsgErro().find("DOCTYPE"), std::string::npos) << recusado.MsgErro();
}

}  // namespace
