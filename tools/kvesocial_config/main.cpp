// kvesocial-config COMPANY_FOLDER KEY=VALUE... [SENHA] [MYSQL_SENHA]
//
// Writes settings of a company into the user's KVeSocial.ini (the folder of
// $KVESOCIAL_CONFIG_DIR, else $XDG_CONFIG_HOME/kvesocial), in the sections the
// program reads for that company folder, enciphering the keys it keeps
// enciphered. Keys: those of the settings file (DIRETORIO, SENHA, NOSERIE, UF,
// IDTRANSMISSOR, VERSAO_WEBSERVICE, SSLTYPE, SERVICOS_INI, ARQUIVO_CA, ...).
//
// A password (SENHA, MYSQL_SENHA) is never taken from the command line, where
// `ps` and the shell's history would show it: its key is named alone, and the
// password is typed at a prompt that does not echo it, or read as one line of
// the standard input when that is not a terminal (one line per password key,
// in the order the keys are named):
//
//   kvesocial-config /orva/FIRMA1 DIRETORIO=/certs/empresa.pfx SENHA < senha.txt

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <map>
#include <string>

#include "app/core/configuracoes_app.h"
#include "app/core/pasta_empresa.h"

namespace {

// One line of the standard input, without its line end; prompted for, and not
// echoed, on a terminal.
bool LeSenha(const std::string& chave, std::string& senha) {
  const bool terminal = isatty(STDIN_FILENO) != 0;
  termios antes{};
  if (terminal) {
    std::cerr << "Senha (" << chave << "): " << std::flush;
    tcgetattr(STDIN_FILENO, &antes);
    termios sem_eco = antes;
    sem_eco.c_lflag &= static_cast<tcflag_t>(~ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &sem_eco);
  }
  const bool lida = static_cast<bool>(std::getline(std::cin, senha));
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
    std::cerr << "\n";
  }
  while (!senha.empty() && (senha.back() == '\r' || senha.back() == '\n')) senha.pop_back();
  return lida;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "uso: kvesocial-config PASTA_EMPRESA CHAVE=VALOR... [SENHA] [MYSQL_SENHA]\n"
                 "  (uma senha é digitada, ou lida da entrada padrão, nunca dada na linha de "
                 "comando)\n";
    return 2;
  }
  std::map<std::string, std::string> valores;
  for (int i = 2; i < argc; ++i) {
    const std::string par = argv[i];
    const size_t igual = par.find('=');
    const std::string chave = par.substr(0, igual);
    bool secreta = false;
    try {
      secreta = ChaveConfig(chave).cifrada;
    } catch (const std::out_of_range&) {
      std::cerr << "kvesocial-config: chave desconhecida: " << chave << "\n";
      return 2;
    }
    if (secreta) {
      if (igual != std::string::npos) {
        std::cerr << "kvesocial-config: a senha " << chave
                  << " não é aceita na linha de comando (ficaria visível no ps e no histórico "
                     "do shell): escreva só "
                  << chave << " e digite-a, ou passe-a pela entrada padrão.\n";
        return 2;
      }
      std::string senha;
      if (!LeSenha(chave, senha)) {
        std::cerr << "kvesocial-config: sem a senha de " << chave << " na entrada padrão\n";
        return 2;
      }
      valores[chave] = senha;
      continue;
    }
    if (igual == std::string::npos || igual == 0) {
      std::cerr << "kvesocial-config: esperado CHAVE=VALOR: " << par << "\n";
      return 2;
    }
    valores[chave] = par.substr(igual + 1);
  }
  try {
    TArquivoConfiguracoes ini;
    ini.Grava(NomeEmpresaConfig(argv[1]), valores);
  } catch (const std::exception& e) {
    std::cerr << "kvesocial-config: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
