/*
 * Each question records its text in Perguntas, plus any offered file request, list or
 * certificates, then takes the front of its own answer queue; Informa only records the message,
 * and Mostrou searches those messages.
 */
#include "app/core/prompt_roteiro.h"

#include <stdexcept>

namespace {

template <class T>
T ProximaResposta(std::deque<T>& fila, const std::string& pergunta) {
  // An empty queue raises with the question's text, already appended to Perguntas, so the failing
  // dialog is named; otherwise answers leave in the order they were queued.
  if (fila.empty()) throw std::logic_error("Pergunta sem resposta no roteiro: " + pergunta);
  T resposta = std::move(fila.front());
  fila.pop_front();
  return resposta;
}

}  // namespace

void TPromptRoteiro::Informa(const std::string& texto) {
  Mensagens.push_back(texto);
}

bool TPromptRoteiro::Confirma(const std::string& texto) {
  Perguntas.push_back("Confirma: " + texto);
  return ProximaResposta(Confirmacoes, Perguntas.back());
}

std::string TPromptRoteiro::EscolheArquivo(const TPedidoArquivo& pedido) {
  Perguntas.push_back("Arquivo: " + pedido.Titulo);
  PedidosArquivo.push_back(pedido);
  return ProximaResposta(Arquivos, Perguntas.back());
}

std::string TPromptRoteiro::EscolheNaLista(const std::string& titulo, const std::string& rotulo,
                                           const std::vector<std::string>& itens) {
  Perguntas.push_back("Lista: " + titulo);
  ListasOferecidas.push_back(itens);
  return ProximaResposta(Escolhas, Perguntas.back());
}

int TPromptRoteiro::EscolheCertificado(const std::vector<TCertificadoLista>& certificados) {
  Perguntas.push_back("Certificado");
  CertificadosOferecidos.push_back(certificados);
  return ProximaResposta(EscolhasCertificado, Perguntas.back());
}

bool TPromptRoteiro::Mostrou(const std::string& trecho) const {
  for (const auto& m : Mensagens) {
    // Case-sensitive substring match over the messages only, not the questions.
    if (m.find(trecho) != std::string::npos) return true;
  }
  return false;
}
