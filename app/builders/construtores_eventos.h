#pragma once
// TConstrutoresEventos: the builders, one per event kind that the program
// builds. Each turns the payroll row the dispatcher (or a shortcut)
// positioned into one event of its kind, through its context only. Each is
// defined in its family's file of this folder and registered by one row of
// tabela_construtores.cpp; the core calls them through that table
// (app/core/construtores.h). How a builder is written: construtor.h.

#include <string>

#include "app/builders/apoio_construcao.h"

class TConstrutoresEventos : public TApoioConstrucao {
 public:
  using TApoioConstrucao::TApoioConstrucao;

  // Employer and establishments (empregador.cpp).
  void GeraS1000();
  void GeraS1005();
  // Table events (tabelas.cpp).
  void GeraS1010();
  void GeraS1020();
  void GeraS1030();
  void GeraS1050();
  void GeraS1070();
  // Remuneration and payments (remuneracao.cpp, pagamentos.cpp); GeraS1200
  // takes the worker code.
  void GeraS1200(const std::string& codTrab);
  void GeraS1200TSV();
  void GeraS1210();
  // Other periodic events (producao_rural.cpp, periodicos.cpp).
  void GeraS1250();
  void GeraS1260();
  void GeraS1270();
  void GeraS1280();
  void GeraS1295();
  void GeraS1298();
  void GeraS1299();
  void GeraS1300();
  // Worker events (admissao.cpp, alteracao_contrato.cpp).
  void GeraS2190();
  void GeraS2200();
  void GeraS2205();
  void GeraS2206();
  // Leave, notice, intermittent call, reinstatement and dismissal
  // (afastamento.cpp, aviso_convocacao.cpp, desligamento.cpp).
  void GeraS2230();
  void GeraS2230TSV();
  void GeraS2250();
  void GeraS2260();
  void GeraS2298();
  void GeraS2299();
  // Workers without employment bond (sem_vinculo.cpp).
  void GeraS2300();
  void GeraS2306();
  void GeraS2399();
  // Exclusion (exclusao.cpp).
  void GeraS3000();
};
