// Base behaviour of the three provider kinds: nothing loaded, operations not supported.

#include "foundation/ssl/dfe_ssl.h"

// Holds a reference to the owning TDFeSSL, through which the provider reads the PFX bytes, so that
// facade must outlive the provider.
TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) {}

TDFeSSLCryptClass::~TDFeSSLCryptClass() = default;

// Every unsupported operation of the base raises EVrexDFeException naming the operation and the
// concrete ClassName(), e.g. "\"CalcHash\" não suportado em: <class>".
void TDFeSSLCryptClass::NaoSuportado(const std::string& operation) const {
  throw EVrexDFeException("\"" + operation + "\" não suportado em: " + ClassName());
}

const TCertContext* TDFeSSLCryptClass::GetCertContextWinApi() {
  return nullptr;
}

// The PFX bytes are the ones the facade holds; TDFeHttpOpenSSL::ConfigurarHTTP reads them through
// SSLCryptClass().GetCertPFXData().
std::string TDFeSSLCryptClass::GetCertPFXData() {
  return FpDFeSSL.DadosPFX();
}

// Drops the cached certificate data and list but leaves FpCertificadoLido as it is;
// DescarregarCertificado resets that flag after calling this.
void TDFeSSLCryptClass::Clear() {
  FpDadosCertificado.Clear();
  FpListaCertificados.Clear();
}

std::string TDFeSSLCryptClass::CalcHash(const std::string&, TSSLDgst, bool) {
  NaoSuportado("CalcHash");
}

bool TDFeSSLCryptClass::ValidarHash(const std::string&, TSSLDgst, const std::string&, bool) {
  NaoSuportado("ValidarHash");
}

// The base loads nothing: it only marks the certificate as read, so FpDadosCertificado stays empty
// and CarregarSeVazio does not call this again.
void TDFeSSLCryptClass::CarregarCertificado() {
  FpCertificadoLido = true;
}

// Clear first, then the flag, so the next getter finds both the serial number empty and the flag
// false and loads again.
void TDFeSSLCryptClass::DescarregarCertificado() {
  Clear();
  FpCertificadoLido = false;
}

std::string TDFeSSLCryptClass::SelecionarCertificado() {
  NaoSuportado("SelecionarCertificado");
}

void TDFeSSLCryptClass::LerCertificadosStore() {
  NaoSuportado("LerCertificadosStore");
}

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const std::string&) {
  NaoSuportado("CarregarCertificadoPublico");
}

// Lazy load, done only when there is no serial number and nothing has been read yet; with the base
// CarregarCertificado the flag becomes true while the serial stays empty, so every getter then
// returns empty fields without reloading.
void TDFeSSLCryptClass::CarregarSeVazio() {
  if (FpDadosCertificado.NumeroSerie.empty() && !FpCertificadoLido) CarregarCertificado();
}

// Each GetCert* getter calls CarregarSeVazio before reading its field, so the first one to be
// called triggers the load.
std::string TDFeSSLCryptClass::GetCertNumeroSerie() {
  CarregarSeVazio();
  return FpDadosCertificado.NumeroSerie;
}

std::string TDFeSSLCryptClass::GetCertRazaoSocial() {
  CarregarSeVazio();
  return FpDadosCertificado.RazaoSocial;
}

TDateTime TDFeSSLCryptClass::GetCertDataVenc() {
  CarregarSeVazio();
  return FpDadosCertificado.DataVenc;
}

std::string TDFeSSLCryptClass::GetCertSubjectName() {
  CarregarSeVazio();
  return FpDadosCertificado.SubjectName();
}

TSSLTipoCertificado TDFeSSLCryptClass::GetCertTipo() {
  CarregarSeVazio();
  return FpDadosCertificado.Tipo;
}

std::string TDFeSSLCryptClass::GetCertIssuerName() {
  CarregarSeVazio();
  return FpDadosCertificado.IssuerName();
}

std::string TDFeSSLCryptClass::GetCertCertificadora() {
  CarregarSeVazio();
  return FpDadosCertificado.Certificadora;
}

std::string TDFeSSLCryptClass::GetCertCNPJ() {
  CarregarSeVazio();
  return FpDadosCertificado.CNPJ;
}

// ---------------------------------------------------------------- HTTP base

std::unique_ptr<TDFeSSLHttpClass> TDFeSSLHttpClass::NovaInstancia() const {
  return std::make_unique<TDFeSSLHttpClass>(FpDFeSSL);
}

void TDFeSSLHttpClass::ConfigurarHTTP(const std::string&, const std::string&, const std::string&) {
  throw EVrexDFeException("Método \"ConfigurarHTTP\" não implementado em: " + ClassName());
}

std::string TDFeSSLHttpClass::Enviar(const std::string&, const std::string&, const std::string&,
                                     const std::string&) {
  throw EVrexDFeException("Método \"Enviar\" não implementado em: " + ClassName());
}

// ---------------------------------------------------------------- XML-sign base

std::string TDFeSSLXmlSignClass::Assinar(const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&, const std::string&,
                                         const std::string&) {
  throw EVrexDFeException(ClassName() + ".Assinar, não implementado");
}

bool TDFeSSLXmlSignClass::Validar(const std::string&, const std::string&, std::string&) {
  throw EVrexDFeException("\"Validar\" não suportado em: " + ClassName());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const std::string&, std::string&, const std::string&,
                                              const std::string&, const std::string&,
                                              const std::string&, const std::string&) {
  throw EVrexDFeException("\"ValidarAssinatura\" não suportado em: " + ClassName());
}
