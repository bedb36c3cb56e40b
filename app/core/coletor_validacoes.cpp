/*
 * Turns each blank required value into one validation line, added to the lent memo lines and
 * appended to the collector's own text. The header comes through two pointers, which aim either at
 * the collector's own copies or at a running build's strings.
 */
#include "app/core/coletor_validacoes.h"

#include "app/core/funcoes_esocial.h"
#include "app/core/linhas.h"
#include "foundation/util/text_utils.h"

void TColetorValidacoes::ChecaCampoObrigatorio(const std::string& rotulo, const std::string& valor,
                                               const std::string& mensagem) {
  // A value of only blanks counts as missing.
  if (!TrimView(valor).empty()) return;
  std::string cabecalho;
  // An empty event code leaves the header empty, so the line is the label and message alone.
  if (!codigo_->empty()) cabecalho = "Evento:" + *codigo_ + " " + TrimText(*descricao_) + " ";
  std::string linha = rotulo;
  linha += mensagem.empty() ? std::string(" não informado") : " " + TrimText(mensagem);
  // The event's first line carries the header; its further lines are
  // indented under it.
  linha.insert(0, ChecaValidacaoExiste(cabecalho) ? Espacos(Tamanho(cabecalho)) : cabecalho);
  // The blank separator goes to the memo only; the text gets the line alone.
  linhas_.Add("");
  linhas_.Add(linha);
  texto_ += linha + "\r";
}

void TColetorValidacoes::DefineEvento(std::string codigo, std::string descricao) {
  codigoProprio_ = std::move(codigo);
  descricaoProprio_ = std::move(descricao);
  // Repointing to the owned copies lets the header outlive a run's strings; Solta passes copies,
  // so its arguments are taken before the pointers move.
  codigo_ = &codigoProprio_;
  descricao_ = &descricaoProprio_;
}

bool TColetorValidacoes::ChecaValidacaoExiste(const std::string& texto) const {
  if (texto.empty()) return false;
  return linhas_.AlgumaDeTras(
      [&](std::string_view linha) { return linha.find(texto) != std::string_view::npos; });
}

bool TColetorValidacoes::HaValidacoes() const {
  // A text of only whitespace counts as no validations.
  return !TrimView(texto_).empty();
}
