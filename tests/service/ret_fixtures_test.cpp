// The hand-written answer and totalizer fixtures that stand for valid answers
// conform to the official response and totalizer XSDs: the answer as a whole,
// and each document it carries (the event's retornoEvento, each totalizer) on
// its own, as the schemas leave those to their own XSDs.

#include <gtest/gtest.h>

#include "tests/service/answer_fixtures.h"
#include "tests/service/simulator_events.h"
#include "tests/support/schemas.h"
#include "tests/support/xsd_check.h"

namespace {

struct Caso {
  const char* fixture;
  const char* xsd;
};

TEST(RetFixtures, ValidFixturesConformToTheOfficialSchemas) {
  KV_REQUIRE_SCHEMAS();
  const Caso casos[] = {
      {"ret_envio_201.xml", "RetornoEnvioLoteEventos-v1_1_0.xsd"},
      {"ret_envio_401_ocorrencias.xml", "RetornoEnvioLoteEventos-v1_1_0.xsd"},
      {"ret_consulta_contrato.xml", "RetornoProcessamentoLote-v1_3_0.xsd"},
      {"s5001_dois_estab.xml", "evtBasesTrab-v02_05_00.xsd"},
      {"s5002_pgto_exterior.xml", "evtIrrfBenef-v02_05_00.xsd"},
      {"s5003_completo.xml", "evtBasesFGTS-v02_05_00.xsd"},
      {"s5011_dois_estab.xml", "evtCS-v02_05_00.xsd"},
      {"s5012_tres_crs.xml", "evtIrrf-v02_05_00.xsd"},
      {"s5013_sem_depositos.xml", "evtFGTS-v02_05_00.xsd"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(kvtest::XsdErrors(svctest::Fixture(c.fixture), kvtest::SchemasDir() / c.xsd), "")
        << c.fixture;

  auto retornos =
      simtest::Embedded(svctest::Fixture("ret_consulta_contrato.xml"), "retornoEvento", "");
  ASSERT_EQ(retornos.size(), 2u);  // the wrapper, then the document's own root
  EXPECT_EQ(
      kvtest::XsdErrors(retornos[0].second, kvtest::SchemasDir() / "RetornoEvento-v1_2_0.xsd"), "");
}

// The edge-case fixtures are meant not to conform; this keeps them that way.
TEST(RetFixtures, EdgeCaseFixturesDoNotConform) {
  KV_REQUIRE_SCHEMAS();
  const Caso casos[] = {
      {"ret_consulta_evtdupl_desconhecido.xml", "RetornoProcessamentoLote-v1_3_0.xsd"},
      {"ret_consulta_grupos_ausentes.xml", "RetornoProcessamentoLote-v1_3_0.xsd"},
      {"s5003_dtadm_invalida.xml", "evtBasesFGTS-v02_05_00.xsd"},
      {"lixo.txt", "RetornoEnvioLoteEventos-v1_1_0.xsd"},
  };
  for (const Caso& c : casos)
    EXPECT_NE(kvtest::XsdErrors(svctest::Fixture(c.fixture), kvtest::SchemasDir() / c.xsd), "")
        << c.fixture;
}

}  // namespace
