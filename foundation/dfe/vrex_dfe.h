#pragma once
// TVrexDFe: base of the document-exchange components (the eSocial component derives from
// it). It owns the security facade, the configuration tree and an in-memory copy of the
// services INI, and gives the web services (TDFeWebService) what they need from their
// owner: saving documents, service addresses, the log hook, the clock and the one place
// where errors become exceptions.
//
// Writing a descendant:
//   class TVrexeSocial : public TVrexDFe {
//    public:
//     TVrexeSocial() {
//       Configuracoes();  // first: makes the TConfiguracoeseSocial of the factory below
//       SSL().SetSSLDgst(dgstSHA256);
//     }
//     std::string GetNomeModeloDFe() const override { return "eSocial"; }
//     std::string GetNameSpaceURI() const override { return " http://..."; }
//    protected:
//     std::string GetAbout() const override { return "VrexeSocial Ver: 2.4.1"; }
//     std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override {
//       return std::make_unique<TConfiguracoeseSocial>(this);
//     }
//   };
// The configuration is made by the virtual CriarConfiguracoes on the first call of
// Configuracoes() (a C++ base constructor cannot reach the override); making it copies
// its certificate, proxy, time-out and provider settings into the facade, so a
// descendant's constructor calls Configuracoes() before it changes the facade directly.

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "foundation/config/configuracoes_owner.h"
#include "foundation/ssl/dfe_ssl.h"
#include "foundation/util/date_time.h"
#include "foundation/util/errors.h"
#include "foundation/util/ini_file.h"
#include "foundation/util/vrex_component.h"

class TFileBatch;

class TConfiguracoes;
class TVrexDFe;

// Replaces the HTTP exchange of the web services when assigned: receives the envelope,
// address, SOAP action and content type; gives back the response body and the HTTP and
// internal error codes (a non-zero internal code fails the call).
using TVrexDFeOnTransmit =
    std::function<void(const std::string& Dados, const std::string& URL,
                       const std::string& SoapAction, const std::string& MimeType,
                       std::string& Retorno, int& HttpResultCode, int& InternalErrorCode)>;
// Consulted when a transmission fails: may ask for a retry or mark the error handled (the
// call then goes on without a response).
using TVrexDFeOnTransmitError = std::function<void(
    int HttpError, int InternalError, const std::string& URL, const std::string& DadosEnviados,
    const std::string& SoapAction, bool& Retentar, bool& Tratado)>;
// The log hook: a handler that sets Tratado also keeps GerarException from raising.
using TVrexDFeOnGerarLog = std::function<void(const std::string& Msg, bool& Tratado)>;
// Shows a text to the user (a message box in the application).
using TVrexDFeOnExibirMensagem = std::function<void(const std::string& Msg)>;
using TNotifyEvent = std::function<void(TVrexDFe& Sender)>;
// The clock of the component: file-name stamps, certificate expiry, folder dates.
using TRelogio = std::function<TDateTime()>;

class TVrexDFe : public TVrexComponent, public TConfiguracoesOwner {
 public:
  TVrexDFe();
  ~TVrexDFe() override;
  TVrexDFe(const TVrexDFe&) = delete;
  TVrexDFe& operator=(const TVrexDFe&) = delete;

  TDFeSSL& SSL() override { return *FSSL; }
  // Made by CriarConfiguracoes on the first call.
  TConfiguracoes& Configuracoes();
  std::string About() const { return GetAbout(); }

  // Writes ConteudoXML to a file and returns true. The folder is that of NomeArquivo,
  // else aPath, else Arquivos.PathSalvar (created when missing). "<-><->" is removed;
  // the content gets a UTF-8 declaration unless it declares UTF-8. Any error goes to
  // GerarException("Erro ao salvar.", error); false when the log handler marks it handled.
  // For names built by the program only: see GravarNaPasta.
  bool Gravar(const std::string& NomeArquivo, const std::string& ConteudoXML,
              const std::string& aPath = "", bool ConteudoEhUTF8 = false);
  // As Gravar for a bare file name taken from outside input (a server's answer): a name
  // with "/" or "\", "..", or control characters is refused ("Nome de arquivo inválido: "),
  // so the file can only land in aPath (or PathSalvar when empty). With a batch, the file
  // is written into it and made durable by GravarLote with the batch's other files.
  bool GravarNaPasta(const std::string& NomeArquivo, const std::string& ConteudoXML,
                     const std::string& aPath = "", bool ConteudoEhUTF8 = false,
                     TFileBatch* Lote = nullptr);
  // Commits a batch of files written by GravarNaPasta; errors as Gravar's.
  bool GravarLote(TFileBatch& Lote);
  // As Gravar for the log of an exchange with a service (the request and the answer
  // saved in PathSalvar): the file is never left half-written but is not flushed.
  bool GravarRegistro(const std::string& NomeArquivo, const std::string& ConteudoXML,
                      bool ConteudoEhUTF8 = false);

  // Loads the services INI into memory: WebServices.Params (LerParams fills it when
  // empty). With ApenasSeNaoCarregado nothing happens once loaded.
  virtual void CarregarIniServicos(bool ApenasSeNaoCarregado);
  // The address of service NomeServico in section NomeSessao of the services INI: the key
  // "<NOMESERVICO>_<version>" closest at or below Versao when Versao > 0 (Versao gets the
  // version found), else the plain key. Empty when the section or key is missing.
  void LerServicoChaveDeParams(const std::string& NomeSessao, const std::string& NomeServico,
                               double& Versao, std::string& URL);
  const TMemIniFile& IniParams() const { return FPIniParams; }

  // Tratado := false; a non-empty Msg goes to OnGerarLog when assigned.
  void FazerLog(const std::string& Msg, bool& Tratado) override;
  // Msg, plus CR LF and E's message when E is given, is logged with "ERRO: " in front and
  // raised as EVrexDFeException, unless the log handler marks it handled (then returns).
  void GerarException(const std::string& Msg, const std::exception* E = nullptr);

  // "" in the base; the eSocial component returns "eSocial".
  std::string GetNomeModeloDFe() const override { return {}; }
  // Namespace URI of the services; "" in the base.
  virtual std::string GetNameSpaceURI() const { return {}; }

  // The clock; the system clock unless replaced (tests).
  void SetRelogio(TRelogio relogio) { FRelogio = std::move(relogio); }
  TDateTime Agora() const override { return FRelogio ? FRelogio() : TDateTime::Now(); }

  // Stored in the facade.
  const TDFeSSLAntesDeAssinar& OnAntesDeAssinar() const { return FSSL->AntesDeAssinar(); }
  void SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar handler) {
    FSSL->SetAntesDeAssinar(std::move(handler));
  }

  TVrexDFeOnTransmit OnTransmit;
  TVrexDFeOnTransmitError OnTransmitError;
  TNotifyEvent OnStatusChange;  // fired by descendants when their status changes
  TVrexDFeOnGerarLog OnGerarLog;
  TVrexDFeOnExibirMensagem OnExibirMensagem;

 protected:
  virtual std::string GetAbout() const { return "VrexDFe Ver: 0.1.0a"; }
  virtual std::unique_ptr<TConfiguracoes> CriarConfiguracoes();

 private:
  bool GravarArquivo(const std::string& pasta, const std::string& nome,
                     const std::string& ConteudoXML, bool ConteudoEhUTF8, bool Registro = false,
                     TFileBatch* Lote = nullptr);
  void CopiarConfiguracoesParaSSL();

  std::unique_ptr<TDFeSSL> FSSL;
  std::unique_ptr<TConfiguracoes> FPConfiguracoes;
  TMemIniFile FPIniParams;
  bool FIniParamsCarregado = false;
  TRelogio FRelogio;
};
