/*
 * Builds the two movement reports as plain TRelatorio values. Critique rows become one group per
 * run of rows with the same event code, each titled from a fixed table. Unsent payroll items all
 * go into a single untitled group with two columns. Only the data is set here: the layout is left
 * to whoever shows the report.
 */
#include "app/reports/relatorios_movimento.h"

#include <map>

#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"

// The table holds only the suffix, and the code is put in front of it, so "S-2250" gives "S-2250 -
// Aviso Prévio". The lookup is exact: a lowercase code or one with trailing spaces gets the
// fallback text.
std::string TituloGrupoCritica(const std::string& tipo) {
  static const std::map<std::string, std::string> nomes = {
      {"S-1000", " - Informações do Empregador/Contribuinte/Órgão Público"},
      {"S-1005", " - Tabela de Estabelecimentos, Obras ou Unidades de Órgãos Públicos"},
      {"S-1010", " - Tabela de Rubricas"},
      {"S-1020", " - Tabela de Lotações Tributárias"},
      {"S-1030", " - Tabela de Cargos/Empregos Públicos"},
      {"S-1050", " - Tabela de Horários/Turnos de Trabalho"},
      {"S-1070", " - Tabela de Processos Administrativos/Judiciais"},
      {"S-2200", " - Cadastramento Inicial do Vínculo e Admissão/Ingresso de Trabalhador"},
      {"S-2230", " - Afastamento Temporário"},
      {"S-2250", " - Aviso Prévio"},
      {"S-2260", " - Convocação para Trabalho Intermitente"},
      {"S-2300", " - Trabalhador Sem Vínculo de Emprego/Estatutário - Início"},
  };
  auto it = nomes.find(tipo);
  // An unknown code returns the fixed fallback text, without the code itself.
  return it == nomes.end() ? "Cadastrar tipo de evento no fast" : tipo + it->second;
}

namespace {

// Drops every trailing CR and LF, so "erro\r\n" becomes "erro" and a text made only of line breaks
// becomes empty. Line breaks inside the text are kept.
std::string SemQuebraFinal(std::string texto) {
  while (!texto.empty() && (texto.back() == '\r' || texto.back() == '\n')) texto.pop_back();
  return texto;
}

}  // namespace

TRelatorio RelatorioCriticaMovimento(const std::vector<TLinhaCriticaMovimento>& linhas,
                                     const std::string& empresa, const std::string& data) {
  TRelatorio r;
  r.Nome = "relCriticaMovimento";
  r.Titulo = "Relatório de Críticas do Esocial";
  r.Cabecalho = {"Data: " + data, "Empresa: " + empresa};
  std::string tipoAtual;
  for (const TLinhaCriticaMovimento& linha : linhas) {
    // A group opens only when the type differs from the previous row's, so the input must be
    // ordered by type: types A, B, A give three groups. The empty() test makes the first row open
    // a group even when its type is empty.
    if (r.Grupos.empty() || linha.tipo != tipoAtual) {
      tipoAtual = linha.tipo;
      r.Grupos.push_back({TituloGrupoCritica(linha.tipo), {}});
    }
    // Each row is a single-column line, since Colunas is left empty.
    r.Grupos.back().Linhas.push_back({SemQuebraFinal(linha.descricao)});
  }
  r.RotuloTotal = "Total de erros: ";
  return r;
}

TRelatorio RelatorioEventosNaoEnviados(const std::vector<TEventoNaoEnviado>& eventos,
                                       const std::string& empresa, const std::string& data) {
  TRelatorio r;
  r.Nome = "relEventosNaoEnviadosMes";
  r.Titulo = "Relatório dos eventos mensais não enviados";
  r.Cabecalho = {"Data: " + data, "Empresa: " + empresa};
  r.Colunas = {{"Código", 90, TAlinhamento::Centro}, {"Descrição", 500, TAlinhamento::Esquerda}};
  // One untitled group holds every item; with no events it stays empty and the total reads
  // "Quantidade: 0".
  r.Grupos.push_back({});
  for (const TEventoNaoEnviado& e : eventos)
    r.Grupos.back().Linhas.push_back({e.EVENTO, e.descricao});
  r.RotuloTotal = "Quantidade: ";
  return r;
}
