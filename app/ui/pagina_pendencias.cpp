// "Pendências": the payroll records not yet sent, grouped by stage and event
// type, with the "Enviar" ticks and the page's buttons. The list and its
// handlers live in TPaginaPendencias; this page shows them and forwards
// clicks. The list is rebuilt each time the page is shown.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "app/stages/pagina_pendencias.h"
#include "app/ui/botao_preset.h"
#include "app/ui/paginas.h"
#include "app/ui/tabela_qt.h"
#include "app/ui/vinculos.h"

namespace {

// The "Enviar" tick lives in column 1. Column 0 holds the group captions and, on line rows, the
// "eSocial Enviado" value (see the header labels below).
constexpr int kColunaEnviar = 1;
// Item data: the row's index in the list (-1 on group rows).
constexpr int kPapelLinha = Qt::UserRole;
// Only group rows carry these two. The expand and collapse handlers read them back to name the
// group when they ask the list; line rows hold only kPapelLinha.
constexpr int kPapelEtapa = Qt::UserRole + 1;
constexpr int kPapelTipo = Qt::UserRole + 2;

// The page's buttons are preset buttons of the custom kind, with their own
// captions.
void BotaoPreset(TContextoPagina& ctx, QBoxLayout* layout, const char* nome, const char* titulo,
                 TButton& c, std::function<void()> aoClicar) {
  auto* w = new TeBitBtn2;
  w->setObjectName(nome);
  w->SetCaption(titulo);
  layout->addWidget(w);
  // Binds the button to the list's TButton, so its state follows the core. The click runs through
  // ctx.Acao, and ctx is captured by reference, so it must outlive the button.
  ctx.vinculos.Botao(w, c);
  QObject::connect(w, &QPushButton::clicked, w, [&ctx, aoClicar](bool) { ctx.Acao(aoClicar); });
}

// The tree is rebuilt from scratch on each call. The signal blocker stops setCheckState and
// setExpanded from reaching the itemChanged and itemExpanded handlers, so filling the tree writes
// nothing back into the list. A level-0 group becomes a top-level stage row and is remembered.
// Each later group becomes a child of the last stage row, so Arvore must yield each stage before
// its types. Each line row stores its index into VTPendencias.
void PreencheArvore(QTreeWidget* grade, const TPaginaPendencias& m) {
  const QSignalBlocker bloqueio(grade);
  grade->clear();
  QTreeWidgetItem* etapa = nullptr;
  for (const TGrupoPendencias& g : m.Arvore()) {
    auto* item = new QTreeWidgetItem;
    item->setData(0, kPapelLinha, -1);
    item->setData(0, kPapelEtapa, QtTexto(g.etapa));
    item->setData(0, kPapelTipo, QtTexto(g.tipo));
    if (g.nivel == 0) {
      item->setText(0, QtTexto("Etapa: " + g.etapa));
      grade->addTopLevelItem(item);
      etapa = item;
    } else {
      item->setText(0, QtTexto("Tipo de Evento: " + g.tipo));
      etapa->addChild(item);
      for (int i : g.linhas) {
        const TPendencia& p = m.VTPendencias[static_cast<size_t>(i)];
        auto* linha = new QTreeWidgetItem({QtTexto(p.cdes_reg),
                                           {},
                                           QtTexto(p.registro),
                                           QtTexto(p.descricao),
                                           QtTexto(p.desc_tipo)});
        linha->setData(0, kPapelLinha, i);
        // The row is user-checkable but not editable, so only the Enviar tick can change.
        linha->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        linha->setCheckState(kColunaEnviar, p.checkbox ? Qt::Checked : Qt::Unchecked);
        item->addChild(linha);
      }
    }
    // The caption of a group row spans every column, and its expanded state is taken from the
    // list.
    item->setFirstColumnSpanned(true);
    item->setExpanded(g.expandido);
  }
}

// The expanded state of the group rows as the list holds it.
void AplicaExpansao(QTreeWidget* grade, const TPaginaPendencias& m) {
  // The signals are blocked so that setting the expansion here does not re-enter the itemExpanded
  // and itemCollapsed handlers that call this.
  const QSignalBlocker bloqueio(grade);
  for (int i = 0; i < grade->topLevelItemCount(); ++i) {
    QTreeWidgetItem* etapa = grade->topLevelItem(i);
    const std::string e = TextoDe(etapa->data(0, kPapelEtapa).toString());
    etapa->setExpanded(m.Expandido(e));
    for (int j = 0; j < etapa->childCount(); ++j) {
      QTreeWidgetItem* tipo = etapa->child(j);
      tipo->setExpanded(m.Expandido(e, TextoDe(tipo->data(0, kPapelTipo).toString())));
    }
  }
}

}  // namespace

QWidget* CriaPaginaPendencias(TContextoPagina& ctx, std::shared_ptr<TPaginaPendencias> m) {
  TfrmeSocial& f = ctx.frm;
  // Shared with the connections below, so it lives as long as the page.
  auto* pagina = new QWidget;
  pagina->setObjectName("tab_Pendencias");
  auto* v = new QVBoxLayout(pagina);
  v->setObjectName("layout_Pendencias");

  auto* topo = new QHBoxLayout;
  BotaoPreset(ctx, topo, "btnEnviarEvento", "Enviar Selecionados", m->btnEnviarEvento,
              [m] { m->btnEnviarEventoClick(); });
  BotaoPreset(ctx, topo, "btnExportarExcel", "Exportar Excel", m->btnExportarExcel,
              [m] { m->btnExportarExcelClick(); });
  // The critique's report is shown through the core's report hook.
  BotaoPreset(ctx, topo, "btnCriticarMovimento", "Criticar Movimento", m->btnCriticarMovimento,
              [m] { m->btnCriticarMovimentoClick(); });
  // These two check boxes are bound to the list's own controls, not the form's, and each has its
  // own handler in the list.
  ctx.Check(topo, "chkHabilitarGrupos", "Habilitar Grupos", m->chkHabilitarGrupos,
            [m] { m->chkHabilitarGruposPropertiesChange(); });
  ctx.Check(topo, "chkSelecionarTodos", "Selecionar Todos", m->chkSelecionarTodos,
            [m] { m->chkSelecionarTodosClick(); });
  auto* filtro = new QGridLayout;
  // The combo is bound to the form's cbbTiposEventos, but a pick runs the list's handler.
  ctx.Combo(filtro, 0, "cbbTiposEventos", "Tipos de Eventos:", f.cbbTiposEventos,
            [m] { m->cbbTiposEventosPropertiesChange(); });
  topo->addLayout(filtro);
  topo->addStretch();
  v->addLayout(topo);

  auto* painelGrupos = new QLabel("Agrupado por: Etapa, Tipo de Evento");
  painelGrupos->setObjectName("painelGruposPendencias");
  v->addWidget(painelGrupos);

  auto* grade = new QTreeWidget;
  grade->setObjectName("gridPendencias");
  grade->setHeaderLabels(
      {"eSocial Enviado", "Enviar", "Registro", "Descrição", "Descrição do Tipo"});
  v->addWidget(grade, 1);
  auto* vazio = new QLabel("<Sem registros para exibir>");
  vazio->setObjectName("gridPendenciasVazia");
  v->addWidget(vazio);

  // A tick reaches the list at once; it is plain state, no handler runs.
  QObject::connect(grade, &QTreeWidget::itemChanged, grade, [m](QTreeWidgetItem* item, int coluna) {
    const int linha = item->data(0, kPapelLinha).toInt();
    // Group rows hold -1, so only a change to the Enviar column of a line row reaches Marca.
    if (coluna == kColunaEnviar && linha >= 0)
      m->Marca(linha, item->checkState(kColunaEnviar) == Qt::Checked);
  });
  // Opening a group closes the other open groups of its level.
  QObject::connect(grade, &QTreeWidget::itemExpanded, grade, [m, grade](QTreeWidgetItem* item) {
    const std::string etapa = TextoDe(item->data(0, kPapelEtapa).toString());
    const std::string tipo = TextoDe(item->data(0, kPapelTipo).toString());
    // The group is toggled only when the list does not already count it as open. Then the whole
    // tree's expansion is reapplied from the list rather than from Qt's own state.
    if (!m->Expandido(etapa, tipo)) m->AlternaGrupo(etapa, tipo);
    AplicaExpansao(grade, *m);
    ColunasPeloConteudo(grade);
  });
  QObject::connect(grade, &QTreeWidget::itemCollapsed, grade, [m, grade](QTreeWidgetItem* item) {
    // A collapse only marks that group closed in the list; the other groups keep their state.
    m->Expande(TextoDe(item->data(0, kPapelEtapa).toString()),
               TextoDe(item->data(0, kPapelTipo).toString()), false);
    ColunasPeloConteudo(grade);
  });

  auto* eventos = new QGridLayout;
  std::vector<QCheckBox*> caixas;
  const auto& itens = TPaginaPendencias::ItensEventos();
  // The event boxes are laid five to a row: item i goes to row i/5, column i%5. For example, item
  // 7 sits at row 1, column 2.
  for (size_t i = 0; i < itens.size(); ++i) {
    auto* c = new QCheckBox(QtTexto(itens[i].first));
    c->setObjectName(QString("chkEventos%1").arg(i));
    eventos->addWidget(c, static_cast<int>(i) / 5, static_cast<int>(i) % 5);
    caixas.push_back(c);
    // clicked fires only on a user click, never on setChecked. The new value is stored in
    // chkEventos[i] inside Acao before the list's handler runs.
    QObject::connect(c, &QCheckBox::clicked, c, [&ctx, m, i](bool marcado) {
      ctx.Acao([m, i, marcado] {
        m->chkEventos[i] = marcado;
        m->chkEventosPropertiesChange();
      });
    });
  }
  auto* grupoEventos = new QGroupBox("Marcar/Demarcar Eventos:");
  grupoEventos->setObjectName("chkEventos");
  grupoEventos->setLayout(eventos);
  v->addWidget(grupoEventos);

  // On each core-to-widget sync, the panel's visibility and every event tick are copied from the
  // list. The blocker keeps setChecked from emitting toggled.
  ctx.vinculos.Outro([m, painelGrupos, caixas] {
    painelGrupos->setVisible(m->PainelGruposVisivel);
    for (size_t i = 0; i < caixas.size(); ++i) {
      const QSignalBlocker bloqueio(caixas[i]);
      caixas[i]->setChecked(m->chkEventos[i]);
    }
  });
  // The tree is filled only when the context collects refreshes. Without them the grid stays
  // empty.
  if (ctx.atualizacoes) {
    ctx.atualizacoes->push_back([m, grade, vazio] {
      PreencheArvore(grade, *m);
      ColunasPeloConteudo(grade);
      // The empty-list label is shown only when there are no pending records.
      vazio->setVisible(m->VTPendencias.empty());
    });
  }
  AoMostrar(pagina, [&ctx, m] { ctx.Acao([m] { m->exibirPendencias(); }); });
  return pagina;
}
