// "Conferência": the send table of the last run and the history
// (ES_HIST), read again when the page is shown and after each handler while
// it is on show.
#include <QLabel>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "app/reports/grade_conferencia.h"
#include "app/ui/paginas.h"
#include "app/ui/tabela_qt.h"
#include "app/ui/vinculos.h"

namespace {

QTableWidget* NovaGrade(const char* nome) {
  auto* g = new QTableWidget;
  g->setObjectName(nome);
  SoLeituraUmaLinha(g);
  return g;
}

void Mostra(QTableWidget* w, const TGradeTabela& g) {
  w->setUpdatesEnabled(false);
  PreparaComo(w, g);
  for (int l = 0; l < g.ContaLinhas(); ++l)
    for (int c = 0; c < g.ContaColunas(); ++c)
      w->setItem(l, c, new QTableWidgetItem(QtTexto(g.Texto(l, c))));
  ColunasPeloConteudo(w);
  w->setUpdatesEnabled(true);
}

QWidget* ComTitulo(const QString& titulo, QWidget* grade) {
  auto* caixa = new QWidget;
  auto* v = new QVBoxLayout(caixa);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(new QLabel(titulo));
  v->addWidget(grade, 1);
  return caixa;
}

}  // namespace

QWidget* CriaPaginaConferencia(TContextoPagina& ctx) {
  TfrmeSocial& f = ctx.frm;
  auto* pagina = new QWidget;
  pagina->setObjectName("tab_Conferencia");
  auto* v = new QVBoxLayout(pagina);
  v->setObjectName("layout_Conferencia");
  auto* envio = NovaGrade("gridEnvio");
  auto* historico = NovaGrade("DBGrid1");
  auto* divisao = new QSplitter(Qt::Vertical);
  divisao->addWidget(ComTitulo("Eventos do último envio:", envio));
  divisao->addWidget(ComTitulo("Histórico de envios:", historico));
  v->addWidget(divisao, 1);

  auto atualiza = [&f, envio, historico] {
    Mostra(envio, GradeEnvio(f.UltimoEnvio()));
    Mostra(historico, GradeHistorico(f.DM().adst_ES_HIST()));
    historico->scrollToBottom();
  };
  // Refreshed after each handler while on show (tables are never read in the
  // middle of a handler); a show that no handler followed asks for one.
  auto fresco = std::make_shared<bool>(false);
  if (ctx.atualizacoes) {
    ctx.atualizacoes->push_back([pagina, atualiza, fresco] {
      *fresco = pagina->isVisible();
      if (*fresco) atualiza();
    });
  }
  AoMostrar(pagina, [&ctx, fresco] {
    if (!*fresco) ctx.Acao([] {});
  });
  return pagina;
}
