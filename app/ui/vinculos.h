#pragma once
// TVinculos: binds the Qt widgets to the control state of the application
// core (app/core/controles.h). Before a handler of the core runs, DaTela copies
// what the user changed into the core; after it, ParaTela shows what the core
// changed. Widgets are updated with their signals blocked, so a sync never
// fires a handler.

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/core/controles.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

QString QtTexto(const std::string& texto);
std::string TextoDe(const QString& texto);

// What a widget shows of a memo: which content, how many of its lines, and up
// to which of its rewrites (TLinhas::Conteudo, Count, Reescritas).
struct TLinhasMostradas {
  uint64_t conteudo = 0;
  uint64_t reescritas = 0;
  int linhas = 0;
};

// Brings a read-only plain-text widget up to a memo's lines, one block a line
// (breaks inside a line show as line separators within its block): appends the
// lines added since, rewrites the blocks of lines rewritten since, and shows
// all again only when the memo was replaced wholesale.
void MostraLinhas(QPlainTextEdit* w, const TLinhas& linhas, TLinhasMostradas& mostradas);

class TVinculos {
 public:
  void Edit(QLineEdit* w, TEdit& c);
  void Check(QCheckBox* w, TCheckBox& c);
  // The group's buttons are its items in order (button id = item index).
  void Radio(QGroupBox* grupo, QButtonGroup* botoes, TRadioGroup& c);
  void Combo(QComboBox* w, TComboBox& c);
  // Read-only memos: the core writes them.
  void Memo(QPlainTextEdit* w, TMemo& c);
  void Botao(QAbstractButton* w, TButton& c);
  void Rotulo(QLabel* w, TLabel& c);
  void Rotulo(QLabel* w, std::string& texto);
  void Painel(QWidget* w, TPanel& c);
  // The tabs of the widget are the pages of the control, in order.
  void Paginas(QTabWidget* w, TPageControl& c);
  // Any other binding.
  void Outro(std::function<void()> paraTela, std::function<void()> daTela = {});

  void ParaTela();
  void DaTela();

 private:
  struct TVinculo {
    std::function<void()> paraTela;
    std::function<void()> daTela;
  };
  std::vector<TVinculo> vinculos_;
};
