#pragma once
// TJanelaAtalho: what the single-record preparation (app/shortcuts,
// TAtalhoEvento) sees of the program: the common parts (TPartesPrograma: the
// data module, the prompt, the window's mode with the shortcut code, its
// selection and the record it armed), the error box, the close
// request and the report preview. The preparation reads no control: its caller
// gives it the window's input (TEntradaPreparacao) and the view state it
// shows the prepared record on. The main window (TfrmeSocial) implements it.
//
//   TAtalhoEvento(janela).eSocialEvento(TAtalhoEvento::TituloAtalho(codigo), controles);

#include <exception>
#include <string>

#include "app/window/partes_programa.h"

struct TRelatorio;

class TJanelaAtalho : public TPartesPrograma {
 public:
  // The "Situação Atípica" box; a text shown and the window asked to close.
  virtual void MostraSituacaoAtipica(const std::exception& e) = 0;
  virtual void FechaComMensagem(const std::string& texto) = 0;
  // A report as a print preview (nothing when the window shows none).
  virtual void MostraRelatorio(const TRelatorio& relatorio) = 0;

 protected:
  ~TJanelaAtalho() = default;
};
