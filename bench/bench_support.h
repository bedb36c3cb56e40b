#pragma once
// Set-up the eSocial benchmarks share: the official schema folder, a signing
// certificate made for the run, a component configured as the program sets
// one up, and a payroll item line. Header only: every bench/*.cpp is its own
// program.

#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "esocial/events/s1200_remun.h"
#include "esocial/service/vrex_esocial.h"

namespace bench {

// A value of /proc/<processo>/status in kB ("VmRSS", "VmHWM"); 0 when absent.
inline long MemoriaKb(const std::string& chave, const std::string& processo = "self") {
  std::ifstream status("/proc/" + processo + "/status");
  std::string linha;
  while (std::getline(status, linha)) {
    if (linha.rfind(chave + ":", 0) == 0) return std::stol(linha.substr(chave.size() + 1));
  }
  return 0;
}

// $ESOCIAL_SCHEMAS, else shared/schemas beside the source tree or a folder above
// it (a working copy nested deeper); empty when none holds the package.
inline std::filesystem::path PastaSchemas() {
  if (const char* env = std::getenv("ESOCIAL_SCHEMAS"); env && *env) return env;
  for (auto dir = std::filesystem::path(KV_SOURCE_DIR).parent_path(); !dir.empty();
       dir = dir.parent_path()) {
    if (std::filesystem::exists(dir / "shared" / "schemas" / "EnvioLoteEventos-v1_1_1.xsd"))
      return dir / "shared" / "schemas";
    if (dir == dir.root_path()) break;
  }
  return {};
}

// Twelve random letters: the run's certificate password, never a fixed one.
inline std::string SenhaAleatoria() {
  unsigned char bytes[12];
  RAND_bytes(bytes, sizeof bytes);
  std::string senha;
  for (unsigned char b : bytes) senha += static_cast<char>('a' + b % 26);
  return senha;
}

// A self-signed e-CNPJ style certificate made for this run, as PFX content;
// `titular` is its CN ("EMPRESA LTDA:11222333000181").
inline std::string CriarPfx(const std::string& senha, const char* titular) {
  EVP_PKEY* chave = EVP_RSA_gen(2048);
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1200);
  X509_gmtime_adj(X509_getm_notBefore(cert), -86400);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400L * 365);
  X509_NAME* nome = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>(titular), -1, -1, 0);
  X509_set_issuer_name(cert, nome);
  X509_set_pubkey(cert, chave);
  X509_sign(cert, chave, EVP_sha256());
  PKCS12* p12 = PKCS12_create(senha.c_str(), nullptr, chave, cert, nullptr, 0, 0, 0, 0, 0);
  unsigned char* der = nullptr;
  const int tamanho = i2d_PKCS12(p12, &der);
  std::string pfx(reinterpret_cast<char*>(der), static_cast<size_t>(tamanho));
  OPENSSL_free(der);
  PKCS12_free(p12);
  X509_free(cert);
  EVP_PKEY_free(chave);
  return pfx;
}

// OpenSSL with a PFX made for the run (CN `titular`), libxml2 signer, layout
// 2.5.00, employer 11222333000181, the official schema folder.
inline void ConfigurarComponente(TVrexeSocial& componente, const char* titular) {
  const std::string senha = SenhaAleatoria();
  TConfiguracoeseSocial& cfg = componente.Configuracoes();
  cfg.Geral().SetSSLCryptLib(cryWinCrypt);
  cfg.Geral().SetSSLXmlSignLib(xsLibXml2);
  cfg.Geral().SetVersaoDF(TVersaoeSocial::ve02_05_00);
  cfg.Geral().SetIdEmpregador("11222333000181");
  cfg.Certificados().SetDadosPFX(CriarPfx(senha, titular));
  cfg.Certificados().SetSenha(senha);
  cfg.Arquivos().SetPathSchemas(PastaSchemas().string());
}

// One payroll item of table "FOLHA"; the unit value follows from the quantity.
inline void Rubrica(TRubricaCollection& itens, const std::string& cod, double qtd, double valor) {
  auto& r = itens.Add();
  r.codRubr = cod;
  r.ideTabRubr = "FOLHA";
  r.qtdRubr = qtd;
  r.vrUnit = qtd > 0 ? valor / qtd : 0;
  r.vrRubr = valor;
}

}  // namespace bench
