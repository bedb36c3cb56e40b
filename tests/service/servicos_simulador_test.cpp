// The send and query services against the local simulator over HTTPS with the client
// certificate: accepted, warned and rejected lots, a query through 101 to its result,
// answers that cannot be read, HTTP errors, missing addresses, envelopes per the WSDLs,
// signed bytes unchanged on the wire, and request files that never overwrite each other.

#include "esocial/service/esocial_web_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "esocial/events/eventos.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/xml_text.h"
#include "tests/support/esocial_simulado.h"
#include "tests/support/eventos_tabela_dados.h"
#include "tests/support/files.h"
#include "tests/support/schemas.h"
#include "tests/support/scratch_dir.h"

namespace {

using tabelas_teste::Operacao;

// Lists the names in `pasta`, sorted so that tests can compare whole lists; a folder that does not
// exist gives an empty list instead of a throw from the directory iterator.
std::vector<std::string> Arquivos(const std::filesystem::path& pasta) {
  std::vector<std::string> nomes;
  if (!std::filesystem::exists(pasta)) return nomes;
  for (const auto& e : std::filesystem::directory_iterator(pasta))
    nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

// `rfind` from position 0 can only match at 0, so this is a prefix test that never scans the rest
// of `texto`.
bool Comeca(const std::string& texto, const std::string& inicio) {
  return texto.rfind(inicio, 0) == 0;
}

const std::string kServicoEnvio =
    " http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0"
    "/ServicoEnviarLoteEventos/EnviarLoteEventos";
// Both failure messages begin with one of these lines, CRLF included; `Comeca` checks for that
// prefix.
const std::string kErroEnvio = "Falha no envio do lote ao eSocial.\r\n";
const std::string kErroConsulta = "Falha na consulta do protocolo ao eSocial.\r\n";

class ServicosTest : public testing::Test {
 protected:
  // `captura` is already built at this point, because members are constructed before `SetUp` runs,
  // so the simulator is given an existing capture path.
  void SetUp() override {
    KV_REQUIRE_SCHEMAS();
    // The simulator owns the component; `componente` is only a borrowed pointer into it and is
    // valid while `sim` lives.
    sim = std::make_unique<kvtest::eSocialSimulado>(TVersaoeSocial::ve02_05_00, captura.path());
    componente = sim->componente.get();
  }

  // Three table events of the component, generated and signed: the lot of the next send.
  void GerarEventosDeTabela() {
    // `Clear` drops events left by earlier calls, so that every lot holds exactly these three.
    TEventos& eventos = componente->Eventos();
    eventos.Clear();
    auto& empregador = eventos.Iniciais.S1000.Add().evtInfoEmpregador();
    tabelas_teste::PreencherS1000(empregador, Operacao::Inclusao);
    auto& estab = eventos.Iniciais.S1005.Add().evtTabEstab();
    tabelas_teste::PreencherS1005(estab, Operacao::Inclusao);
    auto& rubrica = eventos.Tabelas.S1010.Add().EvtTabRubrica();
    tabelas_teste::PreencherS1010(rubrica, Operacao::Inclusao);
    for (TeSocialEvento* evento :
         std::initializer_list<TeSocialEvento*>{&empregador, &estab, &rubrica}) {
      evento->Relogio = nullptr;  // fresh Ids: the simulator remembers receipts
      evento->Sequencial = 0;
    }
    // Each event is signed here; the later tests compare these signed texts with the bytes that go
    // over the wire.
    ASSERT_NO_THROW(eventos.GerarXMLs());
    gerados = {&empregador, &estab, &rubrica};
  }

  // These accessors fetch the component's return objects on every call, so each check reads the
  // answer to the most recent send or query.
  TRetEnvioLote& Envio() { return componente->WebServices().EnvioLote.RetEnvioLote(); }
  TRetConsultaLote& Consulta() { return componente->WebServices().ConsultaLote.RetConsultaLote(); }

  // The message of the exception `chamada` raises; fails when it raises none.
  template <class F>
  std::string Falha(F chamada) {
    // Only `EVrexDFeException` is caught here. Any other exception still escapes and fails the
    // test on its own.
    try {
      chamada();
    } catch (const EVrexDFeException& e) {
      return e.what();
    }
    // When the call raises nothing, an empty string comes back, so the caller's prefix checks also
    // fail.
    ADD_FAILURE() << "no exception";
    return {};
  }

  // `captura` is declared before `sim`. It is therefore built first and destroyed last, which
  // keeps the capture folder in place for as long as the simulator writes to it.
  kvtest::ScratchDir captura{"kv-captura"};
  std::unique_ptr<kvtest::eSocialSimulado> sim;
  TVrexeSocial* componente = nullptr;
  std::vector<const TeSocialEvento*> gerados;  // in list order
};

}  // namespace

TEST_F(ServicosTest, AcceptedLotThenQueryThrough101ToTheResult) {
  GerarEventosDeTabela();
  // Script for this test: the first query is answered with 101 and an estimate of 7, and the next
  // query gets the final result.
  sim->Roteiro("[default]\nquery = 101 7, final\n");
  std::vector<TStatusVrexeSocial> estados;
  // Records every status change, so the call order can later be checked as a single sequence.
  componente->OnStatusChange = [&](TVrexDFe&) { estados.push_back(componente->Status()); };
  std::vector<std::string> log;
  // Keeps every log message. The bool out-parameter is left untouched.
  componente->OnGerarLog = [&](const std::string& msg, bool&) { log.push_back(msg); };
  // Each XML that is sent or received is kept together with its kind, in order. Three calls
  // produce six entries: send, answer, query, answer, query, answer.
  std::vector<std::pair<TeSocialEventos, std::string>> transmitidos;
  componente->OnTransmissaoEventos = [&](const std::string& xml, TeSocialEventos tipo) {
    transmitidos.emplace_back(tipo, xml);
  };

  ASSERT_TRUE(componente->Enviar(TeSocialGrupo::IniciaisETabelas));
  EXPECT_EQ(Envio().Status.cdResposta, 201);
  EXPECT_EQ(Envio().Status.descResposta, "Lote Recebido com Sucesso.");
  const std::string protocolo = Envio().DadosRecLote.Protocolo;
  // Protocols handed out by the simulator start with "1.2.".
  EXPECT_TRUE(Comeca(protocolo, "1.2.")) << protocolo;
  EXPECT_FALSE(Envio().DadosRecLote.dhRecepcao.IsZero());
  EXPECT_EQ(Envio().IdeTransmissor.NrInsc, "11222333000181");

  // The first query of the script gets 101, meaning still processing, which carries a time
  // estimate and no events.
  ASSERT_TRUE(componente->Consultar(protocolo));
  EXPECT_EQ(Consulta().Status.cdResposta, 101);
  EXPECT_EQ(Consulta().Status.tempoEstimadoConclusao, 7);
  EXPECT_EQ(Consulta().RetEventos.Count(), 0);

  ASSERT_TRUE(componente->Consultar(protocolo));
  EXPECT_EQ(Consulta().Status.cdResposta, 201);
  // The final answer returns one entry per sent event, in the order in which the events were
  // generated.
  ASSERT_EQ(Consulta().RetEventos.Count(), 3);
  const std::vector<const TeSocialEvento*>& enviados = gerados;
  for (int i = 0; i < 3; ++i) {
    const TRetEventosCollectionItem& ret = Consulta().RetEventos[i];
    EXPECT_EQ(ret.Id, enviados[i]->Id);
    EXPECT_EQ(ret.Processamento.cdResposta, 201);
    EXPECT_EQ(ret.Recepcao.Protocolo, protocolo);
    EXPECT_FALSE(ret.Recibo.nrRecibo.empty());
    EXPECT_EQ(ret.tot.Count(), 0);  // table events have no totalizer
  }

  // The log of each call: its start, then layout, environment, status and reception.
  std::erase_if(log, [](const std::string& l) { return Comeca(l, "Endereços dos serviços"); });
  // Once the address lines are removed, each of the three calls leaves two entries, its "Inicio"
  // line and its summary: 3 × 2 = 6.
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0], "Inicio TEnvioLote");
  // Only a prefix is compared, because the reception time at the end changes from run to run.
  EXPECT_EQ(log[1].rfind("Versão Layout: 02_05_00 \r\nAmbiente: 2 \r\nVersão Aplicativo: "
                         "esocial-simulator 1.0 \r\nStatus Código: 201 \r\nStatus Descrição: "
                         "Lote Recebido com Sucesso. \r\nRecebimento: ",
                         0),
            0u)
      << log[1];
  EXPECT_EQ(log[2], "Inicio TConsultaLote");
  EXPECT_NE(log[3].find("Status Código: 101 \r\n"), std::string::npos) << log[3];

  using S = TStatusVrexeSocial;
  // Each call switches to its busy status and then back to idle, so three calls give six changes.
  EXPECT_EQ(estados, (std::vector<S>{S::stEnvLoteEventos, S::stIdle, S::stConsultaLote, S::stIdle,
                                     S::stConsultaLote, S::stIdle}));
  ASSERT_EQ(transmitidos.size(), 6u);
  EXPECT_EQ(transmitidos[0].first, TeSocialEventos::eseEnvioLote);
  // The first transmission is the lot's XML exactly as the component holds it.
  EXPECT_EQ(transmitidos[0].second, componente->WebServices().EnvioLote.Lote.XML());
  EXPECT_EQ(transmitidos[1].first, TeSocialEventos::eseRetornoLote);
  EXPECT_NE(transmitidos[1].second.find("retornoEnvioLoteEventos"), std::string::npos);
  EXPECT_EQ(transmitidos[2].first, TeSocialEventos::eseEnvioConsulta);
  EXPECT_NE(transmitidos[2].second.find("<protocoloEnvio>" + protocolo + "</protocoloEnvio>"),
            std::string::npos);
  EXPECT_EQ(transmitidos[5].first, TeSocialEventos::eseRetornoConsulta);

  // Request and answer bodies saved (Geral.Salvar), envelopes not (WebServices.Salvar).
  std::vector<std::string> docs = Arquivos(sim->Docs());
  // Send files carry a timestamp prefix, so a suffix count checks that there is exactly one
  // request and one receipt.
  EXPECT_EQ(std::count_if(docs.begin(), docs.end(),
                          [](const std::string& n) { return n.ends_with("-env-lot.xml"); }),
            1);
  EXPECT_EQ(std::count_if(docs.begin(), docs.end(),
                          [](const std::string& n) { return n.ends_with("-rec.xml"); }),
            1);
  // Query files have fixed names, without any timestamp.
  EXPECT_NE(std::find(docs.begin(), docs.end(), "eSocial-ped-sit.xml"), docs.end());
  EXPECT_NE(std::find(docs.begin(), docs.end(), "eSocial-sit.xml"), docs.end());
  EXPECT_EQ(std::count_if(docs.begin(), docs.end(),
                          [](const std::string& n) { return n.find("soap") != std::string::npos; }),
            0);
}

// The envelopes the WSDLs define, and the signed events on the wire byte for byte: an
// event whose text carries accented letters (UTF-8) still verifies at the service.
TEST_F(ServicosTest, EnvelopesFollowTheWsdlsAndCarryTheSignedBytes) {
  GerarEventosDeTabela();
  TeSocialEvento& empregador = componente->Eventos().Iniciais.S1000[0].Evento();
  std::string texto = empregador.XML();
  // The signature is cut out from its opening tag through the end of "</Signature>", whose 12
  // characters are added to the position where that tag starts.
  texto.erase(texto.find("<Signature"), texto.find("</Signature>") + 12 - texto.find("<Signature"));
  const auto razao = texto.find("Confeccoes");
  ASSERT_NE(razao, std::string::npos);
  // Ten is the length of "Confeccoes". The replacement has two accented letters, so it is longer
  // in UTF-8 bytes than the ten characters it replaces.
  texto.replace(razao, 10, "Confecções");
  ASSERT_NO_THROW(empregador.SetXML(texto));  // signed and validated again
  ASSERT_NE(empregador.XML().find("Confecções"), std::string::npos);

  ASSERT_TRUE(componente->Enviar(TeSocialGrupo::IniciaisETabelas));
  ASSERT_EQ(Envio().Status.cdResposta, 201);
  ASSERT_TRUE(componente->Consultar(Envio().DadosRecLote.Protocolo));
  ASSERT_EQ(Consulta().RetEventos.Count(), 3);
  EXPECT_EQ(Consulta().RetEventos[0].Processamento.cdResposta, 201);  // signature verified

  // The simulator numbers its captures in arrival order: 0001 for this send and 0002 for the
  // query.
  const std::string envio = kvtest::FileText(captura / "0001-envio.xml");
  const std::string consulta = kvtest::FileText(captura / "0002-consulta.xml");
  const std::string lote = componente->WebServices().EnvioLote.Lote.XML();
  // The expected send envelope has no XML declaration and no Header. The query envelope below, by
  // contrast, opens with the UTF-8 declaration.
  EXPECT_EQ(envio,
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:v1=\"http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0\">"
            "<soap:Body><v1:EnviarLoteEventos><v1:loteEventos>" +
                lote + "</v1:loteEventos></v1:EnviarLoteEventos></soap:Body></soap:Envelope>");
  for (const TeSocialEvento* evento : gerados) {
    std::string assinado = evento->XML();
    // Inside the lot each event appears without its own XML declaration, so the declaration is
    // removed before searching.
    assinado.erase(0, kUTF8XmlDeclaration.size());
    // Each signed event must appear unchanged after "> " and directly before "</evento>"; altering
    // a single byte would break its signature.
    EXPECT_NE(envio.find("> " + assinado + "</evento>"), std::string::npos) << evento->Id;
  }
  EXPECT_EQ(consulta,
            std::string(kUTF8XmlDeclaration) +
                "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                "xmlns:v1=\"http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/"
                "consulta/retornoProcessamento/v1_1_0\"><soap:Body><v1:ConsultarLoteEventos>"
                "<v1:consulta><eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/"
                "envio/consulta/retornoProcessamento/v1_0_0\"><consultaLoteEventos>"
                "<protocoloEnvio>" +
                Envio().DadosRecLote.Protocolo +
                "</protocoloEnvio></consultaLoteEventos></eSocial></v1:consulta>"
                "</v1:ConsultarLoteEventos></soap:Body></soap:Envelope>");
}

TEST_F(ServicosTest, WarnedAndRejectedLotsAreAnswersNotFailures) {
  GerarEventosDeTabela();

  // The script answers the send with 202 and adds one occurrence, code 777 with the text "Aviso de
  // teste", which is read back as type 2.
  sim->Roteiro("[default]\nsend = 202 777 \"Aviso de teste\"\n");
  ASSERT_TRUE(componente->Enviar(TeSocialGrupo::IniciaisETabelas));
  EXPECT_EQ(Envio().Status.cdResposta, 202);
  EXPECT_FALSE(Envio().DadosRecLote.Protocolo.empty());
  ASSERT_EQ(Envio().Status.Ocorrencias.Count(), 1);
  EXPECT_EQ(Envio().Status.Ocorrencias[0].Codigo, 777);
  EXPECT_EQ(Envio().Status.Ocorrencias[0].Tipo, 2);
  EXPECT_EQ(Envio().Status.Ocorrencias[0].Descricao, "Aviso de teste");

  // A lot whose transmitter is not the certificate's holder: the service rejects it.
  sim->Roteiro("");
  componente->Configuracoes().Geral().SetIdTransmissor("11444777000161");
  ASSERT_TRUE(componente->Enviar(TeSocialGrupo::IniciaisETabelas));
  // A rejected lot is still a successful call, with code 404, no protocol and occurrence 1009.
  EXPECT_EQ(Envio().Status.cdResposta, 404);
  EXPECT_EQ(Envio().DadosRecLote.Protocolo, "");
  ASSERT_GE(Envio().Status.Ocorrencias.Count(), 1);
  EXPECT_EQ(Envio().Status.Ocorrencias[0].Codigo, 1009);

  // A query of an empty protocol is still sent, and answered.
  ASSERT_TRUE(componente->Consultar(""));
  EXPECT_GE(Consulta().Status.cdResposta, 500);
  // Capture 0003 is this query, because the two sends before it took 0001 and 0002.
  EXPECT_NE(
      kvtest::FileText(captura / "0003-consulta.xml").find("<protocoloEnvio></protocoloEnvio>"),
      std::string::npos);

  // A typed protocol cannot add markup to the query: it goes as text.
  ASSERT_TRUE(componente->Consultar("1.2</protocoloEnvio><x>"));
  EXPECT_GE(Consulta().Status.cdResposta, 500);
  // Capture 0004 shows the markup escaped as entities inside a single `protocoloEnvio` element.
  EXPECT_NE(kvtest::FileText(captura / "0004-consulta.xml")
                .find("<protocoloEnvio>1.2&lt;/protocoloEnvio&gt;&lt;x&gt;</protocoloEnvio>"),
            std::string::npos);
}

// An answer that says nothing is never a success with code 0.
TEST_F(ServicosTest, UnreadableAnswersAreErrors) {
  GerarEventosDeTabela();
  // Each case names a canned simulator answer and a fragment of the message the reader is expected
  // to raise for it.
  struct Caso {
    std::string resposta;
    std::string motivo;  // part of the reader's message
  } casos[] = {
      {"empty", "Resposta vazia"},
      {"garbage", "EnviarLoteEventosResult"},
      {"empty-result", "EnviarLoteEventosResult"},
  };
  for (const Caso& c : casos) {
    // No section header is used here; both services get the same bad answer in each round.
    sim->Roteiro("send = " + c.resposta + "\nquery = " + c.resposta + "\n");
    const std::string envio = Falha([&] { componente->Enviar(TeSocialGrupo::IniciaisETabelas); });
    EXPECT_TRUE(Comeca(envio, kErroEnvio)) << c.resposta << ": " << envio;
    EXPECT_NE(envio.find(c.motivo), std::string::npos) << c.resposta << ": " << envio;
    // A send that fails leaves no protocol behind, and the status returns to idle.
    EXPECT_EQ(Envio().DadosRecLote.Protocolo, "");
    EXPECT_EQ(componente->Status(), TStatusVrexeSocial::stIdle);

    const std::string consulta =
        Falha([&] { componente->Consultar("1.2.202401.0000000000000000001"); });
    // What failed heads the message, as the send's does: never an empty line.
    EXPECT_TRUE(Comeca(consulta, kErroConsulta)) << consulta;
    EXPECT_NE(consulta.find("Resposta"), std::string::npos) << c.resposta << ": " << consulta;
    EXPECT_EQ(componente->Status(), TStatusVrexeSocial::stIdle);
  }
}

// An HTTP error of either service says what failed and what the service
// answered: its SOAP fault's text, or its page's words.
TEST_F(ServicosTest, HttpErrorsAreErrors) {
  GerarEventosDeTabela();
  struct TCaso {
    const char* servico;  // "send" or "query"
    int status;
    const char* resposta;
  };
  const TCaso casos[] = {{"send", 500, "Erro interno simulado."},
                         {"send", 503, "Service Unavailable"},
                         {"query", 500, "Erro interno simulado."},
                         {"query", 503, "Service Unavailable"}};
  for (const TCaso& c : casos) {
    // For example, "send = http 503" makes the send service answer with HTTP status 503.
    const std::string roteiro = std::string(c.servico) + " = http " + std::to_string(c.status);
    SCOPED_TRACE(roteiro);
    sim->Roteiro(roteiro + "\n");
    // The service name picks which call to make and which failure prefix to expect.
    const bool envio = std::string(c.servico) == "send";
    const std::string falha =
        envio ? Falha([&] { componente->Enviar(TeSocialGrupo::IniciaisETabelas); })
              : Falha([&] { componente->Consultar("1.2.202401.0000000000000000001"); });
    EXPECT_TRUE(Comeca(falha, envio ? kErroEnvio : kErroConsulta)) << falha;
    if (envio) {
      // The send failure must not contain the text "ServicoEnviarLoteEventos".
      EXPECT_EQ(falha.find("ServicoEnviarLoteEventos"), std::string::npos) << falha;
    }
    EXPECT_NE(falha.find("Erro HTTP: " + std::to_string(c.status)), std::string::npos) << falha;
    // A 500 is expected to carry its fault text and a 503 its page text, both after "Resposta do
    // serviço: ".
    EXPECT_NE(falha.find(std::string("Resposta do serviço: ") + c.resposta), std::string::npos)
        << falha;
    EXPECT_EQ(componente->Status(), TStatusVrexeSocial::stIdle);
  }
}

TEST_F(ServicosTest, MissingAddressNamesTheService) {
  // Rewrites the simulator's settings with both arguments empty. After that, each call fails with
  // a message naming the service class, and the status returns to idle.
  sim->EscreverIni("", "");
  EXPECT_EQ(Falha([&] { componente->Enviar(TeSocialGrupo::IniciaisETabelas); }),
            "URL não definida para: TEnvioLote");
  EXPECT_EQ(Falha([&] { componente->Consultar("1"); }), "URL não definida para: TConsultaLote");
  EXPECT_EQ(componente->Status(), TStatusVrexeSocial::stIdle);
}

// Two sends within the same second keep both requests and both answers.
TEST_F(ServicosTest, SendsWithinOneSecondDoNotOverwriteTheirFiles) {
  GerarEventosDeTabela();
  // A fixed clock gives both sends the same timestamp, 20240115102030, so the second set of files
  // needs a "-2" inserted after it.
  componente->SetRelogio([] { return TDateTime::FromDateTime(2024, 1, 15, 10, 20, 30); });
  ASSERT_TRUE(componente->Enviar(TeSocialGrupo::IniciaisETabelas));
  const std::string primeiro = Envio().DadosRecLote.Protocolo;
  ASSERT_TRUE(componente->Enviar(TeSocialGrupo::IniciaisETabelas));
  const std::string segundo = Envio().DadosRecLote.Protocolo;
  ASSERT_NE(primeiro, segundo);

  // Sorted by name, "…-2-…" comes before "…-env…" because '2' sorts before 'e'.
  EXPECT_EQ(Arquivos(sim->Docs()),
            (std::vector<std::string>{"20240115102030-2-env-lot.xml", "20240115102030-2-rec.xml",
                                      "20240115102030-env-lot.xml", "20240115102030-rec.xml"}));
  // Each receipt file holds its own protocol, which shows the second send did not overwrite the
  // first.
  EXPECT_NE(kvtest::FileText(sim->Docs() / "20240115102030-rec.xml").find(primeiro),
            std::string::npos);
  EXPECT_NE(kvtest::FileText(sim->Docs() / "20240115102030-2-rec.xml").find(segundo),
            std::string::npos);
}

// Each send builds its lot again from the events the component holds at that moment.
TEST_F(ServicosTest, EverySendRebuildsTheLotFromTheCurrentEvents) {
  GerarEventosDeTabela();
  ASSERT_TRUE(componente->Enviar(TeSocialGrupo::IniciaisETabelas));
  EXPECT_EQ(componente->WebServices().EnvioLote.Lote.Count(), 3);

  // S1020 belongs to the tables, so it joins the same group as the three events already there.
  auto& lotacao = componente->Eventos().Tabelas.S1020.Add().Evento();
  tabelas_teste::PreencherS1020(lotacao, Operacao::Inclusao);
  // These resets match the ones in `GerarEventosDeTabela` and give the new event its own Id.
  lotacao.Relogio = nullptr;
  lotacao.Sequencial = 0;
  ASSERT_NO_THROW(lotacao.GerarXML());
  ASSERT_TRUE(componente->Enviar(TeSocialGrupo::IniciaisETabelas));
  EXPECT_EQ(Envio().Status.cdResposta, 201);
  const TLoteEventos& lote = componente->WebServices().EnvioLote.Lote;
  ASSERT_EQ(lote.Count(), 4);
  // The lot keeps the order of the lists, so the new event comes fourth, at index 3.
  EXPECT_EQ(lote[3].IDEvento(), lotacao.Id);

  componente->Eventos().Clear();
  // With no events left, lot validation fails before anything is sent.
  const std::string erro = Falha([&] { componente->Enviar(TeSocialGrupo::IniciaisETabelas); });
  EXPECT_EQ(erro.rfind("Houve erro na validação do Lote: ", 0), 0u) << erro;
  // The two earlier sends took captures 0001 and 0002. Capture 0003 is expected to read empty.
  EXPECT_EQ(kvtest::FileText(captura / "0003-envio.xml"), "");  // nothing sent
}
