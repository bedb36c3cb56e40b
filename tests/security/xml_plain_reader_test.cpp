// The plain reader must build, for every text it accepts, the very tree libxml2's parser
// builds, and decline everything else: other shapes (the parser then reads them) and text
// that is not well-formed (the parser then tells the fault).

#include "foundation/ssl/xml_plain_reader.h"

#include <gtest/gtest.h>
#include <libxml/c14n.h>

#include <string>

#include "foundation/ssl/libxml2_setup.h"

namespace {

// Each case gets exactly this declaration prefixed. The plain reader declines texts without it or
// with another one (see the "no declaration" and "another declaration" cases below).
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// A null pointer becomes "(none)". That way an absent name, href or content compares as its own
// value, and nothing null is dereferenced.
std::string Texto(const xmlChar* s) {
  return s ? reinterpret_cast<const char*>(s) : "(none)";
}

// Node by node: kind, name, namespace, declarations, attributes and text. Empty when the
// trees are the same, else where they part.
std::string Diferenca(const xmlNode* a, const xmlNode* b, const std::string& onde) {
  // Walks the sibling lists of both trees in lockstep while either has a node. A list longer on
  // one side is reported at its first extra node, and the function returns before advancing a null
  // pointer.
  for (; a || b; a = a->next, b = b->next) {
    if (!a || !b) return onde + ": one tree has more nodes";
    // The path grows one name per level. For example, root eSocial with child evtRemun gives
    // "/eSocial/evtRemun", so a failure says where the trees part.
    const std::string aqui = onde + "/" + Texto(a->name);
    if (a->type != b->type || Texto(a->name) != Texto(b->name)) return aqui + ": kind or name";
    // Namespaces are compared by href text, not by pointer, because each tree owns its own xmlNs
    // records.
    if (Texto(a->ns ? a->ns->href : nullptr) != Texto(b->ns ? b->ns->href : nullptr))
      return aqui + ": namespace";
    if (a->type == XML_TEXT_NODE && Texto(a->content) != Texto(b->content))
      return aqui + ": text \"" + Texto(a->content) + "\" / \"" + Texto(b->content) + "\"";
    // Only elements carry namespace declarations, attributes and children. Text nodes were fully
    // compared above.
    if (a->type != XML_ELEMENT_NODE) continue;
    const xmlNs *na = a->nsDef, *nb = b->nsDef;
    // Declarations must match pairwise in order, prefix and href. A list that runs out first on
    // one side counts as a difference.
    for (; na || nb; na = na->next, nb = nb->next)
      if (!na || !nb || Texto(na->prefix) != Texto(nb->prefix) ||
          Texto(na->href) != Texto(nb->href))
        return aqui + ": namespace declarations";
    const xmlAttr *pa = a->properties, *pb = b->properties;
    for (; pa || pb; pa = pa->next, pb = pb->next) {
      // Any namespaced attribute counts as a difference, so both trees must leave every attribute
      // unqualified. All accepted cases here use only unprefixed attributes.
      if (!pa || !pb || Texto(pa->name) != Texto(pb->name) || pa->ns != nullptr ||
          pb->ns != nullptr)
        return aqui + ": attributes";
      // An attribute's value is held as child nodes, compared recursively under the path
      // "name@attr".
      std::string d = Diferenca(pa->children, pb->children, aqui + "@" + Texto(pa->name));
      if (!d.empty()) return d;
    }
    std::string d = Diferenca(a->children, b->children, aqui);
    if (!d.empty()) return d;
  }
  return {};
}

std::string Canonico(xmlDoc* doc) {
  xmlChar* out = nullptr;
  // Dumps the whole document (no node set) in C14N 1.0 with comments (with_comments = 1). The
  // output buffer is allocated by libxml2 and released with xmlFree. A result of n <= 0 gives an
  // empty string.
  int n = xmlC14NDocDumpMemory(doc, nullptr, XML_C14N_1_0, nullptr, 1, &out);
  std::string texto = n > 0 ? std::string(reinterpret_cast<char*>(out), n) : "";
  xmlFree(out);
  return texto;
}

TEST(LeitorXmlSimples, BuildsTheParsersTreeForThePlainShape) {
  // The cases cover nested default namespaces, every predefined entity, decimal and hex character
  // references, quote styles, empty elements, non-ASCII text, and names that differ only in inner
  // letters.
  const char* casos[] = {
      "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtRemun/v02_05_00\">"
      "<evtRemun Id=\"ID1112223330000002019051512000000001\"><ideEvento><indRetif>1</indRetif>"
      "<perApur>2019-05</perApur></ideEvento><vazio/><aberto></aberto></evtRemun></eSocial>",
      "<r a='1' b=\"x &amp; &lt;y&gt; &quot;z&quot; &apos;w&apos;\"   c=\"'\" d=''/>",
      "<r>a &amp; b &lt; c &gt; d &quot; &apos; &#39; &#x41;&#65; &#9;&#10;\ttab\nlf > e</r>",
      "<r xmlns=\"urn:a\"><s xmlns=\"urn:a\"><t xmlns=\"urn:b\" n=\"1\"><u>x</u></t></s><v/></r>",
      "<r a=\"&#10;&#9;&#x20;\"><a.b-c_d>1</a.b-c_d><_x/></r>",
      "<r/>",
      "<r a=\"Conceição\">Maria da Conceição € 𝄞 \xef\xbf\xbd</r>",
      // Names alike in length, first, middle and last letter are still told apart.
      "<r aXmYb=\"1\" aZmWb=\"2\"><aXmYb>1</aXmYb><aZmWb>2</aZmWb><aXmYb/></r>",
  };
  for (const char* caso : casos) {
    SCOPED_TRACE(caso);
    const std::string texto = kDecl + caso;
    // The same text goes through both readers. The general parser's tree is the reference the
    // plain reader must reproduce.
    libxml2::DocPtr simples = libxml2::LerXmlSimples(texto);
    libxml2::DocPtr geral = libxml2::LerXml(texto);
    // Stops the case before a null document is dereferenced in the comparisons below.
    ASSERT_TRUE(simples) << "the plain shape must not need the general parser";
    ASSERT_TRUE(geral);
    // Equality is checked three ways: node by node, as canonical bytes, and in the declaration's
    // encoding and version fields kept on the document.
    EXPECT_EQ(Diferenca(simples->children, geral->children, ""), "");
    EXPECT_EQ(Canonico(simples.get()), Canonico(geral.get()));
    EXPECT_EQ(Texto(simples->encoding), Texto(geral->encoding));
    EXPECT_EQ(Texto(simples->version), Texto(geral->version));
  }
}

TEST(LeitorXmlSimples, DeclinesOtherShapesAndTextThatIsNotWellFormed) {
  // bemFormado is what the general parser and LerXmlRapido must return. The plain reader must
  // decline every case regardless.
  struct Caso {
    const char* nome;
    std::string texto;
    bool bemFormado;  // the general parser reads it
  } casos[] = {
      {"no declaration", "<r/>", true},
      {"another declaration", "<?xml version=\"1.0\"?><r/>", true},
      {"blank after the declaration", kDecl + "\n<r/>", true},
      {"line break after the root", kDecl + "<r/>\n", true},
      {"comment", kDecl + "<r><!-- c --></r>", true},
      {"CDATA", kDecl + "<r><![CDATA[x]]></r>", true},
      {"processing instruction", kDecl + "<r><?p x?></r>", true},
      {"document type", kDecl + "<!DOCTYPE r><r/>", false},  // LerXml refuses one
      {"prefixed element", kDecl + "<p:r xmlns:p=\"urn:p\"/>", true},
      {"prefixed attribute", kDecl + "<r xmlns:p=\"urn:p\" p:a=\"1\"/>", true},
      {"empty default namespace", kDecl + "<r xmlns=\"urn:a\"><s xmlns=\"\"/></r>", true},
      {"xml attribute", kDecl + "<r xml:lang=\"pt\"/>", true},
      {"accented name", kDecl + "<ação/>", true},
      {"carriage return", kDecl + "<r>a\r\nb</r>", true},
      {"tab in an attribute", kDecl + "<r a=\"x\ty\"/>", true},
      {"reference to a carriage return", kDecl + "<r>a&#13;b</r>", true},
      {"reference beyond ASCII", kDecl + "<r>&#233;</r>", true},
      {"spaces around =", kDecl + "<r a = \"1\"/>", true},
      {"blank in an end tag", kDecl + "<r></r >", true},
      {"control character", kDecl + "<r>a\x01</r>", false},
      {"unknown entity", kDecl + "<r>&nbsp;</r>", false},
      {"reference to NUL", kDecl + "<r>&#0;</r>", false},
      {"bare ampersand", kDecl + "<r>a & b</r>", false},
      {"]]> in text", kDecl + "<r>a]]>b</r>", false},
      {"< in an attribute", kDecl + "<r a=\"<\"/>", false},
      {"attribute without quotes", kDecl + "<r a=1/>", false},
      {"attributes without a blank", kDecl + "<r a=\"1\"b=\"2\"/>", false},
      {"repeated attribute", kDecl + "<r a=\"1\" a=\"2\"/>", false},
      {"end tag of another element", kDecl + "<r><a></b></r>", false},
      {"element left open", kDecl + "<r><a></r>", false},
      {"root left open", kDecl + "<r>", false},
      {"two roots", kDecl + "<r/><s/>", false},
      {"text after the root", kDecl + "<r/>x", false},
      {"name starting with a digit", kDecl + "<1r/>", false},
      {"NUL inside", kDecl + std::string("<r>a\0b</r>", 10), false},
      {"empty", kDecl, false},
      {"UTF-8 cut short", kDecl + "<r>a\xc3</r>", false},
      {"UTF-8 bad continuation", kDecl + "<r>\xc3\x28</r>", false},
      {"UTF-8 overlong", kDecl + "<r>\xc0\xaf</r>", false},
      {"UTF-8 surrogate", kDecl + "<r>\xed\xa0\x80</r>", false},
      {"U+FFFF", kDecl + "<r a=\"\xef\xbf\xbf\"/>", false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Declining is the only answer accepted from the plain reader here. The next two lines require
    // LerXml and LerXmlRapido to agree with each other and with bemFormado on every case.
    EXPECT_FALSE(libxml2::LerXmlSimples(caso.texto));
    EXPECT_EQ(static_cast<bool>(libxml2::LerXml(caso.texto)), caso.bemFormado);
    EXPECT_EQ(static_cast<bool>(libxml2::LerXmlRapido(caso.texto)), caso.bemFormado);
  }
}

// The reader says a text is already canonical only when libxml2's canonical form of the same
// document is that very text; it says so for what the writer produces.
TEST(LeitorXmlSimples, TellsATextAlreadyInCanonicalForm) {
  // canonico is the verdict the reader must report for the text after the declaration.
  struct Caso {
    const char* texto;
    bool canonico;
  } casos[] = {
      {"<eSocial xmlns=\"urn:e\"><evtRemun Id=\"ID1\"><ideEvento><indRetif>1</indRetif>"
       "</ideEvento><nmDep>Maria da Conceição € 𝄞</nmDep></evtRemun></eSocial>",
       true},
      {"<r xmlns=\"urn:a\" a=\"1\" b=\"2\"><s xmlns=\"urn:b\"><t xmlns=\"urn:a\">x</t></s></r>",
       true},
      {"<r a=\"x'y\">it's \"quoted\"\ttab\nline</r>", true},
      {"<r b=\"1\" a=\"2\"></r>", false},                         // attributes out of order
      {"<r a=\"1\" xmlns=\"urn:a\"></r>", false},                 // declaration after an attribute
      {"<r xmlns=\"urn:a\"><s xmlns=\"urn:a\"></s></r>", false},  // repeated declaration
      {"<r><s/></r>", false},                                     // empty-element tag
      {"<r  a=\"1\"></r>", false},                                // two spaces
      {"<r a=\"1\" ></r>", false},                                // space before '>'
      {"<r a='1'></r>", false},                                   // single quotes
      {"<r a=\"&amp;\"></r>", false},                             // reference in a value
      {"<r>a &amp; b</r>", false},                                // reference in text
      {"<r>a &gt; b</r>", false},
      {"<r>a > b</r>", false},  // '>' is written as a reference
      {"<r>&#65;</r>", false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.texto);
    const std::string texto = kDecl + caso.texto;
    // The flag starts at the opposite of the expected verdict, so a reader that never writes it
    // fails the check below.
    bool canonico = !caso.canonico;
    libxml2::DocPtr simples = libxml2::LerXmlSimples(texto, &canonico);
    ASSERT_TRUE(simples);
    EXPECT_EQ(canonico, caso.canonico);
    // A positive verdict is checked against libxml2's own canonical dump, which must equal the
    // input body byte for byte.
    if (canonico) {
      EXPECT_EQ(Canonico(simples.get()), caso.texto);
    }
  }
  // Every combination of a few pieces: whenever the reader says canonical, it is.
  const char* raizes[] = {"<r>", "<r xmlns=\"urn:a\">", "<r xmlns=\"urn:a\" b=\"1\">",
                          "<r c=\"1\" b=\"2\">", "<r b=\"a&lt;&quot;'\">"};
  // There are 5 roots and 8 children, giving 5 × 8 × 8 = 320 bodies. Each is root, child a, text
  // "x", child b, then "</r>". For example "<r>" + "<s></s>" + "x" + "<s/>" + "</r>".
  const char* filhos[] = {"<s></s>",
                          "<s/>",
                          "<s xmlns=\"urn:a\">t</s>",
                          "<s xmlns=\"urn:b\">t</s>",
                          "<s>a&amp;b</s>",
                          "<s>\"q\" 'a'</s>",
                          "<s>a>b</s>",
                          "<s a=\"&#9;\"></s>"};
  int canonicos = 0;
  for (const char* raiz : raizes)
    for (const char* a : filhos)
      for (const char* b : filhos) {
        const std::string corpo = std::string(raiz) + a + "x" + b + "</r>";
        SCOPED_TRACE(corpo);
        // The flag starts false, so only bodies the reader calls canonical are checked, and every
        // such claim must hold.
        bool canonico = false;
        libxml2::DocPtr simples = libxml2::LerXmlSimples(kDecl + corpo, &canonico);
        ASSERT_TRUE(simples);
        if (!canonico) continue;
        ++canonicos;
        EXPECT_EQ(Canonico(simples.get()), corpo);
      }
  // At least one body must be called canonical, otherwise the loop above would have checked
  // nothing.
  EXPECT_GT(canonicos, 0);
}

// A document of very many names makes the thread take a new dictionary for the next one:
// the names of the old one are not given out again.
TEST(LeitorXmlSimples, NamesStaySoundWhenTheDictionaryIsRenewed) {
  std::string muitos = kDecl + "<r>";
  // This makes 25000 distinct element names, n0 to n24999, in a single document.
  for (int i = 0; i < 25000; ++i) muitos += "<n" + std::to_string(i) + "/>";
  muitos += "</r>";
  ASSERT_TRUE(libxml2::LerXmlSimples(muitos));
  // The small document reuses names n1, n2 and n24999 from the large one and is read twice. A name
  // still taken from the old dictionary would show up as a difference from the general parser's
  // tree.
  for (int vez = 0; vez < 2; ++vez) {
    const std::string texto = kDecl + "<r><n1 n2=\"x\"><n24999>y</n24999></n1></r>";
    libxml2::DocPtr simples = libxml2::LerXmlSimples(texto);
    libxml2::DocPtr geral = libxml2::LerXml(texto);
    ASSERT_TRUE(simples);
    ASSERT_TRUE(geral);
    EXPECT_EQ(Diferenca(simples->children, geral->children, ""), "");
  }
}

// Deep nesting is left to the general parser and its own limit.
TEST(LeitorXmlSimples, LeavesDeepNestingToTheParser) {
  std::string fundo = kDecl;
  // This gives 300 nested levels. The plain reader must decline the text; the outcome of the
  // general parser is not asserted here.
  for (int i = 0; i < 300; ++i) fundo += "<a>";
  for (int i = 0; i < 300; ++i) fundo += "</a>";
  EXPECT_FALSE(libxml2::LerXmlSimples(fundo));
}

}  // namespace
