#pragma once
// The certificate "store": a folder of certificate files with their private keys.
//
//   current user (default):  $XDG_DATA_HOME/kvesocial/certificados/<store name>/
//                            ($HOME/.local/share/... when XDG_DATA_HOME is unset)
//   slLocalMachine:          /etc/kvesocial/certificados/<store name>/
//
// Files read (others are ignored, as are hidden files):
//   *.pem *.crt *.cer *.der  a certificate (PEM or DER); in a PEM file with a private key
//                            the key's certificate is the entry, else the first one, and
//                            the other certificates are its chain
//   *.key                    PEM private keys, matched to certificates by public key
//   *.pfx *.p12              PKCS#12 without password (or under the facade's password)
// The folder must belong to the user and be closed to others (chmod 700), and every file
// holding a private key must be readable by its owner only (chmod 600); otherwise the
// store is refused with a message saying how to fix it.

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/ssl/openssl_util.h"
#include "foundation/ssl/ssl_types.h"
#include "foundation/util/secure_wipe.h"

class TCertificateStore {
 public:
  static std::filesystem::path PastaDoStore(TSSLStoreLocation location,
                                            const std::string& storeName);

  // `senha` opens encrypted PEM keys and PKCS#12 files that have one.
  TCertificateStore(std::filesystem::path pasta, std::string senha);
  ~TCertificateStore();

  const std::filesystem::path& Pasta() const { return FPasta; }

  // The entries in file-name order, each with its key when the folder holds it.
  // Raises EVrexDFeException when the folder is missing or open to other users.
  std::vector<openssl::Certificado> Certificados() const;

  // True when both serial numbers name the same certificate: blanks and letter case
  // ignored, and a leading "00" byte (the sign byte some tools show) too.
  static bool MesmoNumeroSerie(const std::string& a, const std::string& b);

 private:
  void VerificarPasta() const;

  std::filesystem::path FPasta;
  TSecret FSenha;
};
