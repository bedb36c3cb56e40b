#pragma once
// The check of every repeated group's limit: written with as many items as the
// layout allows, then one more, a list is never cut and only the excess gives one
// alert, whose maximum is the official schema's maxOccurs unless a row says why it
// is lower. The group writers' rows are in evento_grupos_test.cpp; the rows of the
// lists an event writes itself stand beside that event's tests and are instantiated
// there (the check itself is defined once, in evento_grupos_test.cpp).

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "esocial/core/evento.h"

// What writing a list of n items gave.
struct TListaEscrita {
  bool gerado = true;
  std::string xml;  // the part of the document that holds the list
  std::vector<std::string> alertas;
};

struct ListaCase {
  const char* grupo;  // the element of each item
  int maximo;
  std::string descricao;
  std::function<TListaEscrita(int n)> escrever;
  // The official schema of an event that carries the group, whose maxOccurs the maximum
  // must equal; `abaixo` says why, when the maximum is below the schema's on purpose.
  const char* xsd;
  const char* abaixo = nullptr;
  // The tags open where the list is written, which the alert names before the
  // group (none for a group written alone).
  const char* caminho = "";
};

inline void PrintTo(const ListaCase& c, std::ostream* os) {
  *os << c.grupo << " (" << c.xsd << ")";
}

// The name of a row: the group and the layout of its schema.
inline std::string NomeDaLista(const ::testing::TestParamInfo<ListaCase>& info) {
  std::string xsd = info.param.xsd;
  const auto v = xsd.rfind("-v");
  std::string nome = std::string(info.param.grupo) + "_" + xsd.substr(v + 2, 8);
  for (char& c : nome)
    if (c == '.') c = '_';
  return nome;
}

class ListaRepetida : public ::testing::TestWithParam<ListaCase> {};

// Writes the whole event; `ambito` keeps only the element that holds the list (for
// lists whose element appears elsewhere in the event too).
inline TListaEscrita EscritaDoEvento(TeSocialEvento& evento, const std::string& ambito = "") {
  TListaEscrita r;
  r.gerado = evento.GerarXML();
  r.xml = evento.XML();
  if (!ambito.empty()) {
    const auto ini = r.xml.find("<" + ambito + ">");
    const auto fim = r.xml.find("</" + ambito + ">", ini);
    r.xml =
        ini == std::string::npos || fim == std::string::npos ? "" : r.xml.substr(ini, fim - ini);
  }
  r.alertas = evento.Gerador().ListaDeAlertas;
  return r;
}
