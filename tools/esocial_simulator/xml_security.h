#pragma once
// Enveloped XML signatures through libxmlsec1: verifying the events a client
// sends and signing the receipts and totalizers the simulator returns, as the
// government's service does.

#include <libxml/tree.h>

#include <string>

namespace esim {

class XmlSecurity {
 public:
  // trusted_ca: PEM file of the CAs that issue event signers. sign_cert and
  // sign_key: PEM certificate and unencrypted key used for the answers.
  // Throws std::runtime_error when xmlsec or the files cannot be loaded.
  XmlSecurity(const std::string& trusted_ca, const std::string& sign_cert,
              const std::string& sign_key);
  ~XmlSecurity();
  XmlSecurity(const XmlSecurity&) = delete;
  XmlSecurity& operator=(const XmlSecurity&) = delete;

  // Verifies the one enveloped signature of a standalone event document whose
  // signed element carries evt_id. The reference must be "" or "#" + evt_id and
  // the signer's certificate must chain to a trusted CA. Returns an empty text
  // when valid, else the reason.
  std::string VerifyEnveloped(xmlDoc* doc, const std::string& evt_id);

  // Appends an enveloped signature (c14n, RSA-SHA256, SHA-256, reference "",
  // the certificate in KeyInfo) as the last child of the root. Throws on failure.
  void SignEnveloped(xmlDoc* doc);

 private:
  struct Keys;
  Keys* keys_;
};

}  // namespace esim
