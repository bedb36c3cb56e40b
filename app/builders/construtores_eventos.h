#pragma once
// TConstrutoresEventos: the builders, one per event kind that the program
// builds. Each takes the key of the record it builds (TChaveRegistro), finds
// the record's rows by it and turns them into one event of its kind,
// through its context only. Each is
// defined in its family's file of this folder and registered by one row of
// tabela_construtores.cpp; the core calls them through that table
// (app/core/construtores.h). How a builder is written: construtor.h.

#include <string>

#include "app/builders/apoio_construcao.h"
#include "app/core/chave_registro.h"

class TConstrutoresEventos : public TApoioConstrucao {
 public:
  using TApoioConstrucao::TApoioConstrucao;

  // Employer and establishments (empregador.cpp).
  void GeraS1000(const TChaveRegistro& chave);
  void GeraS1005(const TChaveRegistro& chave);
  // Table events (tabelas.cpp).
  void GeraS1010(const TChaveRegistro& chave);
  void GeraS1020(const TChaveRegistro& chave);
  void GeraS1030(const TChaveRegistro& chave);
  void GeraS1050(const TChaveRegistro& chave);
  void GeraS1070(const TChaveRegistro& chave);
  // Remuneration and payments (remuneracao.cpp, pagamentos.cpp).
  void GeraS1200(const TChaveRegistro& chave);
  void GeraS1200TSV(const TChaveRegistro& chave);
  void GeraS1210(const TChaveRegistro& chave);
  // Other periodic events (producao_rural.cpp, periodicos.cpp).
  void GeraS1250(const TChaveRegistro& chave);
  void GeraS1260(const TChaveRegistro& chave);
  void GeraS1270(const TChaveRegistro& chave);
  void GeraS1280(const TChaveRegistro& chave);
  void GeraS1295(const TChaveRegistro& chave);
  void GeraS1298(const TChaveRegistro& chave);
  void GeraS1299(const TChaveRegistro& chave);
  void GeraS1300(const TChaveRegistro& chave);
  // Worker events (admissao.cpp, alteracao_contrato.cpp).
  void GeraS2190(const TChaveRegistro& chave);
  void GeraS2200(const TChaveRegistro& chave);
  void GeraS2205(const TChaveRegistro& chave);
  void GeraS2206(const TChaveRegistro& chave);
  // Leave, notice, intermittent call, reinstatement and dismissal
  // (afastamento.cpp, aviso_convocacao.cpp, desligamento.cpp).
  void GeraS2230(const TChaveRegistro& chave);
  void GeraS2230TSV(const TChaveRegistro& chave);
  void GeraS2250(const TChaveRegistro& chave);
  void GeraS2260(const TChaveRegistro& chave);
  void GeraS2298(const TChaveRegistro& chave);
  void GeraS2299(const TChaveRegistro& chave);
  // Workers without employment bond (sem_vinculo.cpp).
  void GeraS2300(const TChaveRegistro& chave);
  void GeraS2306(const TChaveRegistro& chave);
  void GeraS2399(const TChaveRegistro& chave);
  // Exclusion (exclusao.cpp): the key of the excluded record (its kind's
  // builder calls it), or of its own kind with the period on the exclusion
  // page's road.
  void GeraS3000(const TChaveRegistro& chave);
};
