#pragma once
// TPartesPrograma: the parts of the running program that the single-record
// preparation (TJanelaAtalho) works with: the data module, the history
// store, the prompt, the hooks, the window's mode and the number format. The main window
// (TfrmeSocial) lends them.

#include <string>

class TDMeSocial;
class THistorico;
class TPrompt;
struct TModoJanela;
struct TGanchos;

class TPartesPrograma {
 public:
  virtual TDMeSocial& DM() = 0;
  // The history of sent events, which the preparation asks for a record's
  // last receipt.
  virtual THistorico& Historico() = 0;
  virtual TPrompt& Prompt() = 0;
  virtual const TGanchos& GanchosDoPrograma() = 0;
  // The window's mode: the single-record tab's shortcut code, its selection
  // and the record it armed.
  virtual TModoJanela& Modo() = 0;
  // A value with the number mask of `seletor` ("," decimal).
  virtual std::string FormataValor(int seletor, double valor) = 0;

 protected:
  ~TPartesPrograma() = default;
};
