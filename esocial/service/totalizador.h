#pragma once
// TTotalizador: the wrapper that every totalizer reader (S-5001 ... S-5013)
// shares. It owns one event object (TEvtBasesTrab, TEvtCS, ...) and reads it
// when its Xml is set to a text other than the one last read; setting the same
// text again does nothing. The event object offers Leitor, Id, XML, MsgErro
// and LerXML.

#include <string>

#include "esocial/core/event_types.h"
#include "esocial/core/ievento_esocial.h"

template <class TEvento, TTipoEvento Tipo>
class TTotalizador : public IEventoeSocial {
 public:
  TTipoEvento TipoEvento = Tipo;

  std::string GetXml() const override { return FEvento.XML; }
  void SetXml(const std::string& Value) override {
    if (Value == FEvento.XML) return;
    FEvento.Leitor.Arquivo = Value;
    FEvento.LerXML();  // the outcome stays in the event (MsgErro)
    // The text is in XML and its values in the event: the reader's copies of
    // it and of its groups would stay with every totalizer of an answer.
    FEvento.Leitor.Esvazia();
  }
  TTipoEvento GetTipoEvento() const override { return TipoEvento; }
  IEventoeSocial& GetEvento() override { return *this; }

 protected:
  TEvento FEvento;
};
