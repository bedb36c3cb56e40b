#pragma once
// Worker events generated through their GerarXML and checked against the
// official XSD of their layout. Events made without a component are not
// signed yet, so a stand-in signature takes the place the XSDs require.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "esocial/core/evento.h"
#include "tests/support/schemas.h"
#include "tests/support/xsd_check.h"

namespace kvtest {

// The event's document with the stand-in signature before </eSocial>.
inline std::string ComAssinaturaSubstituta(const TeSocialEvento& evento) {
  std::string xml = evento.XML();
  const auto fim = xml.rfind("</eSocial>");
  if (fim != std::string::npos) xml.insert(fim, DummySignature());
  return xml;
}

// Generates `evento` in `versao`; the XSD errors of its document, "" when
// valid.
inline std::string ErrosDoEvento(TeSocialEvento& evento, TTipoEvento tipo, TVersaoeSocial versao) {
  evento.SetVersaoDF(versao);
  evento.GerarXML();
  const std::string esquema =
      eSocialSchemaToText(TipoEventoToeSocialSchema(tipo)) + "-v" + VersaoeSocialToText(versao);
  return XsdErrors(ComAssinaturaSubstituta(evento), SchemasDir() / (esquema + ".xsd"));
}

// One row of the document tables: a variant of an event in one layout, and
// how to fill it.
struct CasoDocumento {
  std::string variante;
  TTipoEvento tipo;
  TVersaoeSocial versao;
  std::function<std::unique_ptr<TeSocialEvento>()> montar;
};

inline void PrintTo(const CasoDocumento& caso, std::ostream* os) {
  *os << caso.variante << " " << VersaoeSocialToText(caso.versao);
}

// The table's rows: every variant in every layout.
inline std::vector<CasoDocumento> EmTodosOsLeiautes(
    TTipoEvento tipo,
    std::vector<std::pair<std::string, std::function<std::unique_ptr<TeSocialEvento>()>>>
        variantes) {
  std::vector<CasoDocumento> casos;
  for (auto& [variante, montar] : variantes)
    for (auto versao :
         {TVersaoeSocial::ve02_04_01, TVersaoeSocial::ve02_04_02, TVersaoeSocial::ve02_05_00})
      casos.push_back({variante, tipo, versao, montar});
  return casos;
}

// Every row of a table instantiated with this suite is generated, must raise
// no writer alert and must validate.
class EventoTrabalhadorXsd : public ::testing::TestWithParam<CasoDocumento> {};

inline std::string NomeDoCaso(const ::testing::TestParamInfo<CasoDocumento>& info) {
  return info.param.variante + "_v" + VersaoeSocialToText(info.param.versao);
}

}  // namespace kvtest
