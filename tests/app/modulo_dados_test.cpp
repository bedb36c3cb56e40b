// The data module over a sample company: connections, where each table is
// read from, the tables it opens and the company's user lock.

#include <gtest/gtest.h>

#include "app/core/catalogo_dados.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/table.h"
#include "tests/support/app/empresa_teste.h"

namespace {

namespace fs = std::filesystem;

// Sets one-letter flags of the company's DADOS row.
void MarcaDados(const fs::path& empresa,
                const std::vector<std::pair<std::string, std::string>>& v) {
  xbase::TConnection c(empresa.string());
  xbase::TTable dados(c, "DADOS");
  dados.Open();
  dados.First();
  dados.Edit();
  for (const auto& [campo, valor] : v) dados.FieldByName(campo).SetAsString(valor);
  dados.Post();
}

// Moves a table and its index files from the company to the shared folder.
void MoveParaFirma0(const kvtest::TEmpresaTeste& e, const std::vector<std::string>& arquivos) {
  for (const auto& a : arquivos) fs::rename(e.Empresa() / a, e.Firma0() / a);
}

TEST(ModuloDados, TabelasDoProprioGrupoFicamNaEmpresaAsCompartilhadasNaFirma0) {
  kvtest::TEmpresaTeste e;
  // The sample company shares its entities and unions (ARQ_ENT, ARQ_SID).
  e.Abre();
  TDMeSocial& dm = e.dm();
  EXPECT_EQ(dm.adst_FUNCIONARIOS().FilePath().parent_path(), e.Empresa());
  EXPECT_EQ(dm.adst_EVENTOS().FilePath().parent_path(), e.Empresa());
  EXPECT_EQ(dm.adst_SINDICATOS().FilePath().parent_path(), e.Firma0());
  EXPECT_EQ(dm.adst_FOENTIDADE().FilePath().parent_path(), e.Firma0());
  EXPECT_EQ(&dm.ConexaoDaTabela("sindicat"), &dm.adsceSocial_TABELAS());
  EXPECT_EQ(&dm.ConexaoDaTabela("ES_HIST"), &dm.adsceSocial_EMPRESA());
  // Active tags as the window uses them.
  EXPECT_EQ(dm.adst_FUNCIONARIOS().IndexName(), "FOCODFUN");
  EXPECT_EQ(dm.adst_ES_HIST().IndexName(), "ESCODHIS");
  EXPECT_EQ(dm.adst_FOPLANO().IndexName(), "FOCODPLA");
  EXPECT_EQ(dm.adst_AUTAFA().IndexName(), "");
  dm.adsq_SINDICATOS().Open();
  EXPECT_GE(dm.adsq_SINDICATOS().RecordCount(), 2);
}

TEST(ModuloDados, UmGrupoMarcadoComSEhLidoEGravadoNaPastaCompartilhada) {
  kvtest::TEmpresaTeste e;
  MarcaDados(e.Empresa(), {{"ARQ_EVE", "S"}, {"ARQ_HOR", "S"}});
  MoveParaFirma0(e, {"EVENTOS.DBF", "FOCODEVE.CDX", "FODESEVE.CDX", "FOPLANO.DBF", "FOCODPLA.CDX",
                     "FOHORESC.DBF", "FOHORAR.DBF", "FOCODHOR.cdx", "FOTABESC.DBF"});
  TDMeSocial& dm = e.dm();
  dm.Conecta(e.Empresa().string(), e.Firma0().string(), e.Raiz().string());
  // A dataset made before the flags were read moves once they are.
  EXPECT_THROW(dm.adst_EVENTOS(), xbase::EXBaseError);
  ASSERT_TRUE(dm.AbreTabelas()) << e.prompt.Mensagens.back();
  EXPECT_EQ(dm.adst_EVENTOS().FilePath().parent_path(), e.Firma0());
  EXPECT_EQ(dm.adst_FOPLANO().FilePath().parent_path(), e.Firma0());
  // The schedule tables travel together, so the schedule query joins them.
  EXPECT_EQ(dm.adst_FOTABESC().FilePath().parent_path(), e.Firma0());
  xbase::TQuery& horario = dm.adsq_Auxiliar_HORARIO();
  horario.ParamByName("XCODHORARIO") = xbase::TValue("002");
  horario.Open();
  EXPECT_EQ(horario.RecordCount(), 6);
  dm.adsq_Eventos().Close();
  dm.adsq_Eventos().Open();
  EXPECT_GE(dm.adsq_Eventos().RecordCount(), 20);
  // Queries built by callers land on the table's folder as well.
  auto propria = dm.NovaConsulta("FOTABESC", "select count(*) N from FOTABESC");
  propria->Open();
  EXPECT_GE(propria->FieldByName("N").AsInteger(), 3);
}

TEST(ModuloDados, NomeDesconhecidoOuTabelaAusenteSaoErrosClaros) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  EXPECT_THROW(e.dm().Tabela("adst_NADA"), std::out_of_range);
  fs::remove(e.Empresa() / "FO_AVISOP.DBF");
  e.dm().FechaTabela("adst_FOAVISOP");
  try {
    e.dm().adst_FOAVISOP();
    FAIL() << "tabela ausente aberta";
  } catch (const xbase::EXBaseError& err) {
    EXPECT_NE(std::string(err.what()).find("FO_AVISOP"), std::string::npos) << err.what();
  }
  // AbreTabelas reports a missing table in the error box and answers false.
  fs::remove(e.Empresa() / "FUNAFA.DBF");
  e.dm().FechaTabela("adst_FUNAFA");
  EXPECT_FALSE(e.dm().AbreTabelas());
  EXPECT_TRUE(e.prompt.Mostrou("Situação Atípica encontrado no Sistema\r\r\r"));
}

// The critique's query of one record is made from the catalogue's own names:
// a name given in another case reads the catalogue's, and any other name gets
// no statement at all.
TEST(ModuloDados, ConsultaDaCriticaSoDasTabelasDoCatalogo) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  const TDefConsulta funcionarios = ConsultaDaCritica("funciona");
  EXPECT_EQ(funcionarios.tabela, "FUNCIONA");
  auto q = e.dm().NovaConsulta(funcionarios.tabela, funcionarios.sql);
  q->ParamByName("registro") = xbase::TValue("00001");
  q->Open();
  ASSERT_FALSE(q->IsEmpty());
  EXPECT_EQ(q->FieldByName("CODIGO_FUN").AsString(), "00001");
  for (const char* alheia : {"ES_HIST", "FUNCIONA WHERE 1 = 1 --", "FUNCIONA f, ES_HIST", ""})
    EXPECT_THROW(ConsultaDaCritica(alheia), std::out_of_range) << alheia;
}

}  // namespace
