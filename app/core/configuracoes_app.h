#pragma once
// The settings file KVeSocial.ini: per company a certificate section
// ("CERTIFICADO_" + company folder) and a data section ("DADOS_" + company
// folder), and one section of the installation ("KVESOCIAL"). It lives in
// the per-user settings folder (pastas_usuario.h), is written readable by its
// owner only, and is stored in Windows-1252 as the original program's files.
//
// Every key the program keeps is listed once, in ChavesConfiguracao(): its
// section, default and whether it is stored enciphered with the running-key
// cipher (cifra_kv.h). A new setting is one more line there; Le and Grava
// then handle it. Key names are unique across sections.
//
//   TArquivoConfiguracoes ini;                    // the user's file
//   std::string uf = ini.Le("/ORVA/FIRMA1", "UF"); // "MG" when missing
//   ini.Grava("/ORVA/FIRMA1", {{"UF", "SP"}, {"SENHA", "segredo"}});
//
// Enciphered values are stored as the cipher's bytes, except that a byte the
// file cannot hold as it is (a control character, "%", a blank at either
// end) is written "%XX" in hexadecimal; the cipher of a plain ASCII text
// never needs that, so files written by the original program read the same.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/core/cifra_kv.h"
#include "foundation/util/errors.h"

enum class TSecaoConfig { Certificado, Dados, Instalacao };

struct TChaveConfig {
  TSecaoConfig secao;
  std::string chave;
  std::string padrao;
  bool cifrada = false;
};

// Every key of the settings file.
const std::vector<TChaveConfig>& ChavesConfiguracao();
// The definition of a key; raises std::out_of_range for an unknown one.
const TChaveConfig& ChaveConfig(const std::string& chave);

// The settings file could not be written (or a value cannot be stored).
class EConfiguracao : public EKvError {
 public:
  using EKvError::EKvError;
};
// A value has characters the file cannot keep (nothing was written).
class EValorConfiguracao : public EConfiguracao {
 public:
  using EConfiguracao::EConfiguracao;
};

class TArquivoConfiguracoes {
 public:
  // KVeSocial.ini in the per-user settings folder.
  static std::filesystem::path CaminhoPadrao();
  explicit TArquivoConfiguracoes(std::filesystem::path arquivo = CaminhoPadrao());
  const std::filesystem::path& Arquivo() const { return arquivo_; }

  static std::string NomeSecao(TSecaoConfig secao, const std::string& empresa);

  // A key's value for a company (its default when the file, section or key
  // is missing or the file cannot be read); enciphered keys come deciphered.
  std::string Le(const std::string& empresa, const std::string& chave) const;
  // Writes the given keys, keeping every other section and key of the file;
  // the file is replaced whole (never left half-written) and is readable by
  // its owner only. Raises EConfiguracao when it cannot be written, and
  // EValorConfiguracao (before writing anything) when a value, plain or
  // enciphered, has characters Windows-1252 lacks: they would come back
  // changed.
  void Grava(const std::string& empresa, const std::map<std::string, std::string>& valores);

  // The cipher of the enciphered keys: the installation's key (CHAVE_CIFRA)
  // or the built-in default.
  TCifraKV Cifra() const;

 private:
  std::filesystem::path arquivo_;
};

// "%XX" for the bytes an INI value cannot hold as they are, and back.
std::string EscapaValorIni(std::string_view bytes);
std::string DesescapaValorIni(std::string_view valor);
