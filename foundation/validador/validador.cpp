/*
 * Validates CPF and CNPJ numbers. Validar cleans the stored number and dispatches on TipoDocto to
 * a per-kind check. That check recomputes both digits with the shared Modulo engine and compares
 * them. A failure is reported through msg_erro_, then OnMsgErro, then an optional exception. A
 * number set after the last Validar reads as not yet validated.
 */
#include "foundation/validador/validador.h"

#include <algorithm>

#include "foundation/util/text_utils.h"

namespace {

// Runs the engine on `digits` and returns the check digit as a character.
char CheckDigit(TVrexCalcDigito& modulo, std::string digits) {
  modulo.Documento = std::move(digits);
  modulo.Calcular();
  return static_cast<char>('0' + modulo.DigitoFinal);
}

std::string ValidateText(TVrexValTipoDocto tipo, std::string_view numero) {
  TVrexValidador validador;
  // A fresh validator that returns the message instead of throwing, and rejects an empty number.
  validador.RaiseExcept = false;
  validador.PermiteVazio = false;
  validador.TipoDocto = tipo;
  validador.SetDocumento(numero);
  validador.Complemento.clear();
  validador.Validar();
  return validador.MsgErro();
}

}  // namespace

void TVrexValidador::SetDocumento(std::string_view documento) {
  if (documento == documento_) return;
  documento_ = std::string(documento);
  msg_erro_ = MessageText("Função Validar não foi chamada");
}

bool TVrexValidador::Validar() {
  msg_erro_.clear();
  digito_calculado_.clear();
  documento_limpo_ = TrimText(UpperCaseAscii(RemoveChars(documento_, IgnorarChar)));

  // With PermiteVazio set, an empty number leaves no message, so Validar returns true.
  if (documento_limpo_.empty()) {
    if (!PermiteVazio) {
      const char* nome = TipoDocto == docCNPJ ? "CNPJ" : TipoDocto == docCPF ? "CPF" : "Documento";
      msg_erro_ = MessageText(std::string(nome) + " não pode ser vazio.");
    }
  } else if (TipoDocto == docCPF) {
    ValidarCPF();
  } else if (TipoDocto == docCNPJ) {
    ValidarCNPJ();
  } else {
    msg_erro_ = MessageText("Tipo de documento não suportado.");
  }

  if (msg_erro_.empty()) return true;
  // The callback sees the message before any exception is thrown.
  if (OnMsgErro) OnMsgErro(msg_erro_);
  if (RaiseExcept) throw EVrexValidadorException(msg_erro_);
  return false;
}

void TVrexValidador::ValidarCPF() {
  std::string& cpf = documento_limpo_;
  // Padding never shortens: a 12-digit input stays 12 digits and fails the length check.
  if (AjustarTamanho) cpf = PadTextLeft(cpf, std::max<int>(11, static_cast<int>(cpf.size())), '0');
  if (cpf.size() != 11 || !IsNumberText(cpf)) {
    msg_erro_ = MessageText("CPF deve ter 11 dígitos. (Apenas números)");
    return;
  }
  // Numbers made of one repeated digit are rejected here. Their check digits would otherwise
  // match: 11111111111 computes as 11.
  if (cpf.find_first_not_of(cpf[0]) == std::string::npos) {
    msg_erro_ = MessageText("CPF inválido !");
    return;
  }
  // Modulo is public and shared, so its settings are reset on each call. Example 111444777: the
  // weighted sum is 162, remainder 8, first digit 3; the second digit is 5, so 11144477735 passes.
  Modulo.MultiplicadorInicial = 2;
  Modulo.MultiplicadorFinal = 11;
  Modulo.MultiplicadorAtual = 0;
  Modulo.FormulaDigito = frModulo11;
  char d1 = CheckDigit(Modulo, cpf.substr(0, 9));
  char d2 = CheckDigit(Modulo, cpf.substr(0, 9) + d1);
  digito_calculado_ = {d1, d2};
  if (cpf.compare(9, 2, digito_calculado_) != 0) {
    msg_erro_ = MessageText("CPF inválido.");
    if (ExibeDigitoCorreto) msg_erro_ += ".. Dígito calculado: " + digito_calculado_;
  }
}

void TVrexValidador::ValidarCNPJ() {
  std::string& cnpj = documento_limpo_;
  if (AjustarTamanho)
    cnpj = PadTextLeft(cnpj, std::max<int>(14, static_cast<int>(cnpj.size())), '0');
  if (cnpj.size() != 14 || !IsNumberText(cnpj)) {
    msg_erro_ = MessageText("CNPJ deve ter 14 dígitos. (Apenas números)");
    return;
  }
  if (cnpj == "00000000000000") {
    msg_erro_ = MessageText("CNPJ inválido.");
    return;
  }
  // The weights restart after 9. The 12 digits of 112223330001 weigh 2..9 and then 2..5, and the
  // two passes give 81.
  Modulo.CalculoPadrao();
  char d1 = CheckDigit(Modulo, cnpj.substr(0, 12));
  char d2 = CheckDigit(Modulo, cnpj.substr(0, 12) + d1);
  digito_calculado_ = {d1, d2};
  if (cnpj.compare(12, 2, digito_calculado_) != 0) {
    msg_erro_ = MessageText("CNPJ inválido.");
    if (ExibeDigitoCorreto) msg_erro_ += ".. Digito calculado: " + digito_calculado_;
  }
}

std::string ValidateCPFText(std::string_view numero) {
  return ValidateText(docCPF, numero);
}

std::string ValidateCNPJText(std::string_view numero) {
  return ValidateText(docCNPJ, numero);
}
