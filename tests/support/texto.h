#pragma once
// Looking things up in the texts the tests read (documents, reports, memo lines).

#include <algorithm>
#include <string>
#include <string_view>

namespace kvtest {

// The text between the first <tag> and its closing tag ("" when either is absent).
inline std::string Elemento(std::string_view xml, const std::string& tag) {
  const std::string abre = "<" + tag + ">", fecha = "</" + tag + ">";
  const auto i = xml.find(abre);
  if (i == std::string_view::npos) return {};
  const auto f = xml.find(fecha, i);
  if (f == std::string_view::npos) return {};
  return std::string(xml.substr(i + abre.size(), f - i - abre.size()));
}

// How many times `trecho` stands in `texto`.
inline int Ocorrencias(std::string_view texto, std::string_view trecho) {
  int n = 0;
  for (auto p = texto.find(trecho); p != std::string_view::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

// Whether one of the lines holds `trecho`.
template <class TListaLinhas>
bool TemLinha(const TListaLinhas& linhas, std::string_view trecho) {
  return std::any_of(linhas.begin(), linhas.end(),
                     [&](const std::string& l) { return l.find(trecho) != std::string::npos; });
}

}  // namespace kvtest
