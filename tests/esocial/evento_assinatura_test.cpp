// The generation recipe with a real component: the event is written, signed with the
// test certificate, validated against the official XSD, and checked independently with
// xmlsec1 and libxml2; provider checks, validation error texts and SetXML.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "esocial/core/evento.h"
#include "esocial/service/vrex_esocial.h"
#include "tests/esocial/evento_teste.h"
#include "tests/support/esocial_component.h"
#include "tests/support/schemas.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/xmlsec_verify.h"
#include "tests/support/xsd_check.h"

namespace {

using V = TVersaoeSocial;

// The fixed emission time makes the Id predictable. kIdEsperado is "ID", marker 1, root 11222333,
// 000000, 20190305140709 and sequence 00001, which is 36 characters in all.
const TDateTime kEmissao = TDateTime::FromDateTime(2019, 3, 5, 14, 7, 9);
const std::string kIdEsperado = "ID1112223330000002019030514070900001";

// A preliminary admission (S-2190), small and identical in every layout.
class TEvtAdmPrelimTeste : public TeSocialEvento {
 public:
  // Fills just what the writer needs. Sequencial 1 supplies the final 00001 of the Id, and the
  // 14-digit company number supplies the root 11222333 for a private employer.
  explicit TEvtAdmPrelimTeste(TVrexeSocial* componente) : TeSocialEvento(componente) {
    ideEvento.TpAmb = TpTpAmb::taProducaoRestrita;
    ideEvento.ProcEmi = TpProcEmi::peAplicEmpregador;
    ideEvento.VerProc = "KVeSocial 1.0";
    ideEmpregador.TpInsc = tpTpInsc::tiCNPJ;
    ideEmpregador.NrInsc = "11222333000181";
    Sequencial = 1;
  }

  TIdeEvento ideEvento;
  TIdeEmpregador ideEmpregador;
  // cpfTrab and minCpf are public so tests can force a schema failure (letters of the right
  // length) or a writer alert (text shorter than minCpf).
  std::string cpfTrab = "12345678909";
  int minCpf = 11;

  // The recipe writes the body in this order: ideEvento, ideEmpregador, then the infoRegPrelim
  // group. The group is closed by the "/infoRegPrelim" call. The birth and admission dates are
  // fixed so the document bytes repeat.
  bool GerarXML() override {
    return GerarEventoXML(TTipoEvento::teS2190, ideEmpregador, [this] {
      GerarIdeEvento(ideEvento);
      GerarIdeEmpregador(ideEmpregador);
      FGerador.wGrupo("infoRegPrelim");
      // minCpf is the minimum length. With 11 and "123" the writer records the "Tamanho menor que
      // o mínimo permitido" alert checked in ValidationFailureTexts.
      FGerador.wCampo(tcStr, "", "cpfTrab", minCpf, 11, 1, cpfTrab, "CPF do trabalhador");
      FGerador.wCampo(tcDat, "", "dtNascto", 10, 10, 1, TDateTime::FromDate(1990, 5, 1));
      FGerador.wCampo(tcDat, "", "dtAdm", 10, 10, 1, TDateTime::FromDate(2019, 3, 11));
      FGerador.wGrupo("/infoRegPrelim");
    });
  }
};

// An S-1000 exclusion as another program would hand it over, unsigned.
std::string S1000SemAssinatura(const std::string& id) {
  // The Id is spliced in by the caller. The namespace is fixed at 02_04_02, and the text has no
  // Signature element, so SetXML treats it as text to sign.
  return "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtInfoEmpregador/v02_04_02\">"
         "<evtInfoEmpregador Id=\"" +
         id +
         "\"><ideEvento><tpAmb>2</tpAmb><procEmi>1</procEmi><verProc>KVeSocial</verProc>"
         "</ideEvento><ideEmpregador><tpInsc>1</tpInsc><nrInsc>11222333</nrInsc>"
         "</ideEmpregador><infoEmpregador><exclusao><idePeriodo><iniValid>2019-01</iniValid>"
         "</idePeriodo></exclusao></infoEmpregador></evtInfoEmpregador></eSocial>";
}

// Full path of a schema in the test schema folder by base name, e.g. "evtAdmPrelim-v02_04_02"
// gives that name plus ".xsd".
std::string Xsd(const std::string& nome) {
  return (kvtest::SchemasDir() / (nome + ".xsd")).string();
}

// Turns a thrown std::exception into its what() text so that messages compare with EXPECT_EQ. "(no
// exception)" makes a missing throw fail the comparison visibly.
std::string Mensagem(const std::function<void()>& acao) {
  try {
    acao();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no exception)";
}

class GeracaoAssinada : public testing::TestWithParam<V> {};

}  // namespace

TEST_P(GeracaoAssinada, SignsValidatesAndGeneratesAgainTheSame) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(GetParam());
  componente->SetRelogio([] { return kEmissao; });
  TEvtAdmPrelimTeste evento(componente.get());
  // Sets a layout different from the component's. The check below then shows that GerarXML
  // replaces it with the configured layout.
  evento.SetVersaoDF(GetParam() == V::ve02_04_01 ? V::ve02_05_00 : V::ve02_04_01);

  ASSERT_TRUE(evento.GerarXML());
  EXPECT_EQ(evento.VersaoDF(), GetParam());  // read from the configuration
  EXPECT_EQ(evento.Id, kIdEsperado);
  const std::string ns =
      "http://www.esocial.gov.br/schema/evt/evtAdmPrelim/v" + VersaoeSocialToText(GetParam());
  // After generation the component's SSL namespace is the one for this event and layout.
  EXPECT_EQ(componente->SSL().NameSpaceURI(), ns);

  const std::string xml = evento.XML();
  // The output is the XML declaration, then eSocial with the event namespace, then the root with
  // the Id as its only attribute.
  EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?><eSocial xmlns=\"" + ns +
                              "\"><evtAdmPrelim Id=\"" + kIdEsperado + "\">"))
      << xml;
  // An empty Reference URI makes the signature cover the whole document, and the digest must use
  // SHA-256.
  EXPECT_NE(xml.find("<Reference URI=\"\">"), std::string::npos);
  EXPECT_NE(xml.find("http://www.w3.org/2001/04/xmlenc#sha256"), std::string::npos);
  EXPECT_TRUE(xml.ends_with("</Signature></eSocial>"));
  EXPECT_EQ(evento.XMLAssinado(), xml);
  EXPECT_EQ(kvtest::XsdErrors(xml, Xsd("evtAdmPrelim-v" + VersaoeSocialToText(GetParam()))), "");
  // An independent check with xmlsec1, so a signature that only the component's own code accepts
  // would fail here.
  const kvtest::XmlsecResult verificacao = kvtest::XmlsecVerify(xml);
  EXPECT_TRUE(verificacao.ok) << verificacao.output;

  // Again, at another time: the Id is kept, and the signature of the same bytes is the same.
  componente->SetRelogio([] { return TDateTime::FromDateTime(2020, 1, 2, 3, 4, 5); });
  ASSERT_TRUE(evento.GerarXML());
  EXPECT_EQ(evento.Id, kIdEsperado);
  // The whole text matches, SignatureValue included, so regeneration neither takes a new Id nor
  // changes any signed byte.
  EXPECT_EQ(evento.XML(), xml);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GeracaoAssinada,
                         testing::Values(V::ve02_04_01, V::ve02_04_02, V::ve02_05_00),
                         [](const auto& caso) { return "v" + VersaoeSocialToText(caso.param); });

TEST(EventoComComponente, EmployerKindComesFromTheConfiguration) {
  auto componente = kvtest::TestComponent(V::ve02_04_02, TEmpregador::tePessoaJuridica);
  TEvtAdmPrelimTeste evento(componente.get());
  // For a private company the Id holds the 8-digit root plus 000000. After switching to a federal
  // executive public body it holds the full 11222333000181. The key is built from the
  // configuration read at call time, not at construction.
  EXPECT_EQ(evento.GerarChaveEsocial(kEmissao, "11222333000181", 7),
            "ID1112223330000002019030514070900007");
  componente->Configuracoes().Geral().SetTipoEmpregador(
      TEmpregador::teOrgaoPublicoExecutivoFederal);
  EXPECT_EQ(evento.GerarChaveEsocial(kEmissao, "11222333000181", 7),
            "ID1112223330001812019030514070900007");
}

// Each case leaves one of the two providers unset. Generation throws before signing, XMLAssinado
// stays empty, and a direct Assinar call throws EVrexeSocialException too.
TEST(EventoComComponente, ProvidersUnfitForSha256AreRefusedBeforeSigning) {
  struct Caso {
    TSSLCryptLib crypt;
    TSSLXmlSignLib sign;
    std::string mensagem;
  } casos[] = {
      {cryNone, xsLibXml2,
       "Necessário DigestMethod Algorithm SHA256. use cryOpenSSL ou cryWinCrypt na propriedade "
       "SSLCryptLib."},
      {cryOpenSSL, xsNone,
       "Necessário DigestMethod Algorithm SHA256. use xsXmlSec ou xsLibXml2 na propriedade "
       "SSLXmlSignLib."},
  };
  for (const Caso& c : casos) {
    auto componente = kvtest::TestComponent(V::ve02_04_02);
    componente->SetRelogio([] { return kEmissao; });
    componente->Configuracoes().Geral().SetSSLCryptLib(c.crypt);
    componente->Configuracoes().Geral().SetSSLXmlSignLib(c.sign);
    TEvtAdmPrelimTeste evento(componente.get());
    // The GerarEventoXML wrapping adds the "ID: <Id>\r\n " prefix to every failure text.
    EXPECT_EQ(Mensagem([&] { evento.GerarXML(); }), "ID: " + kIdEsperado + "\r\n " + c.mensagem);
    EXPECT_EQ(evento.XMLAssinado(), "");
    EXPECT_THROW(evento.Assinar("<eSocial/>", "evtAdmPrelim"), EVrexeSocialException);
  }
}

TEST(EventoComComponente, ValidationFailureTexts) {
  KV_REQUIRE_SCHEMAS();
  const std::string cabecalho =
      "Falha na validação dos dados do evento: evtAdmPrelim-v02_04_02\r\n";
  struct Caso {
    const char* nome;
    std::string cpf;
    int minCpf;
    bool exibirErroSchema;
    bool comAlerta;
  } casos[] = {
      // Letters of the right length: the writer is content, the schema is not.
      {"schema only, short text", "ABCDEFGHIJK", 1, false, false},
      {"schema only, full text", "ABCDEFGHIJK", 1, true, false},
      // Too short: the writer's alert joins the text.
      {"with the writer's alert, short text", "123", 11, false, true},
      {"with the writer's alert, full text", "123", 11, true, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto componente = kvtest::TestComponent(V::ve02_04_02);
    componente->SetRelogio([] { return kEmissao; });
    // This flag only chooses which of the two texts goes into the thrown message.
    componente->Configuracoes().Geral().SetExibirErroSchema(c.exibirErroSchema);
    TEvtAdmPrelimTeste evento(componente.get());
    evento.cpfTrab = c.cpf;
    evento.minCpf = c.minCpf;

    const std::string mensagem = Mensagem([&] { evento.GerarXML(); });

    std::string curto = cabecalho;
    const auto& alertas = evento.Gerador().ListaDeAlertas;
    // A too-short CPF gives exactly one writer alert. Letters of the right length give none.
    ASSERT_EQ(alertas.size(), c.comAlerta ? 1u : 0u);
    if (c.comAlerta) {
      EXPECT_TRUE(alertas[0].ends_with(
          "/cpfTrab(CPF do trabalhador) - Tamanho menor que o mínimo permitido [123]."))
          << alertas[0];
      curto += alertas[0] + "\r\n";
    }
    // The validator's own words, asked of it independently.
    std::string detalhe;
    // The validator is run again on XMLAssinado, which shows that the signed document is what gets
    // validated. Its non-empty detail makes the full text differ from the short one.
    ASSERT_FALSE(
        componente->SSL().Validar(evento.XMLAssinado(), Xsd("evtAdmPrelim-v02_04_02"), detalhe));
    ASSERT_NE(detalhe, "");
    // The full text is the short text, a blank line, then the validator's detail. The short text
    // is the header plus, if any, the alert and "\r\n".
    const std::string completo = curto + "\r\n" + detalhe;

    // Both accessors hold their texts whatever the flag says. Only the exception message changes
    // with ExibirErroSchema.
    EXPECT_EQ(evento.ErroValidacao(), curto);
    EXPECT_EQ(evento.ErroValidacaoCompleto(), completo);
    EXPECT_EQ(mensagem, "ID: " + kIdEsperado + "\r\n " + (c.exibirErroSchema ? completo : curto));
    // The signed document is kept for showing or logging.
    EXPECT_NE(evento.XML().find("<cpfTrab>" + c.cpf + "</cpfTrab>"), std::string::npos);
    EXPECT_NE(evento.XML().find("</Signature>"), std::string::npos);
  }
}

TEST(EventoComComponente, SchemaFileNameFollowsTheConfiguredLayout) {
  // S-1298's schema file spells "per" in lower case, unlike its root element.
  class TReabertura : public TEvtAdmPrelimTeste {
   public:
    using TEvtAdmPrelimTeste::TEvtAdmPrelimTeste;
    bool GerarXML() override {
      return GerarEventoXML(TTipoEvento::teS1298, ideEmpregador, [] {});
    }
  };
  // An empty schema folder forces the not-found error, whose message shows the file name the code
  // computed.
  kvtest::ScratchDir vazia{"kv-schemas"};
  auto componente = kvtest::TestComponent(V::ve02_05_00);
  componente->SetRelogio([] { return kEmissao; });
  componente->Configuracoes().Arquivos().SetPathSchemas(vazia.path().string());
  TReabertura evento(componente.get());
  // The computed file name uses lower-case "per", and the path is joined with "/". Generation
  // wrote the document before looking for the schema, so the check below still finds the root
  // evtReabreEvPer.
  EXPECT_EQ(Mensagem([&] { evento.GerarXML(); }),
            "ID: " + kIdEsperado + "\r\n Arquivo \r\n" + vazia.path().string() +
                "/evtReabreEvper-v02_05_00.xsd\r\nNão encontrado");
  EXPECT_NE(evento.XML().find("<evtReabreEvPer Id=\"" + kIdEsperado + "\">"), std::string::npos);
}

TEST(EventoComComponente, ValidationOfAnUnsignedEventIsRefused) {
  auto componente = kvtest::TestComponent(V::ve02_04_02);
  TEvtAdmPrelimTeste evento(componente.get());
  // Validar before any signed document exists throws a message naming the schema and the
  // configured layout.
  EXPECT_EQ(Mensagem([&] { evento.Validar(TeSocialSchema::schevtAdmPrelim); }),
            "Evento não assinado: nada a validar com o schema evtAdmPrelim-v02_04_02");
}

TEST(SetXML, UnsignedS1000TextIsSignedReadAndValidated) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(V::ve02_04_02);
  TEvtAdmPrelimTeste evento(componente.get());
  const std::string id = "ID1112223330000002019030514070900042";

  // Unsigned event text is signed and read. The Id is taken from the text, and the stored document
  // gains the XML declaration.
  evento.SetXML(S1000SemAssinatura(id));

  EXPECT_EQ(evento.Id, id);
  const std::string& xml = evento.XML();
  EXPECT_TRUE(
      xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?><eSocial xmlns=\"http://"
                      "www.esocial.gov.br/schema/evt/evtInfoEmpregador/v02_04_02\">"))
      << xml;
  EXPECT_EQ(kvtest::XsdErrors(xml, Xsd("evtInfoEmpregador-v02_04_02")), "");
  const kvtest::XmlsecResult verificacao = kvtest::XmlsecVerify(xml);
  EXPECT_TRUE(verificacao.ok) << verificacao.output;

  // A signed text is only stored.
  const std::string assinado = xml;
  TEvtAdmPrelimTeste outro(componente.get());
  outro.SetXML(assinado);
  EXPECT_EQ(outro.XML(), assinado);
  // Storing signed text reads nothing from it, so XMLAssinado and Id stay empty.
  EXPECT_EQ(outro.XMLAssinado(), "");
  EXPECT_EQ(outro.Id, "");
}

TEST(SetXML, TextThatIsNoeSocialEventIsRefused) {
  auto componente = kvtest::TestComponent(V::ve02_04_02);
  TEvtAdmPrelimTeste evento(componente.get());
  // This text, with no event element, is accepted. It becomes the content that each refused call
  // below must leave in place.
  const std::string anterior = "<eSocial><Signature/></eSocial>";
  evento.SetXML(anterior);
  const std::string naoEventos[] = {
      "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\"/></NFe>",
      // An S-1000 root without its Id is no event document either.
      "<eSocial><evtInfoEmpregador><ideEvento/></evtInfoEmpregador></eSocial>",
      "",
  };
  for (const std::string& texto : naoEventos) {
    try {
      evento.SetXML(texto);
      // Reached only if SetXML returned instead of throwing.
      ADD_FAILURE() << "accepted: " << texto;
    } catch (const EVrexeSocialException& e) {
      EXPECT_STREQ(e.what(),
                   "XML não reconhecido como evento do eSocial: nenhum elemento de evento com o "
                   "atributo Id.");
    }
    // A refused text leaves the previous XML and an empty XMLAssinado.
    EXPECT_EQ(evento.XML(), anterior);
    EXPECT_EQ(evento.XMLAssinado(), "");
  }
}

TEST(EventoSemComponente, WritesOnlyAndRefusesToSign) {
  // Without a component there is no configuration, so the layout and the clock are set on the
  // event itself.
  TEvtAdmPrelimTeste evento(nullptr);
  evento.SetVersaoDF(V::ve02_04_02);
  evento.Relogio = [] { return kEmissao; };
  ASSERT_TRUE(evento.GerarXML());
  // The XML is the writer's raw output, with no signature added.
  EXPECT_EQ(evento.XML(), evento.Gerador().ArquivoFormatoXML);
  EXPECT_EQ(evento.XML().find("Signature"), std::string::npos);

  const std::string mensagem =
      "Evento sem o componente eSocial: não é possível assinar nem validar.";
  // SetXML and Validar both need the component and throw the same message.
  EXPECT_EQ(Mensagem([&] { evento.SetXML(S1000SemAssinatura(kIdEsperado)); }), mensagem);
  EXPECT_EQ(Mensagem([&] { evento.Validar(TeSocialSchema::schevtAdmPrelim); }), mensagem);
}
