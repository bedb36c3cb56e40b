#pragma once
// The data shown and checked for a certificate, and the list of a store's certificates.

#include <memory>
#include <string>
#include <vector>

#include "foundation/ssl/ssl_types.h"
#include "foundation/util/date_time.h"

class TDadosCertificado {
 public:
  TDadosCertificado() { Clear(); }

  // Empties every text, sets DataVenc to 0 and Tipo to tpcDesconhecido.
  void Clear();

  std::string ThumbPrint;     // SHA-1 of the DER encoding, upper-case hexadecimal
  std::string Certificadora;  // issuing authority, from IssuerName
  std::string CNPJ;           // company (or holder's CPF) number
  TDateTime DataVenc;         // end of validity, local time
  std::string NumeroSerie;    // serial number, upper-case hexadecimal
  std::string RazaoSocial;    // company name, from SubjectName
  TSSLTipoCertificado Tipo = tpcDesconhecido;
  std::string DERBase64;  // the certificate's DER encoding in Base64

  const std::string& SubjectName() const { return FSubjectName; }
  // Also sets RazaoSocial and CNPJ when the value changes.
  void SetSubjectName(const std::string& value);
  const std::string& IssuerName() const { return FIssuerName; }
  // Also sets Certificadora when the value changes.
  void SetIssuerName(const std::string& value);

  // "CN=NAME:CNPJ, ..." gives the 14 digits after the colon when they form a valid CNPJ
  // or CPF, else empty.
  static std::string GetCNPJFromSubjectName(const std::string& subjectName);
  // The text after "CN=" up to ":", else up to ",", else to the end.
  static std::string GetRazaoSocialFromSubjectName(const std::string& subjectName);
  // The issuer's CN up to "RFB", else up to ",", else to the end; trimmed.
  static std::string GetCertificadoraFromIssuerName(const std::string& issuerName);

 private:
  std::string FSubjectName;
  std::string FIssuerName;
};

// An owning list of certificate records.
class TListaCertificados {
 public:
  TDadosCertificado& New();
  int Add(std::unique_ptr<TDadosCertificado> Obj);
  TDadosCertificado& GetObject(int Index) const { return *FItems.at(Index); }
  void SetObject(int Index, std::unique_ptr<TDadosCertificado> Obj) {
    FItems.at(Index) = std::move(Obj);
  }
  TDadosCertificado& operator[](int Index) const { return GetObject(Index); }
  int Count() const { return static_cast<int>(FItems.size()); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<std::unique_ptr<TDadosCertificado>> FItems;
};
