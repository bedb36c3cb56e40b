/*
 * Produces the command-line usage line and the help text listing every shortcut code. The table
 * merges two sources: kPaginas gives the page and no-action codes with fixed descriptions, and
 * kRegistros gives the record codes, whose description comes from TfrmeSocial::TituloAtalho while
 * their SEL1 text is kept here. AtalhosDoPrograma joins both sorted by code, and
 * TextoAjudaPrograma prints each entry as one aligned line, followed by a SEL1 line when the entry
 * names one.
 */
#include "app/uso_programa.h"

#include <algorithm>

#include "app/frm_esocial.h"

namespace {

// What the selection code of each record shortcut names: a key of the
// payroll product's table the record is looked up in.
struct TSelecaoAtalho {
  int codigo;
  // The text printed after "SEL1:" for this code in the help.
  const char* selecao1;
};

// These codes and those of kPaginas are disjoint; the merge removes no duplicates, so a code added
// to both tables would be listed twice.
const TSelecaoAtalho kRegistros[] = {
    {4, "código da função (FUNCAO.COD_FUNC)"},
    {5, "registro da lotação (ES_1020.NO_REG)"},
    {6, "registro do estabelecimento (ES_1005.NO_REG)"},
    {7, "código do evento da folha (EVENTOS.CODIGO_EVE)"},
    {8, "código do funcionário (FUNCIONA.CODIGO_FUN)"},
    {9, "código do horário (FOTABESC.COD_ESC)"},
    {10, "registro do processo (ES_PROCJ.COD_REG)"},
    {18, "código do funcionário (FUNCIONA.CODIGO_FUN)"},
    {20, "código do funcionário (FUNCIONA.CODIGO_FUN)"},
    {21, "código do funcionário (FUNCIONA.CODIGO_FUN)"},
    {22, "registro do aviso prévio (FO_AVISOP.NO_REG)"},
    {23, "código do afastamento (FUNAFA.CODIGO_AFA)"},
    {24, "código do funcionário da rescisão (FORECISA.CODFUN_REC)"},
    {25, "registro do empregador (ES_1000.NO_REG)"},
    {26, "código do funcionário (FUNCIONA.CODIGO_FUN), no mês da folha"},
    {27, "código do funcionário (FUNCIONA.CODIGO_FUN), no mês da folha"},
    {28, "código do trabalhador sem vínculo (FOCADAUT.CODCAD_AUT)"},
    {29, "código do pagamento ao autônomo (FOAUTONO.CODIGO_AUT)"},
    {30, "código do pagamento ao autônomo (FOAUTONO.CODIGO_AUT)"},
    {31, "registro da convocação (ES_2260.NO_REG)"},
    {32, "registro da reintegração (ES_2298.NO_REG)"},
    {36, "código do afastamento (AUTAFA.CODIGO_AFA)"},
    {37, "registro (ES_1270.NO_REG)"},
    {38, "registro (ES_1280.NO_REG)"},
    {39, "registro (ES_1300.NO_REG)"},
    {40, "registro (ES_1250.NO_REG)"},
    {41, "registro (ES_1260.NO_REG)"},
    {42, "código do trabalhador sem vínculo (FOCADAUT.CODCAD_AUT)"},
    {43, "código do trabalhador sem vínculo (FOCADAUT.CODCAD_AUT)"},
    {46, "registro da remuneração (ES1200.NO_REG)"},
    {47, "registro do pagamento (ES1210.NO_REG)"},
};

// The codes that open a page or query a protocol instead of a record.
const TAtalhoUso kPaginas[] = {
    {0, "nenhum atalho: todas as páginas", ""},
    {1, "páginas Tabelas e Envio Lote, grupo 1", ""},
    {2, "página Não Periódicos, grupo 2", ""},
    {3, "página Periódicos, grupo 3", ""},
    {11, "consulta o protocolo de uma linha do histórico", "linha do histórico (ES_HIST.COD_REG)"},
    {12, "página Consulta Protocolo, na última linha do histórico", ""},
    {13, "nenhuma ação", ""},
    {19, "página Envio Lote", ""},
    {33, "nenhuma ação", ""},
    {34, "nenhuma ação", ""},
    {35, "nenhuma ação", ""},
    {81, "como 11, no ambiente de produção", "linha do histórico (ES_HIST.COD_REG)"},
};

}  // namespace

std::string LinhaUsoPrograma() {
  return "Uso: kvesocial PASTA_EMPRESA USUARIO [ATALHO SEL1 SEL2 SEL3 SEL4]";
}

std::vector<TAtalhoUso> AtalhosDoPrograma() {
  std::vector<TAtalhoUso> atalhos(std::begin(kPaginas), std::end(kPaginas));
  for (const TSelecaoAtalho& r : kRegistros)
    atalhos.push_back({r.codigo, TfrmeSocial::TituloAtalho(r.codigo), r.selecao1});
  // With distinct codes the order is fully determined, so the help lists 0 first and 81 last.
  std::sort(atalhos.begin(), atalhos.end(),
            [](const TAtalhoUso& a, const TAtalhoUso& b) { return a.codigo < b.codigo; });
  return atalhos;
}

std::string TextoAjudaPrograma() {
  std::string texto =
      LinhaUsoPrograma() +
      "\n"
      "     kvesocial --help\n"
      "\n"
      "Abre o KVeSocial na pasta de dados da empresa (a pasta FIRMA<n> do sistema\n"
      "de folha; as tabelas compartilhadas são lidas da pasta FIRMA0 ao lado dela e\n"
      "o arquivo CONTROLE.KV da pasta acima) para o USUARIO indicado.\n"
      "\n"
      "  ATALHO  número que abre o programa pronto para um evento de um registro\n"
      "          (0 ou ausente: nenhum atalho)\n"
      "  SEL1    o registro do atalho (tabela abaixo)\n"
      "  SEL2 a SEL4  aceitos e não usados\n"
      "\n"
      "Atalhos:\n";
  for (const TAtalhoUso& a : AtalhosDoPrograma()) {
    const std::string codigo = std::to_string(a.codigo);
    // The code is padded to four columns, e.g. "7" gets three spaces and "47" two, so every action
    // starts in the same column.
    texto += "  " + codigo + std::string(4 - codigo.size(), ' ') + a.acao + "\n";
    if (!a.selecao1.empty()) texto += "      SEL1: " + a.selecao1 + "\n";
  }
  return texto;
}

// Only an exact "--help" or "-h" counts; any other first argument is taken as the company folder.
bool PedeAjuda(std::string_view primeiro) {
  return primeiro == "--help" || primeiro == "-h";
}
