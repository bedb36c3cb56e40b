// The periodic container: generation and saving of its twelve lists in their
// fixed order, with the file names of the event folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "esocial/events/periodicos.h"
#include "tests/esocial/periodicos_teste.h"
#include "tests/support/files.h"
#include "tests/support/periodicos_dados.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/xmlsec_verify.h"

using namespace periodicos_teste;

namespace {

// The event of a new item, in layout 2.5.00 with its own sequence number.
template <class TEvento>
TEvento& Novo(TEvento& evento) {
  static int sequencial = 0;
  Preparar(evento, V::ve02_05_00, ++sequencial);
  return evento;
}

// One event of every list, added from the last list to the first, and a
// second payment event.
void PreencherTodos(TPeriodicos& p) {
  PreencherContribSind(Novo(p.S1300.Add().EvtContrSindPatr()));
  PreencherFechamento(Novo(p.S1299.Add().EvtFechaEvPer()));
  PreencherReabertura(Novo(p.S1298.Add().EvtReabreEvPer()));
  PreencherTotConting(Novo(p.S1295.Add().evtTotConting()));
  PreencherComplementares(Novo(p.S1280.Add().EvtInfoComplPer()));
  PreencherAvulsos(Novo(p.S1270.Add().EvtContratAvNP()));
  PreencherComercializacao(Novo(p.S1260.Add().EvtComProd()));
  PreencherAquisicao(Novo(p.S1250.Add().EvtAqProd()));
  PagarFerias(Cabecalho(Novo(p.S1210.Add().evtPgtos())));
  PagarFolha(Cabecalho(Novo(p.S1210.Add().evtPgtos())), tpTpPgto::tpPgtoRemun1200, "FOLHA-2019-05");
  PreencherBeneficiario(Novo(p.S1207.Add().evtBenPrRP()));
  PreencherServidor(Novo(p.S1202.Add().evtRmnRPPS()));
  PreencherEmpregado(Novo(p.S1200.Add().evtRemun()));
}

// A remuneration event whose generation fails, as a signing or validation
// failure would.
class TEvtRemunComFalha : public TEvtRemun {
 public:
  using TEvtRemun::TEvtRemun;
  bool GerarXML() override { throw std::runtime_error("ID: " + Id + "\r\n falha de teste"); }
};

}  // namespace

TEST(TPeriodicos, GeneratesAndSavesTheTwelveListsInTheirFixedOrder) {
  KV_REQUIRE_SCHEMAS();
  kvtest::ScratchDir pasta;
  // Events of a component: signed and validated as they are generated.
  TPeriodicos periodicos(Componente(V::ve02_05_00));
  PreencherTodos(periodicos);
  EXPECT_EQ(periodicos.Count(), 13);

  periodicos.GerarXMLs();
  TGeradosCollection gerados;
  periodicos.SaveToFiles(pasta.path().string() + "/", gerados);

  const struct {
    TTipoEvento tipo;
    const char* sufixo;
  } esperados[] = {
      {TTipoEvento::teS1200, "-S-1200-0"}, {TTipoEvento::teS1202, "-S-1202-0"},
      {TTipoEvento::teS1207, "-S-1207-0"}, {TTipoEvento::teS1210, "-S-1210-0"},
      {TTipoEvento::teS1210, "-S-1210-1"}, {TTipoEvento::teS1250, "-S-1250-0"},
      {TTipoEvento::teS1260, "-S-1260-0"}, {TTipoEvento::teS1270, "-S-1270-0"},
      {TTipoEvento::teS1280, "-S-1280-0"}, {TTipoEvento::teS1295, "-S-1295-0"},
      {TTipoEvento::teS1298, "-S-1298-0"}, {TTipoEvento::teS1299, "-S-1299-0"},
      {TTipoEvento::teS1300, "-S-1300-0"},
  };
  ASSERT_EQ(gerados.Count(), 13);
  EXPECT_EQ(kvtest::EntriesIn(pasta.path()), 13);
  for (int i = 0; i < gerados.Count(); ++i) {
    const TGeradosCollectionItem& g = gerados[i];
    SCOPED_TRACE(g.PathNome);
    EXPECT_EQ(g.TipoEvento, esperados[i].tipo);
    EXPECT_EQ(g.idEvento.size(), 34u);
    EXPECT_EQ(g.PathNome, (pasta.path() / (g.idEvento + esperados[i].sufixo)).string());
    EXPECT_NE(kvtest::FileText(g.PathNome + ".xml").find("Id=\"ID" + g.idEvento + "\""),
              std::string::npos);
    // Every saved document is a whole signed event of its layout.
    EXPECT_EQ(
        kvtest::XsdErrors(g.XML, kvtest::SchemasDir() / ArquivoXsd(g.TipoEvento, V::ve02_05_00)),
        "");
    const kvtest::XmlsecResult assinatura = kvtest::XmlsecVerify(g.XML);
    EXPECT_TRUE(assinatura.ok) << assinatura.output;
  }
  // The holiday payment was added first and keeps index 0.
  EXPECT_NE(gerados[3].XML.find("<detPgtoFer>"), std::string::npos);

  periodicos.Clear();
  EXPECT_EQ(periodicos.Count(), 0);
}

TEST(TPeriodicos, EmptyContainerWritesNothing) {
  kvtest::ScratchDir pasta;
  TPeriodicos periodicos(nullptr);
  EXPECT_EQ(periodicos.Count(), 0);
  periodicos.GerarXMLs();
  TGeradosCollection gerados;
  periodicos.SaveToFiles(pasta.path().string() + "/", gerados);
  EXPECT_EQ(gerados.Count(), 0);
  EXPECT_EQ(kvtest::EntriesIn(pasta.path()), 0);
}

TEST(TPeriodicos, AFailingEventStopsTheRestAndPropagates) {
  TPeriodicos periodicos(nullptr);
  PreencherTodos(periodicos);
  auto& falha = periodicos.S1200.Add();
  falha.SetEvento(std::make_unique<TEvtRemunComFalha>(nullptr));
  EXPECT_THROW(periodicos.GerarXMLs(), std::runtime_error);
  EXPECT_FALSE(periodicos.S1200[0].evtRemun().XML().empty());
  EXPECT_TRUE(periodicos.S1202[0].evtRmnRPPS().XML().empty());
}

TEST(TPeriodicos, AFailedSaveKeepsTheRecordsOfTheFilesWritten) {
  kvtest::ScratchDir pasta;
  TPeriodicos periodicos(nullptr);
  PreencherTodos(periodicos);
  periodicos.GerarXMLs();
  // A folder in place of the first payment's file makes its write fail.
  const auto& pgto = periodicos.S1210[0].evtPgtos();
  std::filesystem::create_directory(pasta.path() / (OnlyDigits(pgto.Id) + "-S-1210-0.xml"));
  TGeradosCollection gerados;
  EXPECT_ANY_THROW(periodicos.SaveToFiles(pasta.path().string() + "/", gerados));
  ASSERT_EQ(gerados.Count(), 3);
  EXPECT_EQ(gerados[2].TipoEvento, TTipoEvento::teS1207);
}
