/*
 * Provides the OpenSSL helpers the security layer shares: provider loading, digest lookup,
 * digests, HMAC, RSA signing and verification, PKCS#12 reading and writing, chain checks and the
 * filling of a certificate record. Most entry points that touch algorithms call GarantirProvedores
 * first, and Digest keeps one fetched EVP_MD per table entry for the whole process. Operations
 * that must produce bytes throw EVrexDFeException with the drained error queue from UltimoErro.
 * Lookups and checks instead return empty, null or false and clear the queue, so a stale error
 * never shows up in a later message.
 */
#include "foundation/ssl/openssl_util.h"

#include <openssl/bio.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>

#include "foundation/ssl/base64.h"
#include "foundation/util/errors.h"
#include "foundation/util/text_utils.h"

namespace openssl {

namespace {

// Provider handles set once by GarantirProvedores and unloaded and nulled by DescarregarProvedores
// at exit.
OSSL_PROVIDER* gPadrao = nullptr;
OSSL_PROVIDER* gLegado = nullptr;

// Run at exit before OpenSSL's own clean-up (registered after it): a provider still
// loaded then is never freed.
void DescarregarProvedores() {
  if (gLegado) OSSL_PROVIDER_unload(gLegado);
  if (gPadrao) OSSL_PROVIDER_unload(gPadrao);
  gLegado = gPadrao = nullptr;
}

}  // namespace

void GarantirProvedores() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Loading one provider explicitly stops the automatic loading of the default one.
    gPadrao = OSSL_PROVIDER_load(nullptr, "default");
    gLegado = OSSL_PROVIDER_load(nullptr, "legacy");
    // A missing legacy provider leaves an error on the queue; it is cleared so the next UltimoErro
    // does not report it.
    if (!gLegado) ERR_clear_error();
    // atexit handlers run in reverse order of registration. Digest calls this function before
    // registering its own handler, so the fetched digests are freed before this unloads their
    // providers.
    std::atexit(DescarregarProvedores);
  });
}

std::string UltimoErro() {
  std::string text;
  // ERR_get_error removes each code and returns 0 once the queue is empty, so the loop drains it.
  // Two queued codes give "first; second".
  while (unsigned long code = ERR_get_error()) {
    char buffer[256];
    // The text is cut to fit the 256-byte buffer, terminator included.
    ERR_error_string_n(code, buffer, sizeof buffer);
    if (!text.empty()) text += "; ";
    text += buffer;
  }
  return text;
}

namespace {

struct DigestInfo {
  const char* fetchName;
  const char* displayName;
};

// Digest and NomeDigest index this table by the TSSLDgst value, so its order must follow that
// enum. Two entries fetch SHA1 and differ only in their printed name.
constexpr std::array<DigestInfo, 8> kDigests{{{"MD2", "md2"},
                                              {"MD4", "md4"},
                                              {"MD5", "md5"},
                                              {"RIPEMD160", "rmd160"},
                                              {"SHA1", "sha"},
                                              {"SHA1", "sha1"},
                                              {"SHA256", "sha256"},
                                              {"SHA512", "sha512"}}};

struct MdCtxFree {
  void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

}  // namespace

std::string BioText(BIO* bio) {
  char* data = nullptr;
  long size = BIO_get_mem_data(bio, &data);
  return size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string();
}

const EVP_MD* Digest(TSSLDgst digest) {
  GarantirProvedores();
  static std::once_flag once;
  // Shared by every caller once call_once has finished. An entry whose algorithm this OpenSSL does
  // not offer stays null.
  static std::array<EVP_MD*, kDigests.size()> fetched{};
  std::call_once(once, [] {
    for (size_t i = 0; i < kDigests.size(); ++i)
      fetched[i] = EVP_MD_fetch(nullptr, kDigests[i].fetchName, nullptr);
    // Failed fetches leave errors behind; they are cleared here because a null entry already
    // reports the failure.
    ERR_clear_error();
    // Freed at exit, before the providers they come from are unloaded.
    std::atexit([] {
      for (EVP_MD*& md : fetched) {
        EVP_MD_free(md);
        md = nullptr;
      }
    });
  });
  auto index = static_cast<size_t>(digest);
  // An out-of-range value and an unavailable algorithm both give null, so callers must check
  // before passing the result on.
  return index < fetched.size() ? fetched[index] : nullptr;
}

std::string NomeDigest(TSSLDgst digest) {
  auto index = static_cast<size_t>(digest);
  // An unknown value prints as its number, e.g. 9 gives "9".
  return index < kDigests.size() ? kDigests[index].displayName : std::to_string(index);
}

std::string CalcularDigest(const EVP_MD* md, const std::string& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // One-shot digest; size receives the output length, e.g. 32 for SHA256.
  if (!EVP_Digest(data.data(), data.size(), out, &size, md, nullptr))
    throw EVrexDFeException("Erro ao calcular Digest: " + UltimoErro());
  return std::string(reinterpret_cast<char*>(out), size);
}

std::string CalcularHMAC(const EVP_MD* md, const std::string& key, const std::string& data) {
  std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr),
                                                        EVP_MAC_free);
  std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> ctx(
      mac ? EVP_MAC_CTX_new(mac.get()) : nullptr, EVP_MAC_CTX_free);
  // The MAC parameter wants a modifiable char buffer, hence the copy of the name; length 0 lets
  // OpenSSL take it up to the terminator.
  std::string digest = EVP_MD_get0_name(md);
  OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest.data(), 0),
                         OSSL_PARAM_construct_end()};
  unsigned char out[EVP_MAX_MD_SIZE];
  size_t size = 0;
  // A null ctx covers a failed MAC fetch as well as a failed context, since ctx is only created
  // when mac exists.
  if (!ctx ||
      EVP_MAC_init(ctx.get(), reinterpret_cast<const unsigned char*>(key.data()), key.size(),
                   params) != 1 ||
      EVP_MAC_update(ctx.get(), reinterpret_cast<const unsigned char*>(data.data()), data.size()) !=
          1 ||
      EVP_MAC_final(ctx.get(), out, &size, sizeof out) != 1)
    throw EVrexDFeException("Erro ao calcular HMAC: " + UltimoErro());
  std::string result(reinterpret_cast<char*>(out), size);
  // The stack copy of the MAC is wiped once the result holds it.
  OPENSSL_cleanse(out, sizeof out);
  return result;
}

std::string Assinar(EVP_PKEY* key, const EVP_MD* md, const std::string& data) {
  MdCtxPtr ctx(EVP_MD_CTX_new());
  size_t size = 0;
  // This first EVP_DigestSign has no output buffer and only reports the largest signature size;
  // the second call signs, and resize keeps the length it wrote.
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, md, nullptr, key) != 1 ||
      EVP_DigestSign(ctx.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(data.data()),
                     data.size()) != 1)
    throw EVrexDFeException("Erro ao assinar: " + UltimoErro());
  std::string signature(size, '\0');
  if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                     reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
    throw EVrexDFeException("Erro ao assinar: " + UltimoErro());
  signature.resize(size);
  return signature;
}

std::string Assinador::Assinar(EVP_PKEY* key, const EVP_MD* md, const std::string& data) {
  // A null or non-RSA key takes the one-shot path, which keeps no state here.
  if (!key || !EVP_PKEY_is_a(key, "RSA")) return openssl::Assinar(key, md, data);
  // The digest is computed before taking the lock, so only the use of the shared context is
  // serialized between threads.
  const std::string digest = CalcularDigest(md, data);
  std::lock_guard<std::mutex> guard(lock_);
  // key_ and md_ record what ctx_ was set up for; a change of either rebuilds it with PKCS#1
  // padding and the new digest.
  if (!ctx_ || key != key_ || md != md_) {
    ctx_.reset(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    if (!ctx_ || EVP_PKEY_sign_init(ctx_.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx_.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_CTX_set_signature_md(ctx_.get(), md) != 1) {
      // The half-configured context is dropped, so the next call rebuilds it instead of reusing
      // it.
      ctx_.reset();
      throw EVrexDFeException("Erro ao assinar: " + UltimoErro());
    }
    key_ = key;
    md_ = md;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(digest.data());
  size_t size = 0;
  // As in the one-shot path, a null output first yields the size, then the second call signs the
  // digest.
  if (EVP_PKEY_sign(ctx_.get(), nullptr, &size, bytes, digest.size()) != 1)
    throw EVrexDFeException("Erro ao assinar: " + UltimoErro());
  std::string signature(size, '\0');
  if (EVP_PKEY_sign(ctx_.get(), reinterpret_cast<unsigned char*>(signature.data()), &size, bytes,
                    digest.size()) != 1)
    throw EVrexDFeException("Erro ao assinar: " + UltimoErro());
  signature.resize(size);
  return signature;
}

// After this, the next Assinar always sets up a new context.
void Assinador::Limpar() {
  std::lock_guard<std::mutex> guard(lock_);
  ctx_.reset();
  key_ = nullptr;
  md_ = nullptr;
}

bool Verificar(EVP_PKEY* publicKey, const EVP_MD* md, const std::string& data,
               const std::string& signature) {
  MdCtxPtr ctx(EVP_MD_CTX_new());
  bool ok = ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, publicKey) == 1 &&
            EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                             signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                             data.size()) == 1;
  // A bad signature shows only as false; the queue is emptied so its error does not leak into a
  // later message.
  ERR_clear_error();
  return ok;
}

ResultadoPFX LerPFX(const std::string& bytes, const std::string& senha, Certificado& out,
                    std::string& erro) {
  GarantirProvedores();
  out.Limpar();
  erro.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // d2i_PKCS12 advances p; null means the bytes are not PKCS#12.
  PKCS12Ptr p12(d2i_PKCS12(nullptr, &p, static_cast<long>(bytes.size())));
  if (!p12) {
    ERR_clear_error();
    return ResultadoPFX::Invalido;
  }
  // An empty password may have been applied as "no password" or as an empty one.
  const char* pass = senha.c_str();
  // Without a MAC there is nothing to verify and the password goes to PKCS12_parse as given.
  // Example: senha "" fails the MAC check but passes with a null password, so the parse uses null.
  if (PKCS12_mac_present(p12.get())) {
    if (PKCS12_verify_mac(p12.get(), pass, static_cast<int>(senha.size())) != 1) {
      if (senha.empty() && PKCS12_verify_mac(p12.get(), nullptr, 0) == 1) {
        pass = nullptr;
      } else {
        ERR_clear_error();
        return ResultadoPFX::SenhaErrada;
      }
    }
  }
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* chain = nullptr;
  // The MAC has passed here, so this failure concerns the content, and erro keeps OpenSSL's text.
  if (PKCS12_parse(p12.get(), pass, &key, &cert, &chain) != 1) {
    erro = UltimoErro();
    return ResultadoPFX::FalhaLeitura;
  }
  out.key.reset(key);
  out.cert.reset(cert);
  out.chain.reset(chain);
  // A certificate bag without the key's local identifier lands among the authorities.
  if (!out.cert && out.key && out.chain) {
    for (int i = 0; i < sk_X509_num(out.chain.get()); ++i) {
      X509* candidate = sk_X509_value(out.chain.get(), i);
      if (X509_check_private_key(candidate, out.key.get()) == 1) {
        out.cert.reset(candidate);
        sk_X509_delete(out.chain.get(), i);
        break;
      }
    }
  }
  // Without a key, the certificate is the first one that is not an authority.
  if (!out.cert && !out.key && out.chain) {
    for (int i = 0; i < sk_X509_num(out.chain.get()); ++i) {
      X509* candidate = sk_X509_value(out.chain.get(), i);
      // X509_check_ca returns 0 for a certificate that is not an authority.
      if (X509_check_ca(candidate) == 0) {
        out.cert.reset(candidate);
        sk_X509_delete(out.chain.get(), i);
        break;
      }
    }
  }
  ERR_clear_error();
  return ResultadoPFX::Ok;
}

std::string ExportarPFX(const Certificado& certificado, const std::string& senha) {
  GarantirProvedores();
  // Zero algorithm and iteration arguments select OpenSSL's defaults.
  PKCS12Ptr p12(PKCS12_create(senha.c_str(), nullptr, certificado.key.get(), certificado.cert.get(),
                              certificado.chain.get(), 0, 0, 0, 0, 0));
  if (!p12) throw EVrexDFeException("Erro ao exportar PFX: " + UltimoErro());
  unsigned char* der = nullptr;
  int size = i2d_PKCS12(p12.get(), &der);
  if (size <= 0) throw EVrexDFeException("Erro ao exportar PFX: " + UltimoErro());
  std::string out(reinterpret_cast<char*>(der), static_cast<size_t>(size));
  // The DER copy holds the encrypted key, so it is wiped before being freed.
  OPENSSL_clear_free(der, static_cast<size_t>(size));
  return out;
}

std::string DER(X509* cert) {
  unsigned char* der = nullptr;
  int size = i2d_X509(cert, &der);
  // A failed encoding gives an empty string rather than an exception.
  if (size <= 0) return {};
  std::string out(reinterpret_cast<char*>(der), static_cast<size_t>(size));
  OPENSSL_free(der);
  return out;
}

X509Ptr LerDER(const std::string& der) {
  const auto* p = reinterpret_cast<const unsigned char*>(der.data());
  X509Ptr cert(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
  // Invalid bytes give a null pointer with the error queue cleared.
  ERR_clear_error();
  return cert;
}

bool VerificarCadeia(X509* cert, STACK_OF(X509) * intermediarios, const std::string& arquivoCA,
                     std::string& erro) {
  GarantirProvedores();
  std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), X509_STORE_free);
  if (!store || X509_STORE_load_file(store.get(), arquivoCA.c_str()) != 1) {
    erro = "Arquivo de autoridades certificadoras (ArquivoCA) não pôde ser lido: " + arquivoCA;
    ERR_clear_error();
    return false;
  }
  std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(),
                                                                      X509_STORE_CTX_free);
  // The intermediates are untrusted helpers; only the file's authorities anchor the chain, and the
  // check uses the current time.
  bool ok = ctx && X509_STORE_CTX_init(ctx.get(), store.get(), cert, intermediarios) == 1 &&
            X509_verify_cert(ctx.get()) == 1;
  if (!ok)
    erro = ctx ? X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx.get())) : "sem memória";
  ERR_clear_error();
  return ok;
}

std::string NomeX500(const X509_NAME* name) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  constexpr unsigned long kFlags = ASN1_STRFLGS_ESC_CTRL | ASN1_STRFLGS_UTF8_CONVERT |
                                   ASN1_STRFLGS_DUMP_UNKNOWN | ASN1_STRFLGS_DUMP_DER |
                                   XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_DN_REV | XN_FLAG_FN_SN |
                                   XN_FLAG_DUMP_UNKNOWN_FIELDS;
  X509_NAME_print_ex(bio.get(), name, 0, kFlags);
  return BioText(bio.get());
}

std::string NumeroSerie(X509* cert) {
  const ASN1_INTEGER* serial = X509_get0_serialNumber(cert);
  // The bytes are the stored magnitude, most significant first.
  return BytesToHex(std::string_view(reinterpret_cast<const char*>(ASN1_STRING_get0_data(serial)),
                                     static_cast<size_t>(ASN1_STRING_length(serial))));
}

namespace {

std::string OidText(const ASN1_OBJECT* oid) {
  char buffer[128];
  int size = OBJ_obj2txt(buffer, sizeof buffer, oid, 1);
  // OBJ_obj2txt returns the full length even when it truncates, so the length is capped at what
  // the buffer holds. Flag 1 gives dotted numbers such as "2.16.76.1.3.3", the form OtherName
  // compares.
  return size > 0 ? std::string(buffer, static_cast<size_t>(std::min<int>(size, sizeof buffer - 1)))
                  : std::string();
}

// The value of the ICP-Brasil other-name with the given identifier in the subject's
// alternative names (an OCTET STRING or a character string), or "".
std::string OtherName(X509* cert, const char* oid) {
  auto* names =
      static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr));
  if (!names) return {};
  std::string value;
  // The loop stops at the first matching entry whose value is a string type.
  for (int i = 0; i < sk_GENERAL_NAME_num(names) && value.empty(); ++i) {
    const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, i);
    if (name->type != GEN_OTHERNAME || OidText(name->d.otherName->type_id) != oid) continue;
    const ASN1_TYPE* v = name->d.otherName->value;
    if (!v) continue;
    switch (v->type) {
      case V_ASN1_OCTET_STRING:
      case V_ASN1_PRINTABLESTRING:
      case V_ASN1_UTF8STRING:
      case V_ASN1_IA5STRING:
      case V_ASN1_VISIBLESTRING:
        value.assign(reinterpret_cast<const char*>(ASN1_STRING_get0_data(v->value.asn1_string)),
                     static_cast<size_t>(ASN1_STRING_length(v->value.asn1_string)));
        break;
      default:
        break;
    }
  }
  // Frees the list and every entry it holds.
  GENERAL_NAMES_free(names);
  ERR_clear_error();
  return value;
}

TDateTime DataLocal(const ASN1_TIME* time) {
  std::tm utc{};
  if (!time || ASN1_TIME_to_tm(time, &utc) != 1) return TDateTime{};
  // timegm reads the fields as UTC; localtime_r then gives the local wall-clock time stored in the
  // record.
  std::time_t t = timegm(&utc);
  std::tm local{};
  localtime_r(&t, &local);
  return TDateTime::FromDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                 local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

void PreencherDadosCertificado(X509* cert, TDadosCertificado& dados) {
  dados.Clear();
  dados.NumeroSerie = NumeroSerie(cert);
  std::string der = DER(cert);
  unsigned char sha1[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // The thumbprint always uses SHA-1 through EVP_sha1, independent of the Digest table.
  if (X509_digest(cert, EVP_sha1(), sha1, &size))
    dados.ThumbPrint = BytesToHex(std::string_view(reinterpret_cast<char*>(sha1), size));
  dados.SetSubjectName(NomeX500(X509_get_subject_name(cert)));
  // A CNPJ found in the subject name is kept; only otherwise are the alternative names read.
  // Example: a 2.16.76.1.3.1 value of 8 birth-date digits followed by an 11-digit CPF yields
  // characters 8 to 18; a shorter value yields whatever remains after position 8.
  if (dados.CNPJ.empty()) {
    // ICP-Brasil: 2.16.76.1.3.3 holds the company's CNPJ; 2.16.76.1.3.1 the holder's
    // birth date (8), CPF (11), NIS (11)...
    std::string cnpj = TrimText(OtherName(cert, "2.16.76.1.3.3"));
    if (!cnpj.empty()) {
      dados.CNPJ = cnpj.substr(0, 14);
    } else {
      std::string pessoa = OtherName(cert, "2.16.76.1.3.1");
      if (pessoa.size() > 8) dados.CNPJ = pessoa.substr(8, 11);
    }
  }
  dados.DataVenc = DataLocal(X509_get0_notAfter(cert));
  dados.SetIssuerName(NomeX500(X509_get_issuer_name(cert)));
  dados.DERBase64 = Base64Encode(der);
}

}  // namespace openssl
