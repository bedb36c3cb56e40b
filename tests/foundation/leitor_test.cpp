#include "foundation/xml/leitor.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/util/errors.h"

namespace {

const char* kLote =
    "<eSocial><retornoProcessamentoLoteEventos>"
    "<status><cdResposta>201</cdResposta><descResposta>Lote processado com sucesso</descResposta>"
    "</status>"
    "<retornoEventos>"
    "<evento Id=\"ID1\"><retornoEvento><processamento><cdResposta>401</cdResposta>"
    "</processamento></retornoEvento></evento>"
    "<evento Id=\"ID2\"><retornoEvento><processamento><cdResposta>202</cdResposta>"
    "</processamento></retornoEvento></evento>"
    "<evento Id='ID3'><retornoEvento><processamento><cdResposta>203</cdResposta>"
    "</processamento></retornoEvento></evento>"
    "</retornoEventos></retornoProcessamentoLoteEventos></eSocial>";

TEST(Leitor, ReadsFieldAsTextAndInteger) {
  TLeitor l;
  l.Arquivo = kLote;
  ASSERT_FALSE(l.rExtrai(1, "status").empty());
  EXPECT_EQ(l.rCampo(tcStr, "cdResposta").AsString(), "201");
  EXPECT_EQ(l.rCampo(tcInt, "cdResposta").AsInteger(), 201);
  EXPECT_EQ(l.rCampo(tcStr, "descResposta").AsString(), "Lote processado com sucesso");
}

TEST(Leitor, ExtractsNthItemAndNestedLevels) {
  TLeitor l;
  l.Arquivo = kLote;
  std::string evento = l.rExtrai(1, "evento", "", 2);
  EXPECT_EQ(evento.rfind("<evento Id=\"ID2\">", 0), 0u) << evento;
  EXPECT_TRUE(evento.ends_with("</evento>"));
  EXPECT_EQ(l.Nivel[1], evento);
  EXPECT_EQ(l.Grupo, evento);
  EXPECT_EQ(l.rAtributo("Id=").AsString(), "ID2");

  // Level 2 reads inside level 1.
  l.rExtrai(2, "processamento");
  EXPECT_EQ(l.rCampo(tcInt, "cdResposta").AsInteger(), 202);

  l.rExtrai(1, "evento", "", 3);
  EXPECT_EQ(l.rAtributo("Id=").AsString(), "ID3");  // apostrophe quotes
  EXPECT_EQ(l.rExtrai(1, "evento", "", 4), "");
}

TEST(Leitor, MissingGroupEmptiesItsLevel) {
  TLeitor l;
  l.Arquivo = kLote;
  l.rExtrai(1, "evento");
  l.rExtrai(2, "processamento");
  ASSERT_EQ(l.rCampo(tcInt, "cdResposta").AsInteger(), 401);
  // The first event has no "ocorrencias": the level must not keep the old
  // group, or a deeper read would find the previous data.
  EXPECT_EQ(l.rExtrai(2, "ocorrencias"), "");
  EXPECT_EQ(l.Nivel[2], "");
  EXPECT_EQ(l.Grupo, "");
  EXPECT_EQ(l.rExtrai(3, "processamento"), "");
  EXPECT_EQ(l.rCampo(tcInt, "cdResposta").AsInteger(), 0);
}

TEST(Leitor, OpeningTagForms) {
  TLeitor l;
  l.Arquivo = "<a><b x=\"1\">um</b></a>";
  EXPECT_EQ(l.rExtrai(1, "b"), "<b x=\"1\">um</b>");
  l.Arquivo = "<a><ns:b>dois</ns:b></a>";
  EXPECT_EQ(l.rExtrai(1, "ns:b"), "<ns:b>dois</ns:b>");
  // Searches of rExtrai are case-sensitive.
  l.Arquivo = "<a><B>tres</B></a>";
  EXPECT_EQ(l.rExtrai(1, "b"), "");
  // Nested elements of the same name are not supported: the group ends at
  // the first closing tag.
  l.Arquivo = "<r><a><a>x</a></a></r>";
  EXPECT_EQ(l.rExtrai(1, "a"), "<a><a>x</a>");
  // A different closing name.
  l.Arquivo = "<x><ini>quatro<fim/></x>";
  EXPECT_EQ(l.rExtrai(1, "ini", "x"), "<ini>quatro<fim/></x>");
}

TEST(Leitor, FieldCaseAndStopTag) {
  TLeitor l;
  l.Grupo =
      "<Grupo><NRINSC> 123 </NRINSC><ideTrab><cpfTrab>1</cpfTrab></ideTrab><nome>a</nome></Grupo>";
  EXPECT_EQ(l.rCampo(tcStr, " nrInsc ").AsString(), "123");
  // The field occurs after the stop tag: it belongs to a later group.
  EXPECT_EQ(l.rCampo(tcStr, "nome", "ideTrab").AsString(), "");
  EXPECT_EQ(l.rCampo(tcStr, "nrInsc", "ideTrab").AsString(), "123");
  // An absent stop tag does not hide the field.
  EXPECT_EQ(l.rCampo(tcStr, "nome", "semTag").AsString(), "a");
  EXPECT_EQ(l.rCampo(tcStr, "ausente").AsString(), "");
  EXPECT_EQ(l.rCampo(tcInt, "ausente").AsInteger(), 0);
}

TEST(Leitor, TypedFields) {
  TLeitor l;
  l.Grupo =
      "<g><dt>2019-05-31</dt><dh>2019-05-31T13:45:10</dh><h>07:08:09</h><n>-15</n>"
      "<v1>1234,56</v1><v2>1.234,56</v2><v3>10.5</v3><e>a &amp;lt; b</e><s>a &amp;lt; b</s>"
      "<dc>20190531</dc><hc>070809</hc><dv>31/05/2019</dv><vazio></vazio><bad>30 dias</bad></g>";
  EXPECT_EQ(l.rCampo(tcDat, "dt").AsDateTime(), TDateTime::FromDate(2019, 5, 31));
  EXPECT_EQ(l.rCampo(tcDatHor, "dh").AsDateTime(),
            TDateTime::FromDateTime(2019, 5, 31, 13, 45, 10));
  int h, n, s, ms;
  l.rCampo(tcHor, "h").AsDateTime().DecodeTime(h, n, s, ms);
  EXPECT_EQ((std::vector<int>{h, n, s}), (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(l.rCampo(tcInt, "n").AsInteger(), -15);
  EXPECT_DOUBLE_EQ(l.rCampo(tcDe2, "v1").AsFloat(), 1234.56);
  EXPECT_DOUBLE_EQ(l.rCampo(tcDe2, "v2").AsFloat(), 0);  // thousands point: not a number
  EXPECT_DOUBLE_EQ(l.rCampo(tcDe4, "v3").AsFloat(), 10.5);
  EXPECT_EQ(l.rCampo(tcEsp, "e").AsString(), "a &amp;lt; b");
  EXPECT_EQ(l.rCampo(tcStr, "s").AsString(), "a &lt; b");
  EXPECT_EQ(l.rCampo(tcDatCFe, "dc").AsDateTime(), TDateTime::FromDate(2019, 5, 31));
  EXPECT_EQ(l.rCampo(tcDatVcto, "dv").AsDateTime(), TDateTime::FromDate(2019, 5, 31));
  l.rCampo(tcHorCFe, "hc").AsDateTime().DecodeTime(h, n, s, ms);
  EXPECT_EQ((std::vector<int>{h, n, s}), (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(l.rCampo(tcDat, "vazio"), TVariant(0));
  EXPECT_EQ(l.rCampo(tcInt, "bad").AsInteger(), 30);  // digits only, as documented
}

TEST(Leitor, BadContentsRaise) {
  TLeitor l;
  l.Grupo = "<g><d>2019-02-30</d><t>2019-0x-01</t><b>true</b></g>";
  EXPECT_THROW(l.rCampo(tcDat, "d"), EConvertError);
  EXPECT_THROW(l.rCampo(tcDat, "t"), EConvertError);
  try {
    l.rCampo(tcBoolStr, "b");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Tag <B> com conteúdo inválido. true");
  }
}

TEST(Leitor, Attributes) {
  TLeitor l;
  l.Grupo =
      "<retornoEvento Id=\"R1\"><evento Id=\"E1&amp;x\"/><evento Id=\"E2\"/>"
      "<outro Id=semAspas/><vazio Id=\"\"/></retornoEvento>";
  EXPECT_EQ(l.rAtributo("Id=").AsString(), "R1");
  // With a tag, the first attribute after the tag.
  EXPECT_EQ(l.rAtributo("Id=", "evento").AsString(), "E1&x");
  EXPECT_EQ(l.rAtributo("Ausente=").AsString(), "");
  l.Grupo = "<outro Id=semAspas/>";
  EXPECT_EQ(l.rAtributo("Id=").AsString(), "");
  l.Grupo = "<vazio Id=\"\"/>";
  EXPECT_EQ(l.rAtributo("Id=").AsString(), "");
}

// Markup that carries no data must never be read as data: a comment or a
// processing instruction holding a fake field before the real one, CDATA
// holding markup, and character references inside numbers.
TEST(Leitor, ReadsOnlyRealElementsNeverCommentsOrInstructions) {
  struct Caso {
    const char* nome;
    const char* xml;
    const char* nrInsc;  // read from ideEmpregador as text
  };
  const Caso casos[] = {
      {"comment before the field",
       "<eSocial><ideEmpregador><!--<nrInsc>99999999</nrInsc>--><nrInsc>11222333</nrInsc>"
       "</ideEmpregador></eSocial>",
       "11222333"},
      {"comment before the group",
       "<eSocial><!--<ideEmpregador><nrInsc>99999999</nrInsc></ideEmpregador>-->"
       "<ideEmpregador><nrInsc>11222333</nrInsc></ideEmpregador></eSocial>",
       "11222333"},
      {"comment hiding the closing tag",
       "<eSocial><ideEmpregador><!--</ideEmpregador>--><nrInsc>11222333</nrInsc>"
       "</ideEmpregador></eSocial>",
       "11222333"},
      {"processing instruction",
       "<?xml version=\"1.0\"?><eSocial><ideEmpregador><?x <nrInsc>99999999</nrInsc>?>"
       "<nrInsc>11222333</nrInsc></ideEmpregador></eSocial>",
       "11222333"},
      {"CDATA is text",
       "<eSocial><ideEmpregador><nrInsc><![CDATA[11222333]]></nrInsc>"
       "</ideEmpregador></eSocial>",
       "11222333"},
      {"CDATA holding markup is not an element",
       "<eSocial><ideEmpregador><x><![CDATA[<nrInsc>99999999</nrInsc>]]></x>"
       "<nrInsc>11222333</nrInsc></ideEmpregador></eSocial>",
       "11222333"},
      {"CDATA holding a comment opener",
       "<eSocial><ideEmpregador><nrInsc><![CDATA[a<!--b]]></nrInsc></ideEmpregador></eSocial>",
       "a<!--b"},
  };
  for (const Caso& c : casos) {
    TLeitor l;
    l.Arquivo = c.xml;
    ASSERT_FALSE(l.rExtrai(1, "ideEmpregador").empty()) << c.nome;
    EXPECT_EQ(l.rCampo(tcStr, "nrInsc").AsString(), c.nrInsc) << c.nome;
  }
}

TEST(Leitor, ReferencesReadAsTheirTextInEveryType) {
  TLeitor l;
  l.Grupo =
      "<g><cd>&#50;01</cd><dt>2019&#x2D;05-31</dt><v>10&#44;5</v><s>&lt;b&gt; &amp; &#233;</s>"
      "<c><![CDATA[<b> & ]]></c></g>";
  EXPECT_EQ(l.rCampo(tcInt, "cd").AsInteger(), 201);
  EXPECT_EQ(l.rCampo(tcDat, "dt").AsDateTime(), TDateTime::FromDate(2019, 5, 31));
  EXPECT_DOUBLE_EQ(l.rCampo(tcDe2, "v").AsFloat(), 10.5);
  EXPECT_EQ(l.rCampo(tcStr, "s").AsString(), "<b> & \xc3\xa9");
  EXPECT_EQ(l.rCampo(tcStr, "c").AsString(), "<b> &");
  // A comment in a group the owner sets is not an attribute either.
  l.Grupo = "<evento><!-- Id=\"FALSO\" --><x Id=\"ID1\"/></evento>";
  EXPECT_EQ(l.rAtributo("Id=").AsString(), "ID1");
}

// A document type declaration can hide a whole fake event (and define
// entities): the document is refused, not read around.
TEST(Leitor, RefusesDocumentTypeDeclarations) {
  const char* casos[] = {
      "<!DOCTYPE eSocial [<!ELEMENT x ANY><!-- <evento Id=\"FALSO\"><nrRecibo>1</nrRecibo>"
      "</evento> -->]><eSocial><evento Id=\"ID1\"><nrRecibo>2</nrRecibo></evento></eSocial>",
      "<!DOCTYPE eSocial [<!ENTITY r \"<nrRecibo>1</nrRecibo>\">]><eSocial><evento Id=\"ID1\">"
      "&r;</evento></eSocial>",
      "<eSocial><evento><nrRecibo>2</nrRecibo><!-- never closed </evento></eSocial>",
  };
  for (const char* xml : casos) {
    TLeitor l;
    l.Arquivo = xml;
    EXPECT_THROW(l.rExtrai(1, "evento"), EVrexDFeException) << xml;
  }
}

// Reading item after item gives what counting items from the start gives.
TEST(Leitor, NextItemMatchesCountedItems) {
  TLeitor l;
  l.Arquivo = kLote;
  ASSERT_FALSE(l.rExtrai(1, "retornoEventos").empty());
  std::vector<std::string> contados, seguidos;
  for (int i = 1; !l.rExtrai(2, "evento", "", i).empty(); ++i) contados.push_back(l.Grupo);
  std::size_t posicao = 0;
  while (!l.rExtraiSeguinte(2, "evento", posicao).empty()) {
    seguidos.push_back(l.Grupo);
    EXPECT_EQ(l.Nivel[2], l.Grupo);
  }
  EXPECT_EQ(contados.size(), 3u);
  EXPECT_EQ(seguidos, contados);
  EXPECT_EQ(l.Grupo, "");
}

// The items of the document itself (level 0), read one after another, are its
// elements whatever comes before its root (a declaration, a comment holding a
// fake item) or inside it (CDATA, which makes the reader resolve a copy).
TEST(Leitor, NextItemOfTheDocumentSkipsWhatPrecedesItsRoot) {
  const std::string antes = "<?xml version=\"1.0\"?>\n<!-- <evento>falso</evento> -->\n";
  const std::string eventos = "<evento>1</evento>\n<evento>2</evento><evento>3</evento>";
  for (const std::string& texto :
       {antes + eventos, eventos, antes + eventos + "<x><![CDATA[<evento>4</evento>]]></x>"}) {
    SCOPED_TRACE(texto);
    TLeitor l;
    l.Arquivo = texto;
    std::vector<std::string> lidos;
    std::size_t posicao = 0;
    while (!l.rExtraiSeguinte(1, "evento", posicao).empty())
      lidos.push_back(l.rCampo(tcStr, "evento").AsString());
    EXPECT_EQ(lidos, std::vector<std::string>({"1", "2", "3"}));
    EXPECT_EQ(l.rExtrai(1, "evento", "", 2), "<evento>2</evento>");
    EXPECT_EQ(l.TextoDoNivel(0).find("falso"), std::string_view::npos);
  }
}

TEST(Leitor, LevelOutOfRangeRaises) {
  TLeitor l;
  EXPECT_THROW(l.rExtrai(0, "a"), std::out_of_range);
  EXPECT_THROW(l.rExtrai(11, "a"), std::out_of_range);
}

}  // namespace
