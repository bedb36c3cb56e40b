/*
 * A modeless wait dialog that mirrors the core's wait form. Sincroniza copies the form's memo
 * lines, its close button's enabled and visible state, and its visibility, showing and raising the
 * dialog or hiding it to match. The close button, Escape and the title bar all go through
 * aoFechar_. The dialog never closes itself; only the core hides it.
 */
#include "app/ui/janela_aguarde_qt.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/ui/botao_preset.h"
#include "app/ui/vinculos.h"

TJanelaAguarde::TJanelaAguarde(TfrmeSocial& frm, QWidget* pai, std::function<void()> aoFechar)
    : QDialog(pai), frm_(frm), aoFechar_(std::move(aoFechar)) {
  setObjectName("frmAguardeeSocial");
  setWindowTitle("Aguarde...");
  setModal(false);
  QFont fonte("Tahoma", 16);
  fonte.setBold(true);
  setFont(fonte);
  auto* v = new QVBoxLayout(this);
  memo_ = new QPlainTextEdit;
  memo_->setObjectName("Memo1");
  memo_->setReadOnly(true);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont simples("Tahoma", 11);
  memo_->setFont(simples);
  v->addWidget(memo_, 1);
  auto* rodape = new QHBoxLayout;
  rotulo_ = new QLabel("Aguarde em processamento");
  rotulo_->setVisible(false);
  rodape->addWidget(rotulo_);
  rodape->addStretch();
  fechar_ = new TeBitBtn2;
  fechar_->setObjectName("btnFechar");
  fechar_->SetKindPersonalizado(TKindPersonalizado::eFechar);
  rodape->addWidget(fechar_);
  v->addLayout(rodape);
  resize(640, 420);
  // The click only notifies the owner through aoFechar_. Hiding happens later, when Sincroniza
  // sees the core's form invisible.
  connect(fechar_, &QPushButton::clicked, this, [this](bool) {
    if (aoFechar_) aoFechar_();
  });
}

void TJanelaAguarde::Sincroniza() {
  const TfrmAguradeeSocial& a = frm_.frmAguarde;
  MostraLinhas(memo_, a.Memo1.Lines, mostradas_);
  fechar_->setEnabled(a.btnFechar.Enabled);
  fechar_->setVisible(a.btnFechar.Visible);
  // The dialog is raised only when it goes from hidden to shown, so repeated syncs do not keep
  // pulling it in front of other windows.
  if (a.Visible && !isVisible()) {
    show();
    raise();
  } else if (!a.Visible && isVisible()) {
    hide();
  }
}

void TJanelaAguarde::reject() {
  // Escape and the title bar act as the close button, and only while it is
  // enabled (generation and sending cannot be interrupted).
  if (fechar_->isEnabled() && aoFechar_) aoFechar_();
}

void TJanelaAguarde::closeEvent(QCloseEvent* e) {
  // The close event is always ignored, so the window stays until Sincroniza hides it. reject
  // decides whether aoFechar_ runs.
  e->ignore();
  reject();
}
