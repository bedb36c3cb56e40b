#pragma once
// TSaidaRelatorios: where the program's reports and printouts go: a print
// preview for a report (the critique's, the pending list's) and the
// installed printers for the validations printing. The Qt window sets both
// (app/ui/relatorio_qt.h, impressora_qt.h); tests record what would be
// shown or printed. The start-up object (TInicioPrograma) owns it and lends
// it to the window.
//
//   inicio.Relatorios().MostraRelatorio = [&](const TRelatorio& r) { ... };
//   inicio.Relatorios().AbreImpressora = AbreImpressoraInstalada;

#include <functional>

#include "app/core/impressora.h"

struct TRelatorio;

struct TSaidaRelatorios {
  // Shows a report as a print preview; unset: not shown.
  std::function<void(const TRelatorio&)> MostraRelatorio;
  // Opens the printer of that name; unset: printing fails.
  TAbreImpressora AbreImpressora;
};
