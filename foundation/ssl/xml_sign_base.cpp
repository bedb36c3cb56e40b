// Helpers every XML signer shares: the signature template and the digest names.

#include "foundation/ssl/dfe_ssl.h"
#include "foundation/ssl/xml_dsig_names.h"
#include "foundation/util/text_utils.h"

using namespace xmldsig;

// Builds the signature template as text, with algorithm names chosen from the digest and
// DigestValue, SignatureValue and X509Certificate left empty for the signer to fill. A non-empty
// IdSignature is written as is inside the start tag, so it must carry its own leading space.
std::string TDFeSSLXmlSignClass::AssinaturaXml(const std::string& URI, bool AddX509Data,
                                               const std::string& IdSignature, TSSLDgst Digest) {
  const char* signatureMethod;
  const char* digestMethod;
  switch (Digest) {
    // Both SHA-1 members share the same names.
    case dgstSHA:
    case dgstSHA1:
      signatureMethod = kRsaSha1;
      digestMethod = kSha1;
      break;
    case dgstSHA256:
      signatureMethod = kRsaSha256;
      digestMethod = kSha256;
      break;
    case dgstSHA512:
      signatureMethod = kRsaSha512;
      digestMethod = kSha512;
      break;
    default:
      // An XML signature names its algorithms; a digest without a name here would be
      // written under another's and never verify.
      throw EVrexDFeException("Digest Algorithm, \"" + SSLDgstName(Digest) + "\" não suportado");
  }
  std::string xml;
  xml.reserve(1024);
  xml += "<Signature xmlns=\"";
  xml += kNamespace;
  xml += "\"";
  xml += IdSignature;
  xml += "><SignedInfo><CanonicalizationMethod Algorithm=\"";
  xml += kC14N;
  xml += "\" /><SignatureMethod Algorithm=\"";
  xml += signatureMethod;
  xml += "\" /><Reference URI=\"";
  // An empty URI is written as URI="", naming the whole document; otherwise "#" goes before it, so
  // "abc" gives "#abc".
  if (!URI.empty()) xml += "#" + URI;
  xml += "\"><Transforms><Transform Algorithm=\"";
  xml += kEnvelopedSignature;
  xml += "\" /><Transform Algorithm=\"";
  xml += kC14N;
  xml += "\" /></Transforms><DigestMethod Algorithm=\"";
  xml += digestMethod;
  xml +=
      "\" /><DigestValue></DigestValue></Reference></SignedInfo>"
      "<SignatureValue></SignatureValue><KeyInfo>";
  // Without AddX509Data, KeyInfo is left empty.
  if (AddX509Data) xml += "<X509Data><X509Certificate></X509Certificate></X509Data>";
  xml += "</KeyInfo></Signature>";
  return xml;
}

// Lowers the fragment first, so "RSA-SHA256" and "sha256" both give dgstSHA256; any other text
// throws, quoting the lowered form.
TSSLDgst TDFeSSLXmlSignClass::DigestDoFragmento(const std::string& fragment) {
  std::string f = LowerCaseAscii(fragment);
  if (f == "rsa-sha1" || f == "sha1") return dgstSHA1;
  if (f == "rsa-sha256" || f == "sha256") return dgstSHA256;
  if (f == "rsa-sha512" || f == "sha512") return dgstSHA512;
  throw EVrexDFeException("Digest Algorithm, \"" + f + "\" não suportado");
}

// Finds the SignatureMethod attribute by plain text search, and the value must begin with the
// namespace string right after its opening quote.
TSSLDgst TDFeSSLXmlSignClass::GetSignDigestAlgorithm(const std::string& SignatureNodeText) {
  auto fragmentAfter = [&](const std::string& ns) -> std::string {
    std::string marker = std::string("SignatureMethod Algorithm=\"") + ns;
    auto pos = SignatureNodeText.find(marker);
    if (pos == std::string::npos) return {};
    pos += marker.size();
    auto end = SignatureNodeText.find('"', pos);
    if (end == std::string::npos) return {};
    // The rest of the value after the namespace, lowered; an empty rest counts as not found.
    return LowerCaseAscii(SignatureNodeText.substr(pos, end - pos));
  };
  std::string fragment = fragmentAfter(std::string(kNamespace));
  // Tried only when the first namespace gave nothing.
  if (fragment.empty()) fragment = fragmentAfter(kMoreNamespace);
  if (fragment.empty())
    throw EVrexDFeException("Não foi possivel recuperar o \"Digest Algorithm\" do XML");
  return DigestDoFragmento(fragment);
}
