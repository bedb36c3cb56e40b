#pragma once
// IComponenteeSocial: what an event needs from the eSocial component that owns it — the
// security facade that signs and validates, the clock, and the few settings that shape a
// document. The component (TVrexeSocial, a layer above) implements it, so the events
// reach their owner without depending on it.

#include <string>

#include "esocial/core/event_types.h"
#include "foundation/util/date_time.h"

class TDFeSSL;

class IComponenteeSocial {
 public:
  virtual ~IComponenteeSocial() = default;

  // Signs and validates the documents; the events set its namespace.
  virtual TDFeSSL& SSL() = 0;
  // The clock of Ids and folder dates.
  virtual TDateTime Agora() const = 0;
  // The layout the events are written in (Geral.VersaoDF).
  virtual TVersaoeSocial VersaoDF() = 0;
  // The employer kind (Geral.TipoEmpregador).
  virtual TEmpregador TipoEmpregador() = 0;
  // The folder of the XSD files, with a trailing separator (Arquivos.PathSchemas).
  virtual std::string PathSchemas() = 0;
  // Whether a schema failure shows the validator's full text (Geral.ExibirErroSchema).
  virtual bool ExibirErroSchema() = 0;
  // The folder where the events of the employer are saved today (Arquivos.GetPatheSocial
  // of Geral.IdEmpregador), created when missing.
  virtual std::string PastaEventos() = 0;
};
