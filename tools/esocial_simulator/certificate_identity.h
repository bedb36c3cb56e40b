#pragma once
// Who a client certificate belongs to, read as ICP-Brasil certificates carry it.

#include <openssl/x509.h>

#include <string>

namespace esim {

struct CertificateIdentity {
  std::string cnpj;     // 14 digits, from otherName 2.16.76.1.3.3 or a CN "NAME:CNPJ"
  std::string cpf;      // 11 digits, from otherName 2.16.76.1.3.1 or a CN "NAME:CPF"
  std::string subject;  // one-line subject, for messages

  // Text for messages: "CNPJ 12345678000195", "CPF ...", or the subject.
  std::string Describe() const;
  // Whether an inscription (tpInsc 1 CNPJ, 2 CPF) belongs to this holder: for a
  // CNPJ the 8-digit roots are compared.
  bool Holds(int tp_insc, const std::string& nr_insc) const;
  bool SameHolder(const CertificateIdentity& other) const;
};

CertificateIdentity IdentityOf(X509* certificate);

}  // namespace esim
