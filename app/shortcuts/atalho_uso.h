#pragma once
// The program's command line as its users read it: the usage line the
// window shows on a bad command line, and the whole text `kvesocial --help`
// prints (the usage, the arguments and the table of shortcut codes).

#include <string>
#include <string_view>
#include <vector>

// One row of the shortcut table: the code(s), what the program opens on,
// and what the first selection code names.
struct TAtalhoUso {
  int codigo;
  std::string acao;
  std::string selecao1;  // empty when the code names no record
};

// "Uso: kvesocial PASTA_EMPRESA USUARIO [ATALHO SEL1 SEL2 SEL3 SEL4]"
std::string LinhaUsoPrograma();
// Every shortcut code the program knows, in ascending order.
std::vector<TAtalhoUso> AtalhosDoPrograma();
// The usage, the arguments and the shortcut table, as plain text lines.
std::string TextoAjudaPrograma();
// Whether the command line's first argument asks for that text ("--help"
// or "-h"; a company folder never starts with a hyphen).
bool PedeAjuda(std::string_view primeiro);
