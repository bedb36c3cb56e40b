/*
 * Checks which identification groups the S-3000 exclusion writes, depending on the type of the
 * excluded event. Preencher always fills the receipt and the worker, and adds the monthly period
 * only when the case asks for it. The parameterised test compares infoExclusao with the header
 * plus the expected groups. The last test shows that an empty receipt still generates.
 */
#include "esocial/events/s3000_exclusao.h"

#include <algorithm>

#include "tests/esocial/evento_trabalhador_teste.h"

using namespace evento_trabalhador_teste;

namespace {

using V = TVersaoeSocial;
using T = TTipoEvento;

enum class Identificacao { Trabalhador, Folha, TrabalhadorEFolha };

struct Caso {
  T excluido;
  bool comPeriodo;
  Identificacao esperada;
  V versao;
};

// The worker is filled in every case, so a result without ideTrabalhador shows that the type chose
// the period instead.
void Preencher(TEvtExclusao& e, const Caso& c) {
  Identificar(e, c.versao);
  e.InfoExclusao.tpEvento = c.excluido;
  e.InfoExclusao.nrRecEvt = "1.2.0000000000045678912";
  e.InfoExclusao.IdeTrabalhador.cpfTrab = "52998224725";
  e.InfoExclusao.IdeTrabalhador.nisTrab = "12056412545";
  // Monthly indApuracao is written as 1, with perApur 2021-06.
  if (c.comPeriodo) {
    e.InfoExclusao.IdeFolhaPagto.indApuracao = tpIndApuracao::iapuMensal;
    e.InfoExclusao.IdeFolhaPagto.perApur = "2021-06";
  }
}

class S3000Identificacao : public testing::TestWithParam<Caso> {};

}  // namespace

TEST_P(S3000Identificacao, ChoosesTheIdentificationOfTheExcludedType) {
  KV_REQUIRE_SCHEMAS();
  const Caso& c = GetParam();
  auto componente = kvtest::TestComponent(c.versao);
  TEvtExclusao evento(componente.get());
  Preencher(evento, c);
  EsperarValido(evento);
  const std::string info = Elemento(evento.XML(), "infoExclusao");
  const std::string trabalhador =
      "<ideTrabalhador><cpfTrab>52998224725</cpfTrab><nisTrab>12056412545</nisTrab>"
      "</ideTrabalhador>";
  const std::string folha =
      "<ideFolhaPagto><indApuracao>1</indApuracao><perApur>2021-06</perApur></ideFolhaPagto>";
  // The header uses TipoEventoToText, so the expected tpEvento follows the library's own code for
  // each type.
  const std::string cabeca = "<tpEvento>" + TipoEventoToText(c.excluido) +
                             "</tpEvento><nrRecEvt>1.2.0000000000045678912</nrRecEvt>";
  // Each expected kind becomes an exact concatenation of groups, so order matters: the worker
  // comes before the period.
  switch (c.esperada) {
    case Identificacao::Trabalhador:
      EXPECT_EQ(info, cabeca + trabalhador);
      break;
    case Identificacao::Folha:
      EXPECT_EQ(info, cabeca + folha);
      break;
    case Identificacao::TrabalhadorEFolha:
      EXPECT_EQ(info, cabeca + trabalhador + folha);
      break;
  }
  // No rectification fields in this event's identification.
  EXPECT_FALSE(Contem(evento.XML(), "indRetif"));
  // The signature is checked once, for S-2299 with a period.
  if (c.excluido == T::teS2299 && c.comPeriodo) EsperarAssinaturaValida(evento);
}

INSTANTIATE_TEST_SUITE_P(
    Tipos, S3000Identificacao,
    testing::Values(
        // Payroll and dismissal events: the worker, then the period when given.
        Caso{T::teS2299, true, Identificacao::TrabalhadorEFolha, V::ve02_04_02},
        Caso{T::teS2299, false, Identificacao::Trabalhador, V::ve02_04_02},
        Caso{T::teS1200, true, Identificacao::TrabalhadorEFolha, V::ve02_05_00},
        Caso{T::teS1200, false, Identificacao::Trabalhador, V::ve02_04_01},
        Caso{T::teS1202, true, Identificacao::TrabalhadorEFolha, V::ve02_04_02},
        Caso{T::teS1210, true, Identificacao::TrabalhadorEFolha, V::ve02_04_01},
        // Any other type: the period when given, else the worker.
        Caso{T::teS1280, true, Identificacao::Folha, V::ve02_04_02},
        Caso{T::teS1299, true, Identificacao::Folha, V::ve02_05_00},
        Caso{T::teS1207, true, Identificacao::Folha, V::ve02_04_02},
        Caso{T::teS2200, false, Identificacao::Trabalhador, V::ve02_04_02},
        Caso{T::teS2230, false, Identificacao::Trabalhador, V::ve02_05_00},
        Caso{T::teS2400, false, Identificacao::Trabalhador, V::ve02_04_01}),
    [](const testing::TestParamInfo<Caso>& caso) {
      // GoogleTest parameter names may hold only letters, digits and underscores, so the hyphens
      // of the type and version texts are removed.
      std::string nome = TipoEventoToText(caso.param.excluido) +
                         (caso.param.comPeriodo ? "ComPeriodo" : "SemPeriodo") + "Layout" +
                         VersaoeSocialToText(caso.param.versao);
      nome.erase(std::remove(nome.begin(), nome.end(), '-'), nome.end());
      return nome;
    });

// With the receipt cleared, generation still succeeds, the element is written empty, and exactly
// one alert names the /nrRecEvt() path.
TEST(S3000, MissingReceiptIsWrittenEmptyWithAnAlert) {
  TEvtExclusao evento(nullptr);
  Preencher(evento, {T::teS2200, false, Identificacao::Trabalhador, V::ve02_04_02});
  evento.InfoExclusao.nrRecEvt.clear();
  ASSERT_TRUE(evento.GerarXML());
  EXPECT_TRUE(Contem(evento.XML(), "<nrRecEvt/>"));
  ASSERT_EQ(evento.Gerador().ListaDeAlertas.size(), 1u);
  EXPECT_NE(evento.Gerador().ListaDeAlertas[0].find("/nrRecEvt() - Nenhum valor informado"),
            std::string::npos);
}
