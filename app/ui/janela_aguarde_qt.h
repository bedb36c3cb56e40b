#pragma once
// The wait window "Aguarde...": the progress lines of long operations and
// the close button that ends a protocol query loop. It shows the core's
// TfrmAguradeeSocial state (lines, visibility, close button) on Sincroniza.

#include <QDialog>
#include <functional>

#include "app/ui/vinculos.h"
#include "app/window/frm_esocial.h"

class QLabel;
class QPlainTextEdit;
class TeBitBtn2;

class TJanelaAguarde : public QDialog {
 public:
  // `aoFechar` runs the close button's action (the core's FechaAguarde with
  // the widgets synced).
  TJanelaAguarde(TfrmeSocial& frm, QWidget* pai, std::function<void()> aoFechar);
  void Sincroniza();
  QPlainTextEdit* Memo() const { return memo_; }
  TeBitBtn2* BotaoFechar() const { return fechar_; }

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* e) override;

 private:
  TfrmeSocial& frm_;
  std::function<void()> aoFechar_;
  QPlainTextEdit* memo_;
  QLabel* rotulo_;
  TeBitBtn2* fechar_;
  TLinhasMostradas mostradas_;
};
