// The pending list of a sample company: each selection of the pending query
// against the company's own tables (counted apart with a plain table walk),
// the stage and type groups, the type filter, the ticks, and the shared
// FIRMA0 tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "app/reports/relatorio.h"
#include "app/stages/consulta_pendencias.h"
#include "app/stages/lista_pendencias.h"
#include "tests/app/builders/construtor_teste.h"
#include "tests/support/app/empresa_teste.h"

namespace {

namespace fs = std::filesystem;

using kvtest::Texto;

// An empty CDES_REG counts as 0, which the tests read as a row not yet marked.
int64_t Marca(xbase::TTable& t) {
  return t.FieldByName("CDES_REG").IsEmpty() ? 0 : t.FieldByName("CDES_REG").AsInteger();
}

// Pointers into `l`, which must outlive the map.
std::map<std::string, std::vector<const TPendencia*>> PorTipo(const std::vector<TPendencia>& l) {
  // The map sorts types by key, and each vector keeps the rows in the list's order.
  std::map<std::string, std::vector<const TPendencia*>> m;
  for (const TPendencia& p : l) m[p.tipo].push_back(&p);
  return m;
}
// Deleting the rvalue overload stops a call on a temporary list, whose pointers would dangle as
// soon as the call returned.
void PorTipo(std::vector<TPendencia>&&) = delete;

// Returns the first row with that type and record key, or nullptr when there is none.
const TPendencia* Acha(const std::vector<TPendencia>& l, const std::string& tipo,
                       const std::string& registro) {
  for (const TPendencia& p : l)
    if (p.tipo == tipo && p.registro == registro) return &p;
  return nullptr;
}

// Each test opens a fresh sample company of ten employees.
class Pendencias : public ::testing::Test {
 protected:
  Pendencias() : empresa("--employees 10") {}
  void SetUp() override { empresa.Abre(); }
  TDMeSocial& dm() { return empresa.dm(); }
  THistorico& historico() { return empresa.historico(); }
  kvtest::TEmpresaTeste empresa;
};

TEST_F(Pendencias, CadaSelecaoListaOsRegistrosSemMarcaDaSuaTabela) {
  // What a plain walk of each table says is pending (the tables as the
  // sample company writes them: nothing sent yet).
  std::set<std::string> demitidos;
  // The walk starts from the table's current row with no First, so it runs before any other walk
  // moves FUNCIONARIOS.
  for (xbase::TTable& f = dm().adst_FUNCIONARIOS(); !f.Eof(); f.Next())
    if (Texto(f, "SITUAC_FUN") == "D") demitidos.insert(Texto(f, "CODIGO_FUN"));
  ASSERT_FALSE(demitidos.empty()) << "the fixture has a dismissed employee";

  // One selection per row: its type, the dataset and key column it lists, the employee column
  // whose dismissed employees it drops, and todas for selections that list marked rows as well.
  struct TEsperado {
    const char* tipo;
    const char* dataset;
    const char* chave;
    const char* funcionario;  // the employee column that excludes the dismissed
    bool todas = false;       // every row, marked or not
  };
  // Only S-2206 and S-2260 list every row; the others list only rows whose CDES_REG is 0.
  const TEsperado esperados[] = {
      {"S-1000", "adst_S1000", "NO_REG", nullptr},
      {"S-1005", "adst_S1005", "NO_REG", nullptr},
      {"S-1010", "adst_EVENTOS", "CODIGO_EVE", nullptr},
      {"S-1020", "adst_S1020", "NO_REG", nullptr},
      {"S-1030", "adst_FUNCAO", "COD_FUNC", nullptr},
      {"S-1050", "adst_FOTABESC", "COD_ESC", nullptr},
      {"S-1070", "adst_ES_PROCJ", "COD_REG", nullptr},
      {"S-2200", "adst_FUNCIONARIOS", "CODIGO_FUN", "CODIGO_FUN"},
      {"S-2206", "adst_FUNCIONARIOS", "CODIGO_FUN", "CODIGO_FUN", true},
      {"S-2230", "adst_FUNAFA", "CODIGO_AFA", "CODFUN_AFA"},
      {"S-2250", "adst_FOAVISOP", "NO_REG", "CODIGO_FUN"},
      {"S-2260", "adst_S2260", "NO_REG", "CODIGO_FUN", true},
  };
  const std::vector<TPendencia> lista = ConsultaPendencias(dm(), historico());
  auto porTipo = PorTipo(lista);
  for (const TEsperado& e : esperados) {
    SCOPED_TRACE(e.tipo);
    std::set<std::string> chaves;
    xbase::TTable& t = dm().Tabela(e.dataset);
    // The expected keys apply the same rules as the query: drop the rows of dismissed employees,
    // drop marked rows unless todas, and keep the key.
    for (t.First(); !t.Eof(); t.Next()) {
      if (e.funcionario && demitidos.count(Texto(t, e.funcionario))) continue;
      if (!e.todas && Marca(t) != 0) continue;
      chaves.insert(Texto(t, e.chave));
    }
    ASSERT_FALSE(chaves.empty()) << "the fixture has rows of each kind";
    std::set<std::string> listadas;
    for (const TPendencia* p : porTipo[e.tipo]) listadas.insert(p->registro);
    // Comparing sets checks the membership of keys only, not their order or repeats.
    EXPECT_EQ(listadas, chaves);
  }
  // Workers without bond: every one not dismissed.
  std::set<std::string> tsv;
  // S-2300 takes workers without bond from FOCADAUT by SITUAC_AUT alone, with no CDES_REG check.
  for (xbase::TTable& a = dm().adst_FOCADAUT(); !a.Eof(); a.Next())
    if (Texto(a, "SITUAC_AUT") != "D") tsv.insert(Texto(a, "CODCAD_AUT"));
  std::set<std::string> listadas;
  for (const TPendencia* p : porTipo["S-2300"]) listadas.insert(p->registro);
  EXPECT_EQ(listadas, tsv);
  // 13 types: the twelve in the table above and S-2300.
  EXPECT_EQ(porTipo.size(), 13u);

  // The rows' own texts, and the order by type.
  EXPECT_TRUE(
      std::is_sorted(lista.begin(), lista.end(),
                     [](const TPendencia& a, const TPendencia& b) { return a.tipo < b.tipo; }));
  const TPendencia& empregador = *porTipo["S-1000"].front();
  EXPECT_EQ(empregador.desc_tipo, "Tabela do Empregador");
  EXPECT_EQ(empregador.etapa, "1ª etapa Tabelas");
  // An unsent row shows "Não" and starts unticked.
  EXPECT_EQ(empregador.cdes_reg, "Não");
  EXPECT_FALSE(empregador.checkbox);
  const TPendencia& aviso = *porTipo["S-2250"].front();
  EXPECT_EQ(aviso.etapa, "2ª etapa Não Periódicos");
  EXPECT_EQ(aviso.desc_tipo, "Aviso Prévio");
  EXPECT_NE(aviso.descricao.find(" - "), std::string::npos) << aviso.descricao;
  EXPECT_EQ(porTipo["S-2206"].front()->desc_tipo, "Alteração Contratual do Trabalhador");
}

TEST_F(Pendencias, EmpregadoAdmitidoSoComoAlteracaoEConvocacaoSempre) {
  xbase::TTable& f = dm().adst_FUNCIONARIOS();
  f.First();
  while (Texto(f, "SITUAC_FUN") == "D") f.Next();
  const std::string admitido = Texto(f, "CODIGO_FUN");
  kvtest::Altera(f, {{"CDES_REG", xbase::TValue(7)}});
  f.Next();
  while (Texto(f, "SITUAC_FUN") == "D") f.Next();
  // The next active employee stays unmarked.
  const std::string novo = Texto(f, "CODIGO_FUN");
  xbase::TTable& c = dm().adst_S2260();
  c.First();
  const std::string chamada = Texto(c, "NO_REG");
  // The first intermittent-work call is marked 9, as if it had been sent.
  kvtest::Altera(c, {{"CDES_REG", xbase::TValue(9)}});

  const std::vector<TPendencia> lista = ConsultaPendencias(dm(), historico());
  // The marked employee leaves S-2200 but stays under S-2206 with "Sim"; the unmarked one is under
  // both, with "Não".
  EXPECT_EQ(Acha(lista, "S-2200", admitido), nullptr);
  ASSERT_NE(Acha(lista, "S-2206", admitido), nullptr);
  EXPECT_EQ(Acha(lista, "S-2206", admitido)->cdes_reg, "Sim");
  ASSERT_NE(Acha(lista, "S-2200", novo), nullptr);
  ASSERT_NE(Acha(lista, "S-2206", novo), nullptr);
  EXPECT_EQ(Acha(lista, "S-2206", novo)->cdes_reg, "Não");
  // An intermittent-work call is listed even after it was sent.
  ASSERT_NE(Acha(lista, "S-2260", chamada), nullptr);
  // The marked call is still listed, and its cdes_reg text shows "Não".
  EXPECT_EQ(Acha(lista, "S-2260", chamada)->cdes_reg, "Não");
}

TEST_F(Pendencias, FiltroDeTipoEParametroNuncaTextoDaConsulta) {
  const std::vector<TPendencia> todas = ConsultaPendencias(dm(), historico());
  const std::vector<TPendencia> funcoes = ConsultaPendencias(dm(), historico(), "S-1030");
  ASSERT_FALSE(funcoes.empty());
  for (const TPendencia& p : funcoes) EXPECT_EQ(p.tipo, "S-1030");
  // The filtered query lists as many S-1030 rows as the full query lists for that type.
  EXPECT_EQ(funcoes.size(), PorTipo(todas)["S-1030"].size());
  // A filter value is compared, never read as SQL.
  EXPECT_TRUE(ConsultaPendencias(dm(), historico(), "S-1030' OR '1'='1").empty());
  // With the filter on, the built query text holds the :xTipo parameter in place of a type value.
  EXPECT_EQ(TextoConsultaPendencias({&SelecoesPendentes()[4]}, true).find("S-1030' OR"),
            std::string::npos);
  EXPECT_NE(TextoConsultaPendencias({&SelecoesPendentes()[4]}, true).find(":xTipo"),
            std::string::npos);
}

// EVENTOS and FUNCAO kept in FIRMA0: their rows come from there, not from a
// stale copy in the company folder.
TEST(PendenciasCompartilhadas, TabelasDeGrupoLidasNaPastaOndeVivem) {
  // The event, plan and function tables and their indexes are copied into FIRMA0, so both folders
  // hold the same rows.
  kvtest::TEmpresaTeste empresa("--employees 4");
  for (const char* arquivo : {"EVENTOS.DBF", "FOCODEVE.CDX", "FODESEVE.CDX", "FOPLANO.DBF",
                              "FOCODPLA.CDX", "FUNCAO.DBF", "FOCODFC.CDX", "FONOMFC.CDX"}) {
    fs::copy_file(empresa.Empresa() / arquivo, empresa.Firma0() / arquivo,
                  fs::copy_options::overwrite_existing);
  }
  std::set<std::string> rubricas, funcoes;
  {
    // The company copies are edited through their own connection, which closes at the end of this
    // block, before Abre opens the company.
    xbase::TConnection c(empresa.Empresa().string());
    // The company's copies say everything was sent.
    for (const char* tabela : {"EVENTOS", "FUNCAO"}) {
      xbase::TTable t(c, tabela);
      t.Open();
      for (t.First(); !t.Eof(); t.Next()) {
        (std::string(tabela) == "EVENTOS" ? rubricas : funcoes)
            .insert(Texto(t, std::string(tabela) == "EVENTOS" ? "CODIGO_EVE" : "COD_FUNC"));
        t.Edit();
        // Every row of the company copy gets CDES_REG 5, so any S-1010 or S-1030 row that is
        // listed must come from the unmarked copies in FIRMA0.
        t.FieldByName("CDES_REG").SetAsInteger(5);
        t.Post();
      }
    }
    xbase::TTable dados(c, "DADOS");
    dados.Open();
    dados.First();
    dados.Edit();
    // With ARQ_EVE and ARQ_FUN set to "S", the checks below expect EVENTOS and FUNCAO to be read
    // from FIRMA0.
    dados.FieldByName("ARQ_EVE").SetAsString("S");
    dados.FieldByName("ARQ_FUN").SetAsString("S");
    dados.Post();
  }
  empresa.Abre();
  const std::vector<TPendencia> lista = ConsultaPendencias(empresa.dm(), empresa.historico());
  auto porTipo = PorTipo(lista);
  std::set<std::string> listadas;
  for (const TPendencia* p : porTipo["S-1010"]) listadas.insert(p->registro);
  // The keys collected from the company copy equal those of FIRMA0, since one was copied from the
  // other.
  EXPECT_EQ(listadas, rubricas);
  listadas.clear();
  for (const TPendencia* p : porTipo["S-1030"]) listadas.insert(p->registro);
  EXPECT_EQ(listadas, funcoes);
  EXPECT_FALSE(porTipo["S-2200"].empty());  // the company's own tables still read
  // The merged list keeps the order by type.
  EXPECT_TRUE(
      std::is_sorted(lista.begin(), lista.end(),
                     [](const TPendencia& a, const TPendencia& b) { return a.tipo < b.tipo; }));
}

// ---- the page ---------------------------------------------------------------

class Pagina : public Pendencias {
 protected:
  // The page works on the start-up object's stages; Grupo keeps the tree in arvore, so the pointer
  // it returns is valid only until the next call.
  Pagina() : pagina(empresa.inicio().Etapas()) {}
  TListaPendencias pagina;
  const TGrupoPendencias* Grupo(const std::string& etapa, const std::string& tipo) {
    arvore = pagina.Arvore();
    for (const TGrupoPendencias& g : arvore)
      if (g.etapa == etapa && g.tipo == tipo) return &g;
    return nullptr;
  }
  std::vector<TGrupoPendencias> arvore;
};

TEST_F(Pagina, AgrupadaPorEtapaETipoComAsEtapasAbertas) {
  // Building the list also builds the tree and enables the critique button.
  pagina.exibirPendencias();
  ASSERT_FALSE(pagina.VTPendencias.empty());
  const auto a = pagina.Arvore();
  ASSERT_GE(a.size(), 2u);
  EXPECT_EQ(a.front().nivel, 0);
  EXPECT_EQ(a.front().etapa, "1ª etapa Tabelas");
  std::vector<std::string> etapas, tiposTabelas;
  size_t linhas = 0;
  // Stage nodes, at level 0, start open and their linhas together cover every row once; type nodes
  // start closed and each of their indexes points at a row of that type.
  for (const TGrupoPendencias& g : a) {
    if (g.nivel == 0) {
      etapas.push_back(g.etapa);
      EXPECT_TRUE(g.expandido) << g.etapa;
      linhas += g.linhas.size();
    } else {
      EXPECT_FALSE(g.expandido) << g.tipo;
      for (int i : g.linhas) EXPECT_EQ(pagina.VTPendencias[static_cast<size_t>(i)].tipo, g.tipo);
      if (g.etapa == "1ª etapa Tabelas") tiposTabelas.push_back(g.tipo);
    }
  }
  EXPECT_EQ(etapas, (std::vector<std::string>{"1ª etapa Tabelas", "2ª etapa Não Periódicos"}));
  EXPECT_EQ(tiposTabelas, (std::vector<std::string>{"S-1000", "S-1005", "S-1010", "S-1020",
                                                    "S-1030", "S-1050", "S-1070"}));
  EXPECT_EQ(linhas, pagina.VTPendencias.size());
  EXPECT_TRUE(pagina.btnCriticarMovimento.Enabled);

  // One open group per level: opening a type closes the other open type.
  pagina.AlternaGrupo("1ª etapa Tabelas", "S-1010");
  pagina.AlternaGrupo("1ª etapa Tabelas", "S-1030");
  EXPECT_FALSE(pagina.Expandido("1ª etapa Tabelas", "S-1010"));
  EXPECT_TRUE(pagina.Expandido("1ª etapa Tabelas", "S-1030"));
  EXPECT_TRUE(pagina.Expandido("1ª etapa Tabelas"));  // the stage level is its own
  pagina.AlternaGrupo("1ª etapa Tabelas", "S-1030");
  EXPECT_FALSE(pagina.Expandido("1ª etapa Tabelas", "S-1030"));

  // Setting Checked does not run the handler, so the change handler is called by hand to hide the
  // group panel.
  pagina.chkHabilitarGrupos.Checked = false;
  pagina.chkHabilitarGruposPropertiesChange();
  EXPECT_FALSE(pagina.PainelGruposVisivel);
}

TEST_F(Pagina, ListaDoFiltroFeitaUmaVezEFiltroExpandeTudo) {
  TComboBox& filtro = empresa.frm().cbbTiposEventos;
  pagina.exibirPendencias();
  ASSERT_FALSE(filtro.Items.empty());
  EXPECT_EQ(filtro.Items.front(), "Todos");
  EXPECT_EQ(filtro.ItemIndex, 0);
  EXPECT_EQ(filtro.Items.size(), 14u);  // "Todos" and the 13 types
  const size_t todas = pagina.VTPendencias.size();

  // Selects the index of "S-1030" in the combo list, then runs the change handler by hand.
  filtro.ItemIndex = static_cast<int>(
      std::find(filtro.Items.begin(), filtro.Items.end(), "S-1030") - filtro.Items.begin());
  pagina.cbbTiposEventosPropertiesChange();
  ASSERT_FALSE(pagina.VTPendencias.empty());
  for (const TPendencia& p : pagina.VTPendencias) EXPECT_EQ(p.tipo, "S-1030");
  // While a filter is on, every group of the tree is open.
  for (const TGrupoPendencias& g : pagina.Arvore()) EXPECT_TRUE(g.expandido);
  EXPECT_EQ(filtro.Items.size(), 14u);  // the list stays as built

  filtro.ItemIndex = 0;
  pagina.cbbTiposEventosPropertiesChange();
  EXPECT_EQ(pagina.VTPendencias.size(), todas);
}

TEST_F(Pagina, MarcasPorTipoTodosELinha) {
  pagina.exibirPendencias();
  // Counts the ticked rows per type; a type with no tick has no key.
  auto marcados = [&] {
    std::map<std::string, int> m;
    for (const TPendencia& p : pagina.VTPendencias)
      if (p.checkbox) ++m[p.tipo];
    return m;
  };
  // The counts are taken before any tick; total points into VTPendencias and is not used after the
  // rebuild below.
  const auto total = PorTipo(pagina.VTPendencias);
  // "Marcar/Demarcar Eventos:": items 4 (S-1030) and 12 (S-2206).
  ASSERT_EQ(TListaPendencias::ItensEventos()[4].second, "S-1030");
  // Indexes follow ItensEventos: 4 is S-1030 and 12 is S-2206, so only the rows of those two types
  // get ticked.
  pagina.chkEventos[4] = true;
  pagina.chkEventos[12] = true;
  pagina.chkEventosPropertiesChange();
  EXPECT_EQ(marcados(),
            (std::map<std::string, int>{{"S-1030", static_cast<int>(total.at("S-1030").size())},
                                        {"S-2206", static_cast<int>(total.at("S-2206").size())}}));
  pagina.chkEventos[4] = false;
  pagina.chkEventosPropertiesChange();
  EXPECT_EQ(marcados().count("S-1030"), 0u);

  // Selecting all ticks a row of every type, and clearing it removes every tick.
  pagina.chkSelecionarTodos.Checked = true;
  pagina.chkSelecionarTodosClick();
  EXPECT_EQ(marcados().size(), total.size());
  pagina.chkSelecionarTodos.Checked = false;
  pagina.chkSelecionarTodosClick();
  EXPECT_TRUE(marcados().empty());

  // Marca ignores indexes outside the list, so only row 0 stays ticked.
  pagina.Marca(0, true);
  EXPECT_TRUE(pagina.VTPendencias[0].checkbox);
  pagina.Marca(-1, true);  // out of range: nothing
  pagina.Marca(static_cast<int>(pagina.VTPendencias.size()), true);
  EXPECT_EQ(marcados().size(), 1u);
  // A rebuild loses the ticks.
  pagina.exibirPendencias();
  EXPECT_TRUE(marcados().empty());
}

TEST_F(Pagina, EnviarSemMarcaOuSemLista) {
  // Without a list the page asks to list first; with a list but no tick it says no event is
  // selected and leaves the single-record shortcut at 0.
  pagina.btnEnviarEventoClick();
  EXPECT_EQ(empresa.prompt.Mensagens, (std::vector<std::string>{" Nenhuma pendência listada. "}));
  pagina.exibirPendencias();
  pagina.btnEnviarEventoClick();
  EXPECT_EQ(empresa.prompt.Mensagens.back(), "Nenhum evento selecionado");
  EXPECT_EQ(empresa.frm().Modo().iAtalho, 0);  // nothing was prepared
}

TEST_F(Pagina, ErroDaConsultaMostradoComSuaMensagem) {
  // Without ES_PROCJ.DBF the query fails: one message starting with the error prefix, an empty
  // list and the critique button disabled.
  fs::remove(empresa.Empresa() / "ES_PROCJ.DBF");
  pagina.exibirPendencias();
  ASSERT_EQ(empresa.prompt.Mensagens.size(), 1u);
  EXPECT_EQ(empresa.prompt.Mensagens[0].rfind(" Falha ao buscar pendências da empresa. Erro: ", 0),
            0u)
      << empresa.prompt.Mensagens[0];
  EXPECT_TRUE(pagina.VTPendencias.empty());
  EXPECT_FALSE(pagina.btnCriticarMovimento.Enabled);
}

// On tables with the payroll product's columns only, the pending query lists
// every kind and the movement critique reads every ticked record: neither
// reads a column this program added.
TEST(PendenciasColunasDasPartes, ListaECriticaSemAsColunasAcrescentadas) {
  // --parts-columns writes tables with the payroll product's columns only; every row is then
  // ticked so that the critique reads each record.
  kvtest::TEmpresaTeste e("--employees 10 --parts-columns");
  e.Abre();
  std::vector<TPendencia> lista = ConsultaPendencias(e.dm(), e.historico());
  std::set<std::string> tipos;
  for (TPendencia& p : lista) {
    tipos.insert(p.tipo);
    p.checkbox = true;
  }
  EXPECT_EQ(tipos, (std::set<std::string>{"S-1000", "S-1005", "S-1010", "S-1020", "S-1030",
                                          "S-1050", "S-1070", "S-2200", "S-2206", "S-2230",
                                          "S-2250", "S-2260", "S-2300"}));
  std::vector<TRelatorio> relatorios;
  // The report hook collects the reports instead of showing them, so the test checks for exactly
  // one report and no message.
  e.inicio().Relatorios().MostraRelatorio = [&](const TRelatorio& r) { relatorios.push_back(r); };
  TListaPendencias pagina{e.inicio().Etapas()};
  pagina.Critica().CriticaMovimento(lista);
  EXPECT_TRUE(e.prompt.Mensagens.empty()) << e.prompt.Mensagens.front();
  EXPECT_EQ(relatorios.size(), 1u);
}

}  // namespace
