/*
 * Lists the system's printers and draws lines of text on a QPrinter through a single QPainter.
 * IniciaDocumento must come first: it begins the painter on the printer and sets the 10-point
 * Courier New font that AlturaTexto and Escreve measure with. NovaPagina and TerminaDocumento
 * follow, and any of them raises std::runtime_error when the printer refuses. The destructor ends
 * a painter that is still active, so a document left unfinished after an exception is closed.
 */
#include "app/ui/impressora_qt.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <stdexcept>

std::vector<std::string> NomesImpressoras(int* padrao) {
  std::vector<std::string> nomes;
  const QString nomePadrao = QPrinterInfo::defaultPrinterName();
  if (padrao) *padrao = -1;
  for (const QString& nome : QPrinterInfo::availablePrinterNames()) {
    // The default's index is taken before the push, so it equals its position in nomes. A default
    // name missing from the list leaves -1.
    if (padrao && nome == nomePadrao) *padrao = static_cast<int>(nomes.size());
    nomes.push_back(nome.toStdString());
  }
  return nomes;
}

void PreencheListaImpressoras(TComboBox& lista) {
  int padrao = -1;
  lista.Items = NomesImpressoras(&padrao);
  // With no default, the first printer is selected. An empty list gets -1.
  lista.ItemIndex = lista.Items.empty() ? -1 : (padrao >= 0 ? padrao : 0);
}

TImpressoraQt::TImpressoraQt(std::unique_ptr<QPrinter> impressora)
    : impressora_(std::move(impressora)) {}

TImpressoraQt::~TImpressoraQt() {
  if (pintor_.isActive()) pintor_.end();
}

void TImpressoraQt::IniciaDocumento(const std::string& titulo) {
  impressora_->setDocName(QString::fromStdString(titulo));
  if (!pintor_.begin(impressora_.get()))
    throw std::runtime_error("a impressora não aceitou o documento");
  QFont fonte("Courier New");
  fonte.setPointSize(10);
  pintor_.setFont(fonte);
}

int TImpressoraQt::AlturaTexto(const std::string& texto) {
  return pintor_.fontMetrics().boundingRect(QString::fromStdString(texto)).height();
}

int TImpressoraQt::AlturaPagina() {
  return impressora_->height();
}

void TImpressoraQt::Escreve(int x, int y, const std::string& texto) {
  // y is the top of the line, as the lines are stepped from the page's top.
  pintor_.drawText(x, y + pintor_.fontMetrics().ascent(), QString::fromStdString(texto));
}

void TImpressoraQt::NovaPagina() {
  if (!impressora_->newPage()) throw std::runtime_error("a impressora não abriu nova página");
}

void TImpressoraQt::TerminaDocumento() {
  if (!pintor_.end()) throw std::runtime_error("a impressora não concluiu o documento");
}

std::unique_ptr<TImpressoraTexto> AbreImpressoraInstalada(const std::string& nome) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(nome));
  if (info.isNull()) throw std::runtime_error("impressora não instalada: " + nome);
  return std::make_unique<TImpressoraQt>(std::make_unique<QPrinter>(info));
}
