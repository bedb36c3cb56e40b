// kvesocial-config COMPANY_FOLDER KEY=VALUE...
//
// Writes settings of a company into the user's KVeSocial.ini (the folder of
// $KVESOCIAL_CONFIG_DIR, else $XDG_CONFIG_HOME/kvesocial), in the sections the
// program reads for that company folder, enciphering the keys it keeps
// enciphered (SENHA). Keys: those of the settings file (DIRETORIO, SENHA,
// NOSERIE, UF, IDTRANSMISSOR, VERSAO_WEBSERVICE, SSLTYPE, SERVICOS_INI,
// ARQUIVO_CA, ...).

#include <iostream>
#include <map>
#include <string>

#include "app/configuracoes_app.h"
#include "app/pasta_empresa.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "uso: kvesocial-config PASTA_EMPRESA CHAVE=VALOR...\n";
    return 2;
  }
  std::map<std::string, std::string> valores;
  for (int i = 2; i < argc; ++i) {
    const std::string par = argv[i];
    const size_t igual = par.find('=');
    if (igual == std::string::npos || igual == 0) {
      std::cerr << "kvesocial-config: esperado CHAVE=VALOR: " << par << "\n";
      return 2;
    }
    const std::string chave = par.substr(0, igual);
    try {
      ChaveConfig(chave);
    } catch (const std::out_of_range&) {
      std::cerr << "kvesocial-config: chave desconhecida: " << chave << "\n";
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
