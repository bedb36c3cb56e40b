#pragma once
// IEventoeSocial: what every event object offers to code that holds events
// of unknown kind (the totalizers of a batch query answer, say): its XML, its
// type and the object itself. Holders keep objects alive through
// std::shared_ptr<IEventoeSocial>.

#include <string>

#include "esocial/core/event_types.h"

class IEventoeSocial {
 public:
  virtual ~IEventoeSocial() = default;

  virtual std::string GetXml() const = 0;
  virtual void SetXml(const std::string& Value) = 0;
  virtual TTipoEvento GetTipoEvento() const = 0;
  // The object implementing the interface.
  virtual IEventoeSocial& GetEvento() = 0;
};
