// The base component: saving documents, the log hook and errors, and the configuration
// factory of a descendant.

#include "foundation/dfe/vrex_dfe.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/config/configuracoes.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_certificates.h"
#include "tests/support/test_ssl.h"

namespace fs = std::filesystem;

namespace {

using kvtest::TestCertificates;

// Prepended to saved text that has no declaration of its own.
constexpr std::string_view kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

class Gravacao : public ::testing::Test {
 protected:
  // Bare file names resolve against this Docs folder inside the scratch folder.
  Gravacao() { dfe.Configuracoes().Arquivos().SetPathSalvar((dir / "Docs").string()); }
  std::string Ler(const fs::path& p) { return TestCertificates::ReadFile(p); }
  std::string Erro(const std::function<void()>& acao) { return kvtest::DFeErrorText(acao); }

  kvtest::ScratchDir dir{"kv-gravar"};
  TVrexDFe dfe;
};

TEST_F(Gravacao, BareNameGoesToPathSalvarAndFullPathToItsFolder) {
  // The Docs folder is created on save, and the declaration is added in front of the text.
  EXPECT_TRUE(dfe.Gravar("a.xml", "<a>ação</a>"));
  EXPECT_EQ(Ler(dir / "Docs/a.xml"), std::string(kDeclaracao) + "<a>ação</a>");

  // A folder argument replaces PathSalvar for a bare name.
  EXPECT_TRUE(dfe.Gravar("b.xml", "<b/>", (dir / "outra").string()));
  EXPECT_TRUE(fs::exists(dir / "outra/b.xml"));

  std::string completo = (dir / "nova/sub/c.xml").string();
  // A full path wins over the folder argument, which is not even created.
  EXPECT_TRUE(dfe.Gravar(completo, "<c/>", (dir / "ignorada").string()));
  EXPECT_TRUE(fs::exists(completo));
  EXPECT_FALSE(fs::exists(dir / "ignorada"));
}

TEST_F(Gravacao, DeclarationAndMarkers) {
  // A text that declares UTF-8 is written as it is held.
  std::string declarado = "<?xml version=\"1.0\" encoding=\"utf-8\"?><r>é</r>";
  dfe.Gravar("d.xml", declarado, "", false);
  EXPECT_EQ(Ler(dir / "Docs/d.xml"), declarado);
  // A signed text without declaration only gets the declaration.
  std::string assinado = "<r><Signature>x</Signature></r>";
  dfe.Gravar("s.xml", assinado, "", true);
  EXPECT_EQ(Ler(dir / "Docs/s.xml"), std::string(kDeclaracao) + assinado);
  // The join marker of event texts is removed.
  dfe.Gravar("m.xml", "<a/><-><-><b/>");
  EXPECT_EQ(Ler(dir / "Docs/m.xml"), std::string(kDeclaracao) + "<a/><b/>");
  // A new save replaces the file.
  dfe.Gravar("m.xml", "<z/>");
  EXPECT_EQ(Ler(dir / "Docs/m.xml"), std::string(kDeclaracao) + "<z/>");
}

TEST_F(Gravacao, FailuresBecomeOneException) {
  // An empty name and a path that ends in a separator both count as no name given.
  EXPECT_EQ(Erro([&] { dfe.Gravar("", "<a/>"); }),
            "Erro ao salvar.\r\nNome de arquivo não informado");
  EXPECT_EQ(Erro([&] { dfe.Gravar((dir / "pasta/").string(), "<a/>"); }),
            "Erro ao salvar.\r\nNome de arquivo não informado");
  // A folder that cannot be made (a file has its name): the cause follows the message.
  dfe.Gravar("arquivo", "<a/>");
  std::string sobArquivo = (dir / "Docs/arquivo/x.xml").string();
  // Only the prefix is checked because the cause text comes from the filesystem.
  EXPECT_TRUE(Erro([&] { dfe.Gravar(sobArquivo, "<a/>"); }).starts_with("Erro ao salvar.\r\n"));
}

TEST_F(Gravacao, NameFromOutsideStaysInItsFolder) {
  // GravarNaPasta takes a bare file name only: parent references, either kind of separator,
  // absolute paths, ".." inside a name and line breaks are all refused with the name in the
  // message.
  for (const char* nome : {"../fora.xml", "..", "sub/x.xml", "..\\fora.xml", "/etc/x.xml",
                           "a..b.xml", "linha\nquebrada.xml"}) {
    EXPECT_EQ(Erro([&] { dfe.GravarNaPasta(nome, "<a/>"); }),
              std::string("Erro ao salvar.\r\nNome de arquivo inválido: ") + nome);
  }
  EXPECT_FALSE(fs::exists(dir / "fora.xml"));
  EXPECT_EQ(Erro([&] { dfe.GravarNaPasta("", "<a/>"); }),
            "Erro ao salvar.\r\nNome de arquivo não informado");

  EXPECT_TRUE(
      dfe.GravarNaPasta("ID1112223330000002019110210203000001-S-5001.xml", "<t/>", "", true));
  EXPECT_TRUE(fs::exists(dir / "Docs/ID1112223330000002019110210203000001-S-5001.xml"));
  EXPECT_TRUE(dfe.GravarNaPasta("t.xml", "<t/>", (dir / "tot").string()));
  EXPECT_TRUE(fs::exists(dir / "tot/t.xml"));
}

TEST_F(Gravacao, HandledErrorsReturnFalse) {
  std::vector<std::string> log;
  // Setting tratado turns the error into a logged "ERRO: " message and a false return instead of a
  // throw.
  dfe.OnGerarLog = [&](const std::string& msg, bool& tratado) {
    log.push_back(msg);
    tratado = true;
  };
  EXPECT_FALSE(dfe.GravarNaPasta("../x.xml", "<a/>"));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "ERRO: Erro ao salvar.\r\nNome de arquivo inválido: ../x.xml");
}

TEST(VrexDFe, GerarExceptionJoinsMessageAndCauseAndLogsIt) {
  TVrexDFe dfe;
  std::vector<std::string> log;
  dfe.OnGerarLog = [&](const std::string& msg, bool&) { log.push_back(msg); };
  std::runtime_error causa("causa");
  try {
    // The message and the cause's text are joined with \r\n, logged with the "ERRO: " prefix and
    // then thrown.
    dfe.GerarException("mensagem", &causa);
    FAIL();
  } catch (const EVrexDFeException& e) {
    EXPECT_STREQ(e.what(), "mensagem\r\ncausa");
  }
  EXPECT_THROW(dfe.GerarException("só"), EVrexDFeException);
  EXPECT_EQ(log, (std::vector<std::string>{"ERRO: mensagem\r\ncausa", "ERRO: só"}));

  bool tratado = true;
  // An empty message clears tratado and never reaches the handler.
  dfe.FazerLog("", tratado);  // empty messages are not logged
  EXPECT_FALSE(tratado);
  EXPECT_EQ(log.size(), 2u);
}

TEST(VrexDFe, AboutAndBaseNames) {
  TVrexDFe dfe;
  EXPECT_EQ(dfe.About(), "VrexDFe Ver: 0.1.0a");
  // The base returns empty model name and namespace; a descendant overrides these.
  EXPECT_EQ(dfe.GetNomeModeloDFe(), "");
  EXPECT_EQ(dfe.GetNameSpaceURI(), "");
}

// A descendant's configuration class comes from its factory, and its values reach the
// facade when it is made.
class TConfiguracoesTeste : public TConfiguracoes {
 public:
  // Set in the constructor so the component can pass them to its SSL facade once the configuration
  // exists.
  explicit TConfiguracoesTeste(TVrexComponent* owner) : TConfiguracoes(owner) {
    WebServices().SetTimeOut(7000);
    Certificados().SetNumeroSerie("ab cd");
  }
  class TGeralTeste : public TGeralConf {
    using TGeralConf::TGeralConf;
  };

 protected:
  // Makes Geral() hold the test subclass.
  std::unique_ptr<TGeralConf> CriarGeralConf() override {
    return std::make_unique<TGeralTeste>(*this);
  }
};

class TComponenteTeste : public TVrexDFe {
 public:
  // Called in the derived constructor so that virtual dispatch reaches this class's
  // CriarConfiguracoes; from the base constructor the base factory would run instead.
  TComponenteTeste() { Configuracoes(); }
  std::string GetNameSpaceURI() const override { return "http://exemplo/ns"; }

 protected:
  std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override {
    return std::make_unique<TConfiguracoesTeste>(this);
  }
};

TEST(VrexDFe, DescendantConfigurationComesFromItsFactory) {
  TComponenteTeste dfe;
  TConfiguracoes& cfg = dfe.Configuracoes();
  EXPECT_NE(dynamic_cast<TConfiguracoesTeste*>(&cfg), nullptr);
  EXPECT_NE(dynamic_cast<TConfiguracoesTeste::TGeralTeste*>(&cfg.Geral()), nullptr);
  EXPECT_EQ(dfe.SSL().TimeOut(), 7000);
  // The serial number reaches SSL with its space removed and in upper case.
  EXPECT_EQ(dfe.SSL().NumeroSerie(), "ABCD");
  // The namespace comes from this class's override of GetNameSpaceURI.
  EXPECT_EQ(dfe.SSL().NameSpaceURI(), "http://exemplo/ns");
}

}  // namespace
