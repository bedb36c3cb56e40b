// The lot: identification, splitting, Ids, order of the lists, declarations, schema
// validation, and signed events carried byte for byte.

#include "esocial/service/lote_eventos.h"

#include <gtest/gtest.h>

#include "esocial/events/eventos.h"
#include "foundation/ssl/libxml2_setup.h"
#include "foundation/ssl/schema_validator.h"
#include "foundation/util/xml_text.h"
#include "tests/support/esocial_component.h"
#include "tests/support/eventos_tabela_dados.h"
#include "tests/support/periodicos_dados.h"
#include "tests/support/schemas.h"
#include "tests/support/trabalhador_exemplo.h"
#include "tests/support/xmlsec_verify.h"
#include "tests/support/xsd_check.h"

namespace {

using tabelas_teste::Operacao;

constexpr const char* kId1 = "ID1112223330000002019030514070900001";
constexpr const char* kId2 = "ID1112223330000002019030514070900002";

// A document shaped as an event (not signed; for what the lot does with texts).
std::string Documento(const std::string& id, const std::string& declaracao =
                                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>") {
  return declaracao +
         "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtExclusao/v02_05_00\">"
         "<evtExclusao Id=\"" +
         id + "\"><ideEvento><tpAmb>2</tpAmb></ideEvento></evtExclusao></eSocial>";
}

std::string Entre(const std::string& texto, const std::string& inicio, const std::string& fim) {
  auto a = texto.find(inicio);
  if (a == std::string::npos) return {};
  a += inicio.size();
  return texto.substr(a, texto.find(fim, a) - a);
}

class LoteTest : public testing::Test {
 protected:
  void SetUp() override {
    KV_REQUIRE_SCHEMAS();
    componente = kvtest::TestComponent();
  }
  std::unique_ptr<TVrexeSocial> componente;
};

}  // namespace

TEST(ItemLoteEventos, IdOfTheEvent) {
  struct Caso {
    std::string xml;
    std::string id;
  } casos[] = {
      {Documento(kId1), kId1},
      {"<evt Id='ID123'/>", "ID123"},
      // Digits beyond the attribute's value belong to other elements.
      {"<evt Id=\"IDX9\"><nrInsc>11222333</nrInsc></evt>", "ID9"},
      {"<evt id=\"ID1\"/>", ""},
      {"", ""},
  };
  for (const Caso& c : casos) {
    TItemLoteEventos item;
    item.XML = c.xml;
    EXPECT_EQ(item.IDEvento(), c.id) << c.xml;
  }
}

TEST_F(LoteTest, SplitsTextsIntoEvents) {
  TLoteEventos lote(*componente);
  EXPECT_FALSE(lote.LoadFromString(""));
  EXPECT_FALSE(lote.LoadFromString("<eSocial>sem fim"));
  EXPECT_TRUE(lote.LoadFromString(Documento(kId1) + "\r\n  " + Documento(kId2) + " resto"));
  ASSERT_EQ(lote.Count(), 2);
  EXPECT_EQ(lote[0].XML, Documento(kId1));
  EXPECT_EQ(lote[1].XML, Documento(kId2));
  EXPECT_TRUE(lote.LoadFromString("<a>x</eSocial>"));  // appends
  EXPECT_EQ(lote.Count(), 3);
}

TEST_F(LoteTest, IdentificationFromTheSettings) {
  struct Caso {
    std::string empregador;
    TEmpregador tipo;
    std::string transmissor;
    std::string ideEmpregador;
    std::string ideTransmissor;
  } casos[] = {
      {"11222333000181", TEmpregador::tePessoaJuridica, "12345678909",
       "<tpInsc>1</tpInsc><nrInsc>11222333</nrInsc>",
       "<tpInsc>2</tpInsc><nrInsc>12345678909</nrInsc>"},
      {"12345678909", TEmpregador::tePessoaFisica, "11222333000181",
       "<tpInsc>2</tpInsc><nrInsc>12345678909</nrInsc>",
       "<tpInsc>1</tpInsc><nrInsc>11222333000181</nrInsc>"},
      {"12345678909", TEmpregador::tePessoaJuridica, "11222333000181",
       "<tpInsc>1</tpInsc><nrInsc>12345678</nrInsc>",
       "<tpInsc>1</tpInsc><nrInsc>11222333000181</nrInsc>"},
      // A 14-digit number is a company whatever the kind says.
      {"11222333000181", TEmpregador::tePessoaFisica, "11222333000181",
       "<tpInsc>1</tpInsc><nrInsc>11222333</nrInsc>",
       "<tpInsc>1</tpInsc><nrInsc>11222333000181</nrInsc>"},
  };
  for (const Caso& c : casos) {
    TGeralConfeSocial& geral = componente->Configuracoes().Geral();
    geral.SetIdEmpregador(c.empregador);
    geral.SetTipoEmpregador(c.tipo);
    geral.SetIdTransmissor(c.transmissor);
    TLoteEventos lote(*componente);
    lote.LoadFromString(Documento(kId1));
    lote.PreencherIdentificacao();
    lote.MontarXML(TeSocialGrupo::NaoPeriodicos);
    EXPECT_EQ(Entre(lote.XML(), "<ideEmpregador>", "</ideEmpregador>"), c.ideEmpregador);
    EXPECT_EQ(Entre(lote.XML(), "<ideTransmissor>", "</ideTransmissor>"), c.ideTransmissor);
  }
}

TEST_F(LoteTest, DocumentText) {
  TLoteEventos lote(*componente);
  const std::string outraDeclaracao = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  lote.LoadFromString(Documento(kId1) + Documento(kId2, outraDeclaracao));
  lote.PreencherIdentificacao();
  componente->Configuracoes().Geral().SetExibirErroSchema(false);  // the declaration left in
  lote.MontarXML(TeSocialGrupo::Periodicos);
  EXPECT_EQ(lote.XML(),
            "<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1\">"
            "<envioLoteEventos grupo=\"3\"><ideEmpregador><tpInsc>1</tpInsc><nrInsc>11222333"
            "</nrInsc></ideEmpregador><ideTransmissor><tpInsc>1</tpInsc><nrInsc>11222333000181"
            "</nrInsc></ideTransmissor><eventos><evento Id=\"" +
                std::string(kId1) + "\"> " + Documento(kId1, "") + "</evento><evento Id=\"" + kId2 +
                "\"> " + Documento(kId2, outraDeclaracao) +
                "</evento></eventos></envioLoteEventos></eSocial>");
}

TEST_F(LoteTest, SchemaErrorStopsTheLotUnlessSwitchedOff) {
  TLoteEventos lote(*componente);
  lote.PreencherIdentificacao();
  // No event: the lot's schema wants at least one.
  try {
    lote.MontarXML(TeSocialGrupo::IniciaisETabelas);
    FAIL() << "an empty lot passed its schema";
  } catch (const EVrexeSocialException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Houve erro na validação do Lote: ", 0), 0u) << e.what();
    EXPECT_GT(std::string(e.what()).size(), 40u);
  }
  componente->Configuracoes().Geral().SetExibirErroSchema(false);
  EXPECT_NO_THROW(lote.MontarXML(TeSocialGrupo::IniciaisETabelas));
  EXPECT_NE(lote.XML().find("<eventos></eventos>"), std::string::npos);
}

// A lot is validated as its text is read, without a tree, and gives the tree's answer. Its
// events lie in the lot's "skip" wildcard, in namespaces the lot's schema does not declare:
// an event's Id, the same as its place in the lot, types nothing and does not make the
// reading give way to a tree; two places with one Id do (the tree refuses them).
TEST_F(LoteTest, TheLotsValidationWithoutItsTreeGivesTheTreesAnswer) {
  const std::string esquema = (kvtest::SchemasDir() / "EnvioLoteEventos-v1_1_1.xsd").string();
  struct Caso {
    std::string nome;
    std::vector<std::string> eventos;
    std::string nrInsc;  // empty: the settings'
    bool semArvore;      // validated as it is read
  } casos[] = {
      {"dois eventos", {Documento(kId1), Documento(kId2)}, "", true},
      {"sem eventos", {}, "", true},
      {"inscrição fora do padrão", {Documento(kId1)}, "12AB", true},
      {"dois eventos de um Id", {Documento(kId1), Documento(kId1)}, "", false},
      {"evento com prefixo",
       {"<x:evt xmlns:x=\"urn:x\" Id=\"" + std::string(kId1) + "\"/>"},
       "12AB",
       false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TLoteEventos lote(*componente);
    for (const std::string& e : c.eventos) lote.Add().XML = e;
    lote.PreencherIdentificacao();
    if (!c.nrInsc.empty()) lote.IdeEmpregador.NrInsc = c.nrInsc;
    std::string mensagem;
    try {
      lote.MontarXML(TeSocialGrupo::IniciaisETabelas);
    } catch (const EVrexeSocialException& e) {
      mensagem = e.what();
    }
    libxml2::DocPtr arvore = libxml2::LerXml(lote.XML());
    ASSERT_TRUE(arvore);
    std::string daArvore;
    if (schemas::ValidarDocumento(arvore.get(), esquema, daArvore)) {
      EXPECT_EQ(mensagem, "");
    } else {
      EXPECT_EQ(mensagem, "Houve erro na validação do Lote: " + daArvore);
    }
    EXPECT_EQ(mensagem.empty(), c.nrInsc.empty() && c.eventos.size() == 2 && c.semArvore);
    bool lido = false;
    std::string lendo;
    schemas::ValidarLeituraSimples(
        [&](libxml2::TLeituraSimples& l) {
          return libxml2::PercorrerXmlSimplesSemDeclaracao(lote.XML(), l);
        },
        esquema, lendo, lido);
    EXPECT_EQ(lido, c.semArvore);
  }
}

// More events than a lot may carry are refused before the lot is built, whatever the schema
// setting (the service would refuse the whole lot).
TEST_F(LoteTest, MoreThanFiftyEventsAreRefusedBeforeBuilding) {
  componente->Configuracoes().Geral().SetExibirErroSchema(false);
  TLoteEventos lote(*componente);
  lote.PreencherIdentificacao();
  for (int i = 0; i < TLoteEventos::kMaxEventos; ++i) lote.Add().XML = Documento(kId1);
  EXPECT_NO_THROW(lote.MontarXML(TeSocialGrupo::IniciaisETabelas));
  lote.Add().XML = Documento(kId2);
  try {
    lote.MontarXML(TeSocialGrupo::IniciaisETabelas);
    FAIL() << "a lot of 51 events was built";
  } catch (const EVrexeSocialException& e) {
    EXPECT_STREQ(e.what(), "O lote tem 51 eventos; o máximo por lote é 50");
  }
}

// Signed events from the lists, in list order whatever the order they were built in;
// the lot satisfies its XSD and every event keeps its exact bytes and its signature.
TEST_F(LoteTest, SignedEventsFromTheListsValidateAndVerify) {
  TS1000Collection s1000(componente.get());
  TS1005Collection s1005(componente.get());
  TS1010Collection s1010(componente.get());
  auto& estab = s1005.Add().evtTabEstab();
  tabelas_teste::PreencherS1005(estab, Operacao::Inclusao);
  estab.Sequencial = 2;
  auto& rubrica = s1010.Add().EvtTabRubrica();
  tabelas_teste::PreencherS1010(rubrica, Operacao::Inclusao);
  rubrica.Sequencial = 3;
  auto& empregador = s1000.Add().evtInfoEmpregador();
  tabelas_teste::PreencherS1000(empregador, Operacao::Inclusao);
  ASSERT_TRUE(estab.GerarXML());
  ASSERT_TRUE(rubrica.GerarXML());
  ASSERT_TRUE(empregador.GerarXML());

  TLoteEventos lote(*componente);
  lote.CarregarListas(s1000, s1005, s1010);
  lote.PreencherIdentificacao();
  ASSERT_NO_THROW(lote.MontarXML(TeSocialGrupo::IniciaisETabelas));
  EXPECT_EQ(kvtest::XsdErrors(lote.XML(), kvtest::SchemasDir() / "EnvioLoteEventos-v1_1_1.xsd"),
            "");

  const std::string& xml = lote.XML();
  std::size_t anterior = 0;
  for (const TeSocialEvento* evento :
       std::initializer_list<const TeSocialEvento*>{&empregador, &estab, &rubrica}) {
    std::string semDeclaracao = evento->XML();
    ASSERT_EQ(semDeclaracao.rfind(std::string(kUTF8XmlDeclaration), 0), 0u);
    semDeclaracao.erase(0, kUTF8XmlDeclaration.size());
    const std::string esperado = "<evento Id=\"" + evento->Id + "\"> " + semDeclaracao;
    const auto posicao = xml.find(esperado);
    ASSERT_NE(posicao, std::string::npos) << evento->Id;
    EXPECT_GE(posicao, anterior);
    anterior = posicao;
    kvtest::XmlsecResult verificacao = kvtest::XmlsecVerify(semDeclaracao);
    EXPECT_TRUE(verificacao.ok) << verificacao.output;
  }
}

// The component's lists go into the lot container after container, each list in its
// order, whatever the order the events were made in.
TEST_F(LoteTest, CollectsTheComponentsListsInTheirFixedOrder) {
  TEventos& eventos = componente->Eventos();
  periodicos_teste::PreencherFechamento(eventos.Periodicos.S1299.Add().EvtFechaEvPer());
  auto& preliminar = eventos.NaoPeriodicos.S2190.Add().Evento();
  exemplo::PreencherIdeEvento(preliminar.IdeEvento);
  preliminar.IdeEmpregador = {{tpTpInsc::tiCNPJ, "11222333000181"}};
  preliminar.InfoRegPrelim = {exemplo::kCpfTrabalhadora, exemplo::Data(1988, 4, 12),
                              exemplo::Data(2019, 5, 2)};
  tabelas_teste::PreencherS1005(eventos.Iniciais.S1005.Add().evtTabEstab(), Operacao::Inclusao);
  tabelas_teste::PreencherS1000(eventos.Iniciais.S1000.Add().evtInfoEmpregador(),
                                Operacao::Inclusao);
  int sequencia = 0;
  for (TeSocialEvento* e : std::initializer_list<TeSocialEvento*>{
           &eventos.Periodicos.S1299[0].Evento(), &preliminar, &eventos.Iniciais.S1005[0].Evento(),
           &eventos.Iniciais.S1000[0].Evento()})
    e->Sequencial = ++sequencia;
  ASSERT_NO_THROW(eventos.GerarXMLs());

  TLoteEventos lote(*componente);
  lote.LoadFromString(Documento(kId1));  // emptied by the collection
  lote.PreencherIdentificacao();
  ASSERT_NO_THROW(lote.GerarXML(TeSocialGrupo::IniciaisETabelas));
  std::vector<std::string> ids;
  for (const TItemLoteEventos& item : lote) ids.push_back(item.IDEvento());
  EXPECT_EQ(ids, (std::vector<std::string>{eventos.Iniciais.S1000[0].Evento().Id,
                                           eventos.Iniciais.S1005[0].Evento().Id, preliminar.Id,
                                           eventos.Periodicos.S1299[0].Evento().Id}));
}
