#pragma once
// TPrompt: the one way the application core asks or tells the user
// something. The Qt window implements it with dialogs; tests answer it from a
// script (TPromptRoteiro, prompt_roteiro.h). Nothing else in the core shows a
// box or a dialog.

#include <string>
#include <vector>

// A file dialog: open (choose an existing file) or save (name a file).
struct TPedidoArquivo {
  bool Salvar = false;
  std::string Titulo;
  std::string ExtensaoPadrao;  // "*.pfx"
  std::string Filtro;          // "Arquivos PFX (*.pfx)|*.pfx|Todos os Arquivos (*.*)|*.*"
  std::string NomeArquivo;     // proposed name (save)
  std::string PastaInicial;
  bool ConfirmaSobrescrever = false;  // save: ask before replacing a file
};

// One certificate of the chooser's list, as its columns show it.
struct TCertificadoLista {
  std::string NumeroSerie;
  std::string RazaoSocial;
  std::string CNPJ;
  std::string Validade;  // "DD/MM/YYYY"
  std::string Certificadora;
};

class TPrompt {
 public:
  virtual ~TPrompt() = default;

  // An information box with an OK button.
  virtual void Informa(const std::string& texto) = 0;
  // A Yes/No question; true only for Yes.
  virtual bool Confirma(const std::string& texto) = 0;
  // The chosen file; empty when the user cancelled.
  virtual std::string EscolheArquivo(const TPedidoArquivo& pedido) = 0;
  // A modal choice from a drop-down list (first item selected): the chosen
  // text, or empty when the user cancelled.
  virtual std::string EscolheNaLista(const std::string& titulo, const std::string& rotulo,
                                     const std::vector<std::string>& itens) = 0;
  // The certificate chooser: the index of the chosen certificate, or -1 when
  // the user cancelled (the default: no chooser).
  virtual int EscolheCertificado(const std::vector<TCertificadoLista>& certificados) { return -1; }
};
