#pragma once
// Shared set-up of the worker event tests: a reproducible event (fixed clock
// and sequence, layout, realistic identification) and the check of its
// generated document against the official XSD of its layout.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "esocial/core/evento.h"
#include "tests/esocial/evento_teste.h"
#include "tests/support/schemas.h"
#include "tests/support/xsd_check.h"

namespace evento_trabalhador_teste {

inline TDateTime Data(int a, int m, int d) {
  return TDateTime::FromDate(a, m, d);
}

inline constexpr const char* kCnpjEmpregador = "11222333000181";
inline constexpr const char* kIdEsperado = "ID1112223330000002021061509304500001";

// Fixed clock and sequence, so the Id is kIdEsperado.
inline void Reproduzivel(TeSocialEvento& evento, TVersaoeSocial versao) {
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

// The errors of the event's document against `raiz`-v<layout>.xsd ("" when
// valid). The document is not signed yet: a well-formed signature the XSDs
// accept stands in for it.
inline std::string XsdErros(const TeSocialEvento& evento, const std::string& raiz) {
  std::string xml = evento.XML();
  const auto fim = xml.rfind("</eSocial>");
  if (fim == std::string::npos) return "no </eSocial> in the document";
  xml.insert(fim, kvtest::DummySignature());
  const auto xsd =
      kvtest::SchemasDir() / (raiz + "-v" + VersaoeSocialToText(evento.VersaoDF()) + ".xsd");
  return kvtest::XsdErrors(xml, xsd);
}

// Generates the event and expects a document valid for its layout and no
// writer alert.
inline void EsperarValido(TeSocialEvento& evento, const std::string& raiz) {
  ASSERT_TRUE(evento.GerarXML());
  EXPECT_EQ(XsdErros(evento, raiz), "") << evento.XML();
  EXPECT_EQ(evento.Gerador().ListaDeAlertas, std::vector<std::string>{}) << evento.XML();
}

inline bool Contem(std::string_view xml, std::string_view trecho) {
  return xml.find(trecho) != std::string_view::npos;
}

// The text between the first <tag> and its closing tag ("" when absent).
inline std::string Elemento(std::string_view xml, const std::string& tag) {
  const std::string abre = "<" + tag + ">", fecha = "</" + tag + ">";
  const auto i = xml.find(abre);
  if (i == std::string_view::npos) return {};
  const auto f = xml.find(fecha, i);
  if (f == std::string_view::npos) return {};
  return std::string(xml.substr(i + abre.size(), f - i - abre.size()));
}

// A rubric statement line of the rescission amounts.
inline void AdicionarEstabLot(TideEstabLotCollection& lista, const std::string& codRubr,
                              double valor) {
  auto& estab = lista.Add();
  estab.tpInsc = tpTpInsc::tiCNPJ;
  estab.nrInsc = kCnpjEmpregador;
  estab.codLotacao = "LOT001";
  auto& verba = estab.detVerbas.Add();
  verba.codRubr = codRubr;
  verba.ideTabRubr = "TAB01";
  verba.qtdRubr = 30;
  verba.vrRubr = valor;
}

}  // namespace evento_trabalhador_teste
