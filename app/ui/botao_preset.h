#pragma once
// TeBitBtn2: a push button whose caption, hint and icon come from one of 25
// presets chosen by its kind. Setting the caption or the hint by hand makes
// the kind eCustom (the icon stays). Icons come from the desktop's icon
// theme, else from the style's standard icons; a preset whose icon cannot
// be found keeps its text and logs a line.

#include <QPushButton>
#include <string>

enum class TKindPersonalizado {
  eCustom,
  eIncluir,
  eAlterar,
  eCancelar,
  eGravar,
  eExcluir,
  ePrimeiro,
  eAnterior,
  eProximo,
  eUltimo,
  ePesquisar,
  ePesquisar2,
  eAtualizar,
  eFechar,
  eVoltar,
  eConfirmar,
  eSair,
  eImprimir,
  eVisualiza,
  ePreview,
  eGrafico,
  ePrintSetup,
  eCalculadora,
  eCalcFita,
  eCD,
  eNovo,
};

// One preset: empty caption or hint leaves that property as it was.
struct TPresetBotao {
  TKindPersonalizado kind;
  const char* caption;
  const char* hint;
  const char* recurso;  // the image's name
  bool glifoEsquerda;
  bool cancela;  // the button becomes the window's cancel button
};

// The preset of a kind; nullptr for eCustom.
const TPresetBotao* PresetDoBotao(TKindPersonalizado kind);

class TeBitBtn2 : public QPushButton {
 public:
  explicit TeBitBtn2(QWidget* pai = nullptr);

  TKindPersonalizado KindPersonalizado() const { return kind_; }
  void SetKindPersonalizado(TKindPersonalizado kind);
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);
  QString Hint() const { return toolTip(); }
  void SetHint(const QString& hint);
  // The name of the image of the last preset applied ("" for none).
  const std::string& Recurso() const { return recurso_; }
  // Whether the button is its window's cancel button (Escape presses it).
  bool Cancela() const { return cancela_; }

 private:
  TKindPersonalizado kind_ = TKindPersonalizado::eCustom;
  std::string recurso_;
  bool cancela_ = false;
};
