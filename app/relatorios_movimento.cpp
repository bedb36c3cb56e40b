/*
 * Builds the report descriptions for movement checks and for monthly events not yet sent. Both
 * builders return a TRelatorio and draw nothing themselves. verificaEventosNaoEnviadosMes collects
 * the event codes used in the movement tables and looks each one up in EVENTOS. It keeps the codes
 * whose CDES_REG is zero or null and hands the list to ExibeRelatorio.
 */
#include "app/relatorios_movimento.h"

#include <map>

#include "app/frm_esocial.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"

// Maps an event type to its group heading. For example, "S-2230" becomes "S-2230 - Afastamento
// Temporário". An unlisted type gets the fixed message instead, without its code.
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
  return it == nomes.end() ? "Cadastrar tipo de evento no fast" : tipo + it->second;
}

namespace {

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
    // A new group starts at each change of type, so input that is not ordered by type yields
    // repeated groups. The empty() test opens the first group even when the first type is "",
    // which equals tipoAtual's starting value.
    if (r.Grupos.empty() || linha.tipo != tipoAtual) {
      tipoAtual = linha.tipo;
      r.Grupos.push_back({TituloGrupoCritica(linha.tipo), {}});
    }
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
  // A single unnamed group holds every row. The caller returns before this point when the list is
  // empty.
  r.Grupos.push_back({});
  for (const TEventoNaoEnviado& e : eventos)
    r.Grupos.back().Linhas.push_back({e.EVENTO, e.descricao});
  r.RotuloTotal = "Quantidade: ";
  return r;
}

void TfrmeSocial::verificaEventosNaoEnviadosMes() {
  try {
    // The items used in the movement: the twenty item columns of FOMOVIM and
    // the work table FOTMP1 (both in the company folder).
    std::string sql = " SELECT DISTINCT EVENTO FROM (";
    // Produces EVE_01_MOV through EVE_20_MOV, each selected under the alias EVENTO. UNION and
    // DISTINCT leave one row per code.
    for (int i = 1; i <= 20; ++i) {
      char coluna[16];
      std::snprintf(coluna, sizeof coluna, "EVE_%02d_MOV", i);
      sql += std::string(i > 1 ? " UNION" : "") + " SELECT " + coluna + " EVENTO FROM FOMOVIM";
    }
    sql += " UNION SELECT CODEVE_TMP EVENTO FROM FOTMP1) WHERE EVENTO <> '' ORDER BY EVENTO";
    auto movimento = DM().NovaConsulta("FOMOVIM", sql);
    movimento->Open();
    // EVENTOS may live in the shared folder: it is read on its own
    // connection and matched here.
    auto eventos = DM().NovaConsulta(
        "EVENTOS", "SELECT CODIGO_EVE, DESC_EVE DESCRICAO, CDES_REG FROM EVENTOS");
    eventos->Open();
    // Maps each trimmed code to its description and CDES_REG, with a null CDES_REG read as 0. For
    // a repeated code, emplace keeps the first row.
    std::map<std::string, std::pair<std::string, int64_t>> cadastro;
    for (eventos->First(); !eventos->Eof(); eventos->Next()) {
      const auto& cdes = eventos->FieldByName("CDES_REG");
      cadastro.emplace(TrimText(eventos->FieldByName("CODIGO_EVE").AsString()),
                       std::pair{eventos->FieldByName("DESCRICAO").AsString(),
                                 cdes.IsNull() ? int64_t{0} : cdes.AsInteger()});
    }
    std::vector<TEventoNaoEnviado> naoEnviados;
    for (movimento->First(); !movimento->Eof(); movimento->Next()) {
      const std::string codigo = TrimText(movimento->FieldByName("EVENTO").AsString());
      auto it = cadastro.find(codigo);
      // Codes that are empty, absent from EVENTOS, or have a non-zero CDES_REG are skipped.
      if (codigo.empty() || it == cadastro.end() || it->second.second != 0) continue;
      naoEnviados.push_back({codigo, it->second.first});
    }
    if (naoEnviados.empty()) return;
    // The header label reads " Empresa: <name>"; the report prints its own
    // "Empresa: " before the name.
    std::string empresa = TrimText(labelEmpresa.Caption);
    // "Empresa:" is 8 characters long. For example, " Empresa: X" trims to "Empresa: X", then
    // substr(8) and a trim leave "X".
    if (empresa.rfind("Empresa:", 0) == 0) empresa = TrimText(empresa.substr(8));
    const TRelatorio relatorio = RelatorioEventosNaoEnviados(
        naoEnviados, empresa, FormatDateTimeMask(Ganchos.Agora(), "dd/mm/yyyy"));
    // When ExibeRelatorio is unset, the report is built but not shown.
    if (ExibeRelatorio) ExibeRelatorio(relatorio);
  } catch (const std::exception& e) {
    // The report is a courtesy before sending: its failure stops nothing.
    Ganchos.Log("Relatório de eventos não enviados: " + std::string(e.what()));
  }
}
