#pragma once
// TPromptQt: the prompt interface of the core answered with real dialogs:
// message boxes, Yes/No questions, file dialogs, the list choice and the
// certificate chooser.

#include <QPointer>
#include <QWidget>

#include "app/core/prompt.h"

class TPromptQt : public TPrompt {
 public:
  explicit TPromptQt(QWidget* pai = nullptr) : pai_(pai) {}
  void SetPai(QWidget* pai) { pai_ = pai; }

  void Informa(const std::string& texto) override;
  bool Confirma(const std::string& texto) override;
  std::string EscolheArquivo(const TPedidoArquivo& pedido) override;
  std::string EscolheNaLista(const std::string& titulo, const std::string& rotulo,
                             const std::vector<std::string>& itens) override;
  int EscolheCertificado(const std::vector<TCertificadoLista>& certificados) override;

 private:
  QPointer<QWidget> pai_;
};

// A file filter "desc|mask|desc|mask" as Qt writes it ("desc (mask);;...").
QString FiltroQt(const std::string& filtro);
