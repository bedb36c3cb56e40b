/*
 * Writes one warning line to both the progress and warning texts.
 */
#include "app/run/saida_rodada.h"

void Avisa(TSaidaRodada& saida, const std::string& linha) {
  saida.Linhas(TTextoRodada::Aguarde).Add(linha);
  saida.Linhas(TTextoRodada::Avisos).Add(linha);
}
