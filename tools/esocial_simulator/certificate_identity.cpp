/*
 * Works out which CNPJ or CPF a certificate belongs to and matches it against inscriptions.
 * IdentityOf reads the subject line and the otherName entries of the subject alternative names,
 * comparing each entry's dotted OID with two constants. Only when those give neither number does
 * it fall back to the digits after the last colon of the first common name. Holds then checks a
 * lot's tpInsc/nrInsc against the result, SameHolder compares two certificates' identities, and
 * Describe labels one for messages.
 */
#include "certificate_identity.h"

#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509v3.h>

#include <memory>

namespace esim {

namespace {

constexpr const char* kOidCnpj = "2.16.76.1.3.3";
constexpr const char* kOidPersonData = "2.16.76.1.3.1";  // birth date (8) + CPF (11) + ...

// Keeps only ASCII digits, so "12.345.678/0001-95" becomes "12345678000195".
std::string Digits(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

std::string Oid(const ASN1_OBJECT* object) {
  char buffer[80];
  // With no_name set to 1, OBJ_obj2txt always gives the dotted numeric form, so it compares with
  // the constants. Its return is the full length, which may exceed the buffer, hence the clamp;
  // zero or negative yields an empty string.
  int length = OBJ_obj2txt(buffer, sizeof buffer, object, 1);
  return length > 0 ? std::string(buffer, std::min<int>(length, sizeof buffer - 1)) : "";
}

// The otherName value is an OCTET STRING or a character string, by issuer.
std::string OtherNameText(const ASN1_TYPE* value) {
  // Any other ASN.1 type returns empty text, which never passes the digit checks below.
  if (!value) return "";
  switch (value->type) {
    case V_ASN1_OCTET_STRING:
    case V_ASN1_PRINTABLESTRING:
    case V_ASN1_UTF8STRING:
    case V_ASN1_IA5STRING:
    case V_ASN1_T61STRING:
    case V_ASN1_VISIBLESTRING: {
      const ASN1_STRING* s = value->value.asn1_string;
      return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)),
                         ASN1_STRING_length(s));
    }
    default:
      return "";
  }
}

}  // namespace

std::string CertificateIdentity::Describe() const {
  // CNPJ takes precedence over CPF, and the subject is shown only when neither was found.
  if (!cnpj.empty()) return "CNPJ " + cnpj;
  if (!cpf.empty()) return "CPF " + cpf;
  return "sem CNPJ ou CPF (" + subject + ")";
}

bool CertificateIdentity::Holds(int tp_insc, const std::string& nr_insc) const {
  std::string number = Digits(nr_insc);
  // For type 1 only the first 8 digits (the root) must match, so any establishment of the same
  // company is held; a number with fewer than 8 digits fails. Type 2 must match all 11 digits, and
  // any other type never matches.
  if (tp_insc == 1)
    return cnpj.size() == 14 && number.size() >= 8 && cnpj.compare(0, 8, number, 0, 8) == 0;
  if (tp_insc == 2) return cpf.size() == 11 && cpf == number;
  return false;
}

bool CertificateIdentity::SameHolder(const CertificateIdentity& other) const {
  // The kind of number is decided by this side: a CNPJ holder matches on the root, a CPF holder on
  // equality, and one with neither on identical subject lines.
  if (!cnpj.empty()) return other.cnpj.size() == 14 && cnpj.compare(0, 8, other.cnpj, 0, 8) == 0;
  if (!cpf.empty()) return cpf == other.cpf;
  return subject == other.subject;
}

CertificateIdentity IdentityOf(X509* certificate) {
  CertificateIdentity identity;
  // A null certificate gives an identity with all fields empty.
  if (!certificate) return identity;
  if (char* line = X509_NAME_oneline(X509_get_subject_name(certificate), nullptr, 0)) {
    identity.subject = line;
    OPENSSL_free(line);
  }

  // The deleter frees the names on every path. A certificate without the extension gives null, and
  // the loop is skipped.
  std::unique_ptr<GENERAL_NAMES, void (*)(GENERAL_NAMES*)> names(
      static_cast<GENERAL_NAMES*>(
          X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr)),
      GENERAL_NAMES_free);
  for (int i = 0; names && i < sk_GENERAL_NAME_num(names.get()); ++i) {
    const GENERAL_NAME* name = sk_GENERAL_NAME_value(names.get(), i);
    if (name->type != GEN_OTHERNAME) continue;
    std::string oid = Oid(name->d.otherName->type_id);
    std::string text = OtherNameText(name->d.otherName->value);
    // A later entry with the same OID overwrites an earlier one. Since all 14 characters were
    // checked as digits, the stored CNPJ is pure digits.
    if (oid == kOidCnpj && text.size() >= 14 && Digits(text.substr(0, 14)).size() == 14)
      identity.cnpj = text.substr(0, 14);
    // Birth date (8 digits) then the CPF (11); later fields vary by issuer.
    if (oid == kOidPersonData && text.size() >= 19 && Digits(text.substr(0, 19)).size() == 19)
      identity.cpf = text.substr(8, 11);
  }

  // The common-name fallback runs only when the alternative names yielded neither number.
  if (identity.cnpj.empty() && identity.cpf.empty()) {
    // ICP-Brasil subjects also read "CN=HOLDER NAME:12345678000195".
    X509_NAME* subject = X509_get_subject_name(certificate);
    // Starting from -1 finds the first common-name entry; any later ones are ignored.
    int index = X509_NAME_get_index_by_NID(subject, NID_commonName, -1);
    if (index >= 0) {
      ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, index));
      unsigned char* utf8 = nullptr;
      int length = ASN1_STRING_to_UTF8(&utf8, data);
      if (length > 0) {
        std::string cn(reinterpret_cast<char*>(utf8), length);
        auto colon = cn.rfind(':');
        // Only a run of exactly 14 or 11 digits after the last colon is taken; other lengths or a
        // missing colon leave both fields empty.
        std::string digits = colon == std::string::npos ? "" : cn.substr(colon + 1);
        if (digits.size() == 14 && Digits(digits) == digits) identity.cnpj = digits;
        if (digits.size() == 11 && Digits(digits) == digits) identity.cpf = digits;
      }
      // Reached whether or not the conversion succeeded.
      OPENSSL_free(utf8);
    }
  }
  return identity;
}

}  // namespace esim
