#pragma once
// TConfiguracoesOwner: what the configuration tree needs from the component that owns
// it. The component (TVrexDFe, a layer above) implements it, so the configuration
// reaches its owner without depending on it.

#include <string>

#include "foundation/util/date_time.h"

class TDFeSSL;

class TConfiguracoesOwner {
 public:
  virtual ~TConfiguracoesOwner() = default;

  // The security facade the setters pass certificate, proxy and provider values to.
  virtual TDFeSSL& SSL() = 0;
  // The component's clock: folder dates.
  virtual TDateTime Agora() const = 0;
  // The document model ("eSocial"), a level of the saved-documents folder.
  virtual std::string GetNomeModeloDFe() const = 0;
  // Logs a message through the component's log hook.
  virtual void FazerLog(const std::string& Msg, bool& Tratado) = 0;
};
