#pragma once
// TServicosConfiguracoes: the three services of the window that the
// company's settings (TConfiguracoesEmpresa) and the history mirror
// (TMirrorMysql, both app/startup) use besides the view state: the
// environment (shown on the status bar), the component's transmissions (the
// memos) and the error display. The main window (TfrmeSocial) implements it.

#include <exception>
#include <string>

#include "esocial/core/event_types.h"
#include "foundation/util/code_tables.h"

class TServicosConfiguracoes {
 public:
  // The service environment (BuscaTpAmb, app/core/ambiente_envio.h, with the
  // program's shortcut), also shown on the status bar.
  virtual TpcnTipoAmbiente BuscaTpAmb() = 0;
  // The component's raw request (Memo_Envio) or answer (Memo_Retorno).
  virtual void ExibeTransmissao(const std::string& AXML, TeSocialEventos ATipo) = 0;
  // The application's error display.
  virtual void MostraErro(const std::exception& e) = 0;

 protected:
  ~TServicosConfiguracoes() = default;
};
