// "       Consulta Protocolo       ": the history rows (ES_HIST); the
// protocol of the selected row is queried, or, with no row selected, that of
// the history's current row (shortcut 12 opens on the last one), which the
// grid shows selected.
#include <QHBoxLayout>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "app/core/tipos_registro.h"
#include "app/reports/grade_conferencia.h"
#include "app/stages/botoes_consulta_protocolo.h"
#include "app/ui/paginas.h"
#include "app/ui/tabela_qt.h"
#include "app/ui/vinculos.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

namespace {

// The worker a row's record type names ("Empregado", "Sem vínculo").
std::string Trabalhador(const std::string& tipoReg) {
  int64_t numero = 0;
  return TryTextToInt(TrimText(tipoReg), numero) ? TrabalhadorDoTipo(static_cast<int>(numero)) : "";
}

// The grid's columns: their titles, the ES_HIST columns they show and how
// (null: as stored). The service's message for each event (a refusal's
// reason) is kept in DESCRICAO; an employee and a worker without bond of
// the same code are told apart by the record type.
struct TColunaHistorico {
  const char* titulo;
  const char* coluna;
  std::string (*mostra)(const std::string&) = nullptr;
};
const TColunaHistorico kColunas[] = {
    {"COD_REG", "COD_REG"},    {"DATA", "DATA"},
    {"EVENTO", "EVENTO"},      {"TIPO", "TIPO"},
    {"REGISTRO", "REGISTRO"},  {"TRABALHADOR", "TIPO_REG", Trabalhador},
    {"OPCAO", "OPCAO"},        {"PROTOCOLO", "PROTOCOLO"},
    {"COD_RET", "COD_RET"},    {"NR_RECIBO", "NR_RECIBO"},
    {"MENSAGEM", "DESCRICAO"},
};

// COD_REG of the history's current row ("" off the table).
QString CodRegAtual(TfrmeSocial& f) {
  xbase::TTable& h = f.DM().adst_ES_HIST();
  return h.Active() && !h.Eof() ? QtTexto(TrimText(h.FieldByName("COD_REG").AsString()))
                                : QString();
}

// Fills the grid from ES_HIST, newest row first; the table stays on the row
// it was on. A grid without a selection selects that row.
void Preenche(TfrmeSocial& f, QTableWidget* grade) {
  const int selecionada = grade->currentRow();
  const QString atual = CodRegAtual(f);
  std::vector<std::string> colunas;
  for (const TColunaHistorico& c : kColunas) colunas.push_back(c.coluna);
  const auto linhas = LinhasHistorico(f.DM().adst_ES_HIST(), colunas);
  grade->setRowCount(static_cast<int>(linhas.size()));
  for (size_t i = 0; i < linhas.size(); ++i) {
    const auto& linha = linhas[linhas.size() - 1 - i];
    for (size_t c = 0; c < linha.size(); ++c)
      grade->setItem(static_cast<int>(i), static_cast<int>(c),
                     new QTableWidgetItem(
                         QtTexto(kColunas[c].mostra ? kColunas[c].mostra(linha[c]) : linha[c])));
  }
  ColunasPeloConteudo(grade);
  if (selecionada >= 0 && selecionada < grade->rowCount()) return;
  for (int i = 0; i < grade->rowCount(); ++i) {
    const QTableWidgetItem* item = grade->item(i, 0);
    if (item && !atual.isEmpty() && item->text().trimmed() == atual) {
      grade->setCurrentCell(i, 0);
      return;
    }
  }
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
  for (const TColunaHistorico& c : kColunas) titulos << c.titulo;
  grade->setHorizontalHeaderLabels(titulos);
  SoLeituraUmaLinha(grade);
  v->addWidget(grade, 1);
  auto* botoes = new QHBoxLayout;
  // The selected row becomes the history table's current row, whose protocol
  // is queried.
  ctx.Botao(botoes, "Btn2_Consultaprotocolo", "Consulta Protocolo", nullptr, [&f, grade] {
    const int linha = grade->currentRow();
    const QTableWidgetItem* item = linha < 0 ? nullptr : grade->item(linha, 0);
    if (item) {
      f.DM().adst_ES_HIST().Locate(
          {"COD_REG"}, {xbase::TValue(static_cast<int64_t>(item->text().toLongLong()))});
    }
    TBotoesConsultaProtocolo(f).Btn2_ConsultaprotocoloClick();
  });
  ctx.Botao(botoes, "btnAtualizaHistorico", "Atualizar", nullptr, [] {});
  botoes->addStretch();
  v->addLayout(botoes);
  if (ctx.atualizacoes) ctx.atualizacoes->push_back([&f, grade] { Preenche(f, grade); });
  return pagina;
}
