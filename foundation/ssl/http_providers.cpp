// The facade's HTTP providers on the libcurl transport: TDFeHttpWinHttp (httpWinHttp and
// httpWinINet) and TDFeHttpOpenSSL (httpOpenSSL, client certificate from the PFX).

#include <cstdio>
#include <string_view>

#include "foundation/ssl/http_curl.h"
#include "foundation/util/secure_wipe.h"
#include "foundation/util/xml_text.h"

namespace {

// Where the tag at `p` ("<" or "</") ends when its name, without a namespace
// prefix, is `nome`; npos otherwise.
size_t FimDaMarca(const std::string& corpo, size_t p, std::string_view nome) {
  // Returns the index of '>' when the local name matches. For "<s:Fault xmlns=...>" the view
  // becomes "s:Fault xmlns=..." after the '<' is dropped, then "s:Fault" after the cut at the
  // first blank, then "Fault". A self-closing "<faultstring/>" is cut at '/', and the '>' returned
  // has '/' just before it.
  const size_t fim = corpo.find('>', p);
  if (fim == std::string::npos) return fim;
  std::string_view marca(corpo.data() + p, fim - p);  // "<s:Fault xmlns..." / "</s:Fault"
  // Skips "</" for a closing tag, or just "<" for an opening one.
  marca.remove_prefix(marca.size() > 1 && marca[1] == '/' ? 2 : 1);
  marca = marca.substr(0, marca.find_first_of(" \t\r\n/"));
  if (const size_t dois = marca.find(':'); dois != std::string_view::npos)
    marca.remove_prefix(dois + 1);
  return marca == nome ? fim : std::string::npos;
}

// The content of the first element of that local name (any namespace
// prefix); empty when there is none.
std::string TextoDoElemento(const std::string& corpo, std::string_view nome) {
  // Tries every '<' in turn, skipping closing tags, until an opening tag with the wanted name is
  // found.
  for (size_t p = corpo.find('<'); p != std::string::npos; p = corpo.find('<', p + 1)) {
    if (p + 1 < corpo.size() && corpo[p + 1] == '/') continue;
    const size_t inicio = FimDaMarca(corpo, p, nome);
    if (inicio == std::string::npos) continue;
    if (corpo[inicio - 1] == '/') return {};  // an empty element
    // Takes the first closing tag of the same local name after the opening one, so a nested
    // element of that name ends the content early. With no closing tag the result is empty, and
    // later openings are not tried.
    for (size_t f = corpo.find("</", inicio); f != std::string::npos; f = corpo.find("</", f + 2))
      if (FimDaMarca(corpo, f, nome) != std::string::npos)
        return corpo.substr(inicio + 1, f - inicio - 1);
    return {};
  }
  return {};
}

}  // namespace

std::string TextoDaFalhaDoServico(std::string_view resposta) {
  // A fault's text is short; a long page is cut before it is looked into.
  const std::string corpo(resposta.substr(0, 65536));
  std::string texto = TextoDoElemento(corpo, "faultstring");                             // SOAP 1.1
  // SOAP 1.2 keeps the text in a Text element inside Reason; an empty Reason gives an empty Text.
  if (texto.empty()) texto = TextoDoElemento(TextoDoElemento(corpo, "Reason"), "Text");  // SOAP 1.2
  // With no fault text found, the whole (cut) body is used, so an HTML error page yields its
  // visible words.
  if (texto.empty()) texto = corpo;
  // The words without their markup, blanks collapsed.
  std::string palavras;
  bool marca = false, branco = false;
  for (char c : texto) {
    // A tag's end counts as a blank, so "<a>x</a><b>y</b>" becomes "x y" rather than "xy".
    if (c == '<') marca = true;
    if (marca) {
      if (c == '>') {
        marca = false;
        branco = true;
      }
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      branco = true;
      continue;
    }
    // A space is added only between words: leading blanks are dropped, runs of blanks become one
    // space, and trailing blanks add nothing.
    if (branco && !palavras.empty()) palavras += ' ';
    branco = false;
    palavras += c;
  }
  // Entities are decoded after the markup is removed, so a decoded "&lt;" stays in the text
  // instead of opening a tag.
  palavras = DecodeXmlEntitiesHex(palavras);
  constexpr size_t kMaximo = 500;
  if (palavras.size() > kMaximo) {
    size_t corte = kMaximo;
    // Not inside a UTF-8 character.
    while (corte > 0 && (static_cast<unsigned char>(palavras[corte]) & 0xC0) == 0x80) --corte;
    palavras = palavras.substr(0, corte) + "...";
  }
  return palavras;
}

TDFeHttpWinHttp::TDFeHttpWinHttp(TDFeSSL& ADFeSSL)
    : TDFeSSLHttpClass(ADFeSSL), FWinHTTPReqResp(std::make_unique<TVrexCurlReqResp>()) {}

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpWinHttp::NovaInstancia() const {
  return std::make_unique<TDFeHttpWinHttp>(FpDFeSSL);
}

void TDFeHttpWinHttp::ConfigurarHTTP(const std::string& AURL, const std::string& ASoapAction,
                                     const std::string& AMimeType) {
  TVrexWinReqResp& r = *FWinHTTPReqResp;
  // The client certificate is set only when the facade asks for a certificate over HTTP; otherwise
  // it is cleared, so a context from an earlier call is not reused.
  r.CertContext = FpDFeSSL.UseCertificateHTTP() ? FpDFeSSL.CertContextWinApi() : nullptr;
  r.SSLType = FpDFeSSL.SSLType();
  r.ProxyHost = FpDFeSSL.ProxyHost();
  r.ProxyPort = FpDFeSSL.ProxyPort();
  r.ProxyUser = FpDFeSSL.ProxyUser();
  r.ProxyPass.Assign(FpDFeSSL.ProxyPass());
  r.TimeOut = FpDFeSSL.TimeOut();
  r.TimeOutRecebimentoMinimo = FpDFeSSL.TimeOutRecebimentoMinimo();
  r.ArquivoCA = FpDFeSSL.ArquivoCA();
  r.Url = AURL;
  r.SOAPAction = ASoapAction;
  r.MimeType = AMimeType;
}

std::string TDFeHttpWinHttp::Post(const std::string& ConteudoXML, const std::string& AURL) {
  std::string resposta;
  try {
    FWinHTTPReqResp->Execute(ConteudoXML, resposta);
    int status = FWinHTTPReqResp->HTTPResultCode();
    // Only 200, 201 and 202 count as success; any other status, including 0, goes to the catch
    // below.
    if (status < 200 || status > 202) {
      // What the service said of its failure (a SOAP fault) is the cause the
      // clerk needs: it is kept in the message, not dropped with the body.
      const std::string falha = TextoDaFalhaDoServico(resposta);
      // The message is empty when the answer has no text, so the catch puts nothing after the URL
      // line.
      throw EVrexWinReqResp(falha.empty() ? std::string() : "Resposta do serviço: " + falha);
    }
  } catch (const std::exception& e) {
    // The request body is cleared on both the failure and the success path, so it does not stay in
    // the request object after the send.
    FWinHTTPReqResp->Data.clear();
    char cabecalho[64];
    std::snprintf(cabecalho, sizeof cabecalho, "Erro Interno: %d\r\nErro HTTP: %d\r\nURL: ",
                  FWinHTTPReqResp->InternalErrorCode(), FWinHTTPReqResp->HTTPResultCode());
    throw EVrexDFeException(cabecalho + AURL + "\r\n" + e.what());
  }
  FWinHTTPReqResp->Data.clear();
  return resposta;
}

std::string TDFeHttpWinHttp::Enviar(const std::string& ConteudoXML, const std::string& AURL,
                                    const std::string& ASoapAction, const std::string& AMimeType) {
  try {
    ConfigurarHTTP(AURL, ASoapAction, AMimeType);
    // Configuration failures are reported with both codes as 0, since no request has run yet.
    VerificarSSLTypeSuportado(FpDFeSSL.SSLType());
  } catch (const std::exception& e) {
    throw EVrexDFeException("Erro Interno: 0\r\nErro HTTP: 0\r\nURL: " + AURL + "\r\n" + e.what());
  }
  return Post(ConteudoXML, AURL);
}

TDFeHttpOpenSSL::TDFeHttpOpenSSL(TDFeSSL& ADFeSSL) : TDFeHttpWinHttp(ADFeSSL) {
  // Only this provider sets a User-Agent of its own; TDFeHttpWinHttp leaves the request's default.
  FWinHTTPReqResp->UserAgent = "libcurl/OpenSSL Vrex/1.0";
}

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpOpenSSL::NovaInstancia() const {
  return std::make_unique<TDFeHttpOpenSSL>(FpDFeSSL);
}

void TDFeHttpOpenSSL::ConfigurarHTTP(const std::string& AURL, const std::string& ASoapAction,
                                     const std::string& AMimeType) {
  // Runs outside the header-building try of TDFeHttpWinHttp::Enviar, so failures here and in
  // reading the PFX reach the caller without the "Erro Interno" header.
  VerificarSSLTypeSuportado(FpDFeSSL.SSLType());
  TDFeHttpWinHttp::ConfigurarHTTP(AURL, ASoapAction, AMimeType);
  // Drops the context the base set and the previously read PFX, so a certificate from an earlier
  // call is never presented.
  FWinHTTPReqResp->CertContext = nullptr;
  FCertificadoPFX.Limpar();
  FContextoPFX = {};
  if (!FpDFeSSL.UseCertificateHTTP()) return;
  const TSecret pfx(FpDFeSSL.SSLCryptClass().GetCertPFXData());
  // An empty PFX means the request goes out without a client certificate instead of failing.
  if (pfx.Empty()) return;
  std::string erro;
  auto resultado =
      openssl::LerPFX(pfx.Value(), TSecret(FpDFeSSL.Senha()).Value(), FCertificadoPFX, erro);
  // Any read failure, or a PFX with no certificate, is reported as a probable wrong password.
  if (resultado != openssl::ResultadoPFX::Ok || !FCertificadoPFX.cert)
    throw EVrexDFeException(
        "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
  FContextoPFX = FCertificadoPFX.Contexto();
  // The pointer refers to a member, so it stays valid for as long as this object lives, until the
  // next ConfigurarHTTP replaces it.
  FWinHTTPReqResp->CertContext = &FContextoPFX;
}

std::string TDFeHttpOpenSSL::Enviar(const std::string& ConteudoXML, const std::string& AURL,
                                    const std::string& ASoapAction, const std::string& AMimeType) {
  ConfigurarHTTP(AURL, ASoapAction, AMimeType);
  return Post(ConteudoXML, AURL);
}
