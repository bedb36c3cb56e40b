/*
 * TContextoPagina's widget helpers and AoMostrar are implemented here. Each helper creates a Qt
 * widget, sets its object name and adds it to the given layout. It then binds the widget through
 * vinculos to the core control it mirrors, where there is one. User clicks and picks are routed
 * into Acao. The widgets carry no state of their own beyond what the bindings copy.
 */
#include "app/ui/paginas.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "app/ui/vinculos.h"

namespace {

// An event filter parented to the page, so it is deleted with the page and sees every event sent
// to it.
class TAoMostrar : public QObject {
 public:
  TAoMostrar(QWidget* pagina, std::function<void()> acao)
      : QObject(pagina), acao_(std::move(acao)) {
    pagina->installEventFilter(this);
  }
  bool eventFilter(QObject* alvo, QEvent* e) override {
    // singleShot with 0 defers the action until control returns to the event loop, after the Show
    // has been handled. The timer's context is this filter, so a pending run is dropped if the
    // filter goes. Each Show queues one run.
    if (e->type() == QEvent::Show) QTimer::singleShot(0, this, [this] { acao_(); });
    // The base returns false, so the Show still reaches the page.
    return QObject::eventFilter(alvo, e);
  }

 private:
  std::function<void()> acao_;
};

}  // namespace

void AoMostrar(QWidget* pagina, std::function<void()> acao) {
  // No pointer is kept: the page, as the QObject parent, owns the filter.
  new TAoMostrar(pagina, std::move(acao));
}

QCheckBox* TContextoPagina::Check(QBoxLayout* layout, const char* nome, const QString& titulo,
                                  TCheckBox& c, std::function<void()> aoClicar) {
  auto* w = new QCheckBox(titulo);
  w->setObjectName(nome);
  layout->addWidget(w);
  vinculos.Check(w, c);
  QObject::connect(w, &QCheckBox::clicked, w,
                   [this, aoClicar](bool) { Acao(aoClicar ? aoClicar : [] {}); });
  return w;
}

QCheckBox* TContextoPagina::CheckInativo(QBoxLayout* layout, const QString& titulo) {
  auto* w = new QCheckBox(titulo);
  // The box has no object name and no binding, so nothing reads or sets it.
  w->setEnabled(false);
  layout->addWidget(w);
  return w;
}

QLineEdit* TContextoPagina::Edit(QGridLayout* grade, int linha, const char* nome,
                                 const QString& rotulo, TEdit& c) {
  auto* w = new QLineEdit;
  w->setObjectName(nome);
  grade->addWidget(new QLabel(rotulo), linha, 0);
  grade->addWidget(w, linha, 1);
  vinculos.Edit(w, c);
  return w;
}

QComboBox* TContextoPagina::Combo(QGridLayout* grade, int linha, const char* nome,
                                  const QString& rotulo, TComboBox& c,
                                  std::function<void()> aoMudar) {
  auto* w = new QComboBox;
  w->setObjectName(nome);
  grade->addWidget(new QLabel(rotulo), linha, 0);
  grade->addWidget(w, linha, 1);
  vinculos.Combo(w, c);
  // Unlike Check, an empty aoMudar connects nothing, so a pick reaches the core only through the
  // binding.
  if (aoMudar) {
    // activated fires only on a user selection, not when the binding sets the index.
    QObject::connect(w, &QComboBox::activated, w, [this, aoMudar](int) { Acao(aoMudar); });
  }
  return w;
}

QPlainTextEdit* TContextoPagina::Memo(QBoxLayout* layout, const char* nome, TMemo& c) {
  auto* w = new QPlainTextEdit;
  w->setObjectName(nome);
  w->setReadOnly(true);
  w->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(w);
  vinculos.Memo(w, c);
  return w;
}

QPushButton* TContextoPagina::Botao(QBoxLayout* layout, const char* nome, const QString& titulo,
                                    TButton* c, std::function<void()> aoClicar) {
  auto* w = new QPushButton(titulo);
  w->setObjectName(nome);
  layout->addWidget(w);
  // With a null c the button has no binding, but its click still runs aoClicar through Acao.
  if (c) vinculos.Botao(w, *c);
  QObject::connect(w, &QPushButton::clicked, w, [this, aoClicar](bool) { Acao(aoClicar); });
  return w;
}

QGroupBox* TContextoPagina::Grupo(QBoxLayout* layout, const QString& titulo, QBoxLayout* interno) {
  auto* g = new QGroupBox(titulo);
  g->setLayout(interno);
  layout->addWidget(g);
  return g;
}
