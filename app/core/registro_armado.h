#pragma once
// TRegistroArmado: the single record a shortcut's preparation found and the
// window armed on its single-record tab, as one value: the shortcut code and
// selection code that named it (its kind, as the clerk knows it), its key
// with the period it was prepared for (which its builder finds its rows by),
// and the history rows it stands for (the press refuses it when the history
// has its event by now). The window's mode holds it
// (TModoJanela::registroArmado); a run of it takes it whole in its input
// (TEntradaRodada::registroArmado), and builds that record's event alone.
//
//   TRegistroArmado a{26, "2", {.tipo = TConstrutor::S1200, .codigo = "00002", ...},
//                     {52, "00002", "2019-03"}};
//   a.Nome();  // "Remuneração - S-1200 2"

#include <optional>
#include <string>

#include "app/core/chave_registro.h"
#include "app/core/registro_no_historico.h"

struct TRegistroArmado {
  int atalho = 0;         // the shortcut code (atalhos_registro.h)
  std::string selecao{};  // the record as the clerk named it (its code)
  TChaveRegistro chave{};
  TRegistroNoHistorico historico{};
  // A worker's remuneration or payments: the payroll month the window's
  // "Mês da Folha" showed when the record was prepared and, for a record
  // the window's period kind chose too, that kind (annual: the year). A
  // press with another month or kind in the box prepares the record again
  // for them, or says why it cannot go. Empty: a record without a period of
  // the window's.
  std::string mesFolha{};
  std::optional<bool> apuracaoAnual{};
  // The record fixes its period itself (a remuneration or payment row by
  // its number, a payment of a worker without bond by its date): another
  // month typed in the box does not prepare it again.
  bool periodoProprio = false;

  // As the clerk knows it: its shortcut's title and its code
  // ("Funcionário S-2200 00007").
  std::string Nome() const;
};
