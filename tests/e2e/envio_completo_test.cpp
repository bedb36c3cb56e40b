// End to end: one event of every kind the application builds is generated (written,
// signed, validated against its official XSD), saved, sent in one lot per group to the
// local eSocial simulator over HTTPS with the client certificate, and its protocol queried
// through "in processing" (101) to the final result; every receipt and every totalizer is
// read, and the totalizers saved. Then every request the simulator captured is checked
// with independent tools: each lot and each event against the official XSDs with
// xmllint, each event signature with xmlsec1.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>

#include "esocial/events/eventos.h"
#include "esocial/service/esocial_web_services.h"
#include "esocial/service/s5001.h"
#include "esocial/service/s5002.h"
#include "esocial/service/s5003.h"
#include "esocial/service/s5011.h"
#include "esocial/service/s5012.h"
#include "esocial/service/s5013.h"
#include "esocial/service/vrex_esocial.h"
#include "tests/e2e/eventos_nao_periodicos.h"
#include "tests/support/captura.h"
#include "tests/support/esocial_simulado.h"
#include "tests/support/eventos_tabela_dados.h"
#include "tests/support/files.h"
#include "tests/support/periodicos_dados.h"
#include "tests/support/schemas.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_certificates.h"

namespace {

bool IdDeEvento(const std::string& id) {
  return id.size() == 36 && id.rfind("ID", 0) == 0 &&
         std::all_of(id.begin() + 2, id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Each event of the lists with the component's clock and its own sequence number, so
// every Id of the run is new (the fillers fix them for reproducible documents).
template <class... Listas>
void Numerar(int& sequencia, Listas&... listas) {
  (
      [&] {
        for (auto& item : listas) {
          item.Evento().Relogio = nullptr;
          item.Evento().Sequencial = ++sequencia;
        }
      }(),
      ...);
}

void PreencherIniciaisETabelas(TEventos& ev, int& sequencia) {
  using namespace tabelas_teste;
  PreencherS1000(ev.Iniciais.S1000.Add().evtInfoEmpregador(), Operacao::Inclusao);
  PreencherS1005(ev.Iniciais.S1005.Add().evtTabEstab(), Operacao::Inclusao);
  PreencherS1010(ev.Tabelas.S1010.Add().EvtTabRubrica(), Operacao::Inclusao);
  PreencherS1020(ev.Tabelas.S1020.Add().Evento(), Operacao::Inclusao);
  PreencherS1030(ev.Tabelas.S1030.Add().Evento(), Operacao::Inclusao);
  PreencherS1050(ev.Tabelas.S1050.Add().Evento(), Operacao::Inclusao);
  PreencherS1070(ev.Tabelas.S1070.Add().EvtTabProcesso(), Operacao::Inclusao);
  Numerar(sequencia, ev.Iniciais.S1000, ev.Iniciais.S1005, ev.Tabelas.S1010, ev.Tabelas.S1020,
          ev.Tabelas.S1030, ev.Tabelas.S1050, ev.Tabelas.S1070);
}

void PreencherNaoPeriodicos(TEventos& ev, int& sequencia) {
  e2e::PreencherNaoPeriodicos(ev.NaoPeriodicos);
  TNaoPeriodicos& np = ev.NaoPeriodicos;
  Numerar(sequencia, np.S2190, np.S2200, np.S2205, np.S2206, np.S2230, np.S2250, np.S2260, np.S2298,
          np.S2299, np.S2300, np.S2306, np.S2399, np.S3000);
}

// The bakery's May 2019, sent by the test company as its accounting office.
void PreencherPeriodicos(TEventos& ev, int& sequencia) {
  using namespace periodicos_teste;
  TPeriodicos& p = ev.Periodicos;
  PreencherEmpregado(p.S1200.Add().Evento());
  PagarFolha(Cabecalho(p.S1210.Add().Evento()), tpTpPgto::tpPgtoRemun1200, "FOLHA-2019-05");
  PreencherAquisicao(p.S1250.Add().Evento());
  PreencherComercializacao(p.S1260.Add().Evento());
  PreencherAvulsos(p.S1270.Add().Evento());
  PreencherComplementares(p.S1280.Add().Evento());
  PreencherTotConting(p.S1295.Add().Evento());
  PreencherReabertura(p.S1298.Add().Evento());
  PreencherFechamento(p.S1299.Add().Evento());
  PreencherContribSind(p.S1300.Add().Evento());
  Numerar(sequencia, p.S1200, p.S1210, p.S1250, p.S1260, p.S1270, p.S1280, p.S1295, p.S1298,
          p.S1299, p.S1300);
}

// The totalizers the simulator derives from each kind (layout 2.5.00).
std::set<std::string> TotalizadoresEsperados(const std::string& raiz) {
  if (raiz == "evtRemun" || raiz == "evtDeslig" || raiz == "evtTSVTermino")
    return {"S5001", "S5003"};
  if (raiz == "evtPgtos") return {"S5002"};
  if (raiz == "evtFechaEvPer") return {"S5011", "S5012", "S5013"};
  return {};
}

// The totalizer read into its object: its Id, the receipt of its source, no error.
template <class T, class Acesso>
void VerificarLido(const TtotCollectionItem& tot, const std::string& recibo, Acesso acesso) {
  const T* objeto = tot.EventoComo<T>();
  ASSERT_NE(objeto, nullptr) << tot.tipo;
  const auto& evento = acesso(*objeto);
  EXPECT_TRUE(IdDeEvento(evento.Id)) << tot.tipo << " " << evento.Id;
  EXPECT_EQ(evento.IdeEvento.nrRecArqBase, recibo) << tot.tipo;
  EXPECT_EQ(evento.MsgErro, "") << tot.tipo;
}

void VerificarTotalizador(const TtotCollectionItem& tot, const std::string& recibo) {
  if (tot.tipo == "S5001")
    VerificarLido<TS5001>(
        tot, recibo, [](const TS5001& t) -> auto& { return t.EvtBasesTrab(); });
  else if (tot.tipo == "S5002")
    VerificarLido<TS5002>(
        tot, recibo, [](const TS5002& t) -> auto& { return t.EvtirrfBenef(); });
  else if (tot.tipo == "S5003")
    VerificarLido<TS5003>(
        tot, recibo, [](const TS5003& t) -> auto& { return t.EvtBasesFGTS(); });
  else if (tot.tipo == "S5011")
    VerificarLido<TS5011>(
        tot, recibo, [](const TS5011& t) -> auto& { return t.EvtCS(); });
  else if (tot.tipo == "S5012")
    VerificarLido<TS5012>(
        tot, recibo, [](const TS5012& t) -> auto& { return t.EvtIrrf(); });
  else if (tot.tipo == "S5013")
    VerificarLido<TS5013>(
        tot, recibo, [](const TS5013& t) -> auto& { return t.EvtFGTS(); });
  else
    ADD_FAILURE() << "unexpected totalizer " << tot.tipo;
}

class EnvioCompleto : public testing::Test {
 protected:
  void SetUp() override {
    KV_REQUIRE_SCHEMAS();
    // With ESOCIAL_SIMULATOR_CAPTURE set the requests stay there for inspection, in a folder
    // of this run; otherwise in a scratch folder.
    if (const char* pasta = std::getenv("ESOCIAL_SIMULATOR_CAPTURE"); pasta && *pasta) {
      capturas = std::filesystem::path(pasta) /
                 ("e2e-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(getpid()));
      std::filesystem::create_directories(capturas);
    } else {
      capturas = scratch.path();
    }
    sim = std::make_unique<kvtest::eSocialSimulado>(TVersaoeSocial::ve02_05_00, capturas);
    sim->Roteiro("[default]\nquery = 101 1, 101 1, final\n");
  }

  // Generates and saves the events of one group, sends them, queries the protocol to its
  // result and checks every event's receipt and totalizers. The kinds sent go to `tipos`.
  void EnviarGrupo(TeSocialGrupo grupo, std::set<std::string>& raizes) {
    TVrexeSocial& c = *sim->componente;
    TEventos& eventos = c.Eventos();
    ASSERT_NO_THROW(eventos.GerarXMLs());
    eventos.SaveToFiles();
    ASSERT_EQ(eventos.Gerados.Count(), eventos.Count());

    // What was sent, by Id: the kind's root element.
    std::map<std::string, std::string> enviados;
    for (const TGeradosCollectionItem& g : eventos.Gerados) {
      ASSERT_TRUE(std::filesystem::exists(g.PathNome + ".xml")) << g.PathNome;
      const std::string raiz = TipoEventoToRootName(g.TipoEvento);
      enviados["ID" + g.idEvento] = raiz;
      raizes.insert(TipoEventoToText(g.TipoEvento));
    }

    ASSERT_TRUE(c.Enviar(grupo));
    const TRetEnvioLote& envio = c.WebServices().EnvioLote.RetEnvioLote();
    ASSERT_EQ(envio.Status.cdResposta, 201) << envio.Status.descResposta;
    const std::string protocolo = envio.DadosRecLote.Protocolo;
    ASSERT_FALSE(protocolo.empty());

    const TRetConsultaLote& ret = c.WebServices().ConsultaLote.RetConsultaLote();
    int emProcessamento = 0;
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
      ASSERT_TRUE(c.Consultar(protocolo));
      if (ret.Status.cdResposta != 101) break;
      ++emProcessamento;
    }
    EXPECT_EQ(emProcessamento, 2);
    ASSERT_EQ(ret.Status.cdResposta, 201) << ret.Status.descResposta;
    EXPECT_EQ(ret.DadosRecLote.Protocolo, protocolo);
    ASSERT_EQ(ret.RetEventos.Count(), static_cast<int>(enviados.size()));

    for (const TRetEventosCollectionItem& evento : ret.RetEventos) {
      ASSERT_TRUE(enviados.count(evento.Id)) << evento.Id;
      const std::string& raiz = enviados[evento.Id];
      EXPECT_FALSE(evento.evtDupl) << raiz;
      EXPECT_EQ(evento.Processamento.cdResposta, 201) << raiz;
      EXPECT_EQ(evento.Recepcao.Protocolo, protocolo) << raiz;
      EXPECT_FALSE(evento.Recibo.nrRecibo.empty()) << raiz;
      EXPECT_FALSE(evento.Recibo.Hash.empty()) << raiz;

      std::set<std::string> tipos;
      for (const TtotCollectionItem& tot : evento.tot) {
        tipos.insert(tot.tipo);
        VerificarTotalizador(tot, evento.Recibo.nrRecibo);
        const auto arquivo = sim->Docs() / (evento.Id + "-" + tot.tipo + ".xml");
        EXPECT_TRUE(std::filesystem::exists(arquivo)) << arquivo;
        ++totalizadores;
      }
      EXPECT_EQ(tipos, TotalizadoresEsperados(raiz)) << raiz;
    }
    eventos.Clear();
  }

  kvtest::ScratchDir scratch{"kv-e2e-captura"};
  std::filesystem::path capturas;
  std::unique_ptr<kvtest::eSocialSimulado> sim;
  int totalizadores = 0;
};

}  // namespace

TEST_F(EnvioCompleto, EveryEventKindSentQueriedAndReadThenCheckedByIndependentTools) {
  TVrexeSocial& c = *sim->componente;
  int sequencia = 0;
  std::set<std::string> enviados;

  PreencherIniciaisETabelas(c.Eventos(), sequencia);
  EnviarGrupo(TeSocialGrupo::IniciaisETabelas, enviados);

  PreencherNaoPeriodicos(c.Eventos(), sequencia);
  EnviarGrupo(TeSocialGrupo::NaoPeriodicos, enviados);

  // The bakery is a client of the test company, which transmits with its own certificate.
  c.Configuracoes().Geral().SetIdEmpregador(periodicos_teste::kCnpjEmpregador);
  PreencherPeriodicos(c.Eventos(), sequencia);
  EnviarGrupo(TeSocialGrupo::Periodicos, enviados);

  EXPECT_EQ(enviados,
            (std::set<std::string>{"S-1000", "S-1005", "S-1010", "S-1020", "S-1030", "S-1050",
                                   "S-1070", "S-1200", "S-1210", "S-1250", "S-1260", "S-1270",
                                   "S-1280", "S-1295", "S-1298", "S-1299", "S-1300", "S-2190",
                                   "S-2200", "S-2205", "S-2206", "S-2230", "S-2250", "S-2260",
                                   "S-2298", "S-2299", "S-2300", "S-2306", "S-2399", "S-3000"}));
  EXPECT_EQ(totalizadores, 10);  // S-1200, S-2299, S-2399: 2 each; S-1210: 1; S-1299: 3

  // The captured requests, checked with xmllint and xmlsec1.
  kvtest::ScratchDir trabalho{"kv-e2e-verificacao"};
  const auto ca = kvtest::TestCertificates::Get().CaPem();
  int lotes = 0, consultas = 0, eventosVerificados = 0;
  std::vector<std::filesystem::path> arquivos;
  for (const auto& e : std::filesystem::directory_iterator(capturas)) arquivos.push_back(e.path());
  std::sort(arquivos.begin(), arquivos.end());
  for (const auto& arquivo : arquivos) {
    const std::string envelope = kvtest::FileText(arquivo);
    const std::string nome = arquivo.filename().string();
    if (nome.ends_with("-consulta.xml")) {
      ++consultas;
      const auto r = e2e::XmllintValida(e2e::ConsultaDoEnvelope(envelope),
                                        kvtest::SchemasDir() / "ConsultaLoteEventos-v1_0_0.xsd",
                                        trabalho.path());
      EXPECT_TRUE(r.ok) << nome << "\n" << r.saida;
      continue;
    }
    ASSERT_TRUE(nome.ends_with("-envio.xml")) << nome;
    ++lotes;
    const std::string lote = e2e::LoteDoEnvelope(envelope);
    const auto r = e2e::XmllintValida(lote, kvtest::SchemasDir() / "EnvioLoteEventos-v1_1_1.xsd",
                                      trabalho.path());
    EXPECT_TRUE(r.ok) << nome << "\n" << r.saida;
    for (const e2e::EventoCapturado& evento : e2e::EventosDoLote(lote)) {
      ++eventosVerificados;
      const auto xsd = e2e::XsdDoEvento(evento.xml);
      ASSERT_FALSE(xsd.empty()) << evento.id;
      const auto valido = e2e::XmllintValida(evento.xml, xsd, trabalho.path());
      EXPECT_TRUE(valido.ok) << evento.id << " " << xsd << "\n" << valido.saida;
      const auto assinado = e2e::Xmlsec1Verifica(evento.xml, ca, trabalho.path());
      EXPECT_TRUE(assinado.ok) << evento.id << "\n" << assinado.saida;
    }
  }
  EXPECT_EQ(lotes, 3);
  EXPECT_EQ(consultas, 9);
  EXPECT_EQ(eventosVerificados, 30);
}
