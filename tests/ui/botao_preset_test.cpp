// The preset button: each of the 25 kinds gives its caption, hint, image and
// cancel role; a caption or hint set by hand makes the kind custom and keeps
// the image.

#include <gtest/gtest.h>

#include "app/ui/botao_preset.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace kvtest {
namespace {

using K = TKindPersonalizado;

// One preset kind, with the caption and hint it must give and the resource its image comes from.
// An empty caption or hint means the kind leaves the text already there.
struct TCasoPreset {
  K kind;
  std::string caption;  // "" : left as it was
  std::string hint;     // "" : left as it was
  std::string recurso;
};

// Cases print as their resource name, which differs for each of the 25 kinds.
void PrintTo(const TCasoPreset& c, std::ostream* os) {
  *os << c.recurso;
}

class Preset : public ::testing::TestWithParam<TCasoPreset> {};

// The button needs the shared QApplication. Text and tooltip are set before the kind, so a kind
// that sets neither, such as ePesquisar or eCD, is seen to keep them.
TEST_P(Preset, DaOTextoADicaEAImagem) {
  AplicacaoQt();
  const TCasoPreset& c = GetParam();
  TeBitBtn2 b;
  // The size is checked before any kind is set; the 10-point font is checked after.
  EXPECT_EQ(b.width(), 92);
  EXPECT_EQ(b.height(), 46);
  b.setText("antes");
  b.setToolTip("dica antes");
  b.SetKindPersonalizado(c.kind);
  EXPECT_EQ(b.KindPersonalizado(), c.kind);
  EXPECT_EQ(b.Caption().toStdString(), c.caption.empty() ? "antes" : c.caption);
  EXPECT_EQ(b.Hint().toStdString(), c.hint.empty() ? "dica antes" : c.hint);
  EXPECT_EQ(b.Recurso(), c.recurso);
  EXPECT_FALSE(b.icon().isNull()) << "the theme's icon or the style's";
  // Of the 25 kinds only eSair marks the button as the cancel button.
  EXPECT_EQ(b.Cancela(), c.kind == K::eSair);
  EXPECT_EQ(b.font().pointSize(), 10);
}

// ePrintSetup sets only the hint. eVisualiza and ePreview share texts but not images, as do
// eCalculadora and eCalcFita.
INSTANTIATE_TEST_SUITE_P(
    Tipos, Preset,
    ::testing::Values(
        TCasoPreset{K::eIncluir, "&Incluir", "Inclui um novo registro.", "eIncluir2"},
        TCasoPreset{K::eAlterar, "&Alterar", "Altera o registro selecionado.", "eAlterar2"},
        TCasoPreset{K::eCancelar, "Ca&ncelar", "Cancela a inclusão ou alterações.", "eCancelar2"},
        TCasoPreset{K::eGravar, "&Gravar", "Grava o registro atual.", "eGravar2"},
        TCasoPreset{K::eExcluir, "&Excluir", "Exclui o registro selecionado.", "eExcluir2"},
        TCasoPreset{K::ePrimeiro, "P&rimeiro", "Posiciona no primeiro registro.", "ePrimeiro2"},
        TCasoPreset{K::eAnterior, "Anteri&or", "Posiciona no registro anterior.", "eAnterior2"},
        TCasoPreset{K::eProximo, "&Próximo", "Posiciona no próximo registro.", "eProximo2"},
        TCasoPreset{K::eUltimo, "&Último", "Posiciona no último registro.", "eUltimo2"},
        TCasoPreset{K::ePesquisar, "", "", "ePesquisar2"},
        TCasoPreset{K::ePesquisar2, "", "", "ePesquisarN"},
        TCasoPreset{K::eAtualizar, "A&tualizar", "Atualiza a tabela.", "eAtualizar2"},
        TCasoPreset{K::eFechar, "&Fechar", "Fecha o formulário atual.", "eFechar2"},
        TCasoPreset{K::eVoltar, "&Voltar", "Fecha o formulário atual.", "eVoltar2"},
        TCasoPreset{K::eConfirmar, "&Confirmar", "Confirma a seleção.", "eConfirma2"},
        TCasoPreset{K::eSair, "Sair", "Fecha o formulário atual.", "eSair2"},
        TCasoPreset{K::eImprimir, "Im&primir", "Imprimir.", "eImprimir2"},
        TCasoPreset{K::eVisualiza, "&Visualizar", "Visualiza o relatório.", "eVisualiza2"},
        TCasoPreset{K::ePreview, "&Visualizar", "Visualiza o relatório.", "ePreview2"},
        TCasoPreset{K::eGrafico, "&Grafico", "Visualiza o Grafico.", "eGrafico2"},
        TCasoPreset{K::ePrintSetup, "", "Seleciona a Impressora.", "eCONFIG_IMPRESSORA2"},
        TCasoPreset{K::eCalculadora, "&Calculadora", "Calculadora", "eCALCULADORA2"},
        TCasoPreset{K::eCalcFita, "&Calculadora", "Calculadora", "eCALC_FITA2"},
        TCasoPreset{K::eCD, "", "", "eCD2"},
        TCasoPreset{K::eNovo, "&Novo", "Inclui um novo registro.", "eNovo2"}));

// Setting a caption by hand turns the kind to eCustom without touching the icon, which is compared
// through its cache key.
TEST(BotaoPreset, TextoPostoAMaoTornaOTipoPersonalizadoEMantemAImagem) {
  AplicacaoQt();
  TeBitBtn2 b;
  b.SetKindPersonalizado(K::eIncluir);
  const qint64 imagem = b.icon().cacheKey();
  b.SetCaption("Enviar Selecionados");
  EXPECT_EQ(b.KindPersonalizado(), K::eCustom);
  EXPECT_EQ(b.Caption().toStdString(), "Enviar Selecionados");
  EXPECT_EQ(b.icon().cacheKey(), imagem);

  // A hand-set hint also makes the kind custom, while the caption eFechar gave stays.
  b.SetKindPersonalizado(K::eFechar);
  b.SetHint("Fecha");
  EXPECT_EQ(b.KindPersonalizado(), K::eCustom);
  EXPECT_EQ(b.Caption().toStdString(), "&Fechar");
  // The custom kind changes nothing.
  b.SetKindPersonalizado(K::eCustom);
  EXPECT_EQ(b.Caption().toStdString(), "&Fechar");
  EXPECT_EQ(b.Hint().toStdString(), "Fecha");
}

}  // namespace
}  // namespace kvtest
