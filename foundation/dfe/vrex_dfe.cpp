/*
 * TVrexDFe is the component that service objects call back into. On first use it creates its
 * configuration and copies certificate, proxy, time-out and library settings into the SSL facade.
 * It saves XML under three naming rules: a name that may carry its own folder, a bare name
 * optionally queued in a TFileBatch, and log records. It loads the services INI once and resolves
 * a service URL by the highest version not above the one requested. Every error is logged through
 * OnGerarLog and thrown as EVrexDFeException unless that handler marks it handled.
 */
#include "foundation/dfe/vrex_dfe.h"

#include <filesystem>

#include "foundation/config/configuracoes.h"
#include "foundation/util/file_utils.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/secure_wipe.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_text.h"

namespace {

// A bare file name that cannot leave its folder.
bool NomeSimples(const std::string& nome) {
  // Any "..", even inside a name such as "a..b.xml", is rejected, as are both slash kinds, control
  // characters and DEL.
  if (nome.empty() || nome.find("..") != std::string::npos) return false;
  for (char c : nome) {
    auto b = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || b < 0x20 || b == 0x7F) return false;
  }
  return true;
}

}  // namespace

// The facade exists from construction, while the configuration is created only on the first
// Configuracoes() call.
TVrexDFe::TVrexDFe() : FSSL(std::make_unique<TDFeSSL>()) {}

TVrexDFe::~TVrexDFe() = default;

TConfiguracoes& TVrexDFe::Configuracoes() {
  if (!FPConfiguracoes) {
    FPConfiguracoes = CriarConfiguracoes();
    FPConfiguracoes->SetName("Configuracoes");
    // The copy happens only once, when the configuration is created; later changes reach the
    // facade only through setters that forward them.
    CopiarConfiguracoesParaSSL();
  }
  return *FPConfiguracoes;
}

std::unique_ptr<TConfiguracoes> TVrexDFe::CriarConfiguracoes() {
  return std::make_unique<TConfiguracoes>(this);
}

void TVrexDFe::CopiarConfiguracoesParaSSL() {
  TCertificadosConf& certificados = FPConfiguracoes->Certificados();
  TWebServicesConf& webServices = FPConfiguracoes->WebServices();
  TGeralConf& geral = FPConfiguracoes->Geral();
  FSSL->SetArquivoPFX(certificados.ArquivoPFX());
  FSSL->SetDadosPFX(certificados.DadosPFX());
  FSSL->SetNameSpaceURI(GetNameSpaceURI());
  FSSL->SetNumeroSerie(certificados.NumeroSerie());
  const TSecret senha(certificados.Senha());
  FSSL->SetSenha(senha.Value());
  FSSL->SetProxyHost(webServices.ProxyHost());
  FSSL->SetProxyPort(webServices.ProxyPort());
  FSSL->SetProxyUser(webServices.ProxyUser());
  FSSL->SetProxyPass(webServices.ProxyPass());
  FSSL->SetTimeOut(webServices.TimeOut());
  FSSL->SetTimeOutPorThread(webServices.TimeOutPorThread());
  FSSL->SetSSLCryptLib(geral.SSLCryptLib());
  FSSL->SetSSLHttpLib(geral.SSLHttpLib());
  FSSL->SetSSLXmlSignLib(geral.SSLXmlSignLib());
}

// ---------------------------------------------------------------- saving

bool TVrexDFe::Gravar(const std::string& NomeArquivo, const std::string& ConteudoXML,
                      const std::string& aPath, bool ConteudoEhUTF8) {
  try {
    // Delimiters are normalized before splitting, so either slash kind separates folder from name.
    std::filesystem::path caminho(NormalizePathDelimiters(NomeArquivo));
    std::string nome = caminho.filename().string();
    // A name that ends in a delimiter has an empty file name and is refused.
    if (nome.empty()) throw EVrexDFeException("Nome de arquivo não informado");
    std::string pasta = caminho.parent_path().string();
    // Folder precedence is the folder in the name, then aPath, then PathSalvar; for example,
    // "lotes/a.xml" with aPath "x" is saved under "lotes", not "x".
    if (pasta.empty()) pasta = aPath;
    if (pasta.empty()) pasta = Configuracoes().Arquivos().PathSalvar();
    return GravarArquivo(pasta, nome, ConteudoXML, ConteudoEhUTF8);
  } catch (const std::exception& e) {
    // GravarArquivo always returns true, so false comes only from a failure the owner's handler
    // marked handled.
    GerarException("Erro ao salvar.", &e);
    return false;
  }
}

bool TVrexDFe::GravarNaPasta(const std::string& NomeArquivo, const std::string& ConteudoXML,
                             const std::string& aPath, bool ConteudoEhUTF8, TFileBatch* Lote) {
  try {
    if (NomeArquivo.empty()) throw EVrexDFeException("Nome de arquivo não informado");
    // Unlike Gravar, a name carrying a folder is refused here instead of being split.
    if (!NomeSimples(NomeArquivo))
      throw EVrexDFeException("Nome de arquivo inválido: " + NomeArquivo);
    std::string pasta = aPath.empty() ? Configuracoes().Arquivos().PathSalvar() : aPath;
    // When Lote is given, the write is only queued and reaches disk when GravarLote commits the
    // batch.
    return GravarArquivo(pasta, NomeArquivo, ConteudoXML, ConteudoEhUTF8, false, Lote);
  } catch (const std::exception& e) {
    GerarException("Erro ao salvar.", &e);
    return false;
  }
}

bool TVrexDFe::GravarLote(TFileBatch& Lote) {
  try {
    Lote.Commit();
    return true;
  } catch (const std::exception& e) {
    GerarException("Erro ao salvar.", &e);
    return false;
  }
}

bool TVrexDFe::GravarRegistro(const std::string& NomeArquivo, const std::string& ConteudoXML,
                              bool ConteudoEhUTF8) {
  try {
    std::filesystem::path caminho(NormalizePathDelimiters(NomeArquivo));
    std::string nome = caminho.filename().string();
    if (nome.empty()) throw EVrexDFeException("Nome de arquivo não informado");
    std::string pasta = caminho.parent_path().string();
    // Records have no aPath step, and Registro routes the write to WriteLogFile.
    if (pasta.empty()) pasta = Configuracoes().Arquivos().PathSalvar();
    return GravarArquivo(pasta, nome, ConteudoXML, ConteudoEhUTF8, true);
  } catch (const std::exception& e) {
    GerarException("Erro ao salvar.", &e);
    return false;
  }
}

bool TVrexDFe::GravarArquivo(const std::string& pasta, const std::string& nome,
                             const std::string& ConteudoXML, bool ConteudoEhUTF8, bool Registro,
                             TFileBatch* Lote) {
  // Every "<-><->" sequence is removed from the content before it is written.
  std::string conteudo = ReplaceAll(ConteudoXML, "<-><->", "");
  // Texts are held as UTF-8, so re-encoding is the identity: either way the content is
  // written as it is, behind a UTF-8 declaration unless it declares UTF-8 already.
  (void)ConteudoEhUTF8;
  conteudo = PrependUTF8XmlDeclaration(conteudo);
  const std::string arquivo = EnsureTrailingBackslash(pasta) + nome;
  // The choice is made in priority order: a batch, then a log record, then a plain file write;
  // Registro has no effect when Lote is given.
  if (Lote)
    Lote->Write(arquivo, conteudo);
  else if (Registro)
    WriteLogFile(arquivo, conteudo);
  else
    WriteToFile(arquivo, conteudo, false, true);
  return true;
}

// ---------------------------------------------------------------- services INI

void TVrexDFe::CarregarIniServicos(bool ApenasSeNaoCarregado) {
  // With ApenasSeNaoCarregado, the INI loads once per object. A reload reuses Params unless Params
  // is empty, because LerParams runs only then.
  if (ApenasSeNaoCarregado && FIniParamsCarregado) return;
  TWebServicesConf& webServices = Configuracoes().WebServices();
  if (webServices.Params().empty()) webServices.LerParams();
  FPIniParams.SetStrings(webServices.Params());
  FIniParamsCarregado = true;
}

void TVrexDFe::LerServicoChaveDeParams(const std::string& NomeSessao,
                                       const std::string& NomeServico, double& Versao,
                                       std::string& URL) {
  URL.clear();
  const double pedida = Versao;
  CarregarIniServicos(true);
  // When the section is missing, the function returns with URL empty and Versao left as requested.
  if (!FPIniParams.SectionExists(NomeSessao)) return;

  const std::string prefixo = UpperCaseAscii(NomeServico) + "_";
  // For example, NomeServico "consulta" with Versao 1.5 gives the key "CONSULTA_1.50".
  std::string chave = prefixo + FloatToDecimalText('.', "0.00", pedida);
  // A key that is present but has an empty value counts as missing.
  double encontrada = FPIniParams.ReadString(NomeSessao, chave).empty() ? 0 : pedida;
  if (encontrada == 0) {
    // This fallback picks the highest version at or below the one requested. With CONSULTA_1.00
    // and CONSULTA_2.00 and a request of 1.50, it picks 1.00 and Versao becomes 1.00. A suffix
    // that does not parse reads as 0 and is never chosen.
    for (const std::string& candidata : FPIniParams.ReadSection(NomeSessao)) {
      std::string maiuscula = UpperCaseAscii(candidata);
      if (!maiuscula.starts_with(prefixo)) continue;
      double numero = ParseFloatDefault(std::string_view(maiuscula).substr(prefixo.size()), 0);
      if (numero > encontrada && numero <= pedida) {
        encontrada = numero;
        chave = candidata;
      }
    }
  }
  Versao = encontrada;
  // When no versioned key matches, Versao becomes 0 and the URL is read from a key named exactly
  // NomeServico.
  URL = FPIniParams.ReadString(NomeSessao, encontrada > 0 ? chave : NomeServico);
}

// ---------------------------------------------------------------- log and errors

void TVrexDFe::FazerLog(const std::string& Msg, bool& Tratado) {
  // Tratado is reset here, so without a handler every message counts as unhandled.
  Tratado = false;
  if (!Msg.empty() && OnGerarLog) OnGerarLog(Msg, Tratado);
}

void TVrexDFe::GerarException(const std::string& Msg, const std::exception* E) {
  std::string texto = Msg;
  if (E != nullptr) texto += "\r\n" + std::string(E->what());
  bool tratado = false;
  // The log text carries an "ERRO: " prefix, while the thrown text is Msg plus CR LF and the inner
  // message without that prefix.
  FazerLog("ERRO: " + texto, tratado);
  if (!tratado) throw EVrexDFeException(texto);
}
