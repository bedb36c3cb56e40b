/*
 * Builds the command-line help text. The usage line comes first, then one line for each entry of
 * the shortcut table from AtalhosInicio to AtalhosFim, each followed by its SEL1 description when
 * the entry has one. PedeAjuda checks whether the first argument is "--help" or "-h".
 */
#include "app/shortcuts/atalho_uso.h"

#include "app/core/atalhos_registro.h"

std::string LinhaUsoPrograma() {
  return "Uso: kvesocial PASTA_EMPRESA USUARIO [ATALHO SEL1 SEL2 SEL3 SEL4]";
}

std::vector<TAtalhoUso> AtalhosDoPrograma() {
  // The table is in code order.
  std::vector<TAtalhoUso> atalhos;
  for (const TAtalhoRegistro* a = AtalhosInicio(); a != AtalhosFim(); ++a)
    atalhos.push_back({Numero(a->codigo), a->titulo, a->selecao});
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
    // Pads the code to four columns so the actions line up. For example, "7" gets three spaces and
    // "41" gets two.
    texto += "  " + codigo + std::string(4 - codigo.size(), ' ') + a.acao + "\n";
    if (!a.selecao1.empty()) texto += "      SEL1: " + a.selecao1 + "\n";
  }
  return texto;
}

bool PedeAjuda(std::string_view primeiro) {
  return primeiro == "--help" || primeiro == "-h";
}
