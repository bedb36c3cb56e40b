#pragma once
// Shared helpers of the periodic event tests: a realistic employer, a fixed
// emission time, and generation of a whole event through its GerarXML, signed
// by a test component and checked against the official XSD of its layout.
// Events made without a component (nullptr) only write: the writer tests use
// them to look at the unsigned text.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "esocial/core/evento.h"
#include "esocial/service/vrex_esocial.h"
#include "tests/esocial/evento_teste.h"
#include "tests/support/esocial_component.h"
#include "tests/support/periodicos_dados.h"
#include "tests/support/schemas.h"
#include "tests/support/texto.h"
#include "tests/support/xsd_check.h"

namespace periodicos_teste {

using V = TVersaoeSocial;

inline constexpr V kLeiautes[] = {V::ve02_04_01, V::ve02_04_02, V::ve02_05_00};

// Layout, a fixed emission time and sequence, so Ids are reproducible.
inline void Preparar(TeSocialEvento& evento, V versao, int sequencial = 1) {
  evento.SetVersaoDF(versao);
  evento.Relogio = [] { return TDateTime::FromDateTime(2019, 6, 5, 10, 30, 0); };
  evento.Sequencial = sequencial;
}

inline std::string ArquivoXsd(TTipoEvento tipo, V versao) {
  return eSocialSchemaToText(TipoEventoToeSocialSchema(tipo)) + "-v" + VersaoeSocialToText(versao) +
         ".xsd";
}

// The test component of a layout: it gives its events the layout, signs them
// with the test certificate and validates them against the official XSD. One
// per layout for the whole run (setting one up reads the certificate).
inline TVrexeSocial* Componente(V versao) {
  static std::map<V, std::unique_ptr<TVrexeSocial>> componentes;
  auto& componente = componentes[versao];
  if (!componente) componente = kvtest::TestComponent(versao);
  return componente.get();
}

// Generates the event through the recipe (written, signed and validated by
// its component) and checks the signed document again, independently,
// against the XSD of its layout: "" when both pass, else the messages.
inline std::string GerarEValidar(TeSocialEvento& evento, TTipoEvento tipo) {
  try {
    if (!evento.GerarXML()) return "nothing written";
  } catch (const std::exception& e) {
    return e.what();
  }
  if (evento.XML().find("<Signature") == std::string::npos) return "not signed";
  return kvtest::XsdErrors(evento.XML(),
                           kvtest::SchemasDir() / ArquivoXsd(tipo, evento.VersaoDF()));
}

inline const std::vector<std::string>& Alertas(const TeSocialEvento& evento) {
  return evento.Gerador().ListaDeAlertas;
}

using kvtest::Elemento;
using kvtest::Ocorrencias;

inline const char* kAlertaMaximo = "Número de ocorrências maior que o máximo permitido - Máximo ";

}  // namespace periodicos_teste
