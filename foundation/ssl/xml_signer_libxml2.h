#pragma once
// TDFeSSLXmlSignLibXml2: enveloped XML signatures and XSD validation over libxml2, with the
// digests and RSA signatures of the facade's crypt provider (SSLXmlSignLib = xsLibXml2).
//
// A signature is the last child of the document element: inclusive Canonical XML 1.0
// without comments, enveloped-signature transform then C14N, digest and RSA signature with
// the facade's SSLDgst (SHA-1, SHA-256 or SHA-512), KeyInfo with the certificate only.
// The reference URI is the signed element's IdAttr attribute ("" - the whole document -
// when it has none, as eSocial events with "ID"). Line breaks are taken out of the
// document before it is canonicalised, so the output has none and still verifies.
//
// A text in the plain shape this system's writer produces, already canonical and signed as a
// whole, is signed without a tree of it: its canonical form is the text itself, and only the
// signature is built as nodes. Validating exactly that text next (as an event does right
// after signing) hands the validator what the signing read of it, and the signature's nodes,
// without reading the text again; for any other document signed, its tree is kept until it
// is validated, instead of parsing the text again.

#include "foundation/ssl/dfe_ssl.h"
#include "foundation/ssl/libxml2_setup.h"
#include "foundation/ssl/xml_plain_reader.h"

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
 public:
  using TDFeSSLXmlSignClass::TDFeSSLXmlSignClass;

  std::string ClassName() const override { return "TDFeSSLXmlSignLibXml2"; }

  std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                      const std::string& infElement, const std::string& SignatureNode,
                      const std::string& SelectionNamespaces, const std::string& IdSignature,
                      const std::string& IdAttr) override;
  bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
               std::string& MsgErro) override;
  bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                           const std::string& infElement, const std::string& SignatureNode,
                           const std::string& SelectionNamespaces, const std::string& IdSignature,
                           const std::string& IdAttr) override;

 protected:
  // The signature node is always "Signature" in the XML Signature namespace, whatever name
  // and namespace are asked for.
  virtual void AjustarNomeENamespace(std::string& SignatureNode, std::string& NameSpace) const;

 private:
  // The Signature element of the template text, parsed once while the text stays the same.
  xmlNode* Modelo(const std::string& modelo);

  // Signs a text in the plain shape, canonical and signed as a whole (the first element
  // named `local`, or the root, without a `atributoId` value, and no Signature element in
  // it), into `texto`; false, with the text to be signed with its tree, otherwise.
  bool AssinarSemArvore(const std::string& ConteudoXML, const std::string& local,
                        const char* atributoId, const std::string& IdSignature, std::string& texto);
  // Fills `signature`, the template's copy and the last child of `root`, over `canonico` (the
  // signed part's canonical form, the whole document's when `canonicoDaRaiz`); the signed
  // document's text appended to `texto` when it keeps the plain shape, else false. With
  // `certificadoPosto`, the certificate the node already holds: not written again when the
  // same.
  bool Assinatura(xmlDoc* doc, xmlNode* root, xmlNode* signature, const std::string& canonico,
                  bool canonicoDaRaiz, std::string& texto, std::string* certificadoPosto);

  std::string FModelo;
  libxml2::DocPtr FModeloDoc;
  std::string FUltimoAssinado;
  libxml2::DocPtr FUltimoDoc;
  // What reading the last text signed without a tree handed on (empty for any other).
  libxml2::TLeituraGravada FUltimaLeitura;
  // The signature of the texts signed without a tree, under a bare copy of their root, kept
  // from one to the next with its template and the certificate it holds.
  libxml2::DocPtr FAssinaturaDoc;
  std::string FAssinaturaModelo, FAssinaturaCertificado;
};
