/*
 * Holds the fields shown for one certificate. Setting the subject or issuer also derives the
 * company name, the CNPJ or CPF, and the issuing authority from its CN. For example, "CN=EMPRESA X
 * LTDA:12345678000195, OU=..." gives RazaoSocial "EMPRESA X LTDA" and those digits when a
 * validator accepts them. TListaCertificados owns its records one by one.
 */
#include "foundation/ssl/dados_certificado.h"

#include "foundation/util/text_utils.h"
#include "foundation/validador/validador.h"

void TDadosCertificado::Clear() {
  ThumbPrint.clear();
  Certificadora.clear();
  CNPJ.clear();
  DataVenc = TDateTime{};
  FIssuerName.clear();
  NumeroSerie.clear();
  RazaoSocial.clear();
  FSubjectName.clear();
  Tipo = tpcDesconhecido;
  DERBase64.clear();
}

void TDadosCertificado::SetSubjectName(const std::string& value) {
  // Setting the same value again leaves derived fields that were edited directly untouched.
  if (value == FSubjectName) return;
  FSubjectName = value;
  RazaoSocial = GetRazaoSocialFromSubjectName(value);
  CNPJ = GetCNPJFromSubjectName(value);
}

void TDadosCertificado::SetIssuerName(const std::string& value) {
  if (value == FIssuerName) return;
  FIssuerName = value;
  Certificadora = GetCertificadoraFromIssuerName(value);
}

std::string TDadosCertificado::GetCNPJFromSubjectName(const std::string& subjectName) {
  auto cn = subjectName.find("CN=");
  if (cn == std::string::npos) return {};
  auto colon = subjectName.find(':', cn);
  if (colon == std::string::npos) return {};
  // Non-digits among the 14 characters are dropped, so a CPF holder's "NAME:12345678901" yields 11
  // digits. The digits are kept when either validator returns an empty text.
  std::string number = OnlyDigits(subjectName.substr(colon + 1, 14));
  if (ValidateCNPJText(number).empty() || ValidateCPFText(number).empty()) return number;
  return {};
}

std::string TDadosCertificado::GetRazaoSocialFromSubjectName(const std::string& subjectName) {
  auto cn = subjectName.find("CN=");
  if (cn == std::string::npos) return {};
  cn += 3;
  // With neither ':' nor ',', the name runs to the end of the text.
  auto end = subjectName.find(':', cn);
  if (end == std::string::npos) end = subjectName.find(',', cn);
  return subjectName.substr(cn, end == std::string::npos ? std::string::npos : end - cn);
}

std::string TDadosCertificado::GetCertificadoraFromIssuerName(const std::string& issuerName) {
  auto cn = issuerName.find("CN=");
  if (cn == std::string::npos) return {};
  cn += 3;
  auto end = issuerName.find("RFB", cn);
  if (end == std::string::npos) end = issuerName.find(',', cn);
  return TrimText(issuerName.substr(cn, end == std::string::npos ? std::string::npos : end - cn));
}

TDadosCertificado& TListaCertificados::New() {
  // Records are held through unique_ptr, so a returned reference stays valid as the list grows,
  // until the record is replaced or the list is cleared.
  FItems.push_back(std::make_unique<TDadosCertificado>());
  return *FItems.back();
}

int TListaCertificados::Add(std::unique_ptr<TDadosCertificado> Obj) {
  FItems.push_back(std::move(Obj));
  return static_cast<int>(FItems.size()) - 1;
}
