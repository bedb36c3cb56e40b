#pragma once
// TDFeSSL: the one object through which the document-exchange layer reaches certificates,
// hashing and RSA signing, XML signing and XSD validation, and the HTTPS transport.
//
// It owns three providers, one per concern, created from the library settings:
//   SSLCryptLib    cryWinCrypt -> TDFeWinCrypt (OpenSSL, PFX or the per-user certificate
//                                  folder "store"), cryOpenSSL -> TDFeOpenSSL (PFX only)
//   SSLHttpLib     httpWinHttp/httpWinINet -> TDFeHttpWinHttp, httpOpenSSL -> TDFeHttpOpenSSL
//                  (both on libcurl)
//   SSLXmlSignLib  xsLibXml2 -> TDFeSSLXmlSignLibXml2 (libxml2 canonicalisation, OpenSSL)
// Values without an implementation here (cryCapicom, httpIndy, xsXmlSec, xsMsXml,
// xsMsXmlCapicom) are refused and the previous provider stays in place.
//
// Signing, validation and certificate operations belong to the owner's thread; HTTP sends
// are serialised by the facade (one send at a time).

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/ssl/dados_certificado.h"
#include "foundation/ssl/ssl_types.h"
#include "foundation/util/date_time.h"
#include "foundation/util/errors.h"
#include "foundation/util/secure_wipe.h"

class TDFeSSL;
class TDFeSendThread;
struct TCertContext;

// Certificate and hashing provider (base: nothing loaded, operations not supported).
class TDFeSSLCryptClass {
 public:
  explicit TDFeSSLCryptClass(TDFeSSL& ADFeSSL);
  virtual ~TDFeSSLCryptClass();
  TDFeSSLCryptClass(const TDFeSSLCryptClass&) = delete;
  TDFeSSLCryptClass& operator=(const TDFeSSLCryptClass&) = delete;

  virtual std::string ClassName() const { return "TDFeSSLCryptClass"; }

  // The loaded certificate with its private key and chain, for the TLS client certificate;
  // none in the base.
  virtual const TCertContext* GetCertContextWinApi();
  // PKCS#12 bytes of the loaded certificate; the base returns the facade's DadosPFX.
  virtual std::string GetCertPFXData();
  virtual void Clear();
  // Raw digest of the bytes, or the raw RSA PKCS#1 v1.5 signature when Assina is true.
  virtual std::string CalcHash(const std::string& AStream, TSSLDgst Digest, bool Assina);
  virtual bool ValidarHash(const std::string& AStream, TSSLDgst Digest, const std::string& Hash,
                           bool Assinado);
  virtual void CarregarCertificado();
  virtual void DescarregarCertificado();
  virtual std::string SelecionarCertificado();
  virtual void LerCertificadosStore();
  virtual bool CarregarCertificadoPublico(const std::string& DadosX509Base64);

  bool CertificadoLido() const { return FpCertificadoLido; }
  TDadosCertificado& DadosCertificado() { return FpDadosCertificado; }
  TListaCertificados& ListaCertificados() { return FpListaCertificados; }

  // Certificate getters: load on first use, then read the record.
  std::string GetCertNumeroSerie();
  std::string GetCertRazaoSocial();
  TDateTime GetCertDataVenc();
  std::string GetCertSubjectName();
  TSSLTipoCertificado GetCertTipo();
  std::string GetCertIssuerName();
  std::string GetCertCertificadora();
  std::string GetCertCNPJ();

 protected:
  void CarregarSeVazio();
  [[noreturn]] void NaoSuportado(const std::string& operation) const;

  TDFeSSL& FpDFeSSL;
  TDadosCertificado FpDadosCertificado;
  TListaCertificados FpListaCertificados;
  bool FpCertificadoLido = false;
};

// HTTP provider (base: not implemented).
class TDFeSSLHttpClass {
 public:
  explicit TDFeSSLHttpClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) {}
  virtual ~TDFeSSLHttpClass() = default;
  TDFeSSLHttpClass(const TDFeSSLHttpClass&) = delete;
  TDFeSSLHttpClass& operator=(const TDFeSSLHttpClass&) = delete;

  virtual std::string ClassName() const { return "TDFeSSLHttpClass"; }
  // A new provider of the same class for the same facade (the send thread's own).
  virtual std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const;

  virtual int GetHTTPResultCode() { return 0; }
  virtual int GetInternalErrorCode() { return 0; }
  virtual void ConfigurarHTTP(const std::string& AURL, const std::string& ASoapAction,
                              const std::string& AMimeType);
  // Posts the content and returns the response body; raises EVrexDFeException on failure.
  virtual std::string Enviar(const std::string& ConteudoXML, const std::string& AURL,
                             const std::string& ASoapAction, const std::string& AMimeType);
  // May be called from another thread while Enviar runs.
  virtual void Abortar() {}

 protected:
  TDFeSSL& FpDFeSSL;
};

// XML signer and schema validator (base: not implemented), with the helpers every signer
// shares.
class TDFeSSLXmlSignClass {
 public:
  explicit TDFeSSLXmlSignClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) {}
  virtual ~TDFeSSLXmlSignClass() = default;
  TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass&) = delete;
  TDFeSSLXmlSignClass& operator=(const TDFeSSLXmlSignClass&) = delete;

  virtual std::string ClassName() const { return "TDFeSSLXmlSignClass"; }

  virtual std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                              const std::string& infElement, const std::string& SignatureNode,
                              const std::string& SelectionNamespaces,
                              const std::string& IdSignature, const std::string& IdAttr);
  virtual bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
                       std::string& MsgErro);
  virtual bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                   const std::string& infElement, const std::string& SignatureNode,
                                   const std::string& SelectionNamespaces,
                                   const std::string& IdSignature, const std::string& IdAttr);

  // The signature template on one line: reference URI ("" for the whole document),
  // certificate elements wanted, raw attribute text for the Signature tag, digest
  // (SHA-1, SHA-256 or SHA-512; any other is refused rather than mislabelled).
  static std::string AssinaturaXml(const std::string& URI, bool AddX509Data,
                                   const std::string& IdSignature, TSSLDgst Digest);
  // The digest named by the SignatureMethod in a signature's text (rsa-sha1, rsa-sha256 or
  // rsa-sha512).
  static TSSLDgst GetSignDigestAlgorithm(const std::string& SignatureNodeText);
  // The digest of an algorithm identifier's fragment ("rsa-sha256", "sha256", ...).
  static TSSLDgst DigestDoFragmento(const std::string& fragment);

 protected:
  TDFeSSL& FpDFeSSL;
};

// What the last VerificarAssinatura learnt about the signer.
struct TAssinaturaVerificada {
  // The certificate whose key made the signature (empty when none was read).
  TDadosCertificado Assinante;
  // True when that certificate chains to an authority of ArquivoCA.
  bool CadeiaVerificada = false;
  // Set on a signature that verifies while no authority was given to check its signer.
  std::string Aviso;
};

// The handler called before signing; a handler that changes ConteudoXML replaces the
// signature with that text.
using TDFeSSLAntesDeAssinar =
    std::function<void(std::string& ConteudoXML, const std::string& docElement,
                       const std::string& infElement, const std::string& SignatureNode,
                       const std::string& SelectionNamespaces, const std::string& IdSignature)>;

class TDFeSSL {
 public:
  TDFeSSL();
  virtual ~TDFeSSL();
  TDFeSSL(const TDFeSSL&) = delete;
  TDFeSSL& operator=(const TDFeSSL&) = delete;

  // Every setting back to its default, base providers, no password.
  void Clear();

  // --- Operations
  std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                      const std::string& infElement, const std::string& SignatureNode = "",
                      const std::string& SelectionNamespaces = "",
                      const std::string& IdSignature = "", const std::string& IdAttr = "");
  bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro);
  // True when the digest and the signature check and, with ArquivoCA set, the signer's
  // certificate chains to one of its authorities. A document in which one identifier
  // appears twice is refused. On success without ArquivoCA, MsgErro holds the warning
  // that the signer was not checked. AssinaturaVerificada() then tells who signed.
  bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                           const std::string& infElement = "",
                           const std::string& SignatureNode = "",
                           const std::string& SelectionNamespaces = "",
                           const std::string& IdSignature = "", const std::string& IdAttr = "");
  // Posts ConteudoXML and returns the response body. HTTPResultCode and InternalErrorCode
  // stay readable afterwards, also when this raised.
  std::string Enviar(std::string& ConteudoXML, const std::string& AURL,
                     const std::string& ASoapAction, const std::string& AMimeType = "");

  std::string CalcHash(const std::string& BinaryString, TSSLDgst Digest,
                       TSSLHashOutput ModoSaida = outHexa, bool Assina = false);
  // Each line followed by CR LF, as a text file of those lines.
  std::string CalcHash(const std::vector<std::string>& AStringList, TSSLDgst Digest,
                       TSSLHashOutput ModoSaida = outHexa, bool Assina = false);
  std::string CalcHashArquivo(const std::string& NomeArquivo, TSSLDgst Digest,
                              TSSLHashOutput ModoSaida = outHexa, bool Assina = false);
  bool ValidarHash(const std::string& BinaryString, TSSLDgst Digest, const std::string& Hash,
                   bool Assinado = false);
  bool ValidarHash(const std::vector<std::string>& AStringList, TSSLDgst Digest,
                   const std::string& Hash, bool Assinado = false);
  // HMAC (RFC 2104) with the digest; raw bytes.
  std::string CalcHMAC(const std::string& BinaryString, const std::string& AKey, TSSLDgst Digest);

  void CarregarCertificado();
  void CarregarCertificadoSeNecessario();
  void DescarregarCertificado();
  void LerCertificadosStore();
  std::string SelecionarCertificado();
  virtual bool CarregarCertificadoPublico(const std::string& DadosX509Base64);
  // Raises when a 14-digit document number is invalid or names another company root.
  void ValidarCNPJCertificado(const std::string& CNPJDocumento);

  // --- Settings
  TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
  void SetSSLCryptLib(TSSLCryptLib value);
  TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
  void SetSSLHttpLib(TSSLHttpLib value);
  TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
  void SetSSLXmlSignLib(TSSLXmlSignLib value);
  TSSLType SSLType() const { return FSSLType; }
  void SetSSLType(TSSLType value) { FSSLType = value; }
  TSSLDgst SSLDgst() const { return FSSLDgst; }
  void SetSSLDgst(TSSLDgst value) { FSSLDgst = value; }
  TSSLStoreLocation StoreLocation() const { return FStoreLocation; }
  void SetStoreLocation(TSSLStoreLocation value) { FStoreLocation = value; }
  const std::string& StoreName() const { return FStoreName; }
  void SetStoreName(const std::string& value) { FStoreName = value; }

  const std::string& ArquivoPFX() const { return FArquivoPFX; }
  // A new path empties DadosPFX and unloads the certificate.
  void SetArquivoPFX(const std::string& value);
  const std::string& DadosPFX() const { return FDadosPFX.Value(); }
  void SetDadosPFX(const std::string& value);
  const std::string& NumeroSerie() const { return FNumeroSerie; }
  // Stored without blanks, upper case; a new value empties DadosPFX and unloads.
  void SetNumeroSerie(const std::string& value);
  // The plain password (held scrambled; the old value is wiped when replaced).
  std::string Senha() const;
  void SetSenha(const std::string& value);

  const std::string& ProxyHost() const { return FProxyHost; }
  void SetProxyHost(const std::string& value) { FProxyHost = value; }
  const std::string& ProxyPort() const { return FProxyPort; }
  void SetProxyPort(const std::string& value) { FProxyPort = value; }
  const std::string& ProxyUser() const { return FProxyUser; }
  void SetProxyUser(const std::string& value) { FProxyUser = value; }
  std::string ProxyPass() const { return FProxyPass.Value(); }
  void SetProxyPass(const std::string& value);
  // Milliseconds; 0 leaves the transport's defaults.
  int TimeOut() const { return FTimeOut; }
  void SetTimeOut(int value) { FTimeOut = value; }
  // Least time, in milliseconds, to wait for the server's answer once the request is sent
  // (default 60000): a slow answer to a lot send must not make a sent lot look unsent.
  int TimeOutRecebimentoMinimo() const { return FTimeOutRecebimentoMinimo; }
  void SetTimeOutRecebimentoMinimo(int value) { FTimeOutRecebimentoMinimo = value; }
  bool TimeOutPorThread() const { return FTimeOutPorThread; }
  void SetTimeOutPorThread(bool value) { FTimeOutPorThread = value; }
  const std::string& NameSpaceURI() const { return FNameSpaceURI; }
  void SetNameSpaceURI(const std::string& value) { FNameSpaceURI = value; }
  bool UseCertificateHTTP() const { return FUseCertificateHTTP; }
  void SetUseCertificateHTTP(bool value) { FUseCertificateHTTP = value; }
  // PEM file of the authorities trusted for the server's certificate (empty: the
  // system's authorities; the server is always verified, peer and host name) and for
  // the signers of documents whose signature is verified (empty: signers unchecked).
  const std::string& ArquivoCA() const { return FArquivoCA; }
  void SetArquivoCA(const std::string& value) { FArquivoCA = value; }

  const TDFeSSLAntesDeAssinar& AntesDeAssinar() const { return FAntesDeAssinar; }
  void SetAntesDeAssinar(TDFeSSLAntesDeAssinar handler) { FAntesDeAssinar = std::move(handler); }

  // --- Read-only state
  const TAssinaturaVerificada& AssinaturaVerificada() const { return FAssinaturaVerificada; }
  TAssinaturaVerificada& AssinaturaVerificada() { return FAssinaturaVerificada; }
  bool CertificadoLido() const { return FSSLCryptClass->CertificadoLido(); }
  const TCertContext* CertContextWinApi();
  std::string CertNumeroSerie() { return FSSLCryptClass->GetCertNumeroSerie(); }
  TDateTime CertDataVenc() { return FSSLCryptClass->GetCertDataVenc(); }
  std::string CertCertificadora() { return FSSLCryptClass->GetCertCertificadora(); }
  std::string CertIssuerName() { return FSSLCryptClass->GetCertIssuerName(); }
  std::string CertSubjectName() { return FSSLCryptClass->GetCertSubjectName(); }
  std::string CertRazaoSocial() { return FSSLCryptClass->GetCertRazaoSocial(); }
  std::string CertCNPJ() { return FSSLCryptClass->GetCertCNPJ(); }
  TSSLTipoCertificado CertTipo() { return FSSLCryptClass->GetCertTipo(); }
  TDadosCertificado& DadosCertificado() { return FSSLCryptClass->DadosCertificado(); }
  TListaCertificados& ListaCertificados() { return FSSLCryptClass->ListaCertificados(); }
  // Codes of the last exchange (of the send thread's provider on the thread path).
  int HTTPResultCode() {
    return FCodigosDaThread ? FThreadHTTPResultCode : FSSLHttpClass->GetHTTPResultCode();
  }
  int InternalErrorCode() {
    return FCodigosDaThread ? FThreadInternalErrorCode : FSSLHttpClass->GetInternalErrorCode();
  }
  TDFeSSLCryptClass& SSLCryptClass() { return *FSSLCryptClass; }
  TDFeSSLHttpClass& SSLHttpClass() { return *FSSLHttpClass; }
  TDFeSSLXmlSignClass& SSLXmlSignClass() { return *FSSLXmlSignClass; }

  // Stores PFX content read by a provider while loading, without unloading.
  void GuardarDadosPFXLidos(const std::string& value) { FDadosPFX.Assign(value); }
  // The mutex that serialises HTTP sends (shared with send threads that outlive a call).
  const std::shared_ptr<std::mutex>& SendLock() const { return FSendLock; }

 private:
  std::string FormatarHash(const std::string& raw, TSSLHashOutput ModoSaida) const;
  std::string EnviarPorThread(std::string& ConteudoXML, const std::string& AURL,
                              const std::string& ASoapAction, const std::string& AMimeType);

  TSSLCryptLib FSSLCryptLib = cryNone;
  TSSLHttpLib FSSLHttpLib = httpNone;
  TSSLXmlSignLib FSSLXmlSignLib = xsNone;
  TSSLType FSSLType = LT_all;
  TSSLDgst FSSLDgst = dgstSHA1;
  TSSLStoreLocation FStoreLocation = slCurrentUser;
  std::string FStoreName = "My";
  std::string FArquivoPFX;
  TSecret FDadosPFX;
  std::string FNumeroSerie;
  TSecret FSenha;  // scrambled
  std::string FK;  // scramble key
  std::string FProxyHost, FProxyPort, FProxyUser;
  TSecret FProxyPass;
  int FTimeOut = 5000;
  int FTimeOutRecebimentoMinimo = 60000;
  bool FTimeOutPorThread = false;
  std::string FNameSpaceURI;
  bool FUseCertificateHTTP = true;
  std::string FArquivoCA;
  TDFeSSLAntesDeAssinar FAntesDeAssinar;
  TAssinaturaVerificada FAssinaturaVerificada;

  std::unique_ptr<TDFeSSLCryptClass> FSSLCryptClass;
  std::unique_ptr<TDFeSSLHttpClass> FSSLHttpClass;
  std::unique_ptr<TDFeSSLXmlSignClass> FSSLXmlSignClass;
  std::shared_ptr<std::mutex> FSendLock;
  std::vector<std::shared_ptr<TDFeSendThread>> FSendThreads;  // abandoned, still running
  bool FCodigosDaThread = false;
  int FThreadHTTPResultCode = 0;
  int FThreadInternalErrorCode = 0;
};
