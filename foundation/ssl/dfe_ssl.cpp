/*
 * Implements the facade that routes certificate, hashing, XML signing, validation and HTTP work to
 * three replaceable providers held as unique pointers. The library setters build the new provider
 * first and swap it in only when it exists, so a refused value leaves the old provider working.
 * Changing a certificate input unloads a loaded certificate so that the next use reloads it. Sends
 * go either straight through the facade's provider under the shared send lock or, with
 * TimeOutPorThread, through a TDFeSendThread that the facade waits on. After a timeout the facade
 * keeps that thread until it finishes. HTTPResultCode reads from whichever path ran last.
 */
#include "foundation/ssl/dfe_ssl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "foundation/ssl/base64.h"
#include "foundation/ssl/certificate_provider.h"
#include "foundation/ssl/crypto_openssl.h"
#include "foundation/ssl/dfe_send_thread.h"
#include "foundation/ssl/http_curl.h"
#include "foundation/ssl/openssl_util.h"
#include "foundation/ssl/request_errors.h"
#include "foundation/ssl/xml_signer_libxml2.h"
#include "foundation/util/file_utils.h"
#include "foundation/util/secure_wipe.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_text.h"
#include "foundation/validador/validador.h"

namespace {

// Used by Enviar whenever the caller passes an empty MIME type.
const char kMimeTypePadrao[] = "application/soap+xml; charset=utf-8";

// Raises for a library value that has no provider here; each setter calls it before changing any
// state.
[[noreturn]] void Rejeitar(const std::string& valueName) {
  throw EVrexDFeException("Suporte a \"" + valueName + "\" não disponível");
}

// "hhnnsszzz" of the current local time: the key of the password scramble.
std::string ChaveDoRelogio() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  char buffer[16];
  // Always nine digits: two each for hour, minute and second, then three for milliseconds. For
  // example, 14:05:09.042 gives "140509042", which fits the 16-byte buffer.
  std::snprintf(buffer, sizeof buffer, "%02d%02d%02d%03d", local.tm_hour, local.tm_min,
                local.tm_sec, static_cast<int>(ms));
  return buffer;
}

// Every line gets CR LF, the last one too: {"a", "b"} becomes "a\r\nb\r\n".
std::string LinhasComoTexto(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

// The send lock is created once here and handed to every send thread. Clear then installs the
// three base providers.
TDFeSSL::TDFeSSL() : FSendLock(std::make_shared<std::mutex>()) {
  Clear();
}

TDFeSSL::~TDFeSSL() {
  // Abandoned send threads still use this facade: stop them before anything goes away.
  FSendThreads.clear();
  // The certificate is unloaded explicitly before the providers are destroyed along with the
  // members.
  if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
}

void TDFeSSL::Clear() {
  FSSLType = LT_all;
  FSSLDgst = dgstSHA1;
  FStoreLocation = slCurrentUser;
  FStoreName = "My";
  FArquivoPFX.clear();
  FDadosPFX.Wipe();
  FNumeroSerie.clear();
  FSenha.Wipe();
  FK.clear();
  FProxyHost.clear();
  FProxyPort.clear();
  FProxyUser.clear();
  FProxyPass.Wipe();
  FTimeOut = 5000;
  FTimeOutRecebimentoMinimo = 60000;
  FTimeOutPorThread = false;
  FNameSpaceURI.clear();
  FUseCertificateHTTP = true;
  FArquivoCA.clear();

  // The certificate is unloaded before its provider is replaced. On the first call, from the
  // constructor, the pointer is still empty, hence the check.
  if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
  FSSLCryptLib = cryNone;
  FSSLHttpLib = httpNone;
  FSSLXmlSignLib = xsNone;
  // Base providers, matching the None library values set just above.
  FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(*this);
  FSSLHttpClass = std::make_unique<TDFeSSLHttpClass>(*this);
  FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(*this);
}

// ---------------------------------------------------------------- provider selection

void TDFeSSL::SetSSLCryptLib(TSSLCryptLib value) {
  // Setting the current value keeps both the provider and any loaded certificate.
  if (value == FSSLCryptLib) return;
  // The new provider is built before the old one is touched. A refused value raises in Rejeitar
  // and leaves the previous provider and its certificate in place.
  std::unique_ptr<TDFeSSLCryptClass> provider;
  switch (value) {
    case cryOpenSSL:
      provider = std::make_unique<TDFeOpenSSL>(*this);
      break;
    case cryWinCrypt:
      provider = std::make_unique<TDFeWinCrypt>(*this);
      break;
    case cryNone:
      provider = std::make_unique<TDFeSSLCryptClass>(*this);
      break;
    default:
      Rejeitar(SSLCryptLibName(value));
  }
  // The old provider's certificate is unloaded before the provider is destroyed. A certificate
  // never carries over, so the next use loads it through the new provider.
  FSSLCryptClass->DescarregarCertificado();
  FSSLCryptClass = std::move(provider);
  FSSLCryptLib = value;
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib value) {
  if (value == FSSLHttpLib) return;
  // httpWinINet and httpWinHttp both map to TDFeHttpWinHttp below. Any other value raises before
  // anything changes.
  if (value != httpWinINet && value != httpWinHttp && value != httpOpenSSL && value != httpNone)
    Rejeitar(SSLHttpLibName(value));
  TSSLHttpLib previous = FSSLHttpLib;
  FSSLHttpLib = value;  // the WinHTTP provider reads it to choose its request class
  try {
    // Held while the provider is replaced, so a synchronous Enviar, which holds the same lock,
    // never uses the object being destroyed.
    std::lock_guard<std::mutex> lock(*FSendLock);
    if (value == httpOpenSSL)
      FSSLHttpClass = std::make_unique<TDFeHttpOpenSSL>(*this);
    else if (value == httpNone)
      FSSLHttpClass = std::make_unique<TDFeSSLHttpClass>(*this);
    else
      FSSLHttpClass = std::make_unique<TDFeHttpWinHttp>(*this);
  } catch (...) {
    // A constructor that raised leaves the old provider in place, so the setting goes back to
    // match it.
    FSSLHttpLib = previous;
    throw;
  }
}

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib value) {
  if (value == FSSLXmlSignLib) return;
  std::unique_ptr<TDFeSSLXmlSignClass> provider;
  switch (value) {
    case xsLibXml2:
      provider = std::make_unique<TDFeSSLXmlSignLibXml2>(*this);
      break;
    case xsNone:
      provider = std::make_unique<TDFeSSLXmlSignClass>(*this);
      break;
    default:
      // xsMsXml needs MSXML 5, which does not exist here; the others were never offered.
      Rejeitar(SSLXmlSignLibName(value));
  }
  FSSLXmlSignClass = std::move(provider);
  FSSLXmlSignLib = value;
}

// ---------------------------------------------------------------- certificate settings

void TDFeSSL::SetArquivoPFX(const std::string& value) {
  // An unchanged path returns early, so a loaded certificate stays loaded.
  if (value == FArquivoPFX) return;
  FArquivoPFX = value;
  // PFX bytes kept from the previous source are wiped when the path changes.
  FDadosPFX.Wipe();
  if (CertificadoLido()) DescarregarCertificado();
}

void TDFeSSL::SetDadosPFX(const std::string& value) {
  if (value == FDadosPFX.Value()) return;
  FDadosPFX.Assign(value);
  if (CertificadoLido()) DescarregarCertificado();
}

void TDFeSSL::SetNumeroSerie(const std::string& value) {
  // Blanks are removed and letters are upper-cased before the comparison, so " 1a 2b" and "1A2B"
  // count as the same serial and do not unload the certificate.
  std::string normalised = TrimText(UpperCaseAscii(RemoveBlanks(value)));
  if (normalised == FNumeroSerie) return;
  FNumeroSerie = normalised;
  // A new serial drops any stored PFX bytes and unloads, so the next load selects by serial.
  FDadosPFX.Wipe();
  if (CertificadoLido()) DescarregarCertificado();
}

std::string TDFeSSL::Senha() const {
  // FSenha holds the text scrambled with FK; scrambling it again with the same key gives back the
  // plain password.
  return ScrambleText(FSenha.Value(), FK);
}

void TDFeSSL::SetSenha(const std::string& value) {
  // When a key exists, the new password is scrambled with it and compared with the stored text. A
  // match means the same password, so nothing is reset or unloaded. With no key, as after Clear,
  // the value is always stored.
  if (!FK.empty()) {
    if (TSecret(ScrambleText(value, FK)).Value() == FSenha.Value()) return;
  }
  // Each stored password gets a fresh key taken from the clock, so the scrambled text changes from
  // one set to the next.
  FK = ChaveDoRelogio();
  FSenha.Assign(ScrambleText(value, FK));
  if (CertificadoLido()) DescarregarCertificado();
}

void TDFeSSL::SetProxyPass(const std::string& value) {
  if (value == FProxyPass.Value()) return;
  FProxyPass.Assign(value);
}

// ---------------------------------------------------------------- certificate state

void TDFeSSL::CarregarCertificado() {
  FSSLCryptClass->CarregarCertificado();
}

void TDFeSSL::CarregarCertificadoSeNecessario() {
  // Loads only when the provider has no certificate yet; repeated calls cost nothing.
  if (!FSSLCryptClass->CertificadoLido()) CarregarCertificado();
}

void TDFeSSL::DescarregarCertificado() {
  FSSLCryptClass->DescarregarCertificado();
}

void TDFeSSL::LerCertificadosStore() {
  FSSLCryptClass->LerCertificadosStore();
}

std::string TDFeSSL::SelecionarCertificado() {
  std::string serial = FSSLCryptClass->SelecionarCertificado();
  // An empty serial means nothing was chosen, and no load is tried. Otherwise the chosen
  // certificate is loaded at once.
  if (!serial.empty()) CarregarCertificado();
  return serial;
}

bool TDFeSSL::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  // Unloads first, so an empty argument returns false with no certificate left loaded.
  DescarregarCertificado();
  if (DadosX509Base64.empty()) return false;
  return FSSLCryptClass->CarregarCertificadoPublico(DadosX509Base64);
}

const TCertContext* TDFeSSL::CertContextWinApi() {
  CarregarCertificadoSeNecessario();
  return FSSLCryptClass->GetCertContextWinApi();
}

void TDFeSSL::ValidarCNPJCertificado(const std::string& CNPJDocumento) {
  std::string documento = OnlyDigits(CNPJDocumento);
  // Only 14-digit numbers are checked, on both sides; any other length, such as an 11-digit
  // number, returns without error.
  if (documento.size() != 14) return;
  std::string certificado = OnlyDigits(CertCNPJ());
  if (certificado.size() != 14) return;
  std::string erro = ValidateCNPJText(documento);
  if (!erro.empty()) throw EVrexDFeException("Erro CNPJ Documento: " + erro);
  // Only the first eight digits are compared. Two numbers that share those digits pass even when
  // their branch digits differ.
  if (documento.substr(0, 8) != certificado.substr(0, 8))
    throw EVrexDFeException("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
}

// ---------------------------------------------------------------- XML

std::string TDFeSSL::Assinar(const std::string& ConteudoXML, const std::string& docElement,
                             const std::string& infElement, const std::string& SignatureNode,
                             const std::string& SelectionNamespaces, const std::string& IdSignature,
                             const std::string& IdAttr) {
  std::string declaracao;
  // The input's declaration is kept only when it declares UTF-8, so that it can be restored on the
  // signed result below.
  if (XmlDeclaresUTF8(ConteudoXML)) declaracao = ExtractXmlDeclaration(ConteudoXML);

  std::string result;
  bool feito = false;
  if (FAntesDeAssinar) {
    // The handler gets a copy. Its text becomes the result only when the handler changed it;
    // otherwise the provider signs.
    std::string copia = ConteudoXML;
    FAntesDeAssinar(copia, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
    if (copia != ConteudoXML) {
      result = std::move(copia);
      feito = true;
    }
  }
  if (!feito)
    result = FSSLXmlSignClass->Assinar(ConteudoXML, docElement, infElement, SignatureNode,
                                       SelectionNamespaces, IdSignature, IdAttr);

  if (!declaracao.empty()) {
    // A result without a declaration gets the saved one prepended. A result with a different
    // declaration has it replaced, so the output keeps the input's declaration.
    if (!result.starts_with("<?xml")) {
      result = declaracao + result;
    } else {
      std::string atual = ExtractXmlDeclaration(result);
      if (atual != declaracao) result.replace(0, atual.size(), declaracao);
    }
  }
  return result;
}

bool TDFeSSL::Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
                      std::string& MsgErro) {
  MsgErro.clear();
  if (ArqSchema.empty()) throw EVrexDFeException("Arquivo de Schema não especificado");
  // The file is looked for only when validation fails (each event of a lot is validated
  // against the same schema): a missing one is still told as such.
  auto faltaSchema = [&] {
    // The error_code overload makes a path that cannot be checked count as missing instead of
    // raising here.
    std::error_code ec;
    return !std::filesystem::exists(ArqSchema, ec);
  };
  auto naoEncontrado = [&] {
    return EVrexDFeException("Arquivo \r\n" + ArqSchema + "\r\nNão encontrado");
  };
  bool valido = false;
  try {
    valido = FSSLXmlSignClass->Validar(ConteudoXML, ArqSchema, MsgErro);
  } catch (const EVrexDFeException&) {
    if (faltaSchema()) throw naoEncontrado();
    throw;
  }
  // When validation fails and the schema is missing, the missing file is reported and the
  // provider's message is dropped.
  if (!valido && faltaSchema()) {
    MsgErro.clear();
    throw naoEncontrado();
  }
  return valido;
}

bool TDFeSSL::VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                  const std::string& infElement, const std::string& SignatureNode,
                                  const std::string& SelectionNamespaces,
                                  const std::string& IdSignature, const std::string& IdAttr) {
  MsgErro.clear();
  // The previous check's record is reset, so a failed verification never shows an older signer.
  FAssinaturaVerificada = {};
  return FSSLXmlSignClass->VerificarAssinatura(ConteudoXML, MsgErro, infElement, SignatureNode,
                                               SelectionNamespaces, IdSignature, IdAttr);
}

// ---------------------------------------------------------------- HTTP

std::string TDFeSSL::Enviar(std::string& ConteudoXML, const std::string& AURL,
                            const std::string& ASoapAction, const std::string& AMimeType) {
  // The certificate is loaded here, on the caller's thread, before either send path.
  if (FUseCertificateHTTP) CarregarCertificadoSeNecessario();
  std::string mimeType = AMimeType.empty() ? kMimeTypePadrao : AMimeType;
  if (FTimeOutPorThread) return EnviarPorThread(ConteudoXML, AURL, ASoapAction, mimeType);

  // Only one send runs at a time, counting threads still running from earlier timeouts, which
  // share this lock.
  std::lock_guard<std::mutex> lock(*FSendLock);
  // HTTPResultCode and InternalErrorCode now read from the facade's own provider.
  FCodigosDaThread = false;
  return FSSLHttpClass->Enviar(ConteudoXML, AURL, ASoapAction, mimeType);
}

std::string TDFeSSL::EnviarPorThread(std::string& ConteudoXML, const std::string& AURL,
                                     const std::string& ASoapAction, const std::string& AMimeType) {
  // Threads abandoned earlier and finished since can go now.
  std::erase_if(FSendThreads, [](const auto& t) { return t->WaitFor(0); });

  // The exchange may take the connect time plus the (at least minimum) answer time.
  int espera = std::max(FTimeOut, 0) + std::max(FTimeOut, FTimeOutRecebimentoMinimo);
  // With the defaults the wait is 5000 + 60000 = 65000 ms. A TimeOut of 90000 gives 90000 + 90000.
  // A negative TimeOut counts as 0 in the first term only. The thread clones the current provider
  // and starts at once.
  auto thread = std::make_shared<TDFeSendThread>(this, *FSSLHttpClass, ConteudoXML, AURL,
                                                 ASoapAction, AMimeType);
  // True only when the thread finished in time; the results are read either way.
  bool done = thread->WaitFor(espera);
  std::string response = thread->Response();
  std::string error = thread->ExceptMessage();
  // The codes are copied now, so HTTPResultCode still answers after the thread is let go.
  FCodigosDaThread = true;
  FThreadHTTPResultCode = thread->HTTPResultCode();
  FThreadInternalErrorCode = thread->InternalErrorCode();
  // On timeout the thread is aborted and kept rather than destroyed, because its destructor would
  // join and block this call. A later call or the facade's destructor removes it. The internal
  // code then reports the timeout.
  if (!done) {
    thread->Abort();
    FSendThreads.push_back(thread);
    FThreadInternalErrorCode = request_error::kTimeOut;
  }
  // A thread error is checked before the empty-response case, so an error that arrived in time is
  // reported as such and not as a timeout.
  if (!error.empty()) throw EVrexDFeException("Erro na thread de envio: " + error);
  if (response.empty())
    throw EVrexDFeException("Timeout - Não foi possível obter a resposta do servidor");
  return response;
}

// ---------------------------------------------------------------- hashes

std::string TDFeSSL::FormatarHash(const std::string& raw, TSSLHashOutput ModoSaida) const {
  // Any other output mode returns the raw bytes.
  switch (ModoSaida) {
    case outHexa:
      return BytesToHex(raw);
    case outBase64:
      return Base64Encode(raw);
    default:
      return raw;
  }
}

std::string TDFeSSL::CalcHash(const std::string& BinaryString, TSSLDgst Digest,
                              TSSLHashOutput ModoSaida, bool Assina) {
  // Empty input raises instead of hashing nothing.
  if (BinaryString.empty()) throw EVrexDFeException("Stream vazio");
  return FormatarHash(FSSLCryptClass->CalcHash(BinaryString, Digest, Assina), ModoSaida);
}

std::string TDFeSSL::CalcHash(const std::vector<std::string>& AStringList, TSSLDgst Digest,
                              TSSLHashOutput ModoSaida, bool Assina) {
  return CalcHash(LinhasComoTexto(AStringList), Digest, ModoSaida, Assina);
}

std::string TDFeSSL::CalcHashArquivo(const std::string& NomeArquivo, TSSLDgst Digest,
                                     TSSLHashOutput ModoSaida, bool Assina) {
  std::string bytes;
  // A file that cannot be read raises instead of hashing empty content.
  if (!ReadFileBytes(NomeArquivo, bytes)) throw EVrexDFeException("Stream inválido");
  return CalcHash(bytes, Digest, ModoSaida, Assina);
}

bool TDFeSSL::ValidarHash(const std::string& BinaryString, TSSLDgst Digest, const std::string& Hash,
                          bool Assinado) {
  if (BinaryString.empty()) throw EVrexDFeException("Stream vazio");
  // Both the data and the expected hash must be present before the provider compares them.
  if (Hash.empty()) throw EVrexDFeException("Hash vazio");
  return FSSLCryptClass->ValidarHash(BinaryString, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const std::vector<std::string>& AStringList, TSSLDgst Digest,
                          const std::string& Hash, bool Assinado) {
  return ValidarHash(LinhasComoTexto(AStringList), Digest, Hash, Assinado);
}

std::string TDFeSSL::CalcHMAC(const std::string& BinaryString, const std::string& AKey,
                              TSSLDgst Digest) {
  // HMAC goes straight to OpenSSL, whatever crypto provider is selected; an unsupported digest
  // raises.
  const EVP_MD* md = openssl::Digest(Digest);
  if (!md) throw EVrexDFeException("Erro ao carregar Digest: " + openssl::NomeDigest(Digest));
  return openssl::CalcularHMAC(md, AKey, BinaryString);
}
