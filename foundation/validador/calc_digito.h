#pragma once
// Check-digit engine: weighted digit sums, modulo 11 or 10.

#include <cstdint>
#include <string>

enum TVrexCalcDigFormula { frModulo11, frModulo10PIS, frModulo10 };

class TVrexCalcDigito {
 public:
  // Digits to weigh (a non-digit weighs 0).
  std::string Documento;
  int32_t MultiplicadorInicial = 2;
  int32_t MultiplicadorFinal = 9;
  int32_t MultiplicadorAtual = 0;
  TVrexCalcDigFormula FormulaDigito = frModulo11;

  int32_t SomaDigitos = 0;
  int32_t ModuloFinal = 0;
  int32_t DigitoFinal = 0;

  // Multipliers 2 to 9, modulo 11.
  void CalculoPadrao();
  // Weighs the digits from the last to the first, the multiplier running from
  // MultiplicadorInicial to MultiplicadorFinal and starting over.
  void Calcular();
};
