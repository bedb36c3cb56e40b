// "       Consulta Protocolo       ": the history rows (ES_HIST); the
// selected row's protocol is queried.
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "app/grade_conferencia.h"
#include "app/ui/paginas.h"
#include "app/ui/tabela_qt.h"
#include "app/ui/vinculos.h"

namespace {

const char* const kColunas[] = {"COD_REG", "DATA",      "EVENTO",  "TIPO",      "REGISTRO",
                                "OPCAO",   "PROTOCOLO", "COD_RET", "NR_RECIBO", "MENSAGEM"};

// Fills the grid from ES_HIST, newest row first; the table stays on the row
// it was on.
void Preenche(TfrmeSocial& f, QTableWidget* grade) {
  const auto linhas = LinhasHistorico(
      f.DM().adst_ES_HIST(), std::vector<std::string>(std::begin(kColunas), std::end(kColunas)));
  grade->setRowCount(static_cast<int>(linhas.size()));
  for (size_t i = 0; i < linhas.size(); ++i) {
    const auto& linha = linhas[linhas.size() - 1 - i];
    for (size_t c = 0; c < linha.size(); ++c)
      grade->setItem(static_cast<int>(i), static_cast<int>(c),
                     new QTableWidgetItem(QtTexto(linha[c])));
  }
  // Every column as wide as its texts: a receipt or protocol is read and
  // copied whole, on one line.
  grade->resizeColumnsToContents();
}

}  // namespace

QWidget* CriaPaginaConsultaProtocolo(TContextoPagina& ctx) {
  TfrmeSocial& f = ctx.frm;
  auto* pagina = new QWidget;
  pagina->setObjectName("tab_ConsultaProtocolo");
  auto* v = new QVBoxLayout(pagina);
  auto* grade = new QTableWidget(0, static_cast<int>(std::size(kColunas)));
  grade->setObjectName("gridHistorico");
  QStringList titulos;
  for (const char* c : kColunas) titulos << c;
  grade->setHorizontalHeaderLabels(titulos);
  SoLeituraUmaLinha(grade);
  grade->setWordWrap(false);
  grade->horizontalHeader()->setStretchLastSection(true);
  v->addWidget(grade, 1);
  auto* botoes = new QHBoxLayout;
  // The selected row becomes the history table's current row, whose protocol
  // is queried.
  ctx.Botao(botoes, "Btn2_Consultaprotocolo", "Consulta Protocolo", nullptr, [&f, grade] {
    const int linha = grade->currentRow();
    if (linha < 0) return;
    const QTableWidgetItem* item = grade->item(linha, 0);
    if (!item) return;
    f.DM().adst_ES_HIST().Locate({"COD_REG"},
                                 {xbase::TValue(static_cast<int64_t>(item->text().toLongLong()))});
    f.Btn2_ConsultaprotocoloClick();
  });
  ctx.Botao(botoes, "btnAtualizaHistorico", "Atualizar", nullptr, [] {});
  botoes->addStretch();
  v->addLayout(botoes);
  if (ctx.atualizacoes) ctx.atualizacoes->push_back([&f, grade] { Preenche(f, grade); });
  return pagina;
}
