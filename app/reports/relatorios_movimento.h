#pragma once
// The two reports of the movement: the critique lines grouped by event type
// (relCriticaMovimento) and the payroll items of the month never sent as
// S-1010 (relEventosNaoEnviadosMes), built as report models (relatorio.h).

#include <string>
#include <vector>

#include "app/reports/relatorio.h"

// A row of the critique report's data (VTRelatorioCriticaMovimento).
struct TLinhaCriticaMovimento {
  std::string descricao;  // the whole critique line
  std::string tipo;       // its first six characters, the event code
};

// A payroll item of the movement without an eSocial mark.
struct TEventoNaoEnviado {
  std::string EVENTO;
  std::string descricao;
};

// The group title of an event code: "S-1030 - Tabela de Cargos/Empregos
// Públicos"; 'Cadastrar tipo de evento no fast' for a code not listed.
std::string TituloGrupoCritica(const std::string& tipo);

// Header "Relatório de Críticas do Esocial", "Data: <data>", "Empresa:
// <empresa>"; one group per run of rows of the same type, in order; each
// line without its closing carriage return; total "Total de erros: " over
// the whole report.
TRelatorio RelatorioCriticaMovimento(const std::vector<TLinhaCriticaMovimento>& linhas,
                                     const std::string& empresa, const std::string& data);

// Header "Relatório dos eventos mensais não enviados", the column heads
// "Código" (centred) and "Descrição", one line per item, total
// "Quantidade: ".
TRelatorio RelatorioEventosNaoEnviados(const std::vector<TEventoNaoEnviado>& eventos,
                                       const std::string& empresa, const std::string& data);
