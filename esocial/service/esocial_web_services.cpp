/*
 * SOAP clients for eSocial's lot services. TeSocialWebService holds the shared envelope, URL,
 * status and log logic on top of TDFeWebService. TEnvioLote sends a lot of events, and
 * TConsultaLote asks for a lot's processing result by protocol. Both override the base service's
 * steps: service and action, message, envelope, answer, log and error text. TWebServices owns one
 * of each and exposes Envia and Consultar; when Executar fails, it hands the message to the
 * owner's GerarException.
 */
#include "esocial/service/esocial_web_services.h"

#include <cstdio>
#include <filesystem>

#include "esocial/core/esocial_namespace.h"
#include "esocial/service/resposta_servico.h"
#include "esocial/service/totalizador_arquivo.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/code_tables.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_text.h"

namespace {

constexpr const char* kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";

// Namespaces of the two services (the WSDLs' target namespaces).
std::string NamespaceEnvio() {
  // The send namespace is the base URI plus the service path; it fills both the constructor's
  // initial envelope attributes and the send envelope.
  return std::string(keSocialBaseURI) + "/servicos/empregador/lote/eventos/envio/v1_1_0";
}

std::string NamespaceConsulta() {
  return std::string(keSocialBaseURI) +
         "/servicos/empregador/lote/eventos/envio/consulta/retornoProcessamento/v1_1_0";
}

}  // namespace

// ---------------------------------------------------------------- TeSocialWebService

TeSocialWebService::TeSocialWebService(TVrexeSocial& AOwner)
    : TDFeWebService(AOwner),
      FPVrexeSocial(AOwner),
      FPConfiguracoeseSocial(AOwner.Configuracoes()) {
  // SOAP 1.1 with the "soap" prefix; the attributes set here are replaced per call in
  // MontarEnvelope.
  FPSoapVersion = "soap";
  FPHeaderElement = "Header";
  FPBodyElement = "Body";
  FPMimeType = "text/xml";
  FPSoapEnvelopeAtributtes =
      std::string("xmlns:soap=\"") + kSoap11 + "\" xmlns:v1=\"" + NamespaceEnvio() + "\"";
}

void TeSocialWebService::Clear() {
  TDFeWebService::Clear();
  FPStatus = TStatusVrexeSocial::stIdle;
  // Every Clear turns the HTTP client certificate back on, so each request uses it whatever an
  // earlier call left set.
  FPVrexeSocial.SSL().SetUseCertificateHTTP(true);
}

void TeSocialWebService::PrepararServico() {
  TDFeWebService::PrepararServico();
  // After the base preparation, the service's status is published to the component;
  // EncerrarServico sets it back to idle.
  FPVrexeSocial.SetStatus(FPStatus);
}

void TeSocialWebService::DefinirURL() {
  FPVersaoServico.clear();
  FPURL.clear();
  double versao = 0;
  // Both values are cleared first, so a failed lookup leaves them empty rather than holding the
  // previous service's values. The version is formatted with a dot and two decimals: 1.1 becomes
  // "1.10".
  FPVrexeSocial.LerServicoDeParams(FPLayout, versao, FPURL);
  FPVersaoServico = FloatToDecimalText('.', "0.00", versao);
}

void TeSocialWebService::EncerrarServico() {
  FPVrexeSocial.SetStatus(TStatusVrexeSocial::stIdle);
}

std::string TeSocialWebService::GerarPrefixoArquivo() {
  return "eSocial";
}

std::string TeSocialWebService::GerarVersaoDadosSoap() {
  // Falls back to a fixed version when none came from the parameters; it returns an empty string,
  // so no version data goes into the SOAP body.
  if (FPVersaoServico.empty()) FPVersaoServico = "v2.1.0";
  return {};
}

void TeSocialWebService::MontarEnvelope(const std::string& servico, const std::string& Operacao,
                                        const std::string& Filho) {
  // Rebuilt on each call because the send and the query use different namespaces under the same v1
  // prefix.
  FPSoapEnvelopeAtributtes =
      std::string("xmlns:soap=\"") + kSoap11 + "\" xmlns:v1=\"" + servico + "\"";
  const std::string& p = FPSoapVersion;
  std::string envelope;
  envelope.reserve(FPDadosMsg.size() + 512);
  envelope += "<" + p + ":Envelope " + FPSoapEnvelopeAtributtes + ">";
  envelope += "<" + p + ":" + FPBodyElement + ">";
  // The lot XML goes inside two v1 wrappers, for example EnviarLoteEventos/loteEventos; no Header
  // element is written.
  envelope += "<v1:" + Operacao + "><v1:" + Filho + ">";
  envelope += FPDadosMsg;
  envelope += "</v1:" + Filho + "></v1:" + Operacao + ">";
  envelope += "</" + p + ":" + FPBodyElement + ">";
  envelope += "</" + p + ":Envelope>";
  FPEnvelopeSoap = std::move(envelope);
}

void TeSocialWebService::Notificar(const std::string& XML, TeSocialEventos Tipo) {
  // The callback is optional; with none set, nothing happens.
  if (FPVrexeSocial.OnTransmissaoEventos) FPVrexeSocial.OnTransmissaoEventos(XML, Tipo);
}

std::string TeSocialWebService::TextoLog(const std::string& versaoAplic, int cdResposta,
                                         const std::string& descResposta, TDateTime dhRecepcao) {
  std::string texto =
      "Versão Layout: " + VersaoeSocialToText(FPConfiguracoeseSocial.Geral().VersaoDF()) +
      " \r\nAmbiente: " + TipoAmbienteToText(FPConfiguracoeseSocial.WebServices().Ambiente()) +
      " \r\nVersão Aplicativo: " + versaoAplic +
      " \r\nStatus Código: " + std::to_string(cdResposta) +
      " \r\nStatus Descrição: " + descResposta + " \r\n";
  // A zero reception time leaves the Recebimento line blank instead of printing a default date.
  const std::string recebimento =
      dhRecepcao.IsZero() ? std::string() : FormatDateTimeMask(dhRecepcao, "DD/MM/YYYY hh:nn:ss");
  return texto + "Recebimento: " + recebimento + " \r\n";
}

// ---------------------------------------------------------------- TEnvioLote

TEnvioLote::TEnvioLote(TVrexeSocial& AOwner) : TeSocialWebService(AOwner), Lote(AOwner) {
  // The qualified call names this class's Clear; during construction, a virtual call would reach
  // no derived override anyway.
  TEnvioLote::Clear();
}

void TEnvioLote::Clear() {
  TeSocialWebService::Clear();
  FPLayout = TLayOut::LayEnvioLoteEventos;
  FPStatus = TStatusVrexeSocial::stEnvLoteEventos;
  // These parts name the request and response files; GerarPrefixoArquivo checks the same names,
  // with and without "-soap".
  FPArqEnv = "env-lot";
  FPArqResp = "rec";
  Versao.clear();
  FPrefixo.clear();
  FRetEnvioLote = TRetEnvioLote();
}

void TEnvioLote::DefinirServicoEAction() {
  // The SOAP action is the owner's namespace URI plus the operation path, trimmed.
  FPServico = FPVrexeSocial.GetNameSpaceURI() + "/ServicoEnviarLoteEventos/EnviarLoteEventos";
  FPSoapAction = TrimText(FPServico);
}

void TEnvioLote::DefinirDadosMsg() {
  Lote.PreencherIdentificacao();
  // When documents are given, the lot is emptied and filled with those ready XML texts, then
  // assembled for AGrupo. Otherwise the lot generates the XML of that group's events itself.
  // Identification is filled first in both paths.
  if (Documentos) {
    Lote.Clear();
    for (const std::string& documento : *Documentos) Lote.Add().XML = documento;
    Lote.MontarXML(AGrupo);
  } else {
    Lote.GerarXML(AGrupo);
  }
  FPDadosMsg = Lote.XML();
  Notificar(FPDadosMsg, TeSocialEventos::eseEnvioLote);
}

void TEnvioLote::MontarEnvelopeSoap() {
  MontarEnvelope(NamespaceEnvio(), "EnviarLoteEventos", "loteEventos");
}

bool TEnvioLote::TratarResposta() {
  // FPRetWS keeps only the result element's text for the notification; LerResposta parses the
  // whole answer.
  FPRetWS = ExtractElementText(FPRetornoWS, kResultadoEnvioLote);
  const bool lido = FRetEnvioLote.LerResposta(FPRetornoWS);
  Notificar(FPRetWS, TeSocialEventos::eseRetornoLote);
  // A lot may have been received even when its answer is lost: never report success
  // (and an empty protocol) for an answer that says nothing.
  if (!lido) throw EVrexDFeException(FRetEnvioLote.MsgErro());
  return true;
}

std::string TEnvioLote::MontarTextoLog() {
  const TRetEnvioLote& ret = FRetEnvioLote;
  return TextoLog(ret.DadosRecLote.versaoAplicRecepcao, ret.Status.cdResposta,
                  ret.Status.descResposta, ret.DadosRecLote.dhRecepcao);
}

std::string TEnvioLote::MontarTextoErro(const std::exception&) {
  // What failed, then (on the next line) why: the SOAP action's address
  // would say neither, nor is the service always the one at fault.
  return "Falha no envio do lote ao eSocial.";
}

std::string TEnvioLote::GerarPrefixoArquivo() {
  if (!FPrefixo.empty()) return FPrefixo;
  // The prefix is a timestamp to the second. If any of the four files with that prefix already
  // exists in PathSalvar, "-2", then "-3" and so on are appended. The error_code overload of
  // exists yields false on errors, so an unreadable folder is treated as free.
  const std::string carimbo = FormatDateTimeMask(FPVrexeSocial.Agora(), "yyyymmddhhnnss");
  const std::filesystem::path pasta(FPConfiguracoes->Arquivos().PathSalvar());
  auto ocupado = [&](const std::string& prefixo) {
    for (const char* sufixo : {"-env-lot.xml", "-env-lot-soap.xml", "-rec.xml", "-rec-soap.xml"}) {
      std::error_code erro;
      if (std::filesystem::exists(pasta / (prefixo + sufixo), erro)) return true;
    }
    return false;
  };
  // Stored in FPrefixo until the next Clear, so every file of one send shares the same prefix.
  FPrefixo = carimbo;
  for (int n = 2; ocupado(FPrefixo); ++n) FPrefixo = carimbo + "-" + std::to_string(n);
  return FPrefixo;
}

// ---------------------------------------------------------------- TConsultaLote

TConsultaLote::TConsultaLote(TVrexeSocial& AOwner) : TeSocialWebService(AOwner) {
  TConsultaLote::Clear();
}

void TConsultaLote::Clear() {
  TeSocialWebService::Clear();
  FPLayout = TLayOut::LayConsultaLoteEventos;
  FPStatus = TStatusVrexeSocial::stConsultaLote;
  FPArqEnv = "ped-sit";
  FPArqResp = "sit";
  FRetConsultaLote = TRetConsultaLote();
}

void TConsultaLote::DefinirServicoEAction() {
  FPServico = NamespaceConsulta() + "/ServicoConsultarLoteEventos/ConsultarLoteEventos";
  FPSoapAction = TrimText(FPServico);
}

void TConsultaLote::DefinirDadosMsg() {
  // The protocol is typed or read back from the history: escaped, so no text can add
  // markup to the query.
  FPDadosMsg = std::string("<eSocial xmlns=\"") + keSocialBaseURI +
               "/schema/lote/eventos/envio/consulta/retornoProcessamento/v1_0_0\">"
               "<consultaLoteEventos><protocoloEnvio>" +
               ConvertXmlEntities(Protocolo, false) +
               "</protocoloEnvio></consultaLoteEventos></eSocial>";
  Notificar(FPDadosMsg, TeSocialEventos::eseEnvioConsulta);
}

void TConsultaLote::MontarEnvelopeSoap() {
  MontarEnvelope(NamespaceConsulta(), "ConsultarLoteEventos", "consulta");
}

// The OnMensagem handler is set before reading because both LerResposta and SalvarTotalizadores
// may report through it.
bool TConsultaLote::TratarResposta() {
  FPRetWS = ExtractElementText(FPRetornoWS, kResultadoConsultaLote);
  TRetConsultaLote& ret = FRetConsultaLote;
  // A totalizer's reading failure is told to the application, never shown from inside.
  ret.OnMensagem = [this](const std::string& Msg) {
    bool tratado = false;
    // The log gets the message first; it is shown through OnExibirMensagem only if the log did not
    // mark it handled and a handler exists.
    FPVrexeSocial.FazerLog(Msg, tratado);
    if (!tratado && FPVrexeSocial.OnExibirMensagem) FPVrexeSocial.OnExibirMensagem(Msg);
  };
  // On a read failure, the raw result is still notified before the exception, so the application
  // sees what came back.
  if (!ret.LerResposta(FPRetornoWS)) {
    Notificar(FPRetWS, TeSocialEventos::eseRetornoConsulta);
    throw EVrexDFeException(ret.MsgErro());
  }
  // Totalizers are written to disk only when saving is enabled; their failures go through the same
  // handler.
  if (FPConfiguracoeseSocial.Arquivos().Salvar())
    SalvarTotalizadores(ret, FPVrexeSocial, "", ret.OnMensagem);
  Notificar(FPRetWS, TeSocialEventos::eseRetornoConsulta);
  return true;
}

std::string TConsultaLote::MontarTextoErro(const std::exception&) {
  // As the send's: what failed heads the message, never an empty line.
  return "Falha na consulta do protocolo ao eSocial.";
}

std::string TConsultaLote::MontarTextoLog() {
  const TRetConsultaLote& ret = FRetConsultaLote;
  return TextoLog(ret.DadosRecLote.versaoAplicRecepcao, ret.Status.cdResposta,
                  ret.Status.descResposta, ret.DadosRecLote.dhRecepcao);
}

// ---------------------------------------------------------------- TWebServices

TWebServices::TWebServices(TVrexeSocial& AOwner)
    : EnvioLote(AOwner), ConsultaLote(AOwner), FOwner(AOwner) {}

bool TWebServices::Envia(TeSocialGrupo AGrupo, const std::vector<std::string>* documentos) {
  // Clear resets layout, status, file prefix and the previous answer before the group and
  // documents are set.
  EnvioLote.Clear();
  EnvioLote.AGrupo = AGrupo;
  EnvioLote.Documentos = documentos;
  // TEsquece holds a reference to EnvioLote.Documentos and nulls it when Envia leaves, also when
  // Executar or GerarException throws. So the caller's vector is only borrowed for this call, and
  // a later send cannot read it after it is gone.
  struct TEsquece {
    const std::vector<std::string>*& documentos;
    ~TEsquece() { documentos = nullptr; }
  } esquece{EnvioLote.Documentos};
  if (!EnvioLote.Executar()) FOwner.GerarException(EnvioLote.Msg());
  return true;
}

bool TWebServices::Consultar(const std::string& AProtocolo) {
  // The protocol is kept in the service and escaped when DefinirDadosMsg builds the query.
  ConsultaLote.Protocolo = AProtocolo;
  if (!ConsultaLote.Executar()) FOwner.GerarException(ConsultaLote.Msg());
  return true;
}
