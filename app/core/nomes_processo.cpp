/*
 * Turns stored process codes into the labels the protocol page's grid shows: each function builds
 * its own static map on first call and passes the value to one shared lookup, which trims it and
 * returns the label, or the trimmed code itself when it is not listed.
 */
#include "app/core/nomes_processo.h"

#include <map>

#include "foundation/util/text_utils.h"

namespace {

std::string Nome(const std::map<std::string, std::string>& nomes, const std::string& valor) {
  // Trimming first lets a padded stored value such as "2 " find key "2"; an unlisted code such as
  // "5" for process type comes back as "5".
  const std::string chave = TrimText(valor);
  auto it = nomes.find(chave);
  return it == nomes.end() ? chave : it->second;
}

}  // namespace

std::string colunaTipoProcessoGetDisplayText(const std::string& valor) {
  static const std::map<std::string, std::string> nomes = {{"1", "1 - Administrativo"},
                                                           {"2", "2 - Judicial"},
                                                           {"3", "3 - Número Benefício"},
                                                           {"4", "4 - Processo FAP"}};
  return Nome(nomes, valor);
}

std::string colunaIndAutoriGetDisplayText(const std::string& valor) {
  static const std::map<std::string, std::string> nomes = {
      {"1", "1 - Próprio Contribuinte"}, {"2", "2 - Outra Entidade, empresa ou empregado"}};
  return Nome(nomes, valor);
}

std::string colunaIndMatProGetDisplayText(const std::string& valor) {
  // Keys are compared as text, so "99" finds its label but "099" is shown as stored.
  static const std::map<std::string, std::string> nomes = {
      {"1", "1 - Tributária"},
      {"2", "2 - Autorização de Trabalho de Menor"},
      {"3", "3 - Dispensa de Contratação de PCD."},
      {"4", "4 - Dispensa de Contratação de aprendiz"},
      {"5", "5 - Segurança e Saúde do Trabalho"},
      {"6", "6 - Conversão de Licença Saúde em Acidente de Trabalho"},
      {"7", "7 - FGTS ou Contribuição Social Rescisória"},
      {"8", "8 - Contribuição Sindical"},
      {"99", "99 - Outros Assuntos"}};
  return Nome(nomes, valor);
}

std::string colunaIndDeposGetDisplayText(const std::string& valor) {
  static const std::map<std::string, std::string> nomes = {{"S", "Sim"}, {"N", "Não"}};
  return Nome(nomes, valor);
}
