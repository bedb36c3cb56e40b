#pragma once
// TDFeWebService: base of every SOAP service call. One object stands for one kind of call
// and is reused; Executar runs the fixed steps below, and a descendant fills in those that
// describe its service.
//
// Executar:
//   1. FazerLog("Inicio " + ClassName())
//   2. PrepararServico: Clear, DefinirURL (empty FPURL: "URL não definida para: "),
//      DefinirServicoEAction (empty FPServico / FPSoapAction: "Servico não definido
//      para: " / "SoapAction não definido para: "); a SOAP action "*" means none.
//      A failure here raises at once, without EncerrarServico.
//   3. DefinirDadosMsg, MontarEnvelopeSoap, GravarEnvio
//   4. TransmitirDados, TratarResposta (its result is Executar's), FazerLog(MontarTextoLog),
//      GravarResposta. A failure here becomes GerarException(MontarTextoErro(e) + CR LF +
//      e's message); an expired certificate is reported with its own message alone.
//   5. EncerrarServico, whenever step 3 began (also after a failure).
//
// Writing a service:
//   class TConsultaLote : public TeSocialWebService {
//    public:
//     std::string ClassName() const override { return "TConsultaLote"; }  // in messages
//    protected:
//     void DefinirURL() override { FPURL = ...; }
//     void DefinirServicoEAction() override { FPServico = ...; FPSoapAction = ...; }
//     void DefinirDadosMsg() override { FPDadosMsg = ...; }
//     void MontarEnvelopeSoap() override { FPEnvelopeSoap = ...; }  // base: SOAP 1.2
//     bool TratarResposta() override { FPRetWS = ExtractElementText(FPRetornoWS, ...);
//                                      ...; return true; }
//     void Clear() override { TDFeWebService::Clear(); FPArqEnv = "ped-sit"; ... }
//   };
// Clear is virtual and runs from PrepararServico; a descendant's constructor calls its own
// Clear itself where it needs its defaults before the first Executar.

#include <exception>
#include <string>

#include "foundation/util/errors.h"

class TConfiguracoes;
class TVrexDFe;

// The certificate's validity has ended: reported as such, never as a service failure.
class EVrexDFeCertificadoVencido : public EVrexDFeException {
 public:
  using EVrexDFeException::EVrexDFeException;
};

class TDFeWebService {
 public:
  explicit TDFeWebService(TVrexDFe& AOwner);
  virtual ~TDFeWebService();
  TDFeWebService(const TDFeWebService&) = delete;
  TDFeWebService& operator=(const TDFeWebService&) = delete;

  // The class name shown in messages ("URL não definida para: TEnvioLote").
  virtual std::string ClassName() const { return "TDFeWebService"; }

  // Runs one call; true when TratarResposta accepted the response. Failures raise
  // EVrexDFeException through the owner's GerarException (false when its log handler
  // marks them handled).
  virtual bool Executar();
  // Empties FPDadosMsg, FPRetornoWS, FPRetWS and FPMsg.
  virtual void Clear();

  // Results and state of the last call, readable until the next one starts.
  const std::string& SoapVersion() const { return FPSoapVersion; }
  const std::string& Servico() const { return FPServico; }
  const std::string& SoapAction() const { return FPSoapAction; }
  const std::string& URL() const { return FPURL; }
  const std::string& VersaoServico() const { return FPVersaoServico; }
  const std::string& MimeType() const { return FPMimeType; }
  const std::string& DadosMsg() const { return FPDadosMsg; }
  const std::string& EnvelopeSoap() const { return FPEnvelopeSoap; }
  const std::string& RetornoWS() const { return FPRetornoWS; }
  const std::string& RetWS() const { return FPRetWS; }
  const std::string& Msg() const { return FPMsg; }
  const std::string& ArqEnv() const { return FPArqEnv; }
  const std::string& ArqResp() const { return FPArqResp; }
  // HTTP status and internal error code of the last exchange (0 when none).
  int HTTPResultCode() const { return FPHTTPResultCode; }
  int InternalErrorCode() const { return FPInternalErrorCode; }
  // Whether the last call's request may have reached the service: false when it failed
  // before the exchange began (preparation, the message, an expired certificate) or
  // without ever reaching the server (a name not resolved, a connection or a secure
  // channel refused); true once the request may have gone out, answered or not.
  bool RequisicaoPodeTerChegado() const { return FPRequisicaoPodeTerChegado; }

 protected:
  // The steps, in the order of Executar; see the header comment.
  // Passes a non-empty message to the owner's log; unless handled, with Exibir and
  // WebServices.Visualizar also to the owner's OnExibirMensagem.
  virtual void FazerLog(const std::string& Msg, bool Exibir);
  virtual void GerarException(const std::string& Msg, const std::exception* E = nullptr);
  virtual void PrepararServico();
  // Base: empties FPServico and FPSoapAction, then raises "... não implementado para: ".
  virtual void DefinirServicoEAction();
  virtual void DefinirURL();
  virtual void DefinirDadosMsg();
  // Base: SOAP 1.2 envelope with a header (FPHeaderElement, MontarCabecalhoSoap) and the
  // body element around FPDadosMsg, both in the FPServico namespace.
  virtual void MontarEnvelopeSoap();
  // Saves "<prefix>-<FPArqEnv>.xml" (Geral.Salvar) and "<prefix>-<FPArqEnv>-soap.xml"
  // (WebServices.Salvar) when FPArqEnv is set.
  virtual void GravarEnvio();
  // Expiry check, UTF-8 declaration for an unsigned XML envelope, then the exchange
  // (owner's OnTransmit when assigned, else the facade's Enviar) with OnTransmitError.
  virtual void TransmitirDados();
  virtual bool TratarResposta();
  // Saves FPRetWS as "<prefix>-<FPArqResp>.xml" (Geral.Salvar) and FPRetornoWS as
  // "<prefix>-<FPArqResp>-soap.xml" (WebServices.Salvar) when FPArqResp is set.
  virtual void GravarResposta();
  virtual void EncerrarServico() {}

  // Helpers for descendants (not run by Executar).
  // "Erro ao obter resposta do webservice." (+ CR LF + the raw response) when FPRetWS is
  // empty.
  virtual void VerificarRetornoWS();
  // The owner's namespace + "/wsdl/".
  virtual std::string MontarNameSpaceWsdl();
  // Signs FPDadosMsg with the facade; a failure raises MsgErro + CR LF + the error.
  virtual void AssinarDadosMsg(const std::string& docElement, const std::string& infElement,
                               const std::string& MsgErro, const std::string& IdAttr = "");

  virtual std::string MontarTextoLog() { return {}; }
  virtual std::string MontarTextoErro(const std::exception& E) { return {}; }
  // GerarCodigoUFSoap + GerarVersaoDadosSoap.
  virtual std::string MontarCabecalhoSoap();
  virtual std::string GerarVersaoDadosSoap();
  // "<cUF>" + UFCodigo + "</cUF>".
  virtual std::string GerarCodigoUFSoap();
  // The owner's clock as "yyyymmddhhnnss".
  virtual std::string GerarPrefixoArquivo();

  // Verifies the certificate's validity before anything is sent (when a certificate is
  // set and Certificados.VerificarValidade): EVrexDFeCertificadoVencido "Data de Validade
  // do Certificado já expirou: " + dd/mm/yyyy.
  void VerificarValidadeCertificado();

  std::string FPSoapVersion;
  std::string FPSoapEnvelopeAtributtes;
  std::string FPHeaderElement;
  std::string FPBodyElement;
  std::string FPCabMsg;
  std::string FPDadosMsg;
  std::string FPEnvelopeSoap;
  std::string FPRetornoWS;
  std::string FPRetWS;
  std::string FPMsg;
  std::string FPURL;
  std::string FPVersaoServico;
  TConfiguracoes* FPConfiguracoes;
  TVrexDFe& FPDFeOwner;
  std::string FPArqEnv;
  std::string FPArqResp;
  std::string FPServico;
  std::string FPSoapAction;
  std::string FPMimeType;
  int FPHTTPResultCode = 0;
  int FPInternalErrorCode = 0;
  bool FPRequisicaoPodeTerChegado = false;

 private:
  void Gravar(const std::string& sufixo, const std::string& conteudo, bool ConteudoEhUTF8);
  bool FPreparacaoInterrompida = false;
};
