/*
 * Keeps the connection settings and loads the service endpoints. Proxy, time-out and TLS setters
 * skip unchanged values and forward changes to the owner's facade. SetUF accepts only listed
 * abbreviations. LerParams uses the endpoints INI named by Arquivos().IniServicos when it exists
 * and is not blank, requiring every non-empty value in it to be https; otherwise it falls back to
 * the embedded resource named ResourceName. The lines are kept in FParams, and the source is
 * logged through the owner.
 */
#include "foundation/config/web_services_conf.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/config/arquivos_conf.h"
#include "foundation/config/configuracoes.h"
#include "foundation/config/configuracoes_owner.h"
#include "foundation/config/estados.h"
#include "foundation/resources/embedded_resources.h"
#include "foundation/ssl/dfe_ssl.h"
#include "foundation/util/code_page.h"
#include "foundation/util/errors.h"
#include "foundation/util/ini_file.h"
#include "foundation/util/secure_wipe.h"
#include "foundation/util/text_utils.h"

namespace fs = std::filesystem;

namespace {

// The whole file as UTF-8 (a file saved in Windows-1252 is converted); EVrexDFeException
// when it exists but cannot be read.
std::string LerArquivo(const std::string& nome) {
  // Binary mode hands the bytes to DecodeUTF8 with no newline translation.
  std::ifstream in(nome, std::ios::binary);
  if (!in) throw EVrexDFeException("Erro ao ler o arquivo de serviços: " + nome);
  std::ostringstream texto;
  texto << in.rdbuf();
  // Only a hard read error raises; an empty file returns empty text, which LerParams treats as no
  // file.
  if (in.bad()) throw EVrexDFeException("Erro ao ler o arquivo de serviços: " + nome);
  return DecodeUTF8(texto.str());
}

// Every address of an endpoints file must use https: the services carry the employer's
// data and the client certificate.
void ExigirHttps(const std::string& texto, const std::string& nome) {
  TMemIniFile ini(texto);
  for (const std::string& secao : ini.ReadSections()) {
    for (const auto& [chave, valor] : ini.ReadSectionValues(secao)) {
      if (valor.empty() || UpperCaseAscii(valor.substr(0, 8)) == "HTTPS://") continue;
      throw EVrexDFeException("Arquivo de serviços recusado: " + nome + "\r\n[" + secao + "] " +
                              chave + " não é um endereço https://: " + valor);
    }
  }
}

}  // namespace

TWebServicesConf::TWebServicesConf(TConfiguracoes& AConfiguracoes) : TGrupoConf(AConfiguracoes) {}

TWebServicesConf::~TWebServicesConf() = default;

void TWebServicesConf::SetUF(const std::string& value) {
  // An unlisted or lower-case abbreviation leaves UF and its code unchanged: "sp" changes nothing,
  // "SP" stores 35.
  int codigo = CodigoDaUF(value);
  if (codigo == 0) return;
  FUF = value;
  FUFCodigo = codigo;
}

int32_t TWebServicesConf::AmbienteCodigo() const {
  // Any environment other than production maps to 2.
  return FAmbiente == TpcnTipoAmbiente::taProducao ? 1 : 2;
}

void TWebServicesConf::SetProxyHost(const std::string& value) {
  if (value == FProxyHost) return;
  FProxyHost = value;
  if (TDFeSSL* ssl = SSL()) ssl->SetProxyHost(value);
}

void TWebServicesConf::SetProxyPort(const std::string& value) {
  if (value == FProxyPort) return;
  FProxyPort = value;
  if (TDFeSSL* ssl = SSL()) ssl->SetProxyPort(value);
}

void TWebServicesConf::SetProxyUser(const std::string& value) {
  if (value == FProxyUser) return;
  FProxyUser = value;
  if (TDFeSSL* ssl = SSL()) ssl->SetProxyUser(value);
}

void TWebServicesConf::SetProxyPass(const std::string& value) {
  if (value == FProxyPass.Value()) return;
  FProxyPass.Assign(value);
  if (TDFeSSL* ssl = SSL()) ssl->SetProxyPass(value);
}

void TWebServicesConf::SetTimeOut(int32_t value) {
  if (value == FTimeOut) return;
  FTimeOut = value;
  if (TDFeSSL* ssl = SSL()) ssl->SetTimeOut(value);
}

void TWebServicesConf::SetTimeOutPorThread(bool value) {
  if (value == FTimeOutPorThread) return;
  FTimeOutPorThread = value;
  if (TDFeSSL* ssl = SSL()) ssl->SetTimeOutPorThread(value);
}

void TWebServicesConf::SetSSLType(TSSLType value) {
  if (value == FSSLType) return;
  FSSLType = value;
  if (TDFeSSL* ssl = SSL()) ssl->SetSSLType(value);
}

void TWebServicesConf::LerParams() {
  std::string nome = Configuracoes().Arquivos().IniServicos();
  std::string texto;
  std::error_code ec;
  // A missing path, or one that is not a regular file, leaves the text empty and falls to the
  // embedded resource without error; the error_code keeps is_regular_file from throwing.
  if (!nome.empty() && fs::is_regular_file(nome, ec)) texto = LerArquivo(nome);
  // A file holding nothing but blanks (or a byte-order mark) counts as empty.
  bool arquivoUsado = !TrimView(SkipUTF8Bom(texto)).empty();
  std::string origem;
  if (arquivoUsado) {
    // The https check runs only on a file; the embedded resource is taken as it is.
    ExigirHttps(texto, nome);
    origem = "arquivo " + nome;
  } else {
    texto = std::string(LoadEmbeddedResource(FResourceName));
    origem = "recurso interno " + FResourceName;
  }
  FParams = SplitIniLines(texto);
  // The message is logged only when there is an owner, and the handled flag it returns is not
  // read.
  if (TConfiguracoesOwner* owner = Owner()) {
    bool tratado = false;
    owner->FazerLog("Endereços dos serviços lidos de: " + origem, tratado);
  }
}
