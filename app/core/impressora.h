#pragma once
// TImpressoraTexto: a printer as the validations printing uses it (lines of
// text at positions in the printer's units). The window provides one over
// QPrinter; tests record what would be printed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TImpressoraTexto {
 public:
  virtual ~TImpressoraTexto() = default;
  virtual void IniciaDocumento(const std::string& titulo) = 0;
  // The height of a text in the printer's units.
  virtual int AlturaTexto(const std::string& texto) = 0;
  virtual int AlturaPagina() = 0;
  virtual void Escreve(int x, int y, const std::string& texto) = 0;
  virtual void NovaPagina() = 0;
  virtual void TerminaDocumento() = 0;
};

// Opens the installed printer of that name; raises when it cannot.
using TAbreImpressora = std::function<std::unique_ptr<TImpressoraTexto>(const std::string& nome)>;
