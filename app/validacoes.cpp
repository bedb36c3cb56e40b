// The validation collector: every missing or unusable value found while a
// run is prepared becomes one line of memo_Validacoes and of sMsgErro; a run
// with any line generates nothing.

#include "app/frm_esocial.h"
#include "app/funcoes_esocial.h"
#include "foundation/util/text_utils.h"

void TfrmeSocial::ChecaCampoObrigatorio(const std::string& rotulo, const std::string& valor,
                                        const std::string& mensagem) {
  if (!TrimView(valor).empty()) return;
  std::string cabecalho;
  if (!sEvento_Codigo.empty())
    cabecalho = "Evento:" + sEvento_Codigo + " " + TrimText(sEvento_Descricao) + " ";
  std::string linha = rotulo;
  linha += mensagem.empty() ? std::string(" não informado") : " " + TrimText(mensagem);
  // The event's first line carries the header; its further lines are
  // indented under it.
  linha.insert(0, ChecaValidacaoExiste(cabecalho) ? Espacos(Tamanho(cabecalho)) : cabecalho);
  memo_Validacoes.Lines.Add("");
  memo_Validacoes.Lines.Add(linha);
  sMsgErro += linha + "\r";
}

bool TfrmeSocial::ChecaValidacaoExiste(const std::string& texto) const {
  if (texto.empty()) return false;
  return memo_Validacoes.Lines.AlgumaDeTras(
      [&](std::string_view linha) { return linha.find(texto) != std::string_view::npos; });
}
