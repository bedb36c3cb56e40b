// The panel under the events page control: the generate button, the
// operation and group choices, protocol, receipt and rectification.
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

#include "app/stages/botoes_consulta_protocolo.h"
#include "app/stages/pagina_geracao.h"
#include "app/ui/paginas.h"
#include "app/ui/vinculos.h"

namespace {

// A titled box gets one radio per item, stacked vertically. Each button's id is its item index, so
// the bound TRadioGroup sees 0..n-1. For example, "Exclusão" is id 2.
QGroupBox* Radios(TContextoPagina& ctx, QBoxLayout* layout, const char* nome, const QString& titulo,
                  const QStringList& itens, TRadioGroup& c, std::function<void()> aoClicar) {
  auto* grupo = new QGroupBox(titulo);
  grupo->setObjectName(nome);
  auto* botoes = new QButtonGroup(grupo);
  botoes->setObjectName(QString(nome) + "_botoes");
  auto* h = new QVBoxLayout(grupo);
  for (int i = 0; i < itens.size(); ++i) {
    auto* r = new QRadioButton(itens[i]);
    botoes->addButton(r, i);
    h->addWidget(r);
  }
  layout->addWidget(grupo);
  ctx.vinculos.Radio(grupo, botoes, c);
  // idClicked fires only on user clicks. An empty aoClicar becomes a no-op so Acao still syncs.
  // With grupo as context, the connection ends when the box is destroyed.
  QObject::connect(botoes, &QButtonGroup::idClicked, grupo,
                   [&ctx, aoClicar](int) { ctx.Acao(aoClicar ? aoClicar : [] {}); });
  return grupo;
}

}  // namespace

QWidget* CriaPainelDadosAdicionais(TContextoPagina& ctx) {
  TfrmeSocial& f = ctx.frm;
  auto* painel = new QGroupBox(" Dados Adicionais: ");
  painel->setObjectName("panel_DadosAdicionais");
  auto* h = new QHBoxLayout(painel);
  Radios(ctx, h, "rdgOperacao", "  Operação:  ", {"Inclusão", "Alteração", "Exclusão"},
         f.rdgOperacao, [&f] { f.rdgOperacaoClick(); });
  // The batch group choice has no handler; a pick is only synced into the core.
  Radios(ctx, h, "rdgGrupo",
         " Grupo do Lote: ", {"1 - Iniciais e Tabelas", "2 - Não Periódicos", "3 - Periódicos"},
         f.rdgGrupo, {});

  auto* meio = new QVBoxLayout;
  auto* grade = new QGridLayout;
  ctx.Edit(grade, 0, "edProtocolo", "Protocolo:", f.edProtocolo);
  // The receipt edit sits in its own widget so the Panel_Recibo binding can act on it as a whole.
  // Zero margins line it up with the protocol row. It spans both columns of grid row 1.
  auto* recibo = new QWidget;
  recibo->setObjectName("Panel_Recibo");
  auto* gradeRecibo = new QGridLayout(recibo);
  gradeRecibo->setContentsMargins(0, 0, 0, 0);
  ctx.Edit(gradeRecibo, 0, "edRecibo", "Nº Recibo:", f.edRecibo);
  ctx.vinculos.Painel(recibo, f.Panel_Recibo);
  grade->addWidget(recibo, 1, 0, 1, 2);
  meio->addLayout(grade);
  auto* marcas = new QHBoxLayout;
  ctx.Check(marcas, "check_Somente_Validar", "Validar sem Enviar", f.check_Somente_Validar);
  ctx.Check(marcas, "chb_Retificacao", "Retificação", f.chb_Retificacao,
            [&f] { f.chb_RetificacaoClick(); });
  meio->addLayout(marcas);
  auto* rotulos = new QHBoxLayout;
  auto* mes = new QLabel;
  mes->setObjectName("label_mes");
  // The month as the page stands whenever the window is shown again.
  ctx.vinculos.Outro([&f] { f.MostraMesFolha(); });
  ctx.vinculos.Rotulo(mes, f.label_mes);
  auto* empresa = new QLabel;
  empresa->setObjectName("labelEmpresa");
  ctx.vinculos.Rotulo(empresa, f.labelEmpresa);
  rotulos->addWidget(empresa);
  rotulos->addWidget(mes);
  meio->addLayout(rotulos);
  // The last press's warnings, read after the wait window closed; shown
  // while there are some.
  auto* avisos = ctx.Memo(meio, "memo_Avisos", f.memo_Avisos);
  avisos->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  avisos->setToolTip("Avisos do último envio");
  // The cap is four text lines plus 12 px. For example, with a line spacing of 16 px it is 76 px.
  avisos->setMaximumHeight(avisos->fontMetrics().lineSpacing() * 4 + 12);
  // Visibility is recomputed on each sync from whether the form's warning memo has any lines.
  ctx.vinculos.Outro([avisos, &f] { avisos->setVisible(!f.memo_Avisos.Lines.Empty()); });
  h->addLayout(meio, 1);

  auto* botoes = new QVBoxLayout;
  // A fresh TPaginaGeracao is built around the form on each click, and its btnGerarClick runs
  // inside Acao.
  ctx.Botao(botoes, "btnGerar", "Gerar Arquivos e Enviar", &f.btnGerar,
            [&f] { TPaginaGeracao(f).btnGerarClick(); })
      ->setMinimumHeight(46);
  ctx.Botao(botoes, "BtnConsultaProtocolo", "Consulta Protocolo", nullptr,
            [&f] { TBotoesConsultaProtocolo(f).BtnConsultaProtocoloClick(); });
  h->addLayout(botoes);
  // The whole panel is bound to the form's panel_DadosAdicionais.
  ctx.vinculos.Painel(painel, f.panel_DadosAdicionais);
  return painel;
}
