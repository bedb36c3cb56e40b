/*
 * Builds the test PKI that TestCertificates exposes, in process with the OpenSSL API. It covers
 * two unrelated authorities, server certificates (valid, from the other authority, expired, wrong
 * name) and several client identities, written as PEM and PKCS#12 files. Generating RSA keys is
 * the slow step, so the four keys are cached under KV_BINARY_DIR/test-keys and shared by test
 * processes through a FolderLock. Certificates and the PFX password are made fresh in a
 * ScratchDir. Get() builds everything once per process; MakeCert turns a Spec into a signed
 * certificate, Pfx packs key, certificate and CA into PKCS#12 bytes, and WriteFile stores them
 * with owner-only or world-readable modes.
 */
#include "tests/support/test_certificates.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>
#include <vector>

#include "foundation/ssl/openssl_util.h"
#include "foundation/util/file_utils.h"
#include "tests/support/folder_lock.h"

namespace kvtest {

namespace fs = std::filesystem;

namespace {

// Always throws. The message ends with openssl::UltimoErro(), so it is called right after the
// failing OpenSSL step.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("test certificates: " + what + ": " + openssl::UltimoErro());
}

// The stream is closed before the check, so failures in flushing buffered data are caught. perms
// then replaces the file's whole mode.
void WriteFile(const fs::path& path, const std::string& data, fs::perms perms) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  out.close();
  if (!out) throw std::runtime_error("test certificates: cannot write " + path.string());
  fs::permissions(path, perms);
}

std::string KeyPem(EVP_PKEY* key) {
  openssl::BioPtr bio(BIO_new(BIO_s_mem()));
  // Written as unencrypted PEM: no cipher and no password are passed.
  PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
  return openssl::BioText(bio.get());
}

std::string CertPem(X509* cert) {
  openssl::BioPtr bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_X509(bio.get(), cert);
  return openssl::BioText(bio.get());
}

// Keys shared by the test processes of one build tree, made under a lock.
openssl::PKeyPtr CachedKey(const std::string& name) {
  fs::path dir = fs::path(KV_BINARY_DIR) / "test-keys";
  fs::create_directories(dir);
  // Owner-only access, because the folder holds private keys in plain PEM.
  fs::permissions(dir, fs::perms::owner_all);
  // The lock covers both the read and the generation, so processes starting together make each key
  // only once.
  FolderLock lock(dir);

  fs::path path = dir / (name + ".pem");
  if (fs::exists(path)) {
    std::string pem = TestCertificates::ReadFile(path);
    openssl::BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    // A file that fails to parse falls through and is regenerated over.
    if (EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr))
      return openssl::PKeyPtr(key);
  }
  openssl::PKeyPtr key(EVP_RSA_gen(2048));
  if (!key) Fail("RSA key");
  fs::path temp = dir / (name + ".tmp");
  WriteFile(temp, KeyPem(key.get()), fs::perms::owner_read | fs::perms::owner_write);
  // Written to .tmp and then renamed, so a crash never leaves a partial key under the final name.
  fs::rename(temp, path);
  return key;
}

struct Name {
  const char* field;
  std::string value;
};

// Describes one certificate for MakeCert. Validity values are day offsets from now, so the
// defaults run from one day ago to 365 days ahead.
struct Spec {
  std::vector<Name> subject;
  X509* issuer = nullptr;  // none: self-signed
  EVP_PKEY* issuerKey = nullptr;
  EVP_PKEY* key = nullptr;
  long notBeforeDays = -1;
  long notAfterDays = 365;
  bool ca = false;
  // When true, the first serial byte gets its top bit set; otherwise that bit is cleared (see
  // MakeCert).
  bool highBitSerial = false;
  std::vector<std::pair<int, std::string>> extensions;  // nid, OpenSSL config value
};

// The value uses OpenSSL config syntax such as "critical,CA:FALSE". The context supplies issuer
// and subject, so "hash" and "keyid" can be computed. X509_add_ext stores a copy, so the local
// extension is freed here.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value.c_str());
  if (!ext) Fail("extension " + value);
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

openssl::X509Ptr MakeCert(const Spec& spec) {
  openssl::X509Ptr cert(X509_new());
  // Version value 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  // A random first byte 0x05 becomes 0x85 with highBitSerial and 0x15 without; 0xC5 becomes 0xC5
  // and 0x55. Setting 0x10 keeps the first byte nonzero, so the serial always has all 16 bytes.
  serial[0] = spec.highBitSerial ? (serial[0] | 0x80) : ((serial[0] & 0x7F) | 0x10);
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
  BN_free(bn);
  // Days are converted to seconds: the default of -1 sets notBefore 86400 s in the past.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), spec.notBeforeDays * 86400L);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), spec.notAfterDays * 86400L);
  X509_NAME* name = X509_get_subject_name(cert.get());
  for (const auto& n : spec.subject)
    X509_NAME_add_entry_by_txt(name, n.field, MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(n.value.c_str()), -1, -1, 0);
  X509* issuer = spec.issuer ? spec.issuer : cert.get();
  // For a self-signed certificate this copies the subject filled just above, so the subject loop
  // must run first.
  X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer));
  X509_set_pubkey(cert.get(), spec.key);
  AddExtension(cert.get(), issuer, NID_basic_constraints,
               spec.ca ? "critical,CA:TRUE" : "critical,CA:FALSE");
  AddExtension(cert.get(), issuer, NID_subject_key_identifier, "hash");
  // An authority key identifier is added only to issued certificates; it comes from the issuer
  // passed in the context.
  if (spec.issuer) AddExtension(cert.get(), issuer, NID_authority_key_identifier, "keyid");
  for (const auto& [nid, value] : spec.extensions) AddExtension(cert.get(), issuer, nid, value);
  // Signed with SHA-256 by the issuer's key, or by the certificate's own key when self-signed.
  if (!X509_sign(cert.get(), spec.issuerKey ? spec.issuerKey : spec.key, EVP_sha256()))
    Fail("sign");
  return cert;
}

// legacy selects 3DES for the key and 40-bit RC2 for the certificates, with 2048 iterations;
// otherwise the zeros select PKCS12_create's defaults. A null key yields a file holding only
// certificates.
std::string Pfx(const std::string& password, EVP_PKEY* key, X509* cert, X509* ca, bool legacy) {
  STACK_OF(X509)* chain = sk_X509_new_null();
  // The stack is freed with sk_X509_free, which leaves ca itself to its caller.
  sk_X509_push(chain, ca);
  PKCS12* p12;
  if (legacy) {
    p12 = PKCS12_create(password.c_str(), "KVeSocial teste", key, cert, chain,
                        NID_pbe_WithSHA1And3_Key_TripleDES_CBC, NID_pbe_WithSHA1And40BitRC2_CBC,
                        2048, -1, 0);
    // Replaces the MAC with a SHA-1 MAC at 2048 iterations.
    if (p12 && !PKCS12_set_mac(p12, password.c_str(), -1, nullptr, 0, 2048, EVP_sha1()))
      Fail("legacy MAC");
  } else {
    p12 = PKCS12_create(password.c_str(), "KVeSocial teste", key, cert, chain, 0, 0, 0, 0, 0);
  }
  sk_X509_free(chain);
  if (!p12) Fail("PKCS#12");
  unsigned char* der = nullptr;
  // i2d_PKCS12 allocates der, which is copied into the string and then freed with OPENSSL_free.
  int size = i2d_PKCS12(p12, &der);
  PKCS12_free(p12);
  std::string out(reinterpret_cast<char*>(der), static_cast<size_t>(size));
  OPENSSL_free(der);
  return out;
}

std::string RandomPassword() {
  unsigned char bytes[12];
  RAND_bytes(bytes, sizeof bytes);
  static constexpr char kChars[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
  std::string password;
  // Each of the 12 random bytes picks one character of kChars by remainder, giving a 12-character
  // password that is new in each process.
  for (unsigned char b : bytes) password += kChars[b % (sizeof kChars - 1)];
  return password;
}

// An ICP-Brasil style subject ending with cn; MakeCert adds the values as UTF-8.
std::vector<Name> IcpSubject(const std::string& cn) {
  return {{"C", "BR"},
          {"O", "ICP-Brasil"},
          {"ST", "SP"},
          {"L", "São Paulo"},
          {"OU", "Secretaria da Receita Federal do Brasil - RFB"},
          {"OU", "RFB e-CNPJ A1"},
          {"OU", "AR TESTE"},
          {"CN", cn}};
}

const std::pair<int, std::string> kClientUsage{
    NID_key_usage, "critical,digitalSignature,nonRepudiation,keyEncipherment"};
const std::pair<int, std::string> kClientEku{NID_ext_key_usage, "clientAuth,emailProtection"};

// The servers' certificates for 127.0.0.1: one of each authority, an expired one and
// one for another name, all on the server key.
void WriteServerCertificates(const TestCertificates& files, X509* ca, EVP_PKEY* caKey,
                             X509* otherCa, EVP_PKEY* otherCaKey, EVP_PKEY* serverKey) {
  // secret means mode 0600, used for keys and PFX files; open means 0644, used for certificates.
  const auto secret = fs::perms::owner_read | fs::perms::owner_write;
  const auto open = secret | fs::perms::group_read | fs::perms::others_read;
  Spec server;
  server.subject = {{"C", "BR"}, {"O", "KVeSocial testes"}, {"CN", "127.0.0.1"}};
  server.issuer = ca;
  server.issuerKey = caKey;
  server.key = serverKey;
  server.extensions = {{NID_key_usage, "critical,digitalSignature,keyEncipherment"},
                       {NID_ext_key_usage, "serverAuth"},
                       {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"}};
  WriteFile(files.ServerCertPem(), CertPem(MakeCert(server).get()), open);
  WriteFile(files.ServerKeyPem(), KeyPem(serverKey), secret);

  // Each copy keeps the subject, key and extensions; only the fields set after the copy differ.
  Spec otherServer = server;
  otherServer.issuer = otherCa;
  otherServer.issuerKey = otherCaKey;
  WriteFile(files.OtherServerCertPem(), CertPem(MakeCert(otherServer).get()), open);

  Spec expiredServer = server;
  // Valid from 400 days ago to 30 days ago, so already expired.
  expiredServer.notBeforeDays = -400;
  expiredServer.notAfterDays = -30;
  WriteFile(files.ExpiredServerCertPem(), CertPem(MakeCert(expiredServer).get()), open);

  Spec wrongName = server;
  wrongName.subject = {{"C", "BR"}, {"CN", "servidor.invalid"}};
  // Replacing back() swaps only the subjectAltName and keeps key usage and EKU.
  wrongName.extensions.back() = {NID_subject_alt_name, "DNS:servidor.invalid"};
  WriteFile(files.WrongNameServerCertPem(), CertPem(MakeCert(wrongName).get()), open);
}

}  // namespace

std::string TestCertificates::ReadFile(const fs::path& path) {
  std::string bytes;
  // A false result from ReadFileBytes becomes an exception naming the path.
  if (!ReadFileBytes(path, bytes)) throw std::runtime_error("cannot read " + path.string());
  return bytes;
}

const TestCertificates& TestCertificates::Get() {
  // Built on the first call and destroyed at exit, when scratch_ deletes the folder.
  static const TestCertificates instance;
  return instance;
}

TestCertificates::TestCertificates()
    : scratch_(std::make_unique<ScratchDir>("kvtest-certs")), dir_(scratch_->path()) {
  openssl::GarantirProvedores();
  password_ = RandomPassword();
  const auto secret = fs::perms::owner_read | fs::perms::owner_write;
  const auto open = secret | fs::perms::group_read | fs::perms::others_read;

  // Keys come from the shared cache, while certificates are signed anew each run, so serials
  // differ between processes.
  openssl::PKeyPtr caKey = CachedKey("ca");
  openssl::PKeyPtr otherCaKey = CachedKey("other-ca");
  openssl::PKeyPtr serverKey = CachedKey("server");
  openssl::PKeyPtr clientKey = CachedKey("client");

  const std::pair<int, std::string> caUsage{NID_key_usage, "critical,keyCertSign,cRLSign"};
  Spec caSpec;
  caSpec.subject = {
      {"C", "BR"}, {"O", "ICP-Brasil"}, {"OU", "Testes"}, {"CN", "AC TESTE KVESOCIAL RFB v1"}};
  caSpec.key = caKey.get();
  caSpec.ca = true;
  // The CA is valid for 3650 days.
  caSpec.notAfterDays = 3650;
  caSpec.extensions = {caUsage};
  openssl::X509Ptr ca = MakeCert(caSpec);
  WriteFile(CaPem(), CertPem(ca.get()), open);

  // A second authority: same shape as the first, on another key and name, unrelated to the main
  // CA.
  Spec otherCaSpec = caSpec;
  otherCaSpec.subject = {{"C", "BR"}, {"O", "Outra AC"}, {"CN", "AC DESCONHECIDA"}};
  otherCaSpec.key = otherCaKey.get();
  openssl::X509Ptr otherCa = MakeCert(otherCaSpec);
  WriteFile(OtherCaPem(), CertPem(otherCa.get()), open);

  WriteServerCertificates(*this, ca.get(), caKey.get(), otherCa.get(), otherCaKey.get(),
                          serverKey.get());

  // Clients.
  Spec client;
  // The CN joins the company name and kCnpj with ':'.
  client.subject = IcpSubject(std::string(kRazaoSocial) + ":" + kCnpj);
  client.issuer = ca.get();
  client.issuerKey = caKey.get();
  client.key = clientKey.get();
  // The main client uses a high-bit serial; the copies below set it back to false.
  client.highBitSerial = true;
  // Four otherName entries under 2.16.76.1.3; the one under .3 carries kCnpj.
  client.extensions = {
      kClientUsage,
      kClientEku,
      {NID_subject_alt_name,
       "otherName:2.16.76.1.3.4;OCTETSTRING:0101198012345678909000000000000000"
       "00000000000000000000000,"
       "otherName:2.16.76.1.3.2;OCTETSTRING:FULANO DE TAL,"
       "otherName:2.16.76.1.3.3;OCTETSTRING:" +
           std::string(kCnpj) + ",otherName:2.16.76.1.3.7;OCTETSTRING:000000000000"}};
  openssl::X509Ptr clientCert = MakeCert(client);
  // The serial is kept in the object so tests can read it back.
  clientSerial_ = openssl::NumeroSerie(clientCert.get());
  // The same identity in three files: a default PFX, a legacy PFX, and one with the certificate
  // but no key.
  WriteFile(ClientPfx(), Pfx(password_, clientKey.get(), clientCert.get(), ca.get(), false),
            secret);
  WriteFile(ClientLegacyPfx(), Pfx(password_, clientKey.get(), clientCert.get(), ca.get(), true),
            secret);
  WriteFile(CertOnlyPfx(), Pfx(password_, nullptr, clientCert.get(), ca.get(), false), secret);
  WriteFile(ClientCertPem(), CertPem(clientCert.get()), open);
  WriteFile(ClientKeyPem(), KeyPem(clientKey.get()), secret);

  // An impostor: the client's names on another key, issued by the other authority.
  Spec foreign = client;
  // Same subject and subjectAltName as the client, but issued by the other authority on the server
  // key.
  foreign.issuer = otherCa.get();
  foreign.issuerKey = otherCaKey.get();
  foreign.key = serverKey.get();
  WriteFile(ForeignPfx(),
            Pfx(password_, serverKey.get(), MakeCert(foreign).get(), otherCa.get(), false), secret);

  Spec sanCnpj = client;
  sanCnpj.subject = IcpSubject("EMPRESA SAN LTDA");
  // Copies carry the client's true value, so each variant resets highBitSerial.
  sanCnpj.highBitSerial = false;
  sanCnpj.extensions = {
      kClientUsage,
      kClientEku,
      {NID_subject_alt_name, "otherName:2.16.76.1.3.3;OCTETSTRING:" + std::string(kSanCnpj)}};
  openssl::X509Ptr sanCnpjCert = MakeCert(sanCnpj);
  sanCnpjSerial_ = openssl::NumeroSerie(sanCnpjCert.get());
  WriteFile(SanCnpjPfx(), Pfx(password_, clientKey.get(), sanCnpjCert.get(), ca.get(), false),
            secret);

  Spec sanCpf = client;
  sanCpf.subject = {
      {"C", "BR"}, {"O", "ICP-Brasil"}, {"OU", "RFB e-CPF A1"}, {"CN", "FULANO DE TAL"}};
  sanCpf.highBitSerial = false;
  sanCpf.extensions = {
      kClientUsage,
      kClientEku,
      {NID_subject_alt_name, "otherName:2.16.76.1.3.1;OCTETSTRING:01011980" + std::string(kCpf) +
                                 "00000000000000000000000000SSPSP"}};
  WriteFile(SanCpfPfx(), Pfx(password_, clientKey.get(), MakeCert(sanCpf).get(), ca.get(), false),
            secret);

  Spec expired = client;
  expired.subject = IcpSubject(std::string("EMPRESA VENCIDA LTDA:") + kCnpj);
  expired.highBitSerial = false;
  // Same expired window as the expired server certificate: from 400 days ago to 30 days ago.
  expired.notBeforeDays = -400;
  expired.notAfterDays = -30;
  WriteFile(ExpiredPfx(), Pfx(password_, clientKey.get(), MakeCert(expired).get(), ca.get(), false),
            secret);
  // Empties OpenSSL's error queue, so entries left by this setup are not reported with a later,
  // unrelated failure.
  ERR_clear_error();
}

}  // namespace kvtest
