// Every employer and table event, in every operation, generated through
// GerarXML with a test component: written, signed with the test certificate
// and validated against the official XSD of its layout.

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "tests/esocial/evento_teste.h"
#include "tests/support/esocial_component.h"
#include "tests/support/eventos_tabela_dados.h"
#include "tests/support/schemas.h"
#include "tests/support/xmlsec_verify.h"

using namespace tabelas_teste;

namespace {

using V = TVersaoeSocial;
using Fabrica = std::unique_ptr<TeSocialEventoTabela> (*)(TVrexeSocial*, Operacao);

template <class E, void (*Preencher)(E&, Operacao)>
std::unique_ptr<TeSocialEventoTabela> Criar(TVrexeSocial* componente, Operacao op) {
  auto evento = std::make_unique<E>(componente);
  Preencher(*evento, op);
  return evento;
}

struct Variante {
  const char* nome;
  TTipoEvento tipo;
  Fabrica criar;
  std::vector<V> layouts;
};

const std::vector<V> kTodos{V::ve02_04_01, V::ve02_04_02, V::ve02_05_00};

const std::vector<Variante>& Variantes() {
  static const std::vector<Variante> variantes{
      {"S1000_empresa", TTipoEvento::teS1000, Criar<TevtInfoEmpregador, PreencherS1000>, kTodos},
      {"S1000_orgao_publico", TTipoEvento::teS1000,
       Criar<TevtInfoEmpregador, PreencherS1000OrgaoPublico>, kTodos},
      {"S1000_produtor_rural_PF", TTipoEvento::teS1000,
       Criar<TevtInfoEmpregador, PreencherS1000ProdutorRural>, kTodos},
      {"S1005", TTipoEvento::teS1005, Criar<TEvtTabEstab, PreencherS1005>, kTodos},
      {"S1010", TTipoEvento::teS1010, Criar<TEvtTabRubrica, PreencherS1010>, kTodos},
      {"S1020", TTipoEvento::teS1020, Criar<TevtTabLotacao, PreencherS1020>, kTodos},
      {"S1020_obra_parcial", TTipoEvento::teS1020, Criar<TevtTabLotacao, PreencherS1020ObraParcial>,
       kTodos},
      {"S1030", TTipoEvento::teS1030, Criar<TEvtTabCargo, PreencherS1030>, kTodos},
      {"S1030_publico", TTipoEvento::teS1030, Criar<TEvtTabCargo, PreencherS1030Publico>, kTodos},
      {"S1035", TTipoEvento::teS1035, Criar<TEvtTabCarreira, PreencherS1035>, kTodos},
      {"S1040", TTipoEvento::teS1040, Criar<TEvtTabFuncao, PreencherS1040>, kTodos},
      {"S1050", TTipoEvento::teS1050, Criar<TEvtTabHorTur, PreencherS1050>, kTodos},
      // Layout 2.5.00 reshapes dadosAmbiente (nmAmb, no fatorRisco); this
      // event writes the 2.4 shape in every layout.
      {"S1060",
       TTipoEvento::teS1060,
       Criar<TEvtTabAmbiente, PreencherS1060>,
       {V::ve02_04_01, V::ve02_04_02}},
      {"S1070", TTipoEvento::teS1070, Criar<TEvtTabProcesso, PreencherS1070>, kTodos},
      {"S1080", TTipoEvento::teS1080, Criar<TEvtTabOperPort, PreencherS1080>, kTodos},
  };
  return variantes;
}

// One test per variant and layout, all operations in it: one component
// (and one set of test certificates) serves them.
struct Caso {
  int variante;
  V layout;
};

std::vector<Caso> Casos() {
  std::vector<Caso> casos;
  for (int i = 0; i < static_cast<int>(Variantes().size()); ++i)
    for (V v : Variantes()[i].layouts) casos.push_back({i, v});
  return casos;
}

std::string NomeCaso(const testing::TestParamInfo<Caso>& info) {
  return std::string(Variantes()[info.param.variante].nome) + "_v" +
         VersaoeSocialToText(info.param.layout);
}

bool Contem(const std::string& texto, const std::string& trecho) {
  return texto.find(trecho) != std::string::npos;
}

// Whether the variant is the first of its event kind in Variantes().
bool PrimeiraDoTipo(int variante) {
  return variante == 0 || Variantes()[variante - 1].tipo != Variantes()[variante].tipo;
}

class EventoTabelaXsd : public testing::TestWithParam<Caso> {};

TEST_P(EventoTabelaXsd, EveryOperationIsSignedAndValidatesAgainstTheLayoutsSchema) {
  KV_REQUIRE_SCHEMAS();
  const Variante& variante = Variantes()[GetParam().variante];
  const V layout = GetParam().layout;
  auto componente = kvtest::TestComponent(layout);
  for (Operacao op : {Operacao::Inclusao, Operacao::Alteracao, Operacao::AlteracaoNovaValidade,
                      Operacao::Exclusao}) {
    SCOPED_TRACE(NomeOperacao(op));
    auto evento = variante.criar(componente.get(), op);
    try {
      ASSERT_TRUE(evento->GerarXML());
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << evento->XML();
      continue;
    }
    EXPECT_EQ(evento->Gerador().ListaDeAlertas, std::vector<std::string>{});
    const std::string& xml = evento->XML();
    EXPECT_TRUE(Contem(xml, "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/" +
                                TipoEventoToRootName(variante.tipo) + "/v" +
                                VersaoeSocialToText(layout) + "\">"))
        << xml;
    EXPECT_TRUE(xml.ends_with("</Signature></eSocial>")) << xml;

    // The frame: only the identification for an exclusion, novaValidade
    // only for the alteration that carries one.
    EXPECT_EQ(Contem(xml, "<novaValidade>"), op == Operacao::AlteracaoNovaValidade);
    EXPECT_EQ(Contem(xml, "<dados") || Contem(xml, "<infoCadastro>"), op != Operacao::Exclusao);

    // xmlsec1 is an external process: the signature is checked
    // independently once per event kind, on the inclusion of its first
    // variant in the newest layout that variant is made for.
    if (op == Operacao::Inclusao && PrimeiraDoTipo(GetParam().variante) &&
        layout == variante.layouts.back()) {
      const kvtest::XmlsecResult verificacao = kvtest::XmlsecVerify(xml);
      EXPECT_TRUE(verificacao.ok) << verificacao.output;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Todos, EventoTabelaXsd, testing::ValuesIn(Casos()), NomeCaso);

}  // namespace
