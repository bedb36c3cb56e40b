#pragma once
// TCriticaMovimento: the movement critique ("Criticar Movimento" of the
// pending page). CriticaMovimento runs the critique of each ticked pending
// row into lista_validacoes and shows the lines as the report
// relCriticaMovimento; the report's data stays in
// VTRelatorioCriticaMovimento. Each CriticaSxxxx reads one record by its key
// (bound as a parameter) and adds one line per missing or inconsistent
// field; a record that is not found adds nothing.
//
//   TCriticaMovimento critica(etapas);        // TContextoEtapas
//   critica.CriticaMovimento(pagina.VTPendencias);

#include <cstdint>
#include <string>
#include <vector>

#include "app/core/linhas.h"
#include "app/reports/relatorios_movimento.h"
#include "app/stages/contexto_etapas.h"

struct TPendencia;

class TCriticaMovimento {
 public:
  explicit TCriticaMovimento(const TContextoEtapas& etapas);

  // Runs the critique of every ticked row (S-2206 and other types have none)
  // into lista_validacoes and shows the lines in the report
  // relCriticaMovimento; tells when the list is empty, nothing is ticked or
  // no line came out. Errors are shown, never raised.
  void CriticaMovimento(const std::vector<TPendencia>& pendencias);
  // The critique report's data, one row per line of lista_validacoes.
  std::vector<TLinhaCriticaMovimento> VTRelatorioCriticaMovimento;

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
  TContextoEtapas ctx_;
  TDMeSocial& dm_;
  // lista_validacoes of the window's mode.
  TLinhas& linhas_;
};
