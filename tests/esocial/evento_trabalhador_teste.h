#pragma once
// Shared set-up of the worker event tests: a reproducible event (fixed clock
// and sequence, layout, realistic identification) and the check of its
// document, generated through the recipe of an event made with a test
// component:
//
//   auto componente = kvtest::TestComponent(versao);
//   TevtMonit evento(componente.get());
//   Preencher(evento, versao);
//   EsperarValido(evento);  // signed and valid for the component's layout
//
// Events made without a component (nullptr) only write: for snippets.

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "esocial/core/evento.h"
#include "tests/esocial/evento_teste.h"
#include "tests/support/esocial_component.h"
#include "tests/support/schemas.h"
#include "tests/support/texto.h"
#include "tests/support/trabalhador_exemplo.h"
#include "tests/support/xmlsec_verify.h"

namespace evento_trabalhador_teste {

inline TDateTime Data(int a, int m, int d) {
  return TDateTime::FromDate(a, m, d);
}

inline constexpr const char* kCnpjEmpregador = "11222333000181";
inline constexpr const char* kIdEsperado = "ID1112223330000002021061509304500001";

// Fixed clock and sequence, so the Id is kIdEsperado. An event with a
// component is written in the component's layout, which must be `versao`.
inline void Reproduzivel(TeSocialEvento& evento, TVersaoeSocial versao) {
  if (evento.VrexeSocial() != nullptr) {
    EXPECT_EQ(evento.VrexeSocial()->VersaoDF(), versao);
  }
  evento.SetVersaoDF(versao);
  evento.Relogio = [] { return TDateTime::FromDateTime(2021, 6, 15, 9, 30, 45); };
  evento.Sequencial = 1;
}

inline void PreencherIdeEvento(TIdeEvento& ide) {
  ide.TpAmb = TpTpAmb::taProducaoRestrita;
  ide.ProcEmi = TpProcEmi::peAplicEmpregador;
  ide.VerProc = "KVeSocial 1.0";
}

inline void PreencherIdeEmpregador(TIdeEmpregador& emp) {
  emp.TpInsc = tpTpInsc::tiCNPJ;
  emp.NrInsc = kCnpjEmpregador;
}

// The identification every non-periodic worker event carries.
template <class Evento>
void Identificar(Evento& evento, TVersaoeSocial versao) {
  Reproduzivel(evento, versao);
  PreencherIdeEvento(evento.IdeEvento);
  PreencherIdeEmpregador(evento.IdeEmpregador);
}

// Generates the event through the recipe, which signs it with the test
// certificate and validates it against the official XSD of the component's
// layout (a schema failure raises), and expects a signed document and no
// writer alert.
inline void EsperarValido(TeSocialEvento& evento) {
  ASSERT_NE(evento.VrexeSocial(), nullptr) << "without a component nothing is signed or validated";
  try {
    ASSERT_TRUE(evento.GerarXML());
  } catch (const std::exception& e) {
    FAIL() << e.what() << "\n" << evento.XML();
  }
  EXPECT_TRUE(evento.XML().ends_with("</Signature></eSocial>")) << evento.XML();
  EXPECT_EQ(evento.Gerador().ListaDeAlertas, std::vector<std::string>{}) << evento.XML();
}

// The signature of the generated document, checked independently by xmlsec1.
// An external process: once per event kind, not for every case.
inline void EsperarAssinaturaValida(const TeSocialEvento& evento) {
  const kvtest::XmlsecResult verificacao = kvtest::XmlsecVerify(evento.XML());
  EXPECT_TRUE(verificacao.ok) << verificacao.output;
}

inline bool Contem(std::string_view xml, std::string_view trecho) {
  return xml.find(trecho) != std::string_view::npos;
}

using kvtest::Elemento;

// A rubric statement line of the rescission amounts, quantity 30.
inline void AdicionarEstabLot(TideEstabLotCollection& lista, const std::string& codRubr,
                              double valor) {
  exemplo::AdicionarVerba(lista, kCnpjEmpregador, codRubr, valor, 30);
}

}  // namespace evento_trabalhador_teste
