#include "xml_security.h"

// xmlsec.h first: the other xmlsec headers rely on its definitions.
#include <xmlsec/xmlsec.h>
// clang-format off
#include <xmlsec/errors.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/openssl/app.h>
#include <xmlsec/openssl/crypto.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>
// clang-format on

#include <map>
#include <stdexcept>

#include "xml_util.h"

namespace esim {

namespace {

// xmlsec reports through one global callback; requests are handled one at a
// time, so a plain buffer keeps the latest reasons.
std::string g_last_errors;

void CollectXmlsecError(const char*, int, const char*, const char* object, const char* subject, int,
                        const char* msg) {
  // Keep the reasons (certificate chain, digest); drop the call-stack echoes.
  std::string text = msg ? Trim(msg) : "";
  if (text.empty() || text == "details=NULL" || g_last_errors.size() > 600) return;
  std::string part = std::string(subject ? subject : (object ? object : "xmlsec")) + ": " + text;
  if (g_last_errors.find(part) != std::string::npos) return;
  if (!g_last_errors.empty()) g_last_errors += "; ";
  g_last_errors += part;
}

const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

// The certificate an event's KeyInfo carries, as its text; empty when the
// KeyInfo holds anything else than one X509Data with one certificate.
std::string SignerCertificateText(xmlNode* signature) {
  xmlNode* key_info = xmlSecFindChild(signature, xmlSecNodeKeyInfo, xmlSecDSigNs);
  std::vector<xmlNode*> data = ElementChildren(key_info);
  if (data.size() != 1 || LocalName(data.front()) != "X509Data") return "";
  std::vector<xmlNode*> certs = ElementChildren(data.front());
  if (certs.size() != 1 || LocalName(certs.front()) != "X509Certificate") return "";
  return NodeText(certs.front());
}

}  // namespace

struct XmlSecurity::Keys {
  xmlSecKeysMngrPtr manager = nullptr;
  xmlSecKeyPtr sign_key = nullptr;
  // Signers' keys by the text of their certificate, kept once a signature
  // made with it verified through the trusted CAs: the next event with the
  // same certificate has its signature checked with that key, without
  // decoding and chaining the certificate again (a client signs hundreds of
  // events with one certificate). Only the chain check is skipped; a
  // certificate that never verified is never kept.
  std::map<std::string, xmlSecKeyPtr> signers;
  static constexpr size_t kMaxSigners = 16;
};

namespace {

// Runs `sign` or `verify` on a context given `key` it does not own: the
// context would destroy it with itself.
int WithBorrowedKey(xmlSecDSigCtxPtr ctx, xmlSecKeyPtr key, xmlNode* signature, bool sign) {
  ctx->signKey = key;
  const int result = sign ? xmlSecDSigCtxSign(ctx, signature) : xmlSecDSigCtxVerify(ctx, signature);
  ctx->signKey = nullptr;
  return result;
}

}  // namespace

XmlSecurity::XmlSecurity(const std::string& trusted_ca, const std::string& sign_cert,
                         const std::string& sign_key)
    : keys_(new Keys) {
  if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecOpenSSLAppInit(nullptr) < 0 ||
      xmlSecOpenSSLInit() < 0)
    throw std::runtime_error("cannot initialise xmlsec");
  xmlSecErrorsSetCallback(CollectXmlsecError);

  keys_->manager = xmlSecKeysMngrCreate();
  if (!keys_->manager || xmlSecOpenSSLAppDefaultKeysMngrInit(keys_->manager) < 0)
    throw std::runtime_error("cannot create the xmlsec keys manager");
  xmlSecKeyDataStorePtr store =
      xmlSecKeysMngrGetDataStore(keys_->manager, xmlSecOpenSSLX509StoreId);
  if (!store || xmlSecOpenSSLX509StoreAddCertsFile(store, trusted_ca.c_str()) < 0)
    throw std::runtime_error("cannot load the trusted certificates of " + trusted_ca);

  keys_->sign_key =
      xmlSecOpenSSLAppKeyLoad(sign_key.c_str(), xmlSecKeyDataFormatPem, nullptr, nullptr, nullptr);
  if (!keys_->sign_key ||
      xmlSecOpenSSLAppKeyCertLoad(keys_->sign_key, sign_cert.c_str(), xmlSecKeyDataFormatPem) < 0)
    throw std::runtime_error("cannot load the signing key " + sign_key + " with " + sign_cert);
}

XmlSecurity::~XmlSecurity() {
  for (auto& [text, key] : keys_->signers) xmlSecKeyDestroy(key);
  if (keys_->sign_key) xmlSecKeyDestroy(keys_->sign_key);
  if (keys_->manager) xmlSecKeysMngrDestroy(keys_->manager);
  delete keys_;
  xmlSecOpenSSLShutdown();
  xmlSecOpenSSLAppShutdown();
  xmlSecShutdown();
}

std::string XmlSecurity::VerifyEnveloped(xmlDoc* doc, const std::string& evt_id) {
  xmlNode* root = xmlDocGetRootElement(doc);
  xmlNode* signature = xmlSecFindChild(root, xmlSecNodeSignature, xmlSecDSigNs);
  if (!signature) return "documento sem assinatura";
  xmlNode* signed_info = xmlSecFindChild(signature, xmlSecNodeSignedInfo, xmlSecDSigNs);
  xmlNode* reference =
      signed_info ? xmlSecFindChild(signed_info, xmlSecNodeReference, xmlSecDSigNs) : nullptr;
  if (!reference || !xmlHasProp(reference, X("URI")))
    return "a assinatura não referencia o documento";
  std::string uri = Attribute(reference, "URI");
  if (!uri.empty() && uri != "#" + evt_id)
    return "a assinatura referencia \"" + uri + "\" e não o evento " + evt_id;
  if (!uri.empty()) {
    // The signed element is found by its Id attribute.
    xmlNode* evt = nullptr;
    for (xmlNode* child : ElementChildren(root))
      if (Attribute(child, "Id") == evt_id) evt = child;
    xmlAttr* id_attr = evt ? xmlHasProp(evt, X("Id")) : nullptr;
    if (id_attr && !xmlGetID(doc, X(evt_id.c_str())))
      xmlAddID(nullptr, doc, X(evt_id.c_str()), id_attr);
  }

  g_last_errors.clear();
  xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(keys_->manager);
  if (!ctx) return "falha interna do verificador";
  ctx->enabledReferenceUris = static_cast<xmlSecTransformUriType>(
      xmlSecTransformUriTypeEmpty | xmlSecTransformUriTypeSameDocument);
  const std::string signer = SignerCertificateText(signature);
  auto known = signer.empty() ? keys_->signers.end() : keys_->signers.find(signer);
  const int result = known != keys_->signers.end()
                         ? WithBorrowedKey(ctx, known->second, signature, false)
                         : xmlSecDSigCtxVerify(ctx, signature);
  std::string reason;
  if (result < 0)
    reason =
        "assinatura não verificável" + (g_last_errors.empty() ? "" : " (" + g_last_errors + ")");
  else if (ctx->status != xmlSecDSigStatusSucceeded)
    reason = "o resumo ou o valor da assinatura não confere com o documento";
  else if (known == keys_->signers.end() && !signer.empty() && ctx->signKey &&
           keys_->signers.size() < Keys::kMaxSigners) {
    keys_->signers.emplace(signer, ctx->signKey);  // the chain verified: kept
    ctx->signKey = nullptr;
  }
  xmlSecDSigCtxDestroy(ctx);
  return reason;
}

void XmlSecurity::SignEnveloped(xmlDoc* doc) {
  xmlNode* root = xmlDocGetRootElement(doc);
  xmlNode* signature = xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId,
                                                 xmlSecOpenSSLTransformRsaSha256Id, nullptr);
  if (!signature) throw std::runtime_error("cannot create a signature template");
  xmlAddChild(root, signature);
  xmlNode* reference = xmlSecTmplSignatureAddReference(signature, xmlSecOpenSSLTransformSha256Id,
                                                       nullptr, X(""), nullptr);
  if (!reference || !xmlSecTmplReferenceAddTransform(reference, xmlSecTransformEnvelopedId) ||
      !xmlSecTmplReferenceAddTransform(reference, xmlSecTransformInclC14NId))
    throw std::runtime_error("cannot create a signature reference");
  xmlNode* key_info = xmlSecTmplSignatureEnsureKeyInfo(signature, nullptr);
  xmlNode* x509 = key_info ? xmlSecTmplKeyInfoAddX509Data(key_info) : nullptr;
  if (!x509 || !xmlSecTmplX509DataAddCertificate(x509))
    throw std::runtime_error("cannot create the signature key info");

  g_last_errors.clear();
  xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
  if (!ctx) throw std::runtime_error("cannot create a signature context");
  // Signing only reads the key: lent, not copied for each answer.
  const int result = WithBorrowedKey(ctx, keys_->sign_key, signature, true);
  xmlSecDSigCtxDestroy(ctx);
  if (result < 0) throw std::runtime_error("signing failed: " + g_last_errors);
}

}  // namespace esim
