/*
 * Checks the document validators: table-driven CPF and CNPJ text checks with their exact messages,
 * the option flags of TVrexValidador that change padding, messages and error handling, and the
 * weighted-sum check digit calculator. Each test builds its own objects; within the options test
 * the same validator is reused, so later flags build on earlier ones.
 */
#include "foundation/validador/validador.h"

#include <gtest/gtest.h>

namespace {

// Dots, dashes and surrounding spaces are removed before the length check but inner spaces are
// not, so the spaced number fails on length. Repeated-digit numbers get their own message, and a
// text of separators alone counts as empty.
TEST(Validador, CPFTable) {
  struct {
    const char* numero;
    const char* msg;
  } cases[] = {
      {"52998224725", ""},
      {"529.982.247-25", ""},
      {" 529.982.247-25 ", ""},
      {"11144477735", ""},
      {"52998224724", "CPF inválido."},
      {"52998224715", "CPF inválido."},
      {"11111111111", "CPF inválido !"},
      {"00000000000", "CPF inválido !"},
      {"99999999999", "CPF inválido !"},
      {"5299822472", "CPF deve ter 11 dígitos. (Apenas números)"},
      {"529982247250", "CPF deve ter 11 dígitos. (Apenas números)"},
      {"529 982 247 25", "CPF deve ter 11 dígitos. (Apenas números)"},
      {"5299822472A", "CPF deve ter 11 dígitos. (Apenas números)"},
      {"", "CPF não pode ser vazio."},
      {"..-", "CPF não pode ser vazio."},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidateCPFText(c.numero), c.msg) << c.numero;
}

// Unlike CPF, repeated-digit CNPJs get the plain invalid message.
TEST(Validador, CNPJTable) {
  struct {
    const char* numero;
    const char* msg;
  } cases[] = {
      {"11222333000181", ""},
      {"11.222.333/0001-81", ""},
      {"04252011000110", ""},
      {"11222333000182", "CNPJ inválido."},
      {"11222333000191", "CNPJ inválido."},
      {"00000000000000", "CNPJ inválido."},
      {"11111111111111", "CNPJ inválido."},
      {"1222333000181", "CNPJ deve ter 14 dígitos. (Apenas números)"},
      {"112223330001810", "CNPJ deve ter 14 dígitos. (Apenas números)"},
      {"11.222.333/0001 81", "CNPJ deve ter 14 dígitos. (Apenas números)"},
      {"", "CNPJ não pode ser vazio."},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidateCNPJText(c.numero), c.msg) << c.numero;
}

TEST(Validador, Options) {
  TVrexValidador v;
  v.TipoDocto = docCNPJ;
  v.SetDocumento("4252011000110");  // 13 digits
  // Before the first Validar call the message only says that Validar was not called.
  EXPECT_EQ(v.MsgErro(), "Função Validar não foi chamada");
  EXPECT_FALSE(v.Validar());
  EXPECT_EQ(v.MsgErro(), "CNPJ deve ter 14 dígitos. (Apenas números)");
  // With AjustarTamanho the 13 digits are padded with a leading zero to 14 before checking.
  v.AjustarTamanho = true;
  EXPECT_TRUE(v.Validar());
  EXPECT_EQ(v.DocumentoLimpo(), "04252011000110");
  EXPECT_EQ(v.DigitoCalculado(), "10");

  // ExibeDigitoCorreto appends the calculated check digits to the failure message.
  v.ExibeDigitoCorreto = true;
  v.SetDocumento("04252011000111");
  EXPECT_FALSE(v.Validar());
  EXPECT_EQ(v.MsgErro(), "CNPJ inválido... Digito calculado: 10");

  TVrexValidador cpf;
  cpf.ExibeDigitoCorreto = true;
  cpf.SetDocumento("52998224700");
  std::string seen;
  // OnMsgErro receives the failure message that Validar produces.
  cpf.OnMsgErro = [&](const std::string& m) { seen = m; };
  EXPECT_FALSE(cpf.Validar());
  EXPECT_EQ(seen, "CPF inválido... Dígito calculado: 25");

  // With RaiseExcept the failure throws instead of returning false.
  cpf.RaiseExcept = true;
  EXPECT_THROW(cpf.Validar(), EVrexValidadorException);

  TVrexValidador vazio;
  // PermiteVazio accepts an empty document, but a present document is still checked, so a
  // three-digit PIS fails.
  vazio.PermiteVazio = true;
  EXPECT_TRUE(vazio.Validar());
  vazio.TipoDocto = docPIS;
  vazio.SetDocumento("123");
  EXPECT_FALSE(vazio.Validar());
}

TEST(CalcDigito, Formulas) {
  TVrexCalcDigito m;
  m.Documento = "112223330001";
  // With the standard setup the sum is 102; 102 mod 11 is 3, and 11 - 3 gives the digit 8.
  m.CalculoPadrao();
  m.Calcular();
  EXPECT_EQ(m.DigitoFinal, 8);
  EXPECT_EQ(m.SomaDigitos, 102);
  EXPECT_EQ(m.ModuloFinal, 3);

  m.Documento = "1234";
  m.FormulaDigito = frModulo10;
  m.MultiplicadorInicial = 2;
  m.MultiplicadorFinal = 1;  // alternating 2, 1 (Luhn style)
  m.Calcular();
  // 4*2=8, 3*1=3, 2*2=4, 1*1=1 -> 16 -> digit 4
  EXPECT_EQ(m.SomaDigitos, 16);
  EXPECT_EQ(m.DigitoFinal, 4);

  m.Documento = "99";
  m.MultiplicadorInicial = 2;
  m.MultiplicadorFinal = 9;
  m.Calcular();  // 9*2=18 -> 9, 9*3=27 -> 9
  EXPECT_EQ(m.SomaDigitos, 18);
  // Modulo 10 takes the next multiple of ten: 18 mod 10 is 8 and 10 - 8 is 2, just as 16 gave 10 -
  // 6 = 4 above.
  EXPECT_EQ(m.DigitoFinal, 2);
}

}  // namespace
