#pragma once
// Worker events generated through their GerarXML with a test component, so
// they are signed with the test certificate and validated against the
// official XSD of their layout like in production.
//
//   INSTANTIATE_TEST_SUITE_P(S2230, EventoTrabalhadorXsd,
//       ValuesIn(EmTodosOsLeiautes(TTipoEvento::teS2230,
//                                  {{"Inicio", Montar(&Inicio)}, ...})),
//       NomeDoCaso);
//
// where `Inicio` is `std::unique_ptr<TEvtAfastTemp> Inicio(IComponenteeSocial* dono)`.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "esocial/core/evento.h"

namespace kvtest {

// Makes a filled event owned by the given component.
using MontagemEvento = std::function<std::unique_ptr<TeSocialEvento>(IComponenteeSocial*)>;

// A montagem from a function that returns the event's own class, with fixed
// extra arguments.
template <class Evento, class... Args>
MontagemEvento Montar(std::unique_ptr<Evento> (*montar)(IComponenteeSocial*, Args...),
                      Args... args) {
  return [=](IComponenteeSocial* dono) {
    return std::unique_ptr<TeSocialEvento>(montar(dono, args...));
  };
}

// One row of the document tables: a variant of an event in one layout.
struct CasoDocumento {
  std::string variante;
  TTipoEvento tipo;
  TVersaoeSocial versao;
  MontagemEvento montar;
};

inline void PrintTo(const CasoDocumento& caso, std::ostream* os) {
  *os << caso.variante << " " << VersaoeSocialToText(caso.versao);
}

// The table's rows: every variant in every layout.
inline std::vector<CasoDocumento> EmTodosOsLeiautes(
    TTipoEvento tipo, const std::vector<std::pair<std::string, MontagemEvento>>& variantes) {
  std::vector<CasoDocumento> casos;
  for (const auto& [variante, montar] : variantes)
    for (auto versao :
         {TVersaoeSocial::ve02_04_01, TVersaoeSocial::ve02_04_02, TVersaoeSocial::ve02_05_00})
      casos.push_back({variante, tipo, versao, montar});
  return casos;
}

// Every row of a table instantiated with this suite is generated, signed and
// validated, and must raise no writer alert.
class EventoTrabalhadorXsd : public ::testing::TestWithParam<CasoDocumento> {};

inline std::string NomeDoCaso(const ::testing::TestParamInfo<CasoDocumento>& info) {
  return info.param.variante + "_v" + VersaoeSocialToText(info.param.versao);
}

}  // namespace kvtest
