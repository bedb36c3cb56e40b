/*
 * Trims each text column of a send-table row to that column's fixed width, counted in code points
 * rather than bytes, before the row is stored in the table.
 */
#include "app/tabela_envio.h"

#include "foundation/util/code_page.h"

std::string CortaTexto(const std::string& texto, int largura) {
  size_t pos = 0;
  // Each NextCodePoint call moves pos past one whole code point, so a multibyte character is never
  // cut in half. A text with fewer than largura code points is returned whole.
  for (int n = 0; n < largura && pos < texto.size(); ++n) NextCodePoint(texto, pos);
  return texto.substr(0, pos);
}

void TTabelaEnvio::AjustaLarguras(TLinhaEnvio& l) {
  l.EVENTO = CortaTexto(l.EVENTO, kEvento);
  l.TIPO = CortaTexto(l.TIPO, kTipo);
  l.REGISTRO = CortaTexto(l.REGISTRO, kRegistro);
  l.COD_RETORNO = CortaTexto(l.COD_RETORNO, kCodRetorno);
  l.PROTOCOLO = CortaTexto(l.PROTOCOLO, kProtocolo);
  l.VERSAO_RET_LOTE = CortaTexto(l.VERSAO_RET_LOTE, kVersaoRetLote);
  l.DESCRICAO = CortaTexto(l.DESCRICAO, kDescricao);
  l.NR_ID = CortaTexto(l.NR_ID, kNrId);
  l.MES_REF = CortaTexto(l.MES_REF, kMesRef);
  l.PERAPUR = CortaTexto(l.PERAPUR, kPerApur);
  l.IDEDMDEV = CortaTexto(l.IDEDMDEV, kIdeDmDev);
}

TLinhaEnvio& TTabelaEnvio::Append(TLinhaEnvio linha) {
  AjustaLarguras(linha);
  linhas_.push_back(std::move(linha));
  return linhas_.back();
}
