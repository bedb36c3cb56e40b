#pragma once
// TVrexValidador: validation of the taxpayer numbers CPF (11 digits) and
// CNPJ (14 digits) by their two modulo-11 check digits.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/util/errors.h"
#include "foundation/util/vrex_component.h"
#include "foundation/validador/calc_digito.h"

enum TVrexValTipoDocto {
  docCPF,
  docCNPJ,
  docUF,
  docInscEst,
  docNumCheque,
  docPIS,
  docCEP,
  docCartaoCredito,
  docSuframa,
  docGTIN,
  docRenavam,
  docEmail,
  docCNH,
  docPrefixoGTIN,
};

class TVrexValidador : public TVrexComponent {
 public:
  // Only docCPF and docCNPJ are validated; the other kinds fail with a
  // "not supported" message.
  TVrexValTipoDocto TipoDocto = docCPF;
  std::string Complemento;
  // Characters removed before validation.
  std::string IgnorarChar = "./-";
  // Left-pad with zeros to the kind's length.
  bool AjustarTamanho = false;
  // Append the computed check digits to the error message.
  bool ExibeDigitoCorreto = false;
  bool PermiteVazio = false;
  // Raise EVrexValidadorException with the message instead of returning false.
  bool RaiseExcept = false;
  std::function<void(const std::string&)> OnMsgErro;
  TVrexCalcDigito Modulo;

  const std::string& Documento() const { return documento_; }
  // A new number invalidates the previous result until Validar runs again.
  void SetDocumento(std::string_view documento);

  bool Validar();

  // Message of the last validation; empty when valid.
  const std::string& MsgErro() const { return msg_erro_; }
  // Documento without IgnorarChar, upper-cased and trimmed.
  const std::string& DocumentoLimpo() const { return documento_limpo_; }
  const std::string& DigitoCalculado() const { return digito_calculado_; }

 private:
  void ValidarCPF();
  void ValidarCNPJ();

  std::string documento_;
  std::string msg_erro_;
  std::string documento_limpo_;
  std::string digito_calculado_;
};

// A failed validation with RaiseExcept set.
class EVrexValidadorException : public EKvError {
 public:
  using EKvError::EKvError;
};

// Empty when valid, else the validator's message.
std::string ValidateCPFText(std::string_view numero);
std::string ValidateCNPJText(std::string_view numero);
