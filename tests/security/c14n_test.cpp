// The quick canonical walk must give libxml2's Canonical XML 1.0 byte for byte on the
// shapes it accepts, and decline every other shape.

#include <gtest/gtest.h>
#include <libxml/c14n.h>

#include <string>

#include "foundation/ssl/c14n_libxml2.h"
#include "foundation/ssl/libxml2_setup.h"

namespace {

// The apex of a case: the element named `apice` ("" for the document element).
xmlNode* Apice(const libxml2::DocPtr& doc, const char* apice) {
  // Without a parsed document the root stays null; for whole-document cases that null reaches the
  // caller's ASSERT_TRUE.
  xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  return *apice ? libxml2::ProcurarElemento(root, apice) : root;
}

TEST(C14NSimples, MatchesLibxml2OnThePlainShape) {
  // The cases cover what Canonical XML 1.0 rewrites: attribute order and escaping, carriage
  // returns in text, CDATA sections, a repeated default namespace declaration, and subtrees that
  // take the default namespace from an ancestor.
  struct Caso {
    const char* nome;
    const char* xml;
    const char* apice;  // "" for the whole document
  } casos[] = {
      {"event",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><eSocial xmlns=\"urn:e\">"
       "<evt Id=\"ID1\"><a>x &amp; &lt; &gt; \" ' \t é</a><b/></evt></eSocial>",
       ""},
      {"attributes in any order",
       "<r z=\"1\" b=\"2\" m=\"&quot;x&lt;&amp;'&#9;&#10;&#13;\" a=\"&gt;\"/>", ""},
      {"carriage return in text", "<r>a&#13;b</r>", ""},
      {"default namespace redeclared",
       "<r xmlns=\"urn:a\"><s xmlns=\"urn:a\"><t xmlns=\"urn:b\"><u/></t></s></r>", ""},
      {"comments and CDATA", "<r><!-- x --><a><![CDATA[1<2 & 3]]></a><!--y--></r>", ""},
      {"signed info inside a signature",
       "<eSocial xmlns=\"urn:e\"><evt/><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
       "<SignedInfo><Reference URI=\"\"><DigestValue>abc=</DigestValue></Reference></SignedInfo>"
       "</Signature></eSocial>",
       "SignedInfo"},
      {"subtree inheriting the default namespace",
       "<r xmlns=\"urn:a\" x=\"1\"><s><t y=\"2\">v</t></s></r>", "s"},
      {"subtree without namespace", "<r><s><t>v</t></s></r>", "t"},
  };
  for (const Caso& c : casos) {
    libxml2::DocPtr doc = libxml2::LerXml(c.xml);
    xmlNode* apice = Apice(doc, c.apice);
    ASSERT_TRUE(apice) << c.nome;
    std::string rapido;
    // Every case here must be accepted, since a false return leaves nothing to compare.
    ASSERT_TRUE(libxml2::CanonicalizarSimples(apice, rapido)) << c.nome;
    // The reference call gets nullptr when the case names no apex, and the apex element otherwise.
    EXPECT_EQ(rapido, libxml2::Canonicalizar(doc.get(), *c.apice ? apice : nullptr, nullptr,
                                             XML_C14N_1_0, false))
        << c.nome;
  }
}

TEST(C14NSimples, DeclinesOtherShapes) {
  struct Caso {
    const char* nome;
    const char* xml;
    const char* apice;
  } casos[] = {
      {"prefixed element", "<p:r xmlns:p=\"urn:p\"><p:a/></p:r>", ""},
      {"prefixed declaration in scope", "<r xmlns:p=\"urn:p\"><s/></r>", "s"},
      {"namespaced attribute", "<r xmlns:p=\"urn:p\" p:a=\"1\"/>", ""},
      {"processing instruction", "<r><?pi x?></r>", ""},
      {"instruction beside the root", "<?pi x?><r/>", ""},
      {"xml attribute on an ancestor", "<r xml:lang=\"pt\"><s/></r>", "s"},
      {"default namespace undeclared", "<r xmlns=\"urn:a\"><s xmlns=\"\"/></r>", ""},
  };
  for (const Caso& c : casos) {
    libxml2::DocPtr doc = libxml2::LerXml(c.xml);
    xmlNode* apice = Apice(doc, c.apice);
    ASSERT_TRUE(apice) << c.nome;
    // The output is seeded so the check after the call proves a declined walk leaves it untouched.
    std::string out = "antes";
    EXPECT_FALSE(libxml2::CanonicalizarSimples(apice, out)) << c.nome;
    EXPECT_EQ(out, "antes") << c.nome;
  }
  // A document with comments is declined only when asked to keep them.
  libxml2::DocPtr doc = libxml2::LerXml("<r><!--c--></r>");
  std::string out;
  // Comments are dropped by default, so the walk accepts; the third argument asks to keep them,
  // and then the walk declines.
  EXPECT_TRUE(libxml2::CanonicalizarSimples(xmlDocGetRootElement(doc.get()), out));
  EXPECT_FALSE(libxml2::CanonicalizarSimples(xmlDocGetRootElement(doc.get()), out, true));
}

}  // namespace
