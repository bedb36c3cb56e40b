// Key and FOR expressions, and what happens when one is not supported.

#include <gtest/gtest.h>

#include "platform/xbase/errors.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/table.h"
#include "tests/support/scratch_dir.h"

using namespace xbase;

TEST(XBaseExpression, EvaluatesTheFunctionsKeysUse) {
  std::vector<TFieldDef> fields = {
      {"NOME", 'C', 10}, {"VALOR", 'N', 8, 2}, {"DATA", 'D', 8}, {"ATIVO", 'L', 1}};
  // Offsets start at 1, leaving byte 0 of each record for the dBase deletion flag, so NOME sits at
  // 1, VALOR at 11, DATA at 19 and ATIVO at 27, and the record is 28 bytes long.
  uint32_t off = 1;
  for (auto& f : fields) {
    f.offset = off;
    off += f.length;
  }
  const TCodePage& page = TCodePage::ByName("CP850");
  std::string rec(off, ' ');
  // Text is stored in CP850 bytes, and Char results are turned back into UTF-8 before they are
  // compared.
  PutFieldText(fields[0], rec.data(), page.FromUTF8("joão"));
  PutFieldNumber(fields[1], rec.data(), 12.5);
  PutFieldDate(fields[2], rec.data(), TDateTime::FromDate(2019, 3, 7).value);
  PutFieldLogic(fields[3], rec.data(), true);
  struct TCase {
    const char* expr;
    std::string text;  // expected Char result (UTF-8), or "" for others
    double number;
    int logic;  // -1: not logical
  };
  // STR with no width pads to 10 and rounds 12.5 to 13, a number too wide gives asterisks, and '-'
  // moves NOME's trailing blanks after the right operand.
  const TCase cases[] = {
      {"UPPER(NOME)", "JOÃO      ", 0, -1},
      {"NOME+'|'", "joão      |", 0, -1},
      {"NOME-'|'", "joão|      ", 0, -1},
      {"STR(VALOR,8,2)", "   12.50", 0, -1},
      {"STR(VALOR)", "        13", 0, -1},
      {"STR(VALOR,3)", " 13", 0, -1},
      {"STR(123456,3)", "***", 0, -1},
      {"DTOS(DATA)", "20190307", 0, -1},
      {"LEFT(NOME,2)+RIGHT('abc',1)", "joc", 0, -1},
      {"SUBSTR(NOME,2,3)", "oão", 0, -1},
      {"ALLTRIM('  x  ')+'|'", "x|", 0, -1},
      {"PADL('7',3,'0')", "007", 0, -1},
      {"alias->NOME", "joão      ", 0, -1},
      {"VALOR*2+1", "", 26, -1},
      {"VAL('12.5abc')", "", 12.5, -1},
      {"YEAR(DATA)*100+MONTH(DATA)", "", 201903, -1},
      {"IIF(ATIVO, 1, 2)", "", 1, -1},
      {"VALOR > 10 .AND. !DELETED()", "", 0, 1},
      {"NOME = 'jo'", "", 0, 1},   // SET EXACT OFF: prefix
      {"NOME == 'jo'", "", 0, 0},  // exact
      {"'ão' $ NOME", "", 0, 1},
      {"EMPTY(DATA) .OR. .F.", "", 0, 0},
  };
  for (const auto& c : cases) {
    auto e = TExpression::Parse(c.expr, fields, page);
    TExprValue v = e->Evaluate(rec.data(), 1);
    // A non-empty text selects the Char check, and no Char case expects "", so "" can mark the
    // other kinds; logic 0 or 1 selects the Logic check, and anything else is compared as a
    // number.
    if (!c.text.empty()) {
      ASSERT_EQ(v.type, TExprValue::TType::Char) << c.expr;
      EXPECT_EQ(page.ToUTF8(v.s), c.text) << c.expr;
    } else if (c.logic >= 0) {
      ASSERT_EQ(v.type, TExprValue::TType::Logic) << c.expr;
      EXPECT_EQ(v.b, c.logic == 1) << c.expr;
    } else {
      EXPECT_DOUBLE_EQ(v.n, c.number) << c.expr;
    }
  }
  // Unknown functions or fields and malformed syntax must fail in Parse itself, never later in
  // Evaluate.
  for (const char* bad : {"MYFUNC(NOME)", "NOME +", "CAMPO_X", "STR(NOME", "NOME # "}) {
    EXPECT_THROW(TExpression::Parse(bad, fields, page), EIndexError) << bad;
  }
}

TEST(XBaseExpression, UnsupportedKeyRefusesOnlyWritesThatChangeIt) {
  kvtest::ScratchDir dir("xbunsup");
  TConnection conn(dir.path().string());
  conn.SyncWrites = false;
  TTable::Create(conn, "ITEM", {{"CODIGO", 'C', 6}, {"DESCR", 'C', 20}}, {});
  {
    TTable t(conn, "ITEM");
    t.Open();
    t.Append();
    t.FieldByName("CODIGO").SetAsString("A1");
    t.Post();
  }
  // An index written by another engine with a function this one lacks.
  std::vector<std::pair<TTagDef, uint16_t>> tags = {
      {{"ITSOUND", "SOUNDEX(DESCR)", "", "", false, false}, 4}};
  // A one-tag index whose key uses SOUNDEX is built in memory and written straight to disk, so the
  // table finds it as an index that already exists.
  std::string image = TCdxFile::BuildImage(tags, {'C'}, {{{"A000", 1}}}, 0, 1);
  {
    TFile f;
    f.Create(dir.path() / "ITSOUND.CDX");
    f.WriteAt(0, image.data(), image.size());
  }
  TTable t(conn, "ITEM", {{"ITSOUND.CDX"}, ""});
  t.Open();
  ASSERT_EQ(t.Tags().size(), 1u);
  EXPECT_EQ(t.Tags()[0].keyExpression, "SOUNDEX(DESCR)");
  // Its order can still be walked.
  t.SetIndexName("ITSOUND");
  t.First();
  EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "A1");
  // A change outside the key is written; one to the key is refused, clearly.
  t.Edit();
  t.FieldByName("CODIGO").SetAsString("A2");
  t.Post();
  t.Edit();
  // Changing DESCR would change the key, which cannot be computed, so Post must throw an error
  // that names the tag.
  t.FieldByName("DESCR").SetAsString("mudou");
  try {
    t.Post();
    FAIL() << "gravação aceita";
  } catch (const EIndexError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("ITSOUND"), std::string::npos) << m;
    EXPECT_NE(m.find("não calcula"), std::string::npos) << m;
  }
  t.Cancel();
  // An append needs a new key as well, so it is refused too, and the count stays at 1.
  t.Append();
  EXPECT_THROW(t.Post(), EIndexError);
  t.Cancel();
  EXPECT_EQ(t.RecordCount(), 1u);
}
