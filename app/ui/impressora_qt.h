#pragma once
// The printers of the system for the core: the installed printers' names
// (the validations page's list) and a TImpressoraTexto (app/core/impressora.h)
// drawing on a QPrinter.
//
//   frm.ComboBox1.Items = NomesImpressoras(&indicePadrao);
//   inicio.Relatorios().AbreImpressora = AbreImpressoraInstalada;

#include <QFont>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "app/core/controles.h"
#include "app/core/impressora.h"

class QPrinter;

// The installed printers, by name; `padrao` receives the index of the
// system's default one (-1 when there is none or the list is empty).
std::vector<std::string> NomesImpressoras(int* padrao = nullptr);

// Fills a printer list control with the installed printers and selects the
// default one (or the first). An empty list is left with nothing selected.
void PreencheListaImpressoras(TComboBox& lista);

// Lines of text on a QPrinter, in the printer's own device units.
class TImpressoraQt : public TImpressoraTexto {
 public:
  explicit TImpressoraQt(std::unique_ptr<QPrinter> impressora);
  ~TImpressoraQt() override;

  void IniciaDocumento(const std::string& titulo) override;
  int AlturaTexto(const std::string& texto) override;
  int AlturaPagina() override;
  void Escreve(int x, int y, const std::string& texto) override;
  void NovaPagina() override;
  void TerminaDocumento() override;

  QPrinter& Impressora() { return *impressora_; }

 private:
  std::unique_ptr<QPrinter> impressora_;
  QPainter pintor_;
};

// The installed printer of that name; raises std::runtime_error when it is
// not installed.
std::unique_ptr<TImpressoraTexto> AbreImpressoraInstalada(const std::string& nome);
