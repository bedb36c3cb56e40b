#pragma once
// Opens a file the program wrote (the spreadsheet export) with the program
// this machine opens such files with, through the desktop's launcher
// (xdg-open). Where nothing opens it (no launcher, or the launcher finds no
// program for the file) `aviso` says where the file was saved; nothing goes
// to the terminal either way.
//
//   pagina.AbreArquivo = [aviso](const std::string& c) { AbreArquivoSalvo(c, aviso); };
//
// The launcher runs on its own: the window goes on meanwhile, and the
// notice comes when it ends.

#include <QTextEdit>
#include <string>

// A notice line across the window that is read whole, however long (a
// path breaks anywhere onto more lines, never cut at the window's edge),
// and can be selected and copied; hidden while it has no text.
class TAvisoArquivo : public QTextEdit {
 public:
  explicit TAvisoArquivo(QWidget* pai = nullptr);
  // The notice's text ("" hides it).
  void Mostra(const QString& texto);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  // As tall as its lines at the width it has.
  void AjustaAltura();
};

void AbreArquivoSalvo(const std::string& caminho, TAvisoArquivo* aviso);
