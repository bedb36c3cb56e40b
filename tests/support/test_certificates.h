#pragma once
// Certificates for tests, made at test time with OpenSSL; nothing secret is committed.
//
//   TestCertificates::Get() builds, once per test process, into a scratch folder:
//   - a test authority "AC TESTE KVESOCIAL RFB v1" (CaPem) and a second, unrelated one
//     (OtherCaPem) for "unknown authority" cases;
//   - server certificates for 127.0.0.1 and localhost: ServerCertPem/ServerKeyPem (test
//     CA), OtherServerCertPem (the other CA), ExpiredServerCertPem, WrongNameServerCertPem
//     (all with ServerKeyPem);
//   - client certificates as PFX under Password() (random per process):
//       ClientPfx        e-CNPJ A1: CN "EMPRESA DE TESTE SERVIÇOS LTDA:11222333000181",
//                        otherNames 2.16.76.1.3.3 (CNPJ) and 2.16.76.1.3.4; AES-256, SHA-256
//                        MAC; its serial number has the high bit set (DER adds a 00 byte)
//       ClientLegacyPfx  the same certificate, RC2-40 / 3DES with a SHA-1 MAC, as older
//                        Windows exports
//       SanCnpjPfx       CN "EMPRESA SAN LTDA" (no number), CNPJ only in otherName 3.3
//       SanCpfPfx        e-CPF: CN "FULANO DE TAL", CPF in otherName 2.16.76.1.3.1
//       ExpiredPfx       expired 30 days ago
//       CertOnlyPfx      ClientPfx's certificate without its key
//       ForeignPfx       ClientPfx's names on another key, issued by the other CA
//     plus ClientCertPem / ClientKeyPem (unencrypted PEM) for certificate-folder tests.
//
// RSA keys take long to make, so the four keys (authority, other authority, server,
// client) are kept under the build folder (test-keys/, owner-only) and shared by every
// test process of the build tree; certificates and PFX files are always fresh.

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/scratch_dir.h"

namespace kvtest {

class TestCertificates {
 public:
  static const TestCertificates& Get();

  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kSanCnpj = "11444777000161";
  static constexpr const char* kCpf = "12345678909";
  static constexpr const char* kRazaoSocial = "EMPRESA DE TESTE SERVIÇOS LTDA";
  static constexpr const char* kCertificadora = "AC TESTE KVESOCIAL";

  const std::string& Password() const { return password_; }
  const std::filesystem::path& Dir() const { return dir_; }

  std::filesystem::path CaPem() const { return dir_ / "ca.pem"; }
  std::filesystem::path OtherCaPem() const { return dir_ / "other-ca.pem"; }
  std::filesystem::path ServerCertPem() const { return dir_ / "server.pem"; }
  std::filesystem::path ServerKeyPem() const { return dir_ / "server.key"; }
  std::filesystem::path OtherServerCertPem() const { return dir_ / "other-server.pem"; }
  std::filesystem::path ExpiredServerCertPem() const { return dir_ / "expired-server.pem"; }
  std::filesystem::path WrongNameServerCertPem() const { return dir_ / "wrong-name-server.pem"; }

  std::filesystem::path ClientPfx() const { return dir_ / "client.pfx"; }
  std::filesystem::path ClientLegacyPfx() const { return dir_ / "client-legacy.pfx"; }
  std::filesystem::path SanCnpjPfx() const { return dir_ / "san-cnpj.pfx"; }
  std::filesystem::path SanCpfPfx() const { return dir_ / "san-cpf.pfx"; }
  std::filesystem::path ExpiredPfx() const { return dir_ / "expired.pfx"; }
  std::filesystem::path CertOnlyPfx() const { return dir_ / "cert-only.pfx"; }
  std::filesystem::path ForeignPfx() const { return dir_ / "foreign.pfx"; }
  std::filesystem::path ClientCertPem() const { return dir_ / "client.pem"; }
  std::filesystem::path ClientKeyPem() const { return dir_ / "client.key"; }

  // Upper-case hexadecimal serial numbers (no leading 00 byte).
  const std::string& ClientSerial() const { return clientSerial_; }
  const std::string& SanCnpjSerial() const { return sanCnpjSerial_; }

  // The whole content of a file.
  static std::string ReadFile(const std::filesystem::path& path);

 private:
  TestCertificates();
  std::unique_ptr<ScratchDir> scratch_;
  std::filesystem::path dir_;
  std::string password_;
  std::string clientSerial_;
  std::string sanCnpjSerial_;
};

}  // namespace kvtest
