#pragma once
// The program's running-key cipher, which keeps the certificate password of
// the settings file (and other secrets of the settings) and the copy
// identifier of the control file CONTROLE.KV unreadable at a glance. It is
// not encryption: the key is a setting of the installation (50 ASCII
// letters; the built-in default is the one the payroll product's control
// file is written with).
//
// Key positions run 1..50, then 2..50 over and over. Enciphering adds the
// key byte to each byte of the Windows-1252 text (mod 256); deciphering
// subtracts it, so every Windows-1252 character comes back.

#include <string>
#include <string_view>

class TCifraKV {
 public:
  static const char kChavePadrao[];

  // Raises std::invalid_argument unless the key is 50 ASCII letters.
  explicit TCifraKV(std::string chave = kChavePadrao);

  // A UTF-8 text enciphered as Windows-1252 bytes (characters outside the
  // code page become "?"), and back.
  std::string Cifra(std::string_view texto) const;
  std::string Decifra(std::string_view bytes) const;
  // The same over bytes.
  std::string CifraBytes(std::string_view bytes) const;
  std::string DecifraBytes(std::string_view bytes) const;

  static bool ChaveValida(std::string_view chave);

 private:
  std::string chave_;
};
