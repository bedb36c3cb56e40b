// The movement critique over the sample company: records each carrying one
// problem (copies of the company's own rows with one field changed), clean
// records, and the report built from the lines.

#include <gtest/gtest.h>

#include <map>

#include "app/shortcuts/atalho_evento.h"
#include "app/stages/consulta_pendencias.h"
#include "app/stages/lista_pendencias.h"
#include "tests/support/app/empresa_teste.h"

namespace {

using TAlteracoes = std::map<std::string, std::string>;

// A pending row as the critique reads it.
TPendencia P(const std::string& tipo, const std::string& registro, bool marcado = true) {
  // The flag goes to checkbox; row "S-1000" "1" is left unmarked in the first test and produces no
  // line there, while marked alone it does, so unmarked rows are passed over.
  TPendencia p;
  p.tipo = tipo;
  p.registro = registro;
  p.checkbox = marcado;
  return p;
}

// Appends a copy of the table's first row with a new key and some fields
// changed ("" clears a field).
void Copia(xbase::TTable& t, const std::string& campoChave, const std::string& chave,
           const TAlteracoes& alteracoes) {
  // The first row's fields are read into a vector before Append, so the new record is filled from
  // that snapshot rather than from whatever row the cursor is on after Append.
  t.First();
  std::vector<std::string> bytes;
  for (int i = 0; i < t.FieldCount(); ++i) bytes.push_back(t.Fields(i).AsBytes());
  t.Append();
  // SetAsBytes copies each field raw, whatever its type; the index is cast because the vector
  // takes size_t.
  for (int i = 0; i < t.FieldCount(); ++i) t.Fields(i).SetAsBytes(bytes[static_cast<size_t>(i)]);
  // The key is set after the bulk copy; without this the new row would repeat the first row's key.
  t.FieldByName(campoChave).SetAsString(chave);
  // The changes come after the key, so an entry naming the key field would win; std::map applies
  // them in field-name order.
  for (const auto& [campo, valor] : alteracoes) {
    if (valor.empty())
      t.FieldByName(campo).Clear();
    else
      t.FieldByName(campo).SetAsString(valor);
  }
  // Post stores the appended row; the critique reads the table afterwards and sees it.
  t.Post();
}

// Opens the sample company and catches every report the critique would show, so a test can count
// and inspect them.
class CriticaMovimento : public ::testing::Test {
 protected:
  void SetUp() override {
    empresa_.Abre();
    // Replacing MostraRelatorio keeps reports off screen; an empty relatorios_ therefore means no
    // report was built.
    empresa_.inicio().Relatorios().MostraRelatorio = [this](const TRelatorio& r) {
      relatorios_.push_back(r);
    };
  }
  TfrmeSocial& frm() { return empresa_.frm(); }
  TDMeSocial& dm() { return empresa_.dm(); }
  // The critique "Criticar Movimento" runs: the pending page's.
  TCriticaMovimento& critica() { return pagina_.Critica(); }
  // Copies the validation list into a vector so EXPECT_EQ can compare it whole against the
  // expected lines.
  std::vector<std::string> Linhas() {
    const auto& linhas = frm().Modo().lista_validacoes.Itens();
    return {linhas.begin(), linhas.end()};
  }

  // empresa_ is declared before pagina_, so it is constructed first; pagina_'s initializer reads
  // empresa_.inicio().
  kvtest::TEmpresaTeste empresa_;
  TListaPendencias pagina_{empresa_.inicio().Etapas()};
  std::vector<TRelatorio> relatorios_;
};

// Each copy below changes one thing against a record that otherwise passes, so each yields exactly
// its own line.
TEST_F(CriticaMovimento, EachRecordGetsTheLineOfItsOneProblem) {
  TDMeSocial& d = dm();
  // The sample employer lacks only INDSITPF; every copy fills it.
  Copia(d.adst_S1000(), "NO_REG", "2", {{"CLASSTRIB", "21"}, {"INDSITPF", "0"}});
  Copia(d.adst_S1000(), "NO_REG", "3",
        {{"CLASSTRIB", "21"}, {"TPINSC", "2"}, {"NATJURID", ""}, {"INDSITPF", "0"}});
  // Register option 7 is out of the listed range; record 4's "X" gives the same line.
  Copia(d.adst_S1005(), "NO_REG", "3", {{"REGPT", "7"}});
  Copia(d.adst_S1005(), "NO_REG", "4", {{"REGPT", "X"}});
  // Records 5 and 7 both give the "não preenchido" line: "X" and an empty APR_CONT are treated
  // alike here.
  Copia(d.adst_S1005(), "NO_REG", "5", {{"APR_CONT", "X"}, {"CONTENTED", ""}});
  // APR_CONT 1 with the process number cleared gives the judicial-process line instead.
  Copia(d.adst_S1005(), "NO_REG", "6", {{"APR_CONT", "1"}, {"APR_NRPROC", ""}});
  Copia(d.adst_S1005(), "NO_REG", "7", {{"APR_CONT", ""}, {"CONTENTED", ""}});
  // TPINSC 2 on an establishment gives the FAP line.
  Copia(d.adst_S1005(), "NO_REG", "8", {{"TPINSC", "2"}});
  Copia(d.adst_EVENTOS(), "CODIGO_EVE", "999", {{"NATRUBR", ""}});
  // Only the cleared FPAS produces a line; the other three changes give none.
  Copia(d.adst_S1020(), "NO_REG", "90",
        {{"FPAS", ""}, {"TP_LOTA", "03"}, {"TPINSC", "1"}, {"NRINSC", "11222333000181"}});
  Copia(d.adst_FUNCAO(), "COD_FUNC", "99999", {{"CBO_FUNC", ""}});
  Copia(d.adst_FOTABESC(), "COD_ESC", "999", {{"DURJORNADA", ""}});
  Copia(d.adst_ES_PROCJ(), "COD_REG", "90", {{"INDMATPRO", ""}});
  Copia(d.adst_FUNCIONARIOS(), "CODIGO_FUN", "99991", {{"PAIS_NAC", ""}});
  Copia(d.adst_FUNCIONARIOS(), "CODIGO_FUN", "99992", {{"CODCATEG", ""}});
  Copia(d.adst_FUNAFA(), "CODIGO_AFA", "999999", {{"INFOMTV", ""}});
  Copia(d.adst_FOAVISOP(), "NO_REG", "90", {{"TPAVPREV", ""}});
  Copia(d.adst_S2260(), "NO_REG", "90", {{"CD_ESOCIAL", ""}});
  Copia(d.adst_FOCADAUT(), "CODCAD_AUT", "99999", {{"CEP_AUT", ""}});

  // 23 rows give 18 lines. S-1000 "3", S-1005 "2", S-1030 "O'X" and S-2206 "00001" give none, and
  // unmarked S-1000 "1" is skipped.
  std::vector<TPendencia> pendencias = {
      P("S-1000", "2", true),      P("S-1000", "3", true),     P("S-1005", "2", true),
      P("S-1005", "3", true),      P("S-1005", "4", true),     P("S-1005", "5", true),
      P("S-1005", "6", true),      P("S-1005", "7", true),     P("S-1005", "8", true),
      P("S-1010", "999", true),    P("S-1020", "90", true),    P("S-1030", "99999", true),
      P("S-1030", "O'X", true),    P("S-1050", "999", true),   P("S-1070", "90", true),
      P("S-2200", "99991", true),  P("S-2200", "99992", true), P("S-2206", "00001", true),
      P("S-2230", "999999", true), P("S-2250", "90", true),    P("S-2260", "90", true),
      P("S-2300", "99999", true),  P("S-1000", "1", false),
  };
  // The lines come out in the pending list's order, grouped as the rows are.
  critica().CriticaMovimento(pendencias);
  const std::vector<std::string> esperadas = {
      "S-1000: Registro: 2. Para classificação tributária 21 ou 22 a inscrição do empregador "
      "deve ser CPF (tipo de inscrição 2)\r",
      "S-1005: Registro: 3. Opção de registro de ponto deve ser 0, 1, 2, 3, 4, 5 ou 6 \r",
      // Not a number: the record's line, and the critique goes on.
      "S-1005: Registro: 4. Opção de registro de ponto deve ser 0, 1, 2, 3, 4, 5 ou 6 \r",
      "S-1005: Registro: 5. Indicativo de contratação de aprendiz não preenhido\r",
      "S-1005: Registro: 6. Para Indicativo de contratação de aprendiz igual a 1 deve "
      "serinformado um processo judicial\r",
      "S-1005: Registro: 7. Indicativo de contratação de aprendiz não preenhido\r",
      "S-1005: Registro: 8. Não preencher FAP para pessoa física\r",
      "S-1010: Registro: 999. Natureza da rubrica não preenchido\r",
      "S-1020: Registro: 90. FPAS não preenchido\r",
      "S-1030: Registro: 99999. Código CBO do cargo não preenchido\r",
      "S-1050: Registro: 999. Duração da Jornada não preenchida\r",
      "S-1070: Registro: 90. Indicativo da matéra do processo não preenchido\r",
      "S-2200: Registro: 99991. Nacionalidade não preenchido\r",
      "S-2200: Registro: 99992. Categoria do Trabalhador não preenchida\r",
      "S-2230: Registro: 999999. Informar se Afast. decorre de mesmo motivo afast. ant. (60 "
      "dias)\r",
      "S-2250: Registro: 90. Tipo de aviso não preenchido\r",
      "S-2260: Registro: 90Código atribuído pela empresa que identifica a convocação para "
      "trabalho intermitente não preenchido\r",
      "S-2300: Registro: 99999. CEP não preenchido\r",
  };
  EXPECT_EQ(Linhas(), esperadas);
  // A marked row with no matching record, such as S-2206 "00001", adds no prompt message when
  // other rows do find records.
  EXPECT_TRUE(empresa_.prompt.Mensagens.empty()) << empresa_.prompt.Mensagens.front();

  // One report entry per line; entry 3 is record 4's, and its descricao keeps the trailing "\r".
  ASSERT_EQ(critica().VTRelatorioCriticaMovimento.size(), esperadas.size());
  EXPECT_EQ(critica().VTRelatorioCriticaMovimento[3].tipo, "S-1005");
  EXPECT_EQ(critica().VTRelatorioCriticaMovimento[3].descricao, esperadas[3]);
  // The whole critique builds one report, however many event types have lines.
  ASSERT_EQ(relatorios_.size(), 1u);
  const TRelatorio& r = relatorios_[0];
  EXPECT_EQ(r.Titulo, "Relatório de Críticas do Esocial");
  EXPECT_EQ(r.Cabecalho, (std::vector<std::string>{
                             "Data: 15/04/2019", "Empresa: Padaria e Confeitaria São João Ltda"}));
  std::vector<std::string> titulos;
  // One group per event type that has lines, in list order; S-2206 has none and no group.
  for (const auto& g : r.Grupos) titulos.push_back(g.Titulo);
  EXPECT_EQ(titulos,
            (std::vector<std::string>{
                "S-1000 - Informações do Empregador/Contribuinte/Órgão Público",
                "S-1005 - Tabela de Estabelecimentos, Obras ou Unidades de Órgãos Públicos",
                "S-1010 - Tabela de Rubricas",
                "S-1020 - Tabela de Lotações Tributárias",
                "S-1030 - Tabela de Cargos/Empregos Públicos",
                "S-1050 - Tabela de Horários/Turnos de Trabalho",
                "S-1070 - Tabela de Processos Administrativos/Judiciais",
                "S-2200 - Cadastramento Inicial do Vínculo e Admissão/Ingresso de "
                "Trabalhador",
                "S-2230 - Afastamento Temporário",
                "S-2250 - Aviso Prévio",
                "S-2260 - Convocação para Trabalho Intermitente",
                "S-2300 - Trabalhador Sem Vínculo de Emprego/Estatutário - Início",
            }));
  // Group 1 is S-1005: records 3 through 8 give 6 lines.
  EXPECT_EQ(r.Grupos[1].Linhas.size(), 6u);
  // Report cells drop the trailing "\r" that the on-screen line carries.
  EXPECT_EQ(r.Grupos[0].Linhas[0][0], esperadas[0].substr(0, esperadas[0].size() - 1));
  // 18 equals esperadas.size(), the count of lines.
  EXPECT_EQ(r.TextoTotal(), "Total de erros: 18");
}

TEST_F(CriticaMovimento, SampleEmployerMissesOnlyTheSituationOfAPerson) {
  // The sample employer alone yields just this line, which is why every S-1000 copy above fills
  // INDSITPF.
  critica().CriticaMovimento({P("S-1000", "1", true)});
  EXPECT_EQ(Linhas(), std::vector<std::string>{
                          "S-1000: Registro: 1. indicativo da situação PF  não preenchido.\r"});
}

TEST_F(CriticaMovimento, ThreeProblemsOfOneRecordThreeLinesTotalThree) {
  // Three fields are cleared, but only the name and CBO give lines.
  Copia(dm().adst_FUNCAO(), "COD_FUNC", "99999",
        {{"DESC_FUNC", ""}, {"CBO_FUNC", ""}, {"CD_ESOCIAL", ""}});
  // Class 85 with NATJURID 2062 gives the legal-nature line; INDSITPF is filled so it stands
  // alone.
  Copia(dm().adst_S1000(), "NO_REG", "2",
        {{"CLASSTRIB", "85"}, {"NATJURID", "2062"}, {"INDSITPF", "0"}});
  critica().CriticaMovimento({P("S-1030", "99999", true)});
  EXPECT_EQ(Linhas(), (std::vector<std::string>{
                          "S-1030: Registro: 99999. Nome do cargo não preenchido\r",
                          "S-1030: Registro: 99999. Código CBO do cargo não preenchido\r"}));
  // CD_ESOCIAL is not checked for jobs: two lines, total 2.
  ASSERT_EQ(relatorios_.size(), 1u);
  EXPECT_EQ(relatorios_[0].TextoTotal(), "Total de erros: 2");
  // The second run replaces the list rather than adding to it: only its own line remains.
  critica().CriticaMovimento({P("S-1000", "2", true)});
  EXPECT_EQ(Linhas(), std::vector<std::string>{
                          "S-1000: Registro: 2. Natureza Jurídica deve iniciar por 1 quando "
                          "classificação tributária for 85\r"});
}

TEST_F(CriticaMovimento, WhatIsToldWhenThereIsNothingToCriticise) {
  struct TCaso {
    std::vector<TPendencia> pendencias;
    std::string mensagem;
  };
  // Each case ends with one prompt message and no report. S-1030's text key "NAOHA" is merely not
  // found, while the S-1005 key "um" makes the validation fail.
  const std::vector<TCaso> casos = {
      {{}, " Nenhuma pendência listada. "},
      {{P("S-1000", "1", false)}, "Nenhum evento selecionado"},
      {{P("S-2206", "00001", true), P("S-2206", "00002", true)}, " Nenhum registro encontrado "},
      {{P("S-1030", "NAOHA", true)}, " Nenhum registro encontrado "},
      {{P("S-1005", "um", true)}, " Falha na validação dos registros. Erro: Registro inválido: um"},
  };
  for (const TCaso& c : casos) {
    // Cleared per case so each comparison sees only that case's message.
    empresa_.prompt.Mensagens.clear();
    critica().CriticaMovimento(c.pendencias);
    EXPECT_EQ(empresa_.prompt.Mensagens, std::vector<std::string>{c.mensagem});
  }
  // None of the five cases produced a report.
  EXPECT_TRUE(relatorios_.empty());
}

TEST(EventosNaoEnviadosMes, ListsTheMovementItemsNeverSent) {
  kvtest::TEmpresaTeste empresa;
  empresa.Abre();
  TfrmeSocial& frm = empresa.frm();
  std::vector<TRelatorio> relatorios;
  empresa.inicio().Relatorios().MostraRelatorio = [&](const TRelatorio& r) {
    relatorios.push_back(r);
  };
  frm.labelEmpresa.Caption = "Padaria";
  // Every item marked as sent: no report.
  xbase::TTable& eventos = empresa.dm().adst_EVENTOS();
  // Each row is edited and posted one at a time; the loop leaves the cursor at Eof.
  for (eventos.First(); !eventos.Eof(); eventos.Next()) {
    eventos.Edit();
    eventos.FieldByName("CDES_REG").SetAsInteger(7);
    eventos.Post();
  }
  // With no item unsent, no report is built at all, not even an empty one.
  TAtalhoEvento(frm).verificaEventosNaoEnviadosMes(frm.labelEmpresa.Caption);
  EXPECT_TRUE(relatorios.empty());
  // One item of the movement back to unsent.
  auto mov =
      empresa.dm().NovaConsulta("FOMOVIM", "SELECT EVE_01_MOV FROM FOMOVIM WHERE EVE_01_MOV <> ''");
  mov->Open();
  ASSERT_FALSE(mov->IsEmpty());
  const std::string item = mov->FieldByName("EVE_01_MOV").AsString();
  // The event row for that item gives the description expected in the report's second column.
  ASSERT_TRUE(eventos.Locate({"CODIGO_EVE"}, {xbase::TValue(item)}));
  const std::string descricao = eventos.FieldByName("DESC_EVE").AsString();
  eventos.Edit();
  eventos.FieldByName("CDES_REG").SetAsInteger(0);
  eventos.Post();
  // Only the item reset to 0 is listed: one group, one line, quantity 1.
  TAtalhoEvento(frm).verificaEventosNaoEnviadosMes(frm.labelEmpresa.Caption);
  ASSERT_EQ(relatorios.size(), 1u);
  const TRelatorio& r = relatorios[0];
  EXPECT_EQ(r.Titulo, "Relatório dos eventos mensais não enviados");
  // The company name comes from the caption passed in, not from the company's records.
  EXPECT_EQ(r.Cabecalho, (std::vector<std::string>{"Data: 15/04/2019", "Empresa: Padaria"}));
  ASSERT_EQ(r.Colunas.size(), 2u);
  EXPECT_EQ(r.Colunas[0].Titulo, "Código");
  ASSERT_EQ(r.Grupos.size(), 1u);
  EXPECT_EQ(r.Grupos[0].Linhas, (std::vector<std::vector<std::string>>{{item, descricao}}));
  EXPECT_EQ(r.TextoTotal(), "Quantidade: 1");
}

}  // namespace
