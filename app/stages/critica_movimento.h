#pragma once
// TCriticaMovimento: the critique of one pending record per event type. Each
// reads the record by its key (bound as a parameter) and adds one line per
// missing or inconsistent field to `linhas`; a record that is not found adds
// nothing. TfrmeSocial::CriticaMovimento runs it over the ticked pending
// rows and shows the lines as the report relCriticaMovimento.

#include <cstdint>
#include <string>

#include "app/core/dm_esocial.h"
#include "app/core/linhas.h"

class TCriticaMovimento {
 public:
  TCriticaMovimento(TDMeSocial& dm, TLinhas& linhas) : dm_(dm), linhas_(linhas) {}

  void CriticaS1000(int64_t registro);
  void CriticaS1005(int64_t registro);
  void CriticaS1010(const std::string& registro);
  void CriticaS1020(int64_t registro);
  void CriticaS1030(const std::string& registro);
  void CriticaS1050(const std::string& registro);
  void CriticaS1070(int64_t registro);
  void CriticaS2200(const std::string& registro);
  void CriticaS2230(const std::string& registro);
  void CriticaS2250(int64_t registro);
  void CriticaS2260(int64_t registro);
  void CriticaS2300(const std::string& registro);

 private:
  TDMeSocial& dm_;
  TLinhas& linhas_;
};
