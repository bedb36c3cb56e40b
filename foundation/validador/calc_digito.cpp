/*
 * Computes one check digit. Calcular weighs the digits of Documento from the right, sums the
 * products into SomaDigitos, and turns the remainder of that sum into DigitoFinal. Set the weights
 * and formula first, through CalculoPadrao or directly.
 */
#include "foundation/validador/calc_digito.h"

void TVrexCalcDigito::CalculoPadrao() {
  MultiplicadorInicial = 2;
  MultiplicadorFinal = 9;
  MultiplicadorAtual = 0;
  FormulaDigito = frModulo11;
}

void TVrexCalcDigito::Calcular() {
  const bool up = MultiplicadorFinal >= MultiplicadorInicial;
  const int32_t low = up ? MultiplicadorInicial : MultiplicadorFinal;
  const int32_t high = up ? MultiplicadorFinal : MultiplicadorInicial;
  int32_t multiplicador = MultiplicadorInicial;
  // The default 0 lies outside 2..9, so the weights start at MultiplicadorInicial.
  if (MultiplicadorAtual >= low && MultiplicadorAtual <= high) multiplicador = MultiplicadorAtual;

  SomaDigitos = 0;
  for (auto it = Documento.rbegin(); it != Documento.rend(); ++it) {
    int32_t digit = (*it >= '0' && *it <= '9') ? *it - '0' : 0;
    int32_t product = multiplicador * digit;
    // Modulo 10 adds the two digits of a product: 7 × 2 = 14 counts as 5.
    if (FormulaDigito == frModulo10 && product > 9) product = product / 10 + product % 10;
    SomaDigitos += product;
    multiplicador += up ? 1 : -1;
    if (up ? multiplicador > MultiplicadorFinal : multiplicador < MultiplicadorFinal)
      multiplicador = MultiplicadorInicial;
  }

  switch (FormulaDigito) {
    case frModulo11:
      ModuloFinal = SomaDigitos % 11;
      // Remainders 0 and 1 give 0, so the digit stays within 0..9. A sum of 162 leaves 8, which
      // gives digit 3.
      DigitoFinal = ModuloFinal > 1 ? 11 - ModuloFinal : 0;
      break;
    case frModulo10PIS:
      ModuloFinal = SomaDigitos % 11;
      DigitoFinal = ModuloFinal < 2 ? 0 : 11 - ModuloFinal;
      break;
    case frModulo10:
      ModuloFinal = SomaDigitos % 10;
      DigitoFinal = ModuloFinal == 0 ? 0 : 10 - ModuloFinal;
      break;
  }
}
