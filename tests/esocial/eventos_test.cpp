// The root container: the events of the four containers generated and saved
// in the containers' order, and the list of files of the last save.

#include "esocial/events/eventos.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/esocial/periodicos_teste.h"
#include "tests/support/eventos_tabela_dados.h"
#include "tests/support/files.h"
#include "tests/support/periodicos_dados.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/trabalhador_exemplo.h"
#include "tests/support/xmlsec_verify.h"

namespace {

// An event with a fixed emission time and its own sequence number.
template <class TEvento>
TEvento& Periodico(TEvento& evento, int sequencial) {
  periodicos_teste::Preparar(evento, TVersaoeSocial::ve02_05_00, sequencial);
  return evento;
}

// The preliminary record and the admission of the same employee.
void PreencherAdmissao(TNaoPeriodicos& eventos) {
  auto& admissao = Periodico(eventos.S2200.Add().EvtAdmissao(), 8);
  exemplo::PreencherIdeEvento2(admissao.IdeEvento);
  exemplo::PreencherEmpregador(admissao.IdeEmpregador);
  exemplo::PreencherTrabalhador(admissao.Trabalhador);
  exemplo::PreencherVinculoCeletista(admissao.Vinculo);
  admissao.Vinculo.NrRecInfPrelim = "1.1.0000000000098765432";

  auto& preliminar = Periodico(eventos.S2190.Add().EvtAdmPrelim(), 7);
  exemplo::PreencherIdeEvento(preliminar.IdeEvento);
  exemplo::PreencherEmpregador(preliminar.IdeEmpregador);
  preliminar.InfoRegPrelim = {exemplo::kCpfTrabalhadora, exemplo::Data(1988, 4, 12),
                              exemplo::Data(2019, 5, 2)};
}

// Events of every container, added from the last container to the first.
void PreencherTodos(TEventos& eventos) {
  using namespace periodicos_teste;
  auto& per = eventos.Periodicos;
  PreencherFechamento(Periodico(per.S1299.Add().EvtFechaEvPer(), 12));
  PagarFerias(Cabecalho(Periodico(per.S1210.Add().evtPgtos(), 10)));
  PagarAnterior(Cabecalho(Periodico(per.S1210.Add().evtPgtos(), 11)));
  PreencherEmpregado(Periodico(per.S1200.Add().evtRemun(), 9));
  PreencherAdmissao(eventos.NaoPeriodicos);

  using tabelas_teste::Operacao;
  tabelas_teste::PreencherS1070(eventos.Tabelas.S1070.Add().EvtTabProcesso(), Operacao::Inclusao);
  tabelas_teste::PreencherS1010(eventos.Tabelas.S1010.Add().EvtTabRubrica(), Operacao::Inclusao);
  tabelas_teste::PreencherS1005(eventos.Iniciais.S1005.Add().evtTabEstab(), Operacao::Inclusao);
  tabelas_teste::PreencherS1000(eventos.Iniciais.S1000.Add().evtInfoEmpregador(),
                                Operacao::Inclusao);
}

}  // namespace

TEST(TEventos, GeneratesAndSavesTheFourContainersInOrderAndListsTheFiles) {
  KV_REQUIRE_SCHEMAS();
  kvtest::ScratchDir pasta;
  // Events of a component: signed and validated as they are generated.
  TEventos eventos(periodicos_teste::Componente(TVersaoeSocial::ve02_05_00));
  PreencherTodos(eventos);
  EXPECT_EQ(eventos.Count(), 10);

  eventos.GerarXMLs();
  eventos.SaveToFiles(pasta.path().string());  // the delimiter is added

  const char* esperados[] = {"S-1000-0", "S-1005-0", "S-1010-0", "S-1070-0", "S-2190-0",
                             "S-2200-0", "S-1200-0", "S-1210-0", "S-1210-1", "S-1299-0"};
  ASSERT_EQ(eventos.Gerados.Count(), 10);
  EXPECT_EQ(kvtest::EntriesIn(pasta.path()), 10);
  for (int i = 0; i < eventos.Gerados.Count(); ++i) {
    const TGeradosCollectionItem& g = eventos.Gerados[i];
    SCOPED_TRACE(g.PathNome);
    EXPECT_EQ(TipoEventoToText(g.TipoEvento), std::string(esperados[i]).substr(0, 6));
    EXPECT_EQ(g.PathNome, (pasta.path() / (g.idEvento + "-" + esperados[i])).string());
    EXPECT_EQ(g.idEvento.size(), 34u);
    const kvtest::XmlsecResult assinatura = kvtest::XmlsecVerify(g.XML);
    EXPECT_TRUE(assinatura.ok) << assinatura.output;
    EXPECT_NE(kvtest::FileText(g.PathNome + ".xml").find("Id=\"ID" + g.idEvento + "\""),
              std::string::npos);
  }
  // The S-1210 events keep their list order: the holiday payment first.
  EXPECT_NE(eventos.Gerados[7].XML.find("<detPgtoFer>"), std::string::npos);
  EXPECT_NE(eventos.Gerados[8].XML.find("<detPgtoAnt>"), std::string::npos);
}

TEST(TEventos, SavingAgainListsTheSameFilesOnce) {
  kvtest::ScratchDir pasta;
  TEventos eventos(nullptr);
  PreencherTodos(eventos);
  eventos.GerarXMLs();
  eventos.SaveToFiles(pasta.path().string() + "/");
  std::vector<std::string> primeira;
  for (const auto& g : eventos.Gerados) primeira.push_back(g.PathNome);
  eventos.SaveToFiles(pasta.path().string() + "/");
  std::vector<std::string> segunda;
  for (const auto& g : eventos.Gerados) segunda.push_back(g.PathNome);
  EXPECT_EQ(primeira, segunda);
  EXPECT_EQ(kvtest::EntriesIn(pasta.path()), 10);
}

TEST(TEventos, ClearEmptiesTheContainersAndTheFileList) {
  kvtest::ScratchDir pasta;
  TEventos eventos(nullptr);
  PreencherTodos(eventos);
  eventos.GerarXMLs();
  eventos.SaveToFiles(pasta.path().string());
  eventos.Clear();
  EXPECT_EQ(eventos.Count(), 0);
  EXPECT_EQ(eventos.Gerados.Count(), 0);
}

TEST(TEventos, AnEmptyRootWritesNothing) {
  kvtest::ScratchDir pasta;
  TEventos eventos(nullptr);
  EXPECT_EQ(eventos.Count(), 0);
  eventos.GerarXMLs();
  eventos.SaveToFiles(pasta.path().string());
  EXPECT_EQ(eventos.Gerados.Count(), 0);
  EXPECT_EQ(kvtest::EntriesIn(pasta.path()), 0);
}

// An event's file: the name's extension (from its last '.', a leading one apart) becomes
// ".xml", or ".xml" is added; backslashes are delimiters.
TEST(TEventos, EventFileNameTakesTheXmlExtension) {
  const struct {
    const char* caminho;
    const char* arquivo;
  } casos[] = {
      {"/p/123-S-1200-7", "/p/123-S-1200-7.xml"},
      {"/p/123-S-1200.txt", "/p/123-S-1200.xml"},
      {"/p/a.tar.gz", "/p/a.tar.xml"},
      {"/p.d/evento", "/p.d/evento.xml"},
      {"/p/.oculto", "/p/.oculto.xml"},
      {"/p/..x", "/p/..xml"},
      {"C:\\Docs\\evento.XML", "C:/Docs/evento.xml"},
      {"evento", "evento.xml"},
      {"/p/", "/p/.xml"},
      {"/p/..", "/p/...xml"},
  };
  for (const auto& c : casos) EXPECT_EQ(NomeDoArquivoDoEvento(c.caminho), c.arquivo) << c.caminho;
}
