/*
 * Runs one SOAP call as a fixed sequence in which each virtual step reads and writes the shared FP
 * fields. PrepararServico and DefinirURL/DefinirServicoEAction set the address, namespace and
 * action. DefinirDadosMsg and MontarEnvelopeSoap build the payload, then TransmitirDados fills
 * FPRetornoWS and TratarResposta extracts FPRetWS. Every error goes through the owner's
 * GerarException, which throws unless the owner's log handler marks it handled, so each failure
 * path also has to cope with GerarException returning normally.
 */
#include "foundation/dfe/dfe_web_service.h"

#include "foundation/config/configuracoes.h"
#include "foundation/dfe/vrex_dfe.h"
#include "foundation/ssl/request_errors.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_text.h"

namespace {

// Namespace declarations for the root of the default envelope; the soap12 prefix declared here
// must match FPSoapVersion, which MontarEnvelopeSoap uses as the element prefix.
constexpr const char* kAtributosSoap12 =
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"";

}  // namespace

TDFeWebService::TDFeWebService(TVrexDFe& AOwner)
    : FPSoapVersion("soap12"),
      FPSoapEnvelopeAtributtes(kAtributosSoap12),
      FPHeaderElement("nfeCabecMsg"),
      FPBodyElement("nfeDadosMsg"),
      FPConfiguracoes(&AOwner.Configuracoes()),
      FPDFeOwner(AOwner) {
  // The call is qualified, so only the base Clear runs here and no descendant override does.
  TDFeWebService::Clear();
}

TDFeWebService::~TDFeWebService() = default;

void TDFeWebService::Clear() {
  FPDadosMsg.clear();
  FPRetornoWS.clear();
  FPRetWS.clear();
  FPMsg.clear();
}

// ---------------------------------------------------------------- template

bool TDFeWebService::Executar() {
  FazerLog("Inicio " + ClassName(), false);
  // Both flags are reset on each call so nothing carries over from a previous Executar;
  // FPRequisicaoPodeTerChegado stays false until TransmitirDados starts an attempt.
  FPreparacaoInterrompida = false;
  FPRequisicaoPodeTerChegado = false;
  PrepararServico();
  // This is true only when GerarException returned, meaning the owner's handler marked the error
  // handled; when GerarException threw instead, the exception has already left Executar without
  // EncerrarServico.
  if (FPreparacaoInterrompida) {  // an error the log handler took: nothing to send
    EncerrarServico();
    return false;
  }

  bool resultado = false;
  // The outer try only runs EncerrarServico before rethrowing. Failures in DefinirDadosMsg,
  // MontarEnvelopeSoap or GravarEnvio skip the inner handlers and propagate unchanged.
  try {
    DefinirDadosMsg();
    MontarEnvelopeSoap();
    GravarEnvio();
    try {
      TransmitirDados();
      resultado = TratarResposta();
      FazerLog(MontarTextoLog(), true);
      GravarResposta();
    } catch (const EVrexDFeCertificadoVencido& e) {
      // Nothing was sent and the service is not at fault: the message alone says it.
      resultado = false;
      // This handler sits before the general one so that an expiry never gets MontarTextoErro's
      // prefix.
      GerarException(e.what());
    } catch (const std::exception& e) {
      resultado = false;
      // The base MontarTextoErro returns an empty string, so by default the text is CR LF followed
      // by the error. If the handler marks it handled, Executar returns false after
      // EncerrarServico.
      GerarException(MontarTextoErro(e), &e);
    }
  } catch (...) {
    // This also catches whatever GerarException threw at the two lines above, so EncerrarServico
    // runs once on every path that got this far.
    EncerrarServico();
    throw;
  }
  EncerrarServico();
  return resultado;
}

void TDFeWebService::PrepararServico() {
  // Clear is virtual, so a descendant's defaults (such as FPArqEnv) are restored before each call.
  Clear();
  DefinirURL();
  if (FPURL.empty()) {
    GerarException("URL não definida para: " + ClassName());
    FPreparacaoInterrompida = true;
    return;
  }
  DefinirServicoEAction();
  if (FPServico.empty()) {
    GerarException("Servico não definido para: " + ClassName());
    FPreparacaoInterrompida = true;
    return;
  }
  if (FPSoapAction.empty()) {
    GerarException("SoapAction não definido para: " + ClassName());
    FPreparacaoInterrompida = true;
    return;
  }
  // The "*" check happens after the emptiness check, so a descendant can pass validation and still
  // send no SOAP action.
  if (FPSoapAction == "*") FPSoapAction.clear();
}

// ---------------------------------------------------------------- steps of the base

void TDFeWebService::FazerLog(const std::string& Msg, bool Exibir) {
  // Empty texts are skipped; for example, the base MontarTextoLog returns an empty string, so
  // nothing is logged after the response.
  if (Msg.empty()) return;
  bool tratado = false;
  FPDFeOwner.FazerLog(Msg, tratado);
  if (!tratado && Exibir && FPConfiguracoes->WebServices().Visualizar() &&
      FPDFeOwner.OnExibirMensagem)
    FPDFeOwner.OnExibirMensagem(Msg);
}

void TDFeWebService::GerarException(const std::string& Msg, const std::exception* E) {
  FPDFeOwner.GerarException(Msg, E);
}

void TDFeWebService::DefinirServicoEAction() {
  FPServico.clear();
  FPSoapAction.clear();
  // These base steps throw EVrexDFeException directly rather than through GerarException, so the
  // owner's handler cannot mark them handled.
  throw EVrexDFeException("DefinirServicoEAction não implementado para: " + ClassName());
}

void TDFeWebService::DefinirURL() {
  throw EVrexDFeException("DefinirURL não implementado para: " + ClassName());
}

void TDFeWebService::DefinirDadosMsg() {
  FPDadosMsg.clear();
  throw EVrexDFeException("DefinirDadosMsg não implementado para: " + ClassName());
}

bool TDFeWebService::TratarResposta() {
  throw EVrexDFeException("TratarResposta não implementado para: " + ClassName());
}

std::string TDFeWebService::GerarVersaoDadosSoap() {
  throw EVrexDFeException("GerarVersaoDadosSoap não implementado para: " + ClassName());
}

void TDFeWebService::MontarEnvelopeSoap() {
  const std::string& p = FPSoapVersion;
  // With the defaults, the envelope opens as "<soap12:Envelope xmlns:xsi=...>".
  std::string envelope = "<" + p + ":Envelope " + FPSoapEnvelopeAtributtes + ">";
  // An empty FPHeaderElement leaves out the Header entirely, and MontarCabecalhoSoap is then never
  // called.
  if (!FPHeaderElement.empty()) {
    envelope += "<" + p + ":Header>";
    envelope += "<" + FPHeaderElement + " xmlns=\"" + FPServico + "\">";
    envelope += MontarCabecalhoSoap();
    envelope += "</" + FPHeaderElement + ">";
    envelope += "</" + p + ":Header>";
  }
  envelope += "<" + p + ":Body>";
  envelope += "<" + FPBodyElement + " xmlns=\"" + FPServico + "\">";
  // FPDadosMsg is inserted verbatim with no escaping, so it must already be well-formed XML.
  envelope += FPDadosMsg;
  envelope += "</" + FPBodyElement + ">";
  envelope += "</" + p + ":Body>";
  envelope += "</" + p + ":Envelope>";
  FPEnvelopeSoap = std::move(envelope);
}

std::string TDFeWebService::MontarCabecalhoSoap() {
  // The base GerarVersaoDadosSoap throws, so a descendant that keeps a header element must
  // override it or override MontarCabecalhoSoap.
  return GerarCodigoUFSoap() + GerarVersaoDadosSoap();
}

std::string TDFeWebService::GerarCodigoUFSoap() {
  return "<cUF>" + std::to_string(FPConfiguracoes->WebServices().UFCodigo()) + "</cUF>";
}

std::string TDFeWebService::GerarPrefixoArquivo() {
  // The result is fourteen digits with no separators, so files written within the same second
  // share a prefix.
  return FormatDateTimeMask(FPDFeOwner.Agora(), "yyyymmddhhnnss");
}

// ---------------------------------------------------------------- files

void TDFeWebService::Gravar(const std::string& sufixo, const std::string& conteudo,
                            bool ConteudoEhUTF8) {
  FPDFeOwner.GravarRegistro(sufixo, conteudo, ConteudoEhUTF8);
}

void TDFeWebService::GravarEnvio() {
  if (FPArqEnv.empty()) return;
  // GravarEnvio and GravarResposta each read the clock, so the request and response files of one
  // call can carry different prefixes.
  const std::string prefixo = GerarPrefixoArquivo() + "-" + FPArqEnv;
  if (FPConfiguracoes->Geral().Salvar())
    Gravar(prefixo + ".xml", FPDadosMsg, XmlHasSignature(FPDadosMsg));
  if (FPConfiguracoes->WebServices().Salvar())
    Gravar(prefixo + "-soap.xml", FPEnvelopeSoap, XmlHasSignature(FPEnvelopeSoap));
}

void TDFeWebService::GravarResposta() {
  if (FPArqResp.empty()) return;
  const std::string prefixo = GerarPrefixoArquivo() + "-" + FPArqResp;
  if (FPConfiguracoes->Geral().Salvar()) Gravar(prefixo + ".xml", FPRetWS, true);
  if (FPConfiguracoes->WebServices().Salvar()) Gravar(prefixo + "-soap.xml", FPRetornoWS, true);
}

// ---------------------------------------------------------------- transmission

void TDFeWebService::VerificarValidadeCertificado() {
  TDFeSSL& ssl = FPDFeOwner.SSL();
  // Any one of serial number, PFX data or PFX file counts as a certificate being set.
  bool informado =
      !ssl.NumeroSerie().empty() || !ssl.DadosPFX().empty() || !ssl.ArquivoPFX().empty();
  if (!informado || !FPConfiguracoes->Certificados().VerificarValidade()) return;
  TDateTime vencimento = ssl.CertDataVenc();
  // A provider that reads no validity gives 0: unknown is not expired.
  if (vencimento.IsZero()) return;
  if (FPDFeOwner.Agora() > vencimento)
    throw EVrexDFeCertificadoVencido("Data de Validade do Certificado já expirou: " +
                                     FormatDateMask(vencimento, "DD/MM/YYYY"));
}

void TDFeWebService::TransmitirDados() {
  // Results are cleared before the expiry check, so an expired certificate leaves no stale
  // response from a previous call.
  FPRetWS.clear();
  FPRetornoWS.clear();
  VerificarValidadeCertificado();

  // The declaration is added when the MIME type is empty or contains "xml" in any case (for
  // example "application/soap+xml"). A signed envelope is sent exactly as it was built.
  if ((FPMimeType.empty() || LowerCaseAscii(FPMimeType).find("xml") != std::string::npos) &&
      !XmlHasSignature(FPEnvelopeSoap))
    FPEnvelopeSoap = PrependUTF8XmlDeclaration(FPEnvelopeSoap);

  bool retentar = false;
  do {
    retentar = false;
    bool tratado = false;
    FPRetWS.clear();
    FPRetornoWS.clear();
    FPHTTPResultCode = 0;
    FPInternalErrorCode = 0;
    // This is set before each attempt and lowered only when a failure shows that the request never
    // reached the server.
    FPRequisicaoPodeTerChegado = true;
    try {
      if (FPDFeOwner.OnTransmit) {
        FPDFeOwner.OnTransmit(FPEnvelopeSoap, FPURL, FPSoapAction, FPMimeType, FPRetornoWS,
                              FPHTTPResultCode, FPInternalErrorCode);
        // A nonzero internal code from the hook becomes an exception, so the hook's failures go
        // through the same OnTransmitError path as the facade's.
        if (FPInternalErrorCode != 0) throw EVrexDFeException("Erro ao Transmitir");
      } else {
        TDFeSSL& ssl = FPDFeOwner.SSL();
        try {
          FPRetornoWS = ssl.Enviar(FPEnvelopeSoap, FPURL, FPSoapAction, FPMimeType);
        } catch (...) {
          // The codes are read before rethrowing so that OnTransmitError and the caller can see
          // them.
          FPHTTPResultCode = ssl.HTTPResultCode();
          FPInternalErrorCode = ssl.InternalErrorCode();
          // The request is treated as unsent only when there is no HTTP status at all and the
          // internal code is classified as never reaching the server.
          if (FPHTTPResultCode == 0 && request_error::NuncaChegouAoServidor(FPInternalErrorCode))
            FPRequisicaoPodeTerChegado = false;
          throw;
        }
        FPHTTPResultCode = ssl.HTTPResultCode();
        FPInternalErrorCode = ssl.InternalErrorCode();
      }
    } catch (const std::exception&) {
      // Without OnTransmitError, the error goes to Executar. Setting retentar resends the same
      // envelope. Setting tratado alone ends the loop normally, and TratarResposta then runs on
      // whatever response is present.
      if (!FPDFeOwner.OnTransmitError) throw;
      FPDFeOwner.OnTransmitError(FPHTTPResultCode, FPInternalErrorCode, FPURL, FPEnvelopeSoap,
                                 FPSoapAction, retentar, tratado);
      if (!retentar && !tratado) throw;
    }
  } while (retentar);
}

// ---------------------------------------------------------------- helpers

void TDFeWebService::VerificarRetornoWS() {
  // FPRetWS is normally filled by a descendant's TratarResposta from FPRetornoWS.
  if (!FPRetWS.empty()) return;
  std::string texto = "Erro ao obter resposta do webservice.";
  if (!FPRetornoWS.empty()) texto += "\r\n" + FPRetornoWS;
  throw EVrexDFeException(texto);
}

std::string TDFeWebService::MontarNameSpaceWsdl() {
  return FPDFeOwner.GetNameSpaceURI() + "/wsdl/";
}

void TDFeWebService::AssinarDadosMsg(const std::string& docElement, const std::string& infElement,
                                     const std::string& MsgErro, const std::string& IdAttr) {
  try {
    FPDadosMsg = FPDFeOwner.SSL().Assinar(FPDadosMsg, docElement, infElement, "", "", "", IdAttr);
  } catch (const std::exception& e) {
    // When the handler marks the error handled, FPDadosMsg stays unsigned and the call continues.
    GerarException(MsgErro, &e);
  }
}
