/*
 * URI constants, as C strings, for writing and reading signature elements: the signature
 * namespaces, the inclusive and exclusive canonicalization methods (each also in a "#WithComments"
 * form), the enveloped-signature transform, and the signature and digest algorithms.
 */
#pragma once
// Identifiers of the XML Signature recommendation and its companions.

namespace xmldsig {

inline constexpr char kNamespace[] = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr char kMoreNamespace[] = "http://www.w3.org/2001/04/xmldsig-more#";
inline constexpr char kC14N[] = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr char kC14NWithComments[] =
    "http://www.w3.org/TR/2001/REC-xml-c14n-20010315#WithComments";
inline constexpr char kExcC14N[] = "http://www.w3.org/2001/10/xml-exc-c14n#";
inline constexpr char kExcC14NWithComments[] =
    "http://www.w3.org/2001/10/xml-exc-c14n#WithComments";
inline constexpr char kEnvelopedSignature[] =
    "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
inline constexpr char kRsaSha1[] = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
inline constexpr char kRsaSha256[] = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
inline constexpr char kRsaSha512[] = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512";
inline constexpr char kSha1[] = "http://www.w3.org/2000/09/xmldsig#sha1";
// The SHA-256 and SHA-512 digests are named under the xmlenc namespace, while the RSA-SHA256 and
// RSA-SHA512 signatures use the xmldsig-more one.
inline constexpr char kSha256[] = "http://www.w3.org/2001/04/xmlenc#sha256";
inline constexpr char kSha512[] = "http://www.w3.org/2001/04/xmlenc#sha512";

}  // namespace xmldsig
