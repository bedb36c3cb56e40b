#pragma once
// TGanchos: the core's reach into the running program, replaceable so that
// tests run without waiting and with a fixed clock. The window installs its
// own message pump; everything else has a working default.

#include <functional>
#include <string>

#include "foundation/util/date_time.h"

struct TGanchos {
  // Lets the window's message queue run (repaints, the wait window's close
  // button). Default: nothing.
  std::function<void()> ProcessaMensagens;
  // Blocks for a number of milliseconds. Default: sleeps.
  std::function<void(int ms)> Aguarda;
  // The local date and time. Default: the system clock.
  std::function<TDateTime()> Relogio;
  // Asks the main window to close once the current handler returns. Default:
  // nothing (the core records the request in TfrmeSocial::bFecharSolicitado).
  std::function<void()> FechaJanela;
  // Writes a line to the program's log. Default: standard error.
  std::function<void(const std::string&)> Registra;

  // A text as one line of the log: its line breaks (the boxes' carriage
  // returns, a run of them counting as one) become " | ", so that its parts
  // stay apart where a lone carriage return shows as nothing or sends the
  // rest over the line's start (a terminal).
  static std::string LinhaDeLog(const std::string& texto);

  // Calls that fall back to the defaults above.
  void Processa() const;
  void Espera(int ms) const;
  TDateTime Agora() const;
  // Writes LinhaDeLog(linha).
  void Log(const std::string& linha) const;
};
