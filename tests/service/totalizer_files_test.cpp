// Saving the totalizers of a query answer: names built only from a well-formed
// event Id and totalizer type, files written by the component into its folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "esocial/service/ret_consulta_lote.h"
#include "esocial/service/totalizador_arquivo.h"
#include "foundation/config/configuracoes.h"
#include "foundation/dfe/vrex_dfe.h"
#include "tests/service/answer_fixtures.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_certificates.h"

namespace fs = std::filesystem;

namespace {

// 36 characters, "ID" followed by 34 digits. The cases below reject 35 and 37 characters, a
// lowercase prefix and a non-digit.
constexpr const char* kId = "ID1123456780000002024030109000000001";

// A valid Id plus a type of "S" and four digits gives "<Id>-<type>.xml". Every other input gives
// an empty name, including path separators, "..", a newline and a lowercase s.
TEST(TotalizerFiles, NameOnlyFromAWellFormedIdAndType) {
  struct Caso {
    std::string id;
    std::string tipo;
    std::string nome;
  };
  const std::string id = kId;
  const Caso casos[] = {
      {id, "S5001", id + "-S5001.xml"},
      {id, "S5013", id + "-S5013.xml"},
      {id.substr(0, 35), "S5001", ""},
      {id + "0", "S5001", ""},
      {"id" + id.substr(2), "S5001", ""},
      {"ID112345678000000202403010900000000A", "S5001", ""},
      {"../../../../etc/cron.d/ID1123456789", "S5001", ""},
      {"", "S5001", ""},
      {id, "s5001", ""},
      {id, "S500", ""},
      {id, "S50011", ""},
      {id, "S5001/../../x", ""},
      {id, "S5\n01", ""},
      {id, "", ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(NomeArquivoTotalizador(c.id, c.tipo), c.nome) << c.id << " / " << c.tipo;
}

// Builds a minimal evento: an empty retornoEvento followed by the given tot elements.
std::string Evento(const std::string& id, const std::string& tots) {
  return "<evento Id=\"" + id + "\"><retornoEvento/>" + tots + "</evento>";
}

std::string Tot(const std::string& tipo, const std::string& xml) {
  return "<tot tipo=\"" + tipo + "\">" + xml + "</tot>";
}

// The answer holds three events: a good Id with S5001, S5002 and an empty S5011; a traversal Id;
// and a good Id with a traversal type.
class TotalizerFilesSaved : public ::testing::Test {
 protected:
  TotalizerFilesSaved() {
    // With no folder passed, files go to the component's save path, dir/Docs.
    dfe.Configuracoes().Arquivos().SetPathSalvar((dir / "Docs").string());
    std::string eventos =
        Evento(kId, Tot("S5001", s5001) + Tot("S5002", s5002) + Tot("S5011", "")) +
        Evento("../../fora", Tot("S5001", s5001)) +
        Evento("ID1123456780000002024030109000000002", Tot("../S5001", s5002));
    ret.Leitor.Arquivo =
        "<eSocial><retornoProcessamentoLoteEventos><status><cdResposta>201</cdResposta>"
        "</status><retornoEventos>" +
        eventos + "</retornoEventos></retornoProcessamentoLoteEventos></eSocial>";
    // EXPECT inside the constructor records a failure but still lets the test body run.
    EXPECT_TRUE(ret.LerXml()) << ret.MsgErro();
  }

  // Lists every entry, directories included, relative to pasta and sorted, so "Docs" itself shows
  // up.
  std::vector<std::string> Arquivos(const fs::path& pasta) {
    std::vector<std::string> nomes;
    for (const auto& e : fs::recursive_directory_iterator(pasta))
      nomes.push_back(fs::relative(e.path(), pasta).string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
  }

  // The XML declaration is removed so the fixture can be embedded inside the answer document. The
  // saved file gets one again.
  const std::string s5001 = RemoveXmlDeclaration(svctest::Fixture("s5001_dois_estab.xml"));
  const std::string s5002 = RemoveXmlDeclaration(svctest::Fixture("s5002_pgto_exterior.xml"));
  kvtest::ScratchDir dir{"kv-totalizadores"};
  TVrexDFe dfe;
  TRetConsultaLote ret;
  std::vector<std::string> avisos;
  TOnMensagemRetorno aviso = [this](const std::string& m) { avisos.push_back(m); };
};

TEST_F(TotalizerFilesSaved, ThroughTheComponentIntoItsFolder) {
  // Returns 2 files. The empty S5011 is skipped without a warning, and the two bad names are
  // skipped with one.
  EXPECT_EQ(SalvarTotalizadores(ret, dfe, "", aviso), 2);
  const std::string id = kId;
  EXPECT_EQ(Arquivos(dir.path()), (std::vector<std::string>{"Docs", "Docs/" + id + "-S5001.xml",
                                                            "Docs/" + id + "-S5002.xml"}))
      << "no file for the empty totalizer, none for the two names from bad answers";
  EXPECT_EQ(kvtest::TestCertificates::ReadFile(dir / ("Docs/" + id + "-S5001.xml")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + s5001);
  // One warning per rejected name, in the order the events appear.
  ASSERT_EQ(avisos.size(), 2u);
  EXPECT_EQ(avisos[0],
            "Totalizador não salvo: Id do evento \"../../fora\" ou tipo \"S5001\" fora do "
            "formato esperado.");
  EXPECT_NE(avisos[1].find("\"../S5001\""), std::string::npos) << avisos[1];
}

TEST_F(TotalizerFilesSaved, IntoAGivenFolderOrThroughAWriter) {
  // A given folder replaces Docs, and the same two files are written there.
  EXPECT_EQ(SalvarTotalizadores(ret, dfe, (dir / "Totais").string()), 2);
  EXPECT_EQ(Arquivos(dir / "Totais").size(), 2u);

  std::vector<std::string> nomes;
  // The writer overload calls the lambda for each valid name. Its return value decides whether
  // that file counts toward the total.
  int salvos = SalvarTotalizadores(
      ret,
      [&](const std::string& nome, const std::string& xml) {
        nomes.push_back(nome);
        return xml == s5001;  // only the first counts as written
      },
      aviso);
  // Both valid names reach the writer, but only the S5001 call returns true, so 1.
  EXPECT_EQ(salvos, 1);
  EXPECT_EQ(nomes, (std::vector<std::string>{std::string(kId) + "-S5001.xml",
                                             std::string(kId) + "-S5002.xml"}));
}

}  // namespace
