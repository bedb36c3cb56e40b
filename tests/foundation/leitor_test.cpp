#include "foundation/xml/leitor.h"

#include <gtest/gtest.h>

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

TEST(Leitor, LevelOutOfRangeRaises) {
  TLeitor l;
  EXPECT_THROW(l.rExtrai(0, "a"), std::out_of_range);
  EXPECT_THROW(l.rExtrai(11, "a"), std::out_of_range);
}

}  // namespace
