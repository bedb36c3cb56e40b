#include "tests/esocial/evento_trabalhador_xsd.h"

#include <vector>

namespace kvtest {

TEST_P(EventoTrabalhadorXsd, ValidatesAgainstItsLayoutWithoutAlerts) {
  KV_REQUIRE_SCHEMAS();
  const CasoDocumento& caso = GetParam();
  std::unique_ptr<TeSocialEvento> evento = caso.montar();
  EXPECT_EQ(ErrosDoEvento(*evento, caso.tipo, caso.versao), "") << evento->XML();
  EXPECT_EQ(evento->Gerador().ListaDeAlertas, std::vector<std::string>{});
}

}  // namespace kvtest
