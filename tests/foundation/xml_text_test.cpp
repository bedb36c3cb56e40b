/*
 * Checks the XML text helpers by example. FilterXmlText chains accent removal, line-break
 * replacement, escaping and trimming, and its steps are also tested alone through RemoveAccents,
 * ChangeLineBreaks and ConvertXmlEntities. DecodeXmlEntitiesHex and ConvertXmlEntities decode, and
 * a round trip requires both of them to undo FilterXmlText's escaping. The remaining tests cover
 * string lookups for element text, markers, tag content, the XML declaration and a signature
 * element.
 */
#include "foundation/util/xml_text.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlText, FilterXmlTextAllSteps) {
  // The third and fourth arguments switch accent removal and line-break replacement, and the fifth
  // is the separator. Here CR LF becomes one ";", and the two spaces before "&" come out as one.
  EXPECT_EQ(FilterXmlText(true, "Ação  & Cia\r\nLtda", true, true, ";"), "Acao &amp; Cia;Ltda");
  EXPECT_EQ(FilterXmlText(false, "  a   b  ", true, true, ";"), "a   b");
  EXPECT_EQ(FilterXmlText(true, "<x a='1'>\"q\"</x>"),
            "&lt;x a=&#39;1&#39;&gt;&quot;q&quot;&lt;/x&gt;");
  // Accents kept, characters outside Windows-1252 become "?".
  EXPECT_EQ(FilterXmlText(true, "São Paulo – 𝄞 € Ω", false, true, ";"), "São Paulo – ? € ?");
  EXPECT_EQ(FilterXmlText(true, "a\nb\rc", true, false, ";"), "a\nb\rc");
  // A trailing line break is replaced before the final trim.
  EXPECT_EQ(FilterXmlText(true, "\t x \r\n"), "x ;");
}

TEST(XmlText, FilterXmlTextDropsCharactersXmlForbids) {
  // Backspace survives accent removal but is not allowed in XML 1.0.
  EXPECT_EQ(FilterXmlText(true, "a\bb"), "ab");
  // Control characters below 0x20 other than tab, CR and LF are dropped even with accent removal
  // off.
  EXPECT_EQ(FilterXmlText(true,
                          "a\x01\x1f"
                          "b\x0b"
                          "c",
                          false, true, ";"),
            "abc");
  // With accent removal off the tab stays; RemoveAccents would have turned it into a space.
  EXPECT_EQ(FilterXmlText(true, "a\tb", false, true, ";"), "a\tb");
}

// Each row maps every input character to exactly one output character. For example, "nº 1ª §2" (8
// characters) gives 8 characters, with º, ª and § as spaces.
TEST(XmlText, RemoveAccentsTable) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"ÀÁÂÃÄÅÆ", "AAAAAAA"},
      {"Ç", "C"},
      {"ÈÉÊË", "EEEE"},
      {"ÌÍÎÏ", "IIII"},
      {"ÐÑ", "DN"},
      {"ÒÓÔÕÖ", "OOOOO"},
      {"×Øø", "x00"},
      {"ÙÚÛÜÝ", "UUUUY"},
      {"Þþß", "bbB"},
      {"àáâãäåæ", "aaaaaaa"},
      {"ç", "c"},
      {"èéêë", "eeee"},
      {"ìíîï", "iiii"},
      {"ðñòóôõö", "onooooo"},
      {"÷", "/"},
      {"ùúûüýÿ", "uuuuyy"},
      {"nº 1ª §2", "n  1   2"},
      {"a\tb", "a b"},
      {"a\bb\r\n", "a\bb\r\n"},
      {"€ 𝄞", "  ?"},
  };
  for (const auto& c : cases) EXPECT_EQ(RemoveAccents(c.in), c.out) << c.in;
}

TEST(XmlText, ChangeLineBreaks) {
  // Each of CR LF, CR and LF counts as one break, so "a\r\nb" yields one separator, not two.
  EXPECT_EQ(ChangeLineBreaks("a\r\nb\rc\nd", ";"), "a;b;c;d");
  EXPECT_EQ(ChangeLineBreaks("a\r\nb\rc", "\n"), "a\nb\nc");
  EXPECT_EQ(ChangeLineBreaks(" \r\n ", ";"), " \r\n ");  // blank text unchanged
}

TEST(XmlText, EscapeUsesNumericApostrophe) {
  EXPECT_EQ(ConvertXmlEntities("a'b&c<d>e\"", false), "a&#39;b&amp;c&lt;d&gt;e&quot;");
  EXPECT_EQ(ConvertXmlEntities("\xe7", false, false), "ç");  // Windows-1252 input
}

TEST(XmlText, DecodeIsOneLeftToRightPass) {
  // Decoded once: "&amp;lt;" yields "&lt;", which is not decoded again to "<".
  EXPECT_EQ(ConvertXmlEntities("&amp;lt;", true), "&lt;");
  EXPECT_EQ(
      ConvertXmlEntities("&lt;a&gt;Jo&atilde;o &amp; &Ccedil;ia&apos;&#39;&quot;&lt;/a&gt;", true),
      "<a>João & Çia''\"</a>");
  // Unknown names, a bare "&" and numeric references all stay as written; numeric ones are
  // DecodeXmlEntitiesHex's job.
  EXPECT_EQ(ConvertXmlEntities("&unknown; & &#x41;", true), "&unknown; & &#x41;");
  // Characters outside Windows-1252 survive decoding.
  EXPECT_EQ(ConvertXmlEntities("Ω&amp;", true), "Ω&");
  // Windows-1252 bytes are accepted when the text is not valid UTF-8.
  EXPECT_EQ(ConvertXmlEntities("S\xe3o &amp;", true), "São &");
}

// Hexadecimal references in either letter case and decimal references both decode to UTF-8,
// including code points beyond U+FFFF. Empty, surrogate, out-of-range or zero references stay
// verbatim.
TEST(XmlText, DecodeXmlEntitiesHex) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"&#x41;&#x42;", "AB"},
      {"&#x00E7;&#xe7;&#231;", "ççç"},
      {"&#x1D11E;", "𝄞"},
      {"&amp;lt; &amp;#x41;", "&lt; &#x41;"},
      {"&lt;&gt;&quot;&#39;&amp;", "<>\"'&"},
      {"&#xZZ; ok", "&#xZZ; ok"},  // not hexadecimal: left as it is
      {"&#x41", "&#x41"},          // no ";"
      {"&#x; &#xD800; &#x110000;", "&#x; &#xD800; &#x110000;"},
      {"&#x0;", "&#x0;"},
      {"  x &#x20; ", "x"},  // trimmed after decoding
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeXmlEntitiesHex(c.in), c.out) << c.in;
}

TEST(XmlText, AccentsAndEntitiesRoundTrip) {
  // Accents are kept and the text has no line breaks, so only escaping changes it. Both decoders
  // must reverse that escaping exactly, &#39; included.
  const std::string text = "Razão & Cia <Ltda> \"Filial\" d'Oeste";
  std::string escaped = FilterXmlText(true, text, false, true, ";");
  EXPECT_EQ(DecodeXmlEntitiesHex(escaped), text);
  EXPECT_EQ(ConvertXmlEntities(escaped, true), text);
}

TEST(XmlText, ExtractElementText) {
  std::string response =
      "<s:Envelope><s:Body><EnviarLoteEventosResponse><EnviarLoteEventosResult>"
      "<eSocial>x</eSocial></EnviarLoteEventosResult></EnviarLoteEventosResponse></s:Body>";
  // The name matches regardless of case and namespace prefix, and the inner markup comes back raw.
  EXPECT_EQ(ExtractElementText(response, "EnviarLoteEventosResult"), "<eSocial>x</eSocial>");
  EXPECT_EQ(ExtractElementText(response, "enviarloteeventosresult"), "<eSocial>x</eSocial>");
  std::string ns2 = "<ns2:ConsultarResult xmlns:ns2=\"u\">abc</Ns2:ConsultarResult>";
  // Attributes on the opening tag are skipped, and a closing prefix written in another case still
  // closes the element.
  EXPECT_EQ(ExtractElementText(ns2, "ConsultarResult"), "abc");
  EXPECT_EQ(ExtractElementText("<a>b</a>", "zzz"), "");
  EXPECT_EQ(ExtractElementText("<a>no end", "a"), "");
  // A closing tag before the opening one is not taken for the end.
  EXPECT_EQ(ExtractElementText("</a>x<a>v</a>", "a"), "v");
  EXPECT_EQ(ExtractElementText("</a>x<a>v", "a"), "");
}

TEST(XmlText, MarkersAndTagContent) {
  EXPECT_EQ(TextBetweenMarkers("a[b]c[d]", "[", "]"), "b");
  EXPECT_EQ(TextBetweenMarkers("a]b[c", "[", "]"), "");
  EXPECT_EQ(TextBetweenMarkers("abc", "[", "]"), "");
  EXPECT_EQ(TagContent("<x><DigestValue>abc=</DigestValue></x>", "DigestValue"), "abc=");
  // The third argument true ignores case in the tag name; false demands the exact case.
  EXPECT_EQ(TagContent("<x><DIGESTVALUE>abc=</DigestValue></x>", "digestvalue", true), "abc=");
  EXPECT_EQ(TagContent("<x><DIGESTVALUE>abc=</DigestValue></x>", "DigestValue", false), "");
  EXPECT_EQ(TagContent("<v>abc]", "v"), "abc");  // up to the last character
}

TEST(XmlText, Declarations) {
  // True when "encoding" precedes "utf-8", ignoring case, within the first 50 characters; no
  // declaration syntax is needed.
  EXPECT_TRUE(XmlDeclaresUTF8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"));
  EXPECT_TRUE(XmlDeclaresUTF8("encoding then utf-8"));
  EXPECT_FALSE(XmlDeclaresUTF8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>utf-8</a>"));
  EXPECT_FALSE(XmlDeclaresUTF8("<a>utf-8 encoding</a>"));
  EXPECT_TRUE(XmlDeclaresUTF8("utf-8 encoding utf-8"));
  // The first 50 characters, not bytes: after 30 two-byte letters "utf-8" is still inside.
  std::string accented;
  for (int i = 0; i < 30; ++i) accented += "ç";
  // "encoding" (8) plus 30 "ç" is 38 characters, so "utf-8" ends at character 43, even though byte
  // 50 is long passed.
  EXPECT_TRUE(XmlDeclaresUTF8("encoding" + accented + "utf-8"));
  // Eight more characters put "utf-8" at characters 47 to 51, so it ends past the limit.
  EXPECT_FALSE(XmlDeclaresUTF8("encoding" + accented + "12345678utf-8"));
  // Text that already passes XmlDeclaresUTF8 is returned unchanged; other text gets the
  // declaration prepended.
  EXPECT_EQ(PrependUTF8XmlDeclaration("encoding utf-8 <a/>"), "encoding utf-8 <a/>");
  EXPECT_EQ(PrependUTF8XmlDeclaration("<a>ç</a>"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ç</a>");
  EXPECT_EQ(ExtractXmlDeclaration(" <?xml version=\"1.0\"?><a/>"), "<?xml version=\"1.0\"?>");
  EXPECT_EQ(ExtractXmlDeclaration("<a/>"), "");
  EXPECT_EQ(RemoveXmlDeclaration("<?xml version=\"1.0\"?><a/>"), "<a/>");
  EXPECT_EQ(RemoveXmlDeclaration("<a/>"), "<a/>");
  // The tag is found in any case and with attributes, but the bare word in text is not a
  // signature.
  EXPECT_TRUE(XmlHasSignature("<a><SIGNATURE xmlns=\"x\"/></a>"));
  EXPECT_FALSE(XmlHasSignature("<a>signature</a>"));
}

}  // namespace
