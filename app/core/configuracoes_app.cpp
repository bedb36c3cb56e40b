#include "app/core/configuracoes_app.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/core/pasta_empresa.h"
#include "app/core/pastas_usuario.h"
#include "foundation/util/code_page.h"
#include "foundation/util/ini_file.h"
#include "foundation/util/text_utils.h"

namespace fs = std::filesystem;

const std::vector<TChaveConfig>& ChavesConfiguracao() {
  static const std::vector<TChaveConfig> chaves = {
      {TSecaoConfig::Certificado, "DIRETORIO", "", false},
      {TSecaoConfig::Certificado, "SENHA", "", true},
      {TSecaoConfig::Certificado, "NOSERIE", "", false},
      {TSecaoConfig::Dados, "UF", "MG", false},
      {TSecaoConfig::Dados, "IDTRANSMISSOR", "", false},
      {TSecaoConfig::Dados, "VERSAO_WEBSERVICE", "0", false},
      {TSecaoConfig::Dados, "SSLTYPE", "", false},
      // The company's services: an endpoints file replacing the built-in addresses, and a
      // PEM file of the authorities the services' certificates are verified with (empty:
      // the system's).
      {TSecaoConfig::Dados, "SERVICOS_INI", "", false},
      {TSecaoConfig::Dados, "ARQUIVO_CA", "", false},
      // The running-key cipher's key (50 letters).
      {TSecaoConfig::Instalacao, "CHAVE_CIFRA", TCifraKV::kChavePadrao, false},
      // The MySQL history mirror (mirror_mysql.h); off while MYSQL_SERVIDOR is empty.
      {TSecaoConfig::Instalacao, "MYSQL_SERVIDOR", "", false},
      {TSecaoConfig::Instalacao, "MYSQL_PORTA", "3306", false},
      {TSecaoConfig::Instalacao, "MYSQL_BANCO", "", false},
      {TSecaoConfig::Instalacao, "MYSQL_USUARIO", "", false},
      {TSecaoConfig::Instalacao, "MYSQL_SENHA", "", true},
      {TSecaoConfig::Instalacao, "MYSQL_CA", "", false},
      {TSecaoConfig::Instalacao, "MYSQL_TEMPO_LIMITE", "5", false},
  };
  return chaves;
}

const TChaveConfig& ChaveConfig(const std::string& chave) {
  for (const auto& c : ChavesConfiguracao()) {
    if (SameTextAscii(c.chave, chave)) return c;
  }
  throw std::out_of_range("Chave de configuração desconhecida: " + chave);
}

namespace {

bool ByteEscapado(unsigned char b, bool extremo) {
  return b < 0x20 || b == 0x7F || b == '%' || (extremo && b == ' ');
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The characters of a UTF-8 text that Windows-1252 lacks, each once, in
// order ("" when it has them all).
std::string ForaDoWin1252(const std::string& texto) {
  std::string fora;
  size_t pos = 0;
  while (pos < texto.size()) {
    const size_t inicio = pos;
    if (CodePointToWin1252(NextCodePoint(texto, pos)) >= 0) continue;
    const std::string caractere = texto.substr(inicio, pos - inicio);
    if (fora.find(caractere) == std::string::npos) fora += caractere;
  }
  return fora;
}

// The file's text as UTF-8 (Windows-1252 on disk); empty when unreadable.
std::string LeArquivo(const fs::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return Win1252ToUTF8(s.str());
}

}  // namespace

std::string EscapaValorIni(std::string_view bytes) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (ByteEscapado(b, i == 0 || i + 1 == bytes.size())) {
      out += '%';
      out += hex[b >> 4];
      out += hex[b & 0xF];
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

std::string DesescapaValorIni(std::string_view valor) {
  std::string out;
  for (size_t i = 0; i < valor.size(); ++i) {
    if (valor[i] == '%' && i + 2 < valor.size() && Hex(valor[i + 1]) >= 0 &&
        Hex(valor[i + 2]) >= 0) {
      out += static_cast<char>(Hex(valor[i + 1]) * 16 + Hex(valor[i + 2]));
      i += 2;
    } else {
      out += valor[i];
    }
  }
  return out;
}

fs::path TArquivoConfiguracoes::CaminhoPadrao() {
  return PastaConfiguracao() / "KVeSocial.ini";
}

TArquivoConfiguracoes::TArquivoConfiguracoes(fs::path arquivo) : arquivo_(std::move(arquivo)) {}

std::string TArquivoConfiguracoes::NomeSecao(TSecaoConfig secao, const std::string& empresa) {
  switch (secao) {
    case TSecaoConfig::Certificado:
      return "CERTIFICADO_" + empresa;
    case TSecaoConfig::Dados:
      return "DADOS_" + empresa;
    case TSecaoConfig::Instalacao:
      break;
  }
  return "KVESOCIAL";
}

TCifraKV TArquivoConfiguracoes::Cifra() const {
  TMemIniFile ini(LeArquivo(arquivo_));
  std::string chave = ini.ReadString("KVESOCIAL", "CHAVE_CIFRA", TCifraKV::kChavePadrao);
  if (!TCifraKV::ChaveValida(chave)) chave = TCifraKV::kChavePadrao;
  return TCifraKV(chave);
}

namespace {

// The section that holds a company's key: its own (the folder's real path,
// as the settings name it), else one written before under another name of
// the same folder (relative to the current folder, a trailing separator,
// "." or ".." steps, a symbolic link); "" when none does. A section of
// another folder is never taken, however alike their names.
std::string SecaoDaChave(const TMemIniFile& ini, const TChaveConfig& def,
                         const std::string& empresa) {
  const std::string secao = TArquivoConfiguracoes::NomeSecao(def.secao, empresa);
  if (ini.ValueExists(secao, def.chave)) return secao;
  if (def.secao == TSecaoConfig::Instalacao) return {};
  const std::string prefixo = TArquivoConfiguracoes::NomeSecao(def.secao, "");
  for (const std::string& nome : ini.ReadSections()) {
    if (nome.size() <= prefixo.size() ||
        !SameTextAscii(std::string_view(nome).substr(0, prefixo.size()), prefixo))
      continue;
    if (NomeEmpresaConfig(nome.substr(prefixo.size())) == empresa &&
        ini.ValueExists(nome, def.chave))
      return nome;
  }
  return {};
}

}  // namespace

std::string TArquivoConfiguracoes::Le(const std::string& empresa, const std::string& chave) const {
  const TChaveConfig& def = ChaveConfig(chave);
  TMemIniFile ini(LeArquivo(arquivo_));
  const std::string secao = SecaoDaChave(ini, def, NomeEmpresaConfig(empresa));
  if (secao.empty()) return def.padrao;
  std::string valor = ini.ReadString(secao, def.chave);
  if (!def.cifrada) return valor;
  return Cifra().Decifra(DesescapaValorIni(UTF8ToWin1252(valor)));
}

void TArquivoConfiguracoes::Grava(const std::string& empresa,
                                  const std::map<std::string, std::string>& valores) {
  TMemIniFile ini(LeArquivo(arquivo_));
  // Sections in file order, each with its entries; the new values replace
  // or join them.
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> secoes;
  for (const auto& nome : ini.ReadSections())
    secoes.emplace_back(nome, ini.ReadSectionValues(nome));
  const TCifraKV cifra = Cifra();
  for (const auto& [chave, valor] : valores) {
    const TChaveConfig& def = ChaveConfig(chave);
    // A character the file's code page lacks would come back changed (the
    // cipher works on Windows-1252 bytes too): refused, and nothing written.
    // A secret is never repeated in the message.
    if (const std::string fora = ForaDoWin1252(valor); !fora.empty()) {
      throw EValorConfiguracao(
          "O valor de " + def.chave + (def.cifrada ? std::string() : " (" + valor + ")") +
          " tem caracteres que o arquivo de configurações não guarda: " + fora);
    }
    const std::string gravado =
        def.cifrada ? Win1252ToUTF8(EscapaValorIni(cifra.Cifra(valor))) : valor;
    const std::string secao = NomeSecao(def.secao, NomeEmpresaConfig(empresa));
    auto s = std::find_if(secoes.begin(), secoes.end(),
                          [&](const auto& x) { return SameTextAscii(x.first, secao); });
    if (s == secoes.end()) {
      secoes.emplace_back(secao, std::vector<std::pair<std::string, std::string>>{});
      s = std::prev(secoes.end());
    }
    auto e = std::find_if(s->second.begin(), s->second.end(),
                          [&](const auto& x) { return SameTextAscii(x.first, def.chave); });
    if (e == s->second.end()) {
      s->second.emplace_back(def.chave, gravado);
    } else {
      e->second = gravado;
    }
  }
  std::string texto;
  for (const auto& [nome, entradas] : secoes) {
    texto += "[" + nome + "]\r\n";
    for (const auto& [k, v] : entradas) texto.append(k).append("=").append(v).append("\r\n");
    texto += "\r\n";
  }
  const std::string bytes = UTF8ToWin1252(texto);

  // A new file beside the old one, owner-only from its creation, flushed,
  // then renamed over it.
  try {
    CriaPastaPrivada(arquivo_.parent_path());
  } catch (const std::exception& e) {
    throw EConfiguracao("Não foi possível criar a pasta de configurações " +
                        arquivo_.parent_path().string() + ": " + e.what());
  }
  const fs::path novo = arquivo_.string() + ".novo";
  int fd = ::open(novo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    throw EConfiguracao("Não foi possível gravar " + arquivo_.string() + ": " +
                        std::strerror(errno));
  }
  ::fchmod(fd, 0600);
  size_t feito = 0;
  bool ok = true;
  while (ok && feito < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + feito, bytes.size() - feito);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) feito += static_cast<size_t>(n);
  }
  const int erro = errno;
  ok = ok && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(novo.c_str(), arquivo_.c_str()) != 0) {
    const int e = ok ? errno : erro;
    ::unlink(novo.c_str());
    throw EConfiguracao("Não foi possível gravar " + arquivo_.string() + ": " + std::strerror(e));
  }
}
