#pragma once
// TPromptRoteiro: a TPrompt answered from a script, for tests and for runs
// without a display. Every question and message is recorded in order; each
// kind of question takes the next answer of its queue, and a question with no
// answer left raises std::logic_error naming it, so an unexpected dialog
// fails the test instead of blocking it.

#include <deque>
#include <string>
#include <vector>

#include "app/core/prompt.h"

class TPromptRoteiro : public TPrompt {
 public:
  // Answers, consumed in order.
  std::deque<bool> Confirmacoes;
  std::deque<std::string> Arquivos;     // "" answers as a cancelled dialog
  std::deque<std::string> Escolhas;     // "" answers as a cancelled choice
  std::deque<int> EscolhasCertificado;  // -1 answers as a cancelled chooser

  // What was shown: information texts, and every question with its kind
  // ("Confirma: ...", "Arquivo: <title>", "Lista: <caption>").
  std::vector<std::string> Mensagens;
  std::vector<std::string> Perguntas;
  std::vector<TPedidoArquivo> PedidosArquivo;
  std::vector<std::vector<std::string>> ListasOferecidas;
  std::vector<std::vector<TCertificadoLista>> CertificadosOferecidos;

  void Informa(const std::string& texto) override;
  bool Confirma(const std::string& texto) override;
  std::string EscolheArquivo(const TPedidoArquivo& pedido) override;
  std::string EscolheNaLista(const std::string& titulo, const std::string& rotulo,
                             const std::vector<std::string>& itens) override;
  int EscolheCertificado(const std::vector<TCertificadoLista>& certificados) override;

  // True when some message contains `trecho`.
  bool Mostrou(const std::string& trecho) const;
};
