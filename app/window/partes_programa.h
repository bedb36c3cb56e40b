#pragma once
// TPartesPrograma: the parts of the running program that the run
// (TAmbienteRodada) and the single-record preparation (TJanelaAtalho) both
// work with: the data module, the prompt, the hooks, the program state and
// the number format. The main window (TfrmeSocial) lends them.

#include <string>

class TDMeSocial;
class TPrompt;
struct TEstadoPrograma;
struct TGanchos;

class TPartesPrograma {
 public:
  virtual TDMeSocial& DM() = 0;
  virtual TPrompt& Prompt() = 0;
  virtual const TGanchos& GanchosDoPrograma() = 0;
  // The run state: validation text, protocols, what the last query found;
  // the shortcut code and its selection.
  virtual TEstadoPrograma& EstadoPrograma() = 0;
  // A value with the number mask of `seletor` ("," decimal).
  virtual std::string FormataValor(int seletor, double valor) = 0;

 protected:
  ~TPartesPrograma() = default;
};
