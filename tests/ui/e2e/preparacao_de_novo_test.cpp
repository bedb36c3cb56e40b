// A shortcut's record prepared again: a lot left unsettled waits when the
// program is started with the shortcut, so the record is shown at the first
// showing, prepared again once the first activation settled the lots (the
// lot's answer is cut once more there) and again at the press that settles
// them. The clerk sees each report, message and question of the record's
// preparation once; an answer the clerk gave stands. The program is started
// as `kvesocial` starts it (TProgramaKV on the offscreen platform) on a
// sample company whose settings name the local eSocial simulator.

#include <gtest/gtest.h>

#include <QPrintPreviewDialog>
#include <algorithm>
#include <string>
#include <vector>

#include "app/core/funcoes_esocial.h"
#include "app/ui/janela_principal.h"
#include "platform/xbase/table.h"
#include "tests/support/schemas.h"
#include "tests/ui/e2e/programa_simulado.h"

namespace {

using e2e::Clica;

struct TCaso {
  const char* nome;
  std::vector<std::string> atalho;
  // The record has a receipt: its event was sent once before.
  bool comRecibo = false;
  // The exclusion page's list lacks the record's label ("" none).
  const char* semRotulo = "";
  // The worker's vacation of the month has no category: the clerk picks it.
  bool semCategoria = false;
};

void PrintTo(const TCaso& c, std::ostream* os) {
  *os << c.nome;
}

const TCaso kCasos[] = {
    {"RemuneracaoComReciboERotuloAusente", {"26", "3"}, true, "S1200"},
    {"PagamentoComFeriasSemCategoria", {"27", "2"}, false, "", true},
};

int Contagem(const std::vector<std::string>& textos, const std::string& trecho) {
  return static_cast<int>(std::count_if(textos.begin(), textos.end(), [&](const std::string& t) {
    return t.find(trecho) != std::string::npos;
  }));
}

// The category line of the list the clerk picks from.
std::string LinhaDaCategoria(const std::string& codigo) {
  for (const std::string& l : ListaCategorias())
    if (l.rfind(codigo, 0) == 0) return l;
  return {};
}

// Employee 2's vacations stored without a category.
void FeriasSemCategoria(TDMeSocial& dm) {
  xbase::TTable& ferias = dm.ibdES1210F();
  for (ferias.First(); !ferias.Eof(); ferias.Next()) {
    ferias.Edit();
    ferias.FieldByName("CATEGOR").SetAsString("");
    ferias.Post();
  }
}

class PreparacaoDeNovo : public testing::TestWithParam<TCaso> {
 protected:
  void SetUp() override {
    KV_REQUIRE_SCHEMAS();
    inst_ = std::make_unique<e2e::TInstalacaoSimulada>("--employees 12");
  }
  e2e::TInstalacaoSimulada& inst() { return *inst_; }
  size_t Envios() { return inst_->Servico().Requisicoes("envio").size(); }

 private:
  std::unique_ptr<e2e::TInstalacaoSimulada> inst_;
};

TEST_P(PreparacaoDeNovo, NadaSeRepeteEARespostaFica) {
  const TCaso& c = GetParam();
  TPromptRoteiro& prompt = inst().prompt;
  if (c.comRecibo) {
    auto programa = inst().Abre(c.atalho);
    ASSERT_TRUE(programa);
    Clica(programa->janela(), "btnGerar");
    ASSERT_EQ(programa->frm().frmAguarde.Memo1.Lines.Last(), "Geração Finalizada.")
        << programa->frm().frmAguarde.Memo1.Lines.Text();
  }
  if (c.semCategoria) inst().AlteraTabelas(FeriasSemCategoria);
  // The establishments' lot: its answer cut, and cut again at the start.
  const size_t antes = Envios();
  inst().Servico().Roteiro("query = final\n[lot " + std::to_string(antes + 1) +
                           "]\nsend = cut\n[lot " + std::to_string(antes + 2) + "]\nsend = cut\n");
  {
    auto programa = inst().Abre();
    ASSERT_TRUE(programa);
    Clica(programa->janela(), "cbS1005");
    Clica(programa->janela(), "btnGerar");
    ASSERT_TRUE(prompt.Mostrou("o eSocial não respondeu"));
  }

  prompt.Perguntas.clear();
  if (c.semCategoria) prompt.Escolhas = {LinhaDaCategoria("101")};
  auto programa = inst().Abre(c.atalho, [&c](TProgramaKV& p) {
    auto& itens = p.frm().cbEvento.Items;
    itens.erase(std::remove(itens.begin(), itens.end(), c.semRotulo), itens.end());
  });
  ASSERT_TRUE(programa);
  ASSERT_TRUE(prompt.Mostrou("Há lote enviado ao eSocial"));
  Clica(programa->janela(), "btnGerar");
  ASSERT_EQ(Envios(), antes + 4) << "the lot sent again twice, then the record";
  EXPECT_EQ(programa->frm().frmAguarde.Memo1.Lines.Last(), "Geração Finalizada.")
      << programa->frm().frmAguarde.Memo1.Lines.Text();

  const auto previas =
      programa->janela().findChildren<QPrintPreviewDialog*>("relEventosNaoEnviadosMes");
  EXPECT_EQ(previas.size(), 1) << "the unsent items' report";
  EXPECT_EQ(Contagem(prompt.Mensagens, "Não foi configurado o Evento 3000"), *c.semRotulo ? 1 : 0);
  EXPECT_EQ(Contagem(prompt.Perguntas, "Selecione o tipo da Categoria"), c.semCategoria ? 1 : 0);
  if (c.semCategoria) {
    const auto eventos = e2e::EventosDoEnvio(inst().Servico().Requisicoes("envio").back());
    ASSERT_EQ(eventos.size(), 1u);
    EXPECT_EQ(e2e::Elemento(eventos[0].xml, "detPgtoFer/codCateg"), "101");
  }
}

std::string NomeDoCaso(const testing::TestParamInfo<TCaso>& caso) {
  return caso.param.nome;
}

INSTANTIATE_TEST_SUITE_P(Casos, PreparacaoDeNovo, testing::ValuesIn(kCasos), NomeDoCaso);

}  // namespace
