// The documents of a run in the work folder: deleted before every run and
// query, archived under the protocol once the lot was received or answered.

#include <gtest/gtest.h>

#include <fstream>

#include "app/run/arquivos_rodada.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, so documents can be placed straight into an employer subfolder
// or Logsxml/<protocol>. Binary mode keeps the text byte for byte for the exact FileText
// comparisons.
void Escreve(const fs::path& arquivo, const std::string& texto) {
  fs::create_directories(arquivo.parent_path());
  std::ofstream(arquivo, std::ios::binary) << texto;
}

// Fixture with one company of one employee. SetUp points the run's directory at the company
// folder, so every path these tests check sits under e.Empresa(), and the work folder is its
// DocseSocial subfolder.
class ArquivosLote : public ::testing::Test {
 protected:
  void SetUp() override {
    e.Abre();
    e.inicio().DadosInicio().diretorio = e.Empresa().string();
    e.inicio().Configuracoes().ConfiguraComponenteVrex();
  }
  TfrmeSocial& frm() { return e.frm(); }
  fs::path Trabalho() const { return e.Empresa() / "DocseSocial"; }

  kvtest::TEmpresaTeste e{"--employees 1"};
};

// Deletion matches the .xml extension in any case, so B.XML goes. It also reaches the employer's
// subfolder. Kept are a name whose whole stem is ".xml", a directory named like a document, and
// the archive under Logsxml.
TEST_F(ArquivosLote, ApagaSoOsXmlDaPastaEDaSubpastaDoEmpregador) {
  const std::string empregador = frm().edt_IDEMPREGADO.Text;
  Escreve(Trabalho() / "a-env-lot.xml", "a");
  Escreve(Trabalho() / "B.XML", "b");
  Escreve(Trabalho() / "nota.txt", "c");
  Escreve(Trabalho() / ".xml", "g");  // a hidden file, with no extension
  fs::create_directories(Trabalho() / "pasta.xml");
  fs::create_symlink(Trabalho() / "nota.txt", Trabalho() / "ligacao.xml");
  Escreve(Trabalho() / empregador / "ID1-S-1000.xml", "d");
  Escreve(Trabalho() / "Logsxml" / "123456789012" / "guardado.xml", "e");
  ApagaXMLs(frm(), frm().edt_IDEMPREGADO.Text);
  EXPECT_FALSE(fs::exists(Trabalho() / "a-env-lot.xml"));
  EXPECT_FALSE(fs::exists(Trabalho() / "B.XML"));
  EXPECT_FALSE(fs::exists(Trabalho() / empregador / "ID1-S-1000.xml"));
  EXPECT_TRUE(fs::exists(Trabalho() / "nota.txt"));
  EXPECT_TRUE(fs::exists(Trabalho() / ".xml"));
  EXPECT_TRUE(fs::is_directory(Trabalho() / "pasta.xml"));
  // symlink_status looks at the link itself, so this proves the link was removed while its target
  // nota.txt stayed.
  EXPECT_FALSE(fs::exists(fs::symlink_status(Trabalho() / "ligacao.xml")));  // a link to a file
  EXPECT_TRUE(fs::exists(Trabalho() / "Logsxml" / "123456789012" / "guardado.xml"));
  EXPECT_TRUE(e.prompt.Mensagens.empty());

  // An employer id that is a path of its own is not followed.
  Escreve(e.Empresa() / "fora.xml", "f");
  // With ".." the employer subfolder would resolve to the company folder itself; fora.xml there
  // must survive.
  frm().edt_IDEMPREGADO.Text = "..";
  ApagaXMLs(frm(), frm().edt_IDEMPREGADO.Text);
  EXPECT_TRUE(fs::exists(e.Empresa() / "fora.xml"));
}

// The archive folder is the protocol's last 15 characters, or the whole protocol when it is
// shorter. The 30-character "1.2.201904.0000000000000000123" keeps "000000000000123", and the 20
// digits keep "678901234567890".
TEST_F(ArquivosLote, ArquivaNaPastaDoProtocoloPelosUltimos15Caracteres) {
  struct Caso {
    std::string protocolo;
    std::string pasta;
  };
  const Caso casos[] = {
      {"123456789012", "123456789012"},
      {"1.2.201904.0000000000000000123", "000000000000123"},
      {"12345678901234567890", "678901234567890"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.protocolo);
    // The documents are written again on each case because the previous case moved or deleted
    // them.
    Escreve(Trabalho() / "20190415102030-env-lot.xml", "lote");
    Escreve(Trabalho() / "20190415102030-rec.xml", "recibo");
    Escreve(Trabalho() / "20190415102031-ped-sit.xml", "pedido");
    Escreve(Trabalho() / "Resp-1.xml", "resposta");
    Escreve(Trabalho() / "ID1112223330000002019041510203000001-S-1000.xml", "evento");
    ArquivaXMLsProtocolo(frm(), c.protocolo);
    const fs::path destino = Trabalho() / "Logsxml" / c.pasta;
    EXPECT_EQ(kvtest::FileText(destino / "20190415102030-env-lot.xml"), "lote");
    EXPECT_EQ(kvtest::FileText(destino / "20190415102030-rec.xml"), "recibo");
    EXPECT_EQ(kvtest::FileText(destino / "ID1112223330000002019041510203000001-S-1000.xml"),
              "evento");
    EXPECT_FALSE(fs::exists(destino / "20190415102031-ped-sit.xml"));
    EXPECT_FALSE(fs::exists(destino / "Resp-1.xml"));
    // Any file left in the work folder fails here, so the request and answer documents that were
    // not archived must have been deleted.
    for (const auto& entrada : fs::directory_iterator(Trabalho()))
      EXPECT_TRUE(entrada.is_directory()) << entrada.path();
  }
}

// An incoming lote.xml that collides with lote.xml and lote-2.xml takes the first free suffix, -3,
// and no archived copy is overwritten.
TEST_F(ArquivosLote, DocumentoJaArquivadoGanhaNomeLivreENaoSePerde) {
  const fs::path destino = Trabalho() / "Logsxml" / "123456789012";
  Escreve(destino / "lote.xml", "primeiro");
  Escreve(destino / "lote-2.xml", "segundo");
  Escreve(Trabalho() / "lote.xml", "terceiro");
  ArquivaXMLsProtocolo(frm(), "123456789012");
  EXPECT_EQ(kvtest::FileText(destino / "lote.xml"), "primeiro");
  EXPECT_EQ(kvtest::FileText(destino / "lote-2.xml"), "segundo");
  EXPECT_EQ(kvtest::FileText(destino / "lote-3.xml"), "terceiro");
  EXPECT_FALSE(fs::exists(Trabalho() / "lote.xml"));
  // The next run's cleaning finds nothing of it left to delete.
  ApagaXMLs(frm(), frm().edt_IDEMPREGADO.Text);
  // The cleaning skips Logsxml, so the archived copy is still intact.
  EXPECT_EQ(kvtest::FileText(destino / "lote-3.xml"), "terceiro");
}

// A protocol of ".." or one holding a separator throws before anything moves, so lote.xml stays in
// the work folder.
TEST_F(ArquivosLote, ProtocoloQueNaoEhUmNomeDePastaEhRecusado) {
  Escreve(Trabalho() / "lote.xml", "x");
  EXPECT_THROW(ArquivaXMLsProtocolo(frm(), ".."), std::runtime_error);
  EXPECT_THROW(ArquivaXMLsProtocolo(frm(), "1/2"), std::runtime_error);
  EXPECT_TRUE(fs::exists(Trabalho() / "lote.xml"));
}

}  // namespace
