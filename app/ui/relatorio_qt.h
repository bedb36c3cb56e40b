#pragma once
// Drawing of a report model (app/reports/relatorio.h) with QPainter: on the pages of
// a printer, a PDF file or the print preview. Every page repeats the title,
// the header lines with the page number and the column heads; groups print
// their title before their lines; detail lines wrap to their text and every
// second one is shaded; the closing total follows the last line.
//
//   GravaRelatorioPdf(relatorio, "/tmp/criticas.pdf");
//   MostraRelatorio(relatorio, janela, "HP_LaserJet", prompt);   // preview

#include <QString>
#include <filesystem>

#include "app/reports/relatorio.h"

class QPagedPaintDevice;
class QPrinter;
class QWidget;
class TPrompt;

// Draws the whole report on the device (the painter is opened and closed
// here); returns the number of pages. Raises std::runtime_error when the
// device cannot be painted on.
int DesenhaRelatorio(const TRelatorio& relatorio, QPagedPaintDevice& dispositivo);

// Writes the report as an A4 PDF file; raises std::runtime_error on failure.
// Returns the number of pages.
int GravaRelatorioPdf(const TRelatorio& relatorio, const std::filesystem::path& arquivo);

// A printer for the report: the installed printer of that name, or the
// system's default one when the name is empty or not installed.
void PreparaImpressoraRelatorio(QPrinter& impressora, const TRelatorio& relatorio,
                                const QString& nomeImpressora);

// Shows the report in a print preview (not modal, deleted when closed; its
// object name is the report's name). The preview's own print button prints
// on `nomeImpressora` or the printer chosen in its dialog; an added "Exportar
// PDF" button asks for a file name through `prompt` and writes the PDF.
QWidget* MostraRelatorio(const TRelatorio& relatorio, QWidget* pai, const QString& nomeImpressora,
                         TPrompt& prompt);
