#include "tests/esocial/evento_trabalhador_xsd.h"

#include <vector>

#include "tests/support/esocial_component.h"
#include "tests/support/schemas.h"
#include "tests/support/xmlsec_verify.h"
#include "tests/support/xsd_check.h"

namespace kvtest {

TEST_P(EventoTrabalhadorXsd, IsSignedAndValidatesAgainstItsLayoutWithoutAlerts) {
  KV_REQUIRE_SCHEMAS();
  const CasoDocumento& caso = GetParam();
  auto componente = TestComponent(caso.versao);
  std::unique_ptr<TeSocialEvento> evento = caso.montar(componente.get());

  // The recipe signs and validates with the program's own validator; a
  // failure raises.
  ASSERT_NO_THROW(evento->GerarXML());
  const std::string& xml = evento->XML();
  EXPECT_EQ(evento->VersaoDF(), caso.versao);
  // Checked again independently: libxml2 against the XSD file, xmlsec1 on the
  // signature.
  const std::string esquema = eSocialSchemaToText(TipoEventoToeSocialSchema(caso.tipo)) + "-v" +
                              VersaoeSocialToText(caso.versao) + ".xsd";
  EXPECT_EQ(XsdErrors(xml, SchemasDir() / esquema), "") << xml;
  const XmlsecResult assinatura = XmlsecVerify(xml);
  EXPECT_TRUE(assinatura.ok) << assinatura.output;
  EXPECT_EQ(evento->Gerador().ListaDeAlertas, std::vector<std::string>{});
}

}  // namespace kvtest
