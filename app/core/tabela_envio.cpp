#include "app/core/tabela_envio.h"

#include "foundation/util/code_page.h"

std::string CortaTexto(const std::string& texto, int largura) {
  size_t pos = 0;
  for (int n = 0; n < largura && pos < texto.size(); ++n) NextCodePoint(texto, pos);
  return texto.substr(0, pos);
}

void TTabelaEnvio::AjustaLarguras(TLinhaEnvio& l) {
  // Keys, Ids, codes and the protocol stay whole: the history is matched and
  // written back through them (the run refuses a key the history cannot
  // hold before anything is sent).
  l.TIPO = CortaTexto(l.TIPO, kTipo);
  l.VERSAO_RET_LOTE = CortaTexto(l.VERSAO_RET_LOTE, kVersaoRetLote);
  l.DESCRICAO = CortaTexto(l.DESCRICAO, kDescricao);
  l.MES_REF = CortaTexto(l.MES_REF, kMesRef);
}

TLinhaEnvio& TTabelaEnvio::Append(TLinhaEnvio linha) {
  AjustaLarguras(linha);
  linhas_.push_back(std::move(linha));
  return linhas_.back();
}

void TTabelaEnvio::IncluirRegistro_Vt_Envio(int OpcaoModo, int iTipoReg, const std::string& sTipo,
                                            const std::string& sEvento,
                                            const std::string& sRegistro,
                                            const std::string& sPerApur) {
  TLinhaEnvio linha;
  linha.PERAPUR = sPerApur;
  linha.OPCAO = OpcaoModo;
  linha.TIPO = sTipo;
  linha.TIPO_REG = iTipoReg;
  linha.EVENTO = sEvento;
  linha.REGISTRO = sRegistro;
  Append(std::move(linha));
}
