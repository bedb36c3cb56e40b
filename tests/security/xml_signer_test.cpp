// Enveloped signatures: every signed document must verify with xmlsec1, an altered one
// must not.

#include <gtest/gtest.h>

#include <libxml/c14n.h>

#include <cstring>
#include <regex>

#include "foundation/ssl/c14n_libxml2.h"
#include "foundation/ssl/dfe_ssl.h"
#include "foundation/ssl/libxml2_setup.h"
#include "tests/support/test_certificates.h"
#include "tests/support/test_ssl.h"
#include "tests/support/xmlsec_verify.h"

namespace {

// Tests check that signed output starts with exactly these bytes when the input had them.
const char kDeclaracao[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// The body includes "&amp;" and accented text, so escaping and UTF-8 pass through signing. The
// event carries an "Id" attribute, not "ID".
const char kCorpo[] =
    "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtInfoEmpregador/v02_04_02\">"
    "<evtInfoEmpregador Id=\"ID1112223330000002019010112345600001\">"
    "<ideEvento><tpAmb>2</tpAmb><procEmi>1</procEmi><verProc>KVeSocial 1.0</verProc></ideEvento>"
    "<ideEmpregador><tpInsc>1</tpInsc><nrInsc>11222333</nrInsc></ideEmpregador>"
    "<infoEmpregador><inclusao><nmRazao>Açougue São João &amp; Cia</nmRazao></inclusao>"
    "</infoEmpregador></evtInfoEmpregador></eSocial>";

// Searching resumes one character after each hit, so overlapping matches count. For example, "aa"
// in "aaa" gives 2.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
  return n;
}

class XmlSigner : public ::testing::Test {
 protected:
  // Each test gets a fresh TDFeSSL configured by the test helper; signing and verification use it.
  void SetUp() override { kvtest::ConfigureTestSSL(ssl); }

  // The signature-node, namespace and other string arguments are left empty. Only the identifier
  // attribute name varies, defaulting to "ID".
  std::string AssinarEvento(const std::string& xml, const std::string& idAttr = "ID") {
    return ssl.Assinar(xml, "eSocial", "evtInfoEmpregador", "", "", "", idAttr);
  }

  // Both xmlsec1 and the facade's own verifier must accept. idNode is passed to xmlsec1 when the
  // reference names an element by identifier.
  void ExpectVerifies(const std::string& signed_, const std::string& idNode = "") {
    auto result = kvtest::XmlsecVerify(signed_, idNode);
    EXPECT_TRUE(result.ok) << result.output << "\n" << signed_;
    std::string msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(signed_, msg, "evtInfoEmpregador")) << msg;
  }

  TDFeSSL ssl;
};

TEST_F(XmlSigner, EventSignatureIsEnvelopedOverTheWholeDocument) {
  std::string input = std::string(kDeclaracao) + kCorpo;
  // Below, input minus its last 10 characters (the closing "</eSocial>") must prefix the signed
  // text at position 0, so nothing before the root's end tag changed.
  std::string signed_ = AssinarEvento(input);

  // The event stays as it was; the signature is the last child of eSocial.
  ASSERT_EQ(signed_.rfind(input.substr(0, input.size() - 10), 0), 0u);
  EXPECT_TRUE(signed_.ends_with("</Signature></eSocial>"));
  // With idAttr "ID" and the event carrying only "Id", the reference is the empty URI, covering
  // the whole document.
  EXPECT_NE(signed_.find("<Reference URI=\"\">"), std::string::npos);
  EXPECT_NE(signed_.find("xmldsig-more#rsa-sha256"), std::string::npos);
  EXPECT_NE(signed_.find("xmlenc#sha256"), std::string::npos);
  EXPECT_NE(signed_.find("<KeyInfo><X509Data><X509Certificate>MII"), std::string::npos);
  // The signed output must contain no line feed at all.
  EXPECT_EQ(signed_.find('\n'), std::string::npos);
  ExpectVerifies(signed_);
}

TEST_F(XmlSigner, AlteredDocumentFailsBothVerifiers) {
  std::string signed_ = AssinarEvento(std::string(kDeclaracao) + kCorpo);
  struct Case {
    const char* what;
    std::string from, to;
  } cases[] = {{"content", "<tpAmb>2</tpAmb>", "<tpAmb>1</tpAmb>"},
               {"attribute", "Id=\"ID111", "Id=\"ID911"},
               {"added element", "</ideEmpregador>", "<x/></ideEmpregador>"},
               {"digest value", "<DigestValue>", "<DigestValue>AA"}};
  for (const auto& c : cases) {
    std::string tampered = signed_;
    // Each case replaces the first occurrence of from. The signed text contains every from string
    // once the signature is added.
    tampered.replace(tampered.find(c.from), c.from.size(), c.to);
    EXPECT_FALSE(kvtest::XmlsecVerify(tampered).ok) << c.what;
    std::string msg;
    EXPECT_FALSE(ssl.VerificarAssinatura(tampered, msg, "evtInfoEmpregador")) << c.what;
    // Each refusal must come with a non-empty explanation.
    EXPECT_FALSE(msg.empty()) << c.what;
  }
  // A changed signature value is a bad signature, not a changed content.
  std::string tampered = signed_;
  // "<SignatureValue>" is 16 characters, so +20 lands on the fifth character of the value.
  // Swapping between 'A' and 'B' always changes it.
  auto at = tampered.find("<SignatureValue>") + 20;
  tampered[at] = tampered[at] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(kvtest::XmlsecVerify(tampered).ok);
  std::string msg;
  EXPECT_FALSE(ssl.VerificarAssinatura(tampered, msg, "evtInfoEmpregador"));
  // This message tells a bad signature value apart from changed content, which gets the
  // DigestValue message below.
  EXPECT_EQ(msg, "SignatureValue não confere. Assinatura inválida");

  tampered = signed_;
  // "<tpAmb>2" is 8 characters, replaced by a text of the same length.
  tampered.replace(tampered.find("<tpAmb>2"), 8, "<tpAmb>1");
  // The boolean result is ignored; only the message naming the altered element is checked.
  ssl.VerificarAssinatura(tampered, msg, "evtInfoEmpregador");
  EXPECT_EQ(msg, "DigestValue não confere. Conteúdo de \"evtInfoEmpregador\" foi alterado");
}

TEST_F(XmlSigner, SigningAgainReplacesThePreviousSignature) {
  std::string once = AssinarEvento(std::string(kDeclaracao) + kCorpo);
  // Signing an already signed text must leave exactly one Signature element, and that result must
  // verify.
  std::string twice = AssinarEvento(once);
  EXPECT_EQ(Count(twice, "<Signature "), 1);
  ExpectVerifies(twice);
}

TEST_F(XmlSigner, DeclarationIsKeptExactlyOrNotAdded) {
  // A lowercase encoding and a standalone pseudo-attribute must survive byte for byte.
  std::string own = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>";
  std::string signed_ = AssinarEvento(own + kCorpo);
  EXPECT_EQ(signed_.rfind(own + "<eSocial", 0), 0u);
  ExpectVerifies(signed_);

  // An input without a declaration must come out starting directly with the root element.
  std::string bare = AssinarEvento(kCorpo);
  EXPECT_EQ(bare.rfind("<eSocial", 0), 0u);
  ExpectVerifies(bare);
}

TEST_F(XmlSigner, LineBreaksAreTakenOutBeforeSigning) {
  // Breaks are placed after the declaration, before ideEvento with indentation, and inside text as
  // CRLF and as "&#10;".
  std::string input = std::string(kDeclaracao) + "\r\n" + kCorpo;
  input.replace(input.find("<ideEvento>"), 0, "\n  ");
  input.replace(input.find("Açougue"), 0, "linha 1\r\nlinha 2&#10;");
  std::string signed_ = AssinarEvento(input);
  EXPECT_EQ(signed_.find_first_of("\r\n"), std::string::npos);
  // Removing breaks inserts nothing in their place, so the surrounding pieces join directly.
  EXPECT_NE(signed_.find("linha 1linha 2Açougue"), std::string::npos);
  ExpectVerifies(signed_);

  // A break written only as a character reference, in a text or an attribute, goes too.
  for (const char* quebra : {"&#10;", "&#xA;", "&#13;", "&#xd;"}) {
    // Each reference form of line feed or carriage return, decimal and hex, is placed both in text
    // and in a new attribute a.
    std::string texto = kCorpo;
    texto.replace(texto.find("Açougue"), 0, std::string("linha 1") + quebra);
    // 9 is the length of "<nmRazao>", which is swapped for the same tag carrying the attribute.
    texto.replace(texto.find("<nmRazao>"), 9, std::string("<nmRazao a=\"x") + quebra + "y\">");
    std::string assinado = AssinarEvento(texto);
    EXPECT_NE(assinado.find("linha 1Açougue"), std::string::npos) << quebra << "\n" << assinado;
    EXPECT_NE(assinado.find("a=\"xy\""), std::string::npos) << quebra;
    // No character reference of any kind may remain in the signed text.
    EXPECT_EQ(assinado.find("&#"), std::string::npos) << quebra;
  }
}

// The signed text is the canonical form of the signed document: what a general
// canonicaliser gives for it, whatever the namespaces and escapes of the input.
TEST_F(XmlSigner, SignedTextIsTheDocumentsCanonicalForm) {
  const std::string evento = "<evtInfoEmpregador Id=";
  struct Case {
    const char* what;
    std::string from, to;
  } cases[] = {
      {"plain", "", ""},
      {"event redeclares the same default namespace", evento,
       "<evtInfoEmpregador xmlns=\"http://www.esocial.gov.br/schema/evt/evtInfoEmpregador/"
       "v02_04_02\" Id="},
      {"event in another default namespace", evento, "<evtInfoEmpregador xmlns=\"urn:outro\" Id="},
      {"escapes and attributes out of order", "<nmRazao>",
       "<nmRazao z=\"&lt;&quot;&gt;&amp;\" a='1'>&gt; &lt; \"x\" 'y' &#x3E;"},
      {"empty elements", "<tpAmb>2</tpAmb>", "<tpAmb/><vazio></vazio>"},
      {"CDATA", "<verProc>KVeSocial 1.0</verProc>", "<verProc><![CDATA[a<b & c]]></verProc>"},
  };
  for (const Case& c : cases) {
    std::string xml = std::string(kDeclaracao) + kCorpo;
    // The "plain" case has an empty from and signs the body unchanged.
    if (!c.from.empty()) xml.replace(xml.find(c.from), c.from.size(), c.to);
    std::string signed_ = AssinarEvento(xml);
    ASSERT_TRUE(signed_.starts_with(kDeclaracao)) << c.what;
    libxml2::DocPtr doc = libxml2::LerXml(signed_);
    ASSERT_TRUE(doc) << c.what;
    // The text after the declaration must equal libxml2's C14N 1.0 output for the reparsed signed
    // document.
    EXPECT_EQ(signed_.substr(std::strlen(kDeclaracao)),
              libxml2::Canonicalizar(doc.get(), nullptr, nullptr, XML_C14N_1_0, false))
        << c.what;
    ExpectVerifies(signed_);
  }

  // A comment is kept in the text (and left out of the digest).
  std::string comentado = kCorpo;
  // The comment is inserted right before ideEmpregador. It must appear there in the output, and
  // the signature must still verify.
  comentado.replace(comentado.find("<ideEmpregador>"), 0, "<!-- nota -->");
  std::string signed_ = AssinarEvento(comentado);
  EXPECT_NE(signed_.find("<!-- nota --><ideEmpregador>"), std::string::npos) << signed_;
  ExpectVerifies(signed_);
}

// A text already in canonical form is signed from the text itself; the same document
// written otherwise goes through its tree: both give the same bytes, and they verify.
TEST_F(XmlSigner, CanonicalTextIsSignedAsTheSameDocumentWrittenOtherwise) {
  std::string canonico = std::string(kDeclaracao) + kCorpo;
  // " &amp; Cia" is 10 characters. Dropping the reference and writing the empty element with start
  // and end tags makes this text canonical, as the reader tests define it.
  canonico.replace(canonico.find(" &amp; Cia"), 10, " e Cia");
  canonico.replace(canonico.find("</inclusao>"), 0, "<vazio></vazio>");
  struct Case {
    const char* what;
    const char *from, *to;
  } cases[] = {
      {"attribute in single quotes", "Id=\"ID1112223330000002019010112345600001\"",
       "Id='ID1112223330000002019010112345600001'"},
      {"space before '>'", "<ideEvento>", "<ideEvento  >"},
      {"empty-element tag", "<vazio></vazio>", "<vazio/>"},
      {"character reference", "<tpAmb>2</tpAmb>", "<tpAmb>&#50;</tpAmb>"},
      {"namespace declared again", "<ideEmpregador>",
       "<ideEmpregador xmlns=\"http://www.esocial.gov.br/schema/evt/evtInfoEmpregador/"
       "v02_04_02\">"},
  };
  // Signed once from the canonical text. Each variant below must yield these exact bytes.
  const std::string assinado = AssinarEvento(canonico);
  ExpectVerifies(assinado);
  EXPECT_EQ(Count(assinado, "<Signature "), 1);
  for (const Case& c : cases) {
    std::string outro = canonico;
    outro.replace(outro.find(c.from), std::strlen(c.from), c.to);
    // Each variant is the same document written otherwise, so its signed text must match byte for
    // byte.
    EXPECT_EQ(AssinarEvento(outro), assinado) << c.what;
  }

  // Another certificate on the same facade signs with its own, and the first one's again.
  const auto& certs = kvtest::TestCertificates::Get();
  // Switching the PFX must change the output. Switching back must reproduce the first bytes, so
  // nothing of the other certificate remains in use.
  ssl.SetArquivoPFX(certs.SanCpfPfx().string());
  const std::string outroCertificado = AssinarEvento(canonico);
  EXPECT_NE(outroCertificado, assinado);
  ExpectVerifies(outroCertificado);
  ssl.SetArquivoPFX(certs.ClientPfx().string());
  EXPECT_EQ(AssinarEvento(canonico), assinado);
}

TEST_F(XmlSigner, ReferenceComesFromTheSignedElementsAttributeOnly) {
  // "ID=" in text content does not make a reference (nor an error).
  std::string withText = std::string(kCorpo);
  // 13 is the length of "KVeSocial 1.0"; the replacement puts "ID=" into text content.
  withText.replace(withText.find("KVeSocial 1.0"), 13, "versao ID=1");
  std::string signed_ = AssinarEvento(withText, "ID");
  EXPECT_NE(signed_.find("<Reference URI=\"\">"), std::string::npos);
  ExpectVerifies(signed_);

  // With IdAttr "Id" the reference names the event and only its subtree is digested.
  std::string byId = AssinarEvento(kCorpo, "Id");
  // With idAttr "Id", the reference is "#" followed by the event's Id value, and xmlsec1 is told
  // to look up that element.
  EXPECT_NE(byId.find("<Reference URI=\"#ID1112223330000002019010112345600001\">"),
            std::string::npos);
  ExpectVerifies(byId, "evtInfoEmpregador");
}

TEST_F(XmlSigner, DigestsWithXmlSignatureNamesAreConsistentOthersRefused) {
  struct Case {
    TSSLDgst digest;
    const char* signatureMethod;
  } cases[] = {{dgstSHA1, "xmldsig#rsa-sha1"},
               {dgstSHA, "xmldsig#rsa-sha1"},
               {dgstSHA512, "xmldsig-more#rsa-sha512"}};
  for (const auto& c : cases) {
    ssl.SetSSLDgst(c.digest);
    std::string signed_ = AssinarEvento(kCorpo);
    EXPECT_NE(signed_.find(c.signatureMethod), std::string::npos) << SSLDgstName(c.digest);
    ExpectVerifies(signed_);
  }
  // These digests have no expected XML Signature name here. Signing with them must throw, never
  // sign.
  for (TSSLDgst digest : {dgstMD5, dgstMD2, dgstMD4, dgstRMD160}) {
    ssl.SetSSLDgst(digest);
    try {
      AssinarEvento(kCorpo);
      ADD_FAILURE() << SSLDgstName(digest) << " signed under another algorithm's name";
    } catch (const EVrexDFeException& e) {
      EXPECT_EQ(std::string(e.what()),
                "Digest Algorithm, \"" + SSLDgstName(digest) + "\" não suportado");
    }
  }
}

TEST_F(XmlSigner, SignatureNodeAndNamespacesArgumentsChangeNothing) {
  std::string plain = AssinarEvento(kCorpo);
  // The signature-node XPath and the namespace declaration are given here but must leave the
  // output identical.
  std::string other = ssl.Assinar(kCorpo, "eSocial", "evtInfoEmpregador", ".//ds:Signature",
                                  "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"", "", "ID");
  // Same structure; only the signature value may differ... RSA PKCS#1 v1.5 is
  // deterministic, so the texts are equal.
  EXPECT_EQ(plain, other);
  std::string msg;
  // Verification passes with the ds prefix bound to another URI, so these arguments do not affect
  // the result.
  EXPECT_TRUE(
      ssl.VerificarAssinatura(other, msg, "evtInfoEmpregador", ".//ds:Signature", "xmlns:ds=\"x\""))
      << msg;
}

TEST_F(XmlSigner, MalformedOrUnsafeInputIsRefused) {
  struct Case {
    const char* what;
    std::string xml;
  } cases[] = {
      {"malformed", "<eSocial><evt></eSocial>"},
      {"external entity",
       "<!DOCTYPE eSocial [<!ENTITY x SYSTEM "
       "\"file:///etc/passwd\">]><eSocial><a>&x;</a></eSocial>"},
      {"network entity",
       "<!DOCTYPE eSocial [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]><eSocial>&x;</eSocial>"},
      {"internal entity", "<!DOCTYPE eSocial [<!ENTITY x \"1\">]><eSocial><a>&x;</a></eSocial>"},
      {"document type only", "<!DOCTYPE eSocial><eSocial><evt ID=\"1\"/></eSocial>"},
      {"empty", ""}};
  // Every case, including the empty text and each document-type form, must fail with the same
  // parse message.
  for (const auto& c : cases) {
    try {
      ssl.Assinar(c.xml, "eSocial", "evt", "", "", "", "ID");
      ADD_FAILURE() << c.what << " was signed";
    } catch (const EVrexDFeException& e) {
      EXPECT_EQ(std::string(e.what()), "Erro: Falha ao interpretar o XML \"xmlParseDoc\"")
          << c.what;
    }
  }
}

TEST_F(XmlSigner, VerificationReportsMissingPartsAndUnloadsTheCertificate) {
  std::string msg;
  EXPECT_FALSE(ssl.VerificarAssinatura(kCorpo, msg, "evtInfoEmpregador"));
  EXPECT_EQ(msg, "Erro: Falha ao localizar o nó de Assinatura");
  // An unterminated tag gives the parse message rather than the missing-signature one.
  EXPECT_FALSE(ssl.VerificarAssinatura("<a", msg));
  EXPECT_EQ(msg, "Erro: Falha ao interpretar o XML \"xmlParseDoc\"");

  std::string signed_ = AssinarEvento(kCorpo);
  // A certificate is loaded after signing. Successful verification must leave none loaded, and the
  // next signature loads it again.
  ASSERT_TRUE(ssl.CertificadoLido());
  EXPECT_TRUE(ssl.VerificarAssinatura(signed_, msg, "evtInfoEmpregador")) << msg;
  EXPECT_FALSE(ssl.CertificadoLido());
  // The next signature loads the signing certificate again.
  ExpectVerifies(AssinarEvento(kCorpo));
}

// The signer is checked against ArquivoCA: a document altered and signed again by
// someone else under the company's name is refused, and the report says who signed.
TEST_F(XmlSigner, SignerMustChainToTheConfiguredAuthorities) {
  const auto& certs = kvtest::TestCertificates::Get();
  // Signed by the configured client certificate, which chains to the test ArquivoCA.
  std::string genuino = AssinarEvento(kCorpo);
  std::string msg;
  ASSERT_TRUE(ssl.VerificarAssinatura(genuino, msg, "evtInfoEmpregador")) << msg;
  EXPECT_EQ(msg, "");
  // A chained signer is reported with CadeiaVerificada set and its CNPJ and company name read from
  // the certificate.
  EXPECT_TRUE(ssl.AssinaturaVerificada().CadeiaVerificada);
  EXPECT_EQ(ssl.AssinaturaVerificada().Assinante.CNPJ, kvtest::TestCertificates::kCnpj);
  EXPECT_EQ(ssl.AssinaturaVerificada().Assinante.RazaoSocial,
            kvtest::TestCertificates::kRazaoSocial);

  TDFeSSL impostor;
  kvtest::ConfigureTestSSL(impostor);
  // impostor uses a foreign PFX. It re-signs a copy of the genuine document with nrInsc changed,
  // so the new signature matches the altered content.
  impostor.SetArquivoPFX(certs.ForeignPfx().string());
  std::string alterado =
      std::regex_replace(genuino, std::regex("11222333</nrInsc>"), "99888777</nrInsc>");
  std::string falso = impostor.Assinar(alterado, "eSocial", "evtInfoEmpregador", "", "", "", "ID");

  EXPECT_FALSE(ssl.VerificarAssinatura(falso, msg, "evtInfoEmpregador"));
  EXPECT_NE(msg.find("não reconhecido pelas autoridades de ArquivoCA"), std::string::npos) << msg;
  EXPECT_FALSE(ssl.AssinaturaVerificada().CadeiaVerificada);
  // The certificate is unloaded after a refused verification as well.
  EXPECT_FALSE(ssl.CertificadoLido());

  // Without authorities the signature itself still verifies, and the result says plainly
  // that nobody vouched for the signer.
  ssl.SetArquivoCA("");
  EXPECT_TRUE(ssl.VerificarAssinatura(falso, msg, "evtInfoEmpregador")) << msg;
  EXPECT_NE(msg.find("nenhuma autoridade certificadora (ArquivoCA) foi informada"),
            std::string::npos)
      << msg;
  EXPECT_EQ(ssl.AssinaturaVerificada().Aviso, msg);
  EXPECT_FALSE(ssl.AssinaturaVerificada().CadeiaVerificada);

  // An authority file that cannot be read refuses rather than trusts.
  ssl.SetArquivoCA((certs.Dir() / "ausente.pem").string());
  EXPECT_FALSE(ssl.VerificarAssinatura(genuino, msg, "evtInfoEmpregador"));
  EXPECT_NE(msg.find("ausente.pem"), std::string::npos) << msg;
}

// Two elements with one identifier: the reference could name either, so what was
// signed and what a reader takes could differ.
TEST_F(XmlSigner, DuplicatedIdentifierIsRefused) {
  std::string assinado = ssl.Assinar(kCorpo, "eSocial", "evtInfoEmpregador", "", "", "", "Id");
  ASSERT_NE(assinado.find("URI=\"#ID1112223330000002019010112345600001\""), std::string::npos);
  std::string msg;
  // Verification gets idAttr "Id" too, so it resolves the reference by that attribute.
  ASSERT_TRUE(ssl.VerificarAssinatura(assinado, msg, "evtInfoEmpregador", "", "", "", "Id")) << msg;
  // A second element with the signed one's identifier, outside the signed subtree.
  const std::string duplicado = std::regex_replace(
      assinado, std::regex("</evtInfoEmpregador>"),
      "</evtInfoEmpregador><evtInfoEmpregador Id=\"ID1112223330000002019010112345600001\">"
      "<ideEmpregador><nrInsc>99888777</nrInsc></ideEmpregador></evtInfoEmpregador>");
  // The copy is inserted right after the signed event. Verification must refuse and name the
  // repeated identifier.
  EXPECT_FALSE(ssl.VerificarAssinatura(duplicado, msg, "evtInfoEmpregador", "", "", "", "Id"));
  EXPECT_EQ(msg,
            "Erro: Identificador \"ID1112223330000002019010112345600001\" repetido no documento");
}

TEST_F(XmlSigner, HandlerBeforeSigningCanReplaceTheSignature) {
  ssl.SetAntesDeAssinar([](std::string& xml, const std::string& doc, const std::string& inf,
                           const std::string&, const std::string&, const std::string&) {
    // The handler receives the text by reference plus the document and event names, and rewrites
    // it only for evtTroca. The result is the input's declaration followed by the handler's text,
    // with no Signature added.
    if (inf == "evtTroca") xml = "<" + doc + "><assinado/></" + doc + ">";
  });
  EXPECT_EQ(ssl.Assinar(std::string(kDeclaracao) + "<eSocial/>", "eSocial", "evtTroca"),
            std::string(kDeclaracao) + "<eSocial><assinado/></eSocial>");
  // A handler that leaves the text alone lets the signer work.
  ExpectVerifies(AssinarEvento(kCorpo));
}

}  // namespace
