// XSD validation against the government's schemas.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "foundation/ssl/dfe_ssl.h"
#include "foundation/ssl/schema_validator.h"
#include "tests/support/schemas.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_ssl.h"

namespace {

// A complete employer-information event without a signature. The schema requires a Signature, so
// this text passes only after Assinar; its Id value is used again further down.
const char kEvento[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtInfoEmpregador/v02_04_02\">"
    "<evtInfoEmpregador Id=\"ID1112223330000002019010112345600001\">"
    "<ideEvento><tpAmb>2</tpAmb><procEmi>1</procEmi><verProc>KVeSocial 1.0</verProc></ideEvento>"
    "<ideEmpregador><tpInsc>1</tpInsc><nrInsc>11222333</nrInsc></ideEmpregador>"
    "<infoEmpregador><inclusao><idePeriodo><iniValid>2019-01</iniValid></idePeriodo>"
    "<infoCadastro><nmRazao>EMPRESA DE TESTE SERVIÇOS LTDA</nmRazao><classTrib>99</classTrib>"
    "<natJurid>2062</natJurid><indCoop>0</indCoop><indConstr>0</indConstr>"
    "<indDesFolha>0</indDesFolha><indOptRegEletron>0</indOptRegEletron><indEntEd>N</indEntEd>"
    "<indEtt>N</indEtt><contato><nmCtt>FULANO DE TAL</nmCtt><cpfCtt>12345678909</cpfCtt>"
    "<foneFixo>1133334444</foneFixo><email>fulano@empresa.com.br</email></contato>"
    "<infoComplementares><situacaoPJ><indSitPJ>0</indSitPJ></situacaoPJ></infoComplementares>"
    "</infoCadastro></inclusao></infoEmpregador></evtInfoEmpregador></eSocial>";

class SchemaValidation : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::ConfigureTestSSL(ssl);
    // Every test in this fixture validates against this one event schema, with the facade set up
    // by ConfigureTestSSL.
    schema = (kvtest::SchemasDir() / "evtInfoEmpregador-v02_04_02.xsd").string();
  }
  TDFeSSL ssl;
  std::string schema;
};

TEST_F(SchemaValidation, SignedEventIsValid) {
  KV_REQUIRE_SCHEMAS();
  // Signing adds the Signature element the schema requires, so the signed text validates and msg
  // is cleared from "old".
  std::string signed_ = ssl.Assinar(kEvento, "eSocial", "evtInfoEmpregador", "", "", "", "ID");
  std::string msg = "old";
  EXPECT_TRUE(ssl.Validar(signed_, schema, msg)) << msg;
  EXPECT_EQ(msg, "");
}

TEST_F(SchemaValidation, InvalidEventReportsLibxml2sLastError) {
  KV_REQUIRE_SCHEMAS();
  std::string msg;
  // Unsigned: the schema requires the signature.
  EXPECT_FALSE(ssl.Validar(kEvento, schema, msg));
  // The message is libxml2's last error, given as a number, " - " and its text, followed by one
  // newline. The regex pins the missing Signature child of the namespaced eSocial element.
  EXPECT_TRUE(std::regex_match(msg, std::regex("\\d+ - Element '\\{[^}]+\\}eSocial'"
                                               ": Missing child element\\(s\\)[^\n]*Signature "
                                               "\\)\\.\n")))
      << msg;

  // Two faults: only the last one is told.
  std::string twoFaults = kEvento;
  // The 8 characters "<tpAmb>2" become "<tpAmb>x", which adds a type fault that comes before the
  // missing signature; only the signature fault is reported.
  twoFaults.replace(twoFaults.find("<tpAmb>2"), 8, "<tpAmb>x");
  EXPECT_FALSE(ssl.Validar(twoFaults, schema, msg));
  EXPECT_NE(msg.find("Signature"), std::string::npos) << msg;
  EXPECT_EQ(msg.find("tpAmb"), std::string::npos) << msg;

  std::string signed_ = ssl.Assinar(twoFaults, "eSocial", "evtInfoEmpregador", "", "", "", "ID");
  // Once signed, the tpAmb fault is the only one left, and it is the one reported.
  EXPECT_FALSE(ssl.Validar(signed_, schema, msg));
  EXPECT_NE(msg.find("tpAmb"), std::string::npos) << msg;
}

// The text just signed is validated as it is read, without a tree; the same text validated
// again is parsed into a tree first. Both give the same answer and message, whatever the
// fault (two identifiers of the same value included).
TEST_F(SchemaValidation, TextJustSignedIsValidatedAsItsTreeIs) {
  KV_REQUIRE_SCHEMAS();
  const std::string id = "ID1112223330000002019010112345600001";
  struct Caso {
    const char* what;
    std::string from, to, idSignature;
  } casos[] = {
      {"valid", "", "", ""},
      {"value out of its type", "<tpAmb>2</tpAmb>", "<tpAmb>x</tpAmb>", ""},
      {"missing element", "<procEmi>1</procEmi>", "", ""},
      {"unexpected element", "</ideEvento>", "<extra>1</extra></ideEvento>", ""},
      {"too long", "<nmCtt>FULANO DE TAL</nmCtt>", "<nmCtt>" + std::string(90, 'A') + "</nmCtt>",
       ""},
      {"attribute not allowed", "<tpInsc>1</tpInsc>", "<tpInsc a=\"1\">1</tpInsc>", ""},
      {"identifier not a name", id, "ID 1", ""},
      {"empty element", "<verProc>KVeSocial 1.0</verProc>", "<verProc></verProc>", ""},
      {"the signature named by the event's identifier", "", "", " Id=\"" + id + "\""},
      {"a signature identifier of its own", "", "", " Id=\"assinatura-1\""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.what);
    std::string texto = kEvento;
    // An empty from leaves the event as it is. Otherwise its first occurrence is replaced, so
    // "missing element" deletes procEmi.
    if (!c.from.empty()) texto.replace(texto.find(c.from), c.from.size(), c.to);
    const std::string assinado =
        ssl.Assinar(texto, "eSocial", "evtInfoEmpregador", "", "", c.idSignature, "ID");
    std::string lido = "old", arvore = "old";
    // The first call validates the text just signed, and the second validates the same text again.
    const bool validoLido = ssl.Validar(assinado, schema, lido);
    const bool validoArvore = ssl.Validar(assinado, schema, arvore);
    EXPECT_EQ(validoLido, validoArvore) << c.what;
    EXPECT_EQ(lido, arvore) << c.what;
    // Only the untouched event and the one whose signature has an identifier of its own may pass.
    EXPECT_EQ(validoLido, std::string(c.what) == "valid" ||
                              std::string(c.what) == "a signature identifier of its own")
        << c.what << ": " << lido;
  }
}

TEST_F(SchemaValidation, MalformedDocumentOrSchema) {
  KV_REQUIRE_SCHEMAS();
  std::string msg;
  EXPECT_FALSE(ssl.Validar("<eSocial><a></eSocial>", schema, msg));
  // The unclosed <a> fails to parse, so the message names xmlParseDoc instead of a schema rule.
  EXPECT_EQ(msg, "Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
  std::string wsdl = (kvtest::SchemasDir() / "WsEnviarLoteEventos-v1_1_0.wsdl").string();
  EXPECT_FALSE(ssl.Validar(kEvento, wsdl, msg));
  // A WSDL file does not compile as a schema, which gives the generic invalid-schema text.
  EXPECT_EQ(msg, "Erro: Schema inválido");
}

TEST_F(SchemaValidation, CompiledSchemaIsSharedBetweenThreads) {
  KV_REQUIRE_SCHEMAS();
  std::string signed_ = ssl.Assinar(kEvento, "eSocial", "evtInfoEmpregador", "", "", "", "ID");
  // Clearing the cache first means the schema is compiled during the threaded run, not before it.
  schemas::LimparCache();
  std::atomic<int> valid{0};
  std::vector<std::thread> threads;
  threads.reserve(4);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      // Each thread has its own facade, so only the compiled schema can be shared between them.
      TDFeSSL own;
      own.SetSSLXmlSignLib(xsLibXml2);
      for (int i = 0; i < 25; ++i) {
        std::string msg;
        if (own.Validar(signed_, schema, msg)) ++valid;
      }
    });
  for (auto& t : threads) t.join();
  // 4 threads times 25 validations: all 100 must pass.
  EXPECT_EQ(valid, 100);
}

TEST(SchemaCache, SchemaChangedOnDiskIsCompiledAgain) {
  kvtest::ScratchDir dir("kvtest-xsd");
  auto path = (dir / "s.xsd").string();
  auto write = [&](const char* element) {
    std::ofstream(path, std::ios::trunc)
        << "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"" << element
        << "\"/></xs:schema>";
  };
  TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(xsLibXml2);
  std::string msg;
  write("a");
  EXPECT_TRUE(ssl.Validar("<a/>", path, msg)) << msg;
  // "bb" changes the file's content and also makes it one byte longer. The next call must pick up
  // the new schema, rejecting <a/> and accepting <bb/>.
  write("bb");
  EXPECT_FALSE(ssl.Validar("<a/>", path, msg));
  EXPECT_TRUE(ssl.Validar("<bb/>", path, msg)) << msg;
}

// A schema file that had not changed for a while when it was last looked at is looked at
// again once a second at most: replaced (even by one dated further back), it is compiled
// again within about a second.
TEST(SchemaCache, SchemaUnchangedForAWhileIsLookedAtAgainWithinASecond) {
  namespace fs = std::filesystem;
  kvtest::ScratchDir dir("kvtest-xsd");
  auto path = (dir / "s.xsd").string();
  auto write = [&](const char* element, std::chrono::minutes idade) {
    std::ofstream(path, std::ios::trunc)
        << "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"" << element
        << "\"/></xs:schema>";
    // The write time is set idade minutes into the past, so the file looks long unchanged.
    fs::last_write_time(path, fs::file_time_type::clock::now() - idade);
  };
  TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(xsLibXml2);
  std::string msg;
  write("a", std::chrono::minutes(10));
  EXPECT_TRUE(ssl.Validar("<a/>", path, msg)) << msg;
  // The replacement is dated 20 minutes back, earlier than the first file, so only a check that
  // notices any change of date catches it.
  write("bb", std::chrono::minutes(20));
  const auto inicio = std::chrono::steady_clock::now();
  // Retries every 20 ms until <a/> is rejected, giving up after 10 s.
  while (ssl.Validar("<a/>", path, msg) &&
         std::chrono::steady_clock::now() - inicio < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(10));
  EXPECT_TRUE(ssl.Validar("<bb/>", path, msg)) << msg;
}

// The same relative schema name in two folders names two schemas, even when both files have
// the same size and time: each validation uses the one of the current folder, also right
// after the other was used on the same thread.
TEST(SchemaCache, RelativeSchemaNameFollowsTheCurrentFolder) {
  namespace fs = std::filesystem;
  kvtest::ScratchDir dir("kvtest-xsd");
  for (const char* element : {"a", "b"}) {
    fs::create_directories(dir / element);
    std::ofstream(dir / element / "s.xsd")
        << "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"" << element
        << "\"/></xs:schema>";
  }
  // b's file gets a's write time. Both have a one-letter element, so their sizes match too, and
  // only the folder tells them apart.
  fs::last_write_time(dir / "b" / "s.xsd", fs::last_write_time(dir / "a" / "s.xsd"));
  // Restores the starting folder when the test ends, so later tests are not run in the scratch
  // folder.
  struct Voltar {
    fs::path antes = fs::current_path();
    ~Voltar() { fs::current_path(antes); }
  } voltar;
  TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(xsLibXml2);
  std::string msg;
  // Two rounds, so each folder is used right after the other on the same thread.
  for (int vez = 0; vez < 2; ++vez) {
    fs::current_path(dir / "a");
    EXPECT_TRUE(ssl.Validar("<a/>", "s.xsd", msg)) << msg;
    fs::current_path(dir / "b");
    EXPECT_FALSE(ssl.Validar("<a/>", "s.xsd", msg));
    EXPECT_TRUE(ssl.Validar("<b/>", "s.xsd", msg)) << msg;
  }
  // Dropping the compiled schemas leaves the thread's next validations sound.
  schemas::LimparCache();
  // The absolute path is validated twice, which checks both the call that compiles after the cache
  // was cleared and the call after it.
  EXPECT_TRUE(ssl.Validar("<b/>", (dir / "b" / "s.xsd").string(), msg)) << msg;
  EXPECT_TRUE(ssl.Validar("<b/>", (dir / "b" / "s.xsd").string(), msg)) << msg;
}

TEST(SchemaCache, SchemaCannotReachTheNetwork) {
  kvtest::ScratchDir dir("kvtest-xsd");
  auto path = (dir / "net.xsd").string();
  // The include points at a loopback address on port 9. The validation must fail with the generic
  // invalid-schema text rather than use anything from that address.
  std::ofstream(path) << "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                         "<xs:include schemaLocation=\"http://127.0.0.1:9/x.xsd\"/>"
                         "<xs:element name=\"a\"/></xs:schema>";
  TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(xsLibXml2);
  std::string msg;
  EXPECT_FALSE(ssl.Validar("<a/>", path, msg));
  EXPECT_EQ(msg, "Erro: Schema inválido");
}

}  // namespace
