// Every field type and code page written by the engine reads back the same,
// through the engine and through python3-dbf.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/xbase/errors.h"
#include "platform/xbase/table.h"
#include "tests/support/scratch_dir.h"
#include "xbase_test_util.h"

using namespace xbase;

namespace {

// A connection to a scratch folder without flushes (tests need no power-loss
// safety).
struct TQuietConnection : TConnection {
  // Sets SyncWrites after the base constructor has run, so each connection built from a scratch
  // folder through this type starts without flushes.
  explicit TQuietConnection(const kvtest::ScratchDir& dir) : TConnection(dir.path().string()) {
    SyncWrites = false;
  }
};

}  // namespace

// Three rows covering every field type are appended, the table is closed and reopened, and each
// value is read back through the engine's typed getters and then, when python3-dbf is present,
// compared with that reader's text for the same file.
TEST(XBaseRoundTrip, EveryFieldTypeReadsBackThroughEngineAndPython) {
  kvtest::ScratchDir dir("xbrt");
  TConnection conn(dir.path().string());
  // Same effect as TQuietConnection, set by hand on a plain connection.
  conn.SyncWrites = false;
  // Each entry is name, type letter, width and decimals; entries given without a width leave it to
  // the engine, and the trailing {} keeps the default create options.
  TTable::Create(conn, "TIPOS",
                 {{"TEXTO", 'C', 20},
                  {"INTEIRO", 'N', 8},
                  {"VALOR", 'N', 12, 2},
                  {"FLUTUA", 'F', 14, 4},
                  {"DATA", 'D'},
                  {"ATIVO", 'L'},
                  {"CONTA", 'I'},
                  {"MOEDA", 'Y'},
                  {"MOMENTO", 'T'},
                  {"DUPLO", 'B'},
                  {"NOTA", 'M'}},
                 {});
  TTable t(conn, "TIPOS");
  t.Open();
  struct TRow {
    std::string text;
    int64_t integer;
    double value, flt;
    std::string date;
    bool active;
    int64_t count;
    double money;
    double dbl;
    std::string memo;
  };
  // The first row has accented text and a leap day, the second only empty or zero values, the
  // third negative and boundary numbers (2147483647 is the largest signed 32-bit value) with a
  // memo of 3004 characters.
  std::vector<TRow> rows = {
      {"Ação São João", 12345678, 1234.56, -12.3456, "29/02/2016", true, -7, 1234.5678, 0.125,
       "memo curto"},
      {"", 0, 0, 0, "", false, 0, 0, 0, ""},
      {"cedilha ç Ç ã õ é", -999999, -0.01, 99999.9999, "31/12/1999", false, 2147483647, -0.0001,
       -1e10, std::string(3000, 'x') + " fim"},
  };
  for (const auto& r : rows) {
    t.Append();
    t.FieldByName("TEXTO").SetAsString(r.text);
    t.FieldByName("INTEIRO").SetAsInteger(r.integer);
    t.FieldByName("VALOR").SetAsCurrency(r.value);
    t.FieldByName("FLUTUA").SetAsFloat(r.flt);
    t.FieldByName("DATA").SetAsString(r.date);
    t.FieldByName("ATIVO").SetAsBoolean(r.active);
    t.FieldByName("CONTA").SetAsInteger(r.count);
    t.FieldByName("MOEDA").SetAsFloat(r.money);
    // Every row gets the same timestamp, so the read loop compares it with one fixed text.
    t.FieldByName("MOMENTO").SetAsDateTime(TDateTime::FromDateTime(2019, 3, 4, 13, 14, 15));
    t.FieldByName("DUPLO").SetAsFloat(r.dbl);
    t.FieldByName("NOTA").SetAsString(r.memo);
    t.Post();
  }
  // Closing and reopening makes the loop below read the rows after a fresh Open rather than
  // straight after the Posts.
  t.Close();
  t.Open();
  size_t i = 0;
  // The counter advances with Next, and the check after the loop that it equals rows.size()
  // catches a table that reads back fewer rows than were appended.
  for (t.First(); !t.Eof(); t.Next(), ++i) {
    const TRow& r = rows[i];
    EXPECT_EQ(t.FieldByName("TEXTO").AsString(), r.text);
    EXPECT_EQ(t.FieldByName("INTEIRO").AsInteger(), r.integer);
    // VALOR must come back as exactly the same double through the currency getter, while FLUTUA
    // and MOEDA get a 1e-9 tolerance.
    EXPECT_DOUBLE_EQ(t.FieldByName("VALOR").AsCurrency(), r.value);
    EXPECT_NEAR(t.FieldByName("FLUTUA").AsFloat(), r.flt, 1e-9);
    EXPECT_EQ(t.FieldByName("DATA").AsString(), r.date);
    EXPECT_EQ(t.FieldByName("ATIVO").AsBoolean(), r.active);
    EXPECT_EQ(t.FieldByName("CONTA").AsInteger(), r.count);
    EXPECT_NEAR(t.FieldByName("MOEDA").AsFloat(), r.money, 1e-9);
    EXPECT_EQ(t.FieldByName("MOMENTO").AsString(), "04/03/2019 13:14:15");
    EXPECT_DOUBLE_EQ(t.FieldByName("DUPLO").AsFloat(), r.dbl);
    EXPECT_EQ(t.FieldByName("NOTA").AsString(), r.memo);
  }
  EXPECT_EQ(i, rows.size());
  // An empty date reads as the unset date and as "".
  t.GoTo(2);
  EXPECT_TRUE(t.FieldByName("DATA").AsDateTime().IsZero());
  EXPECT_TRUE(t.FieldByName("DATA").IsEmpty());

  // Outside CI a missing python3-dbf only skips the rest; under CI it fails, so the comparison
  // with an independent reader cannot quietly stop running there.
  if (!xbtest::HavePythonDbf()) {
    if (xbtest::UnderCi()) FAIL() << "python3-dbf ausente (scripts/install-deps.sh o instala)";
    GTEST_SKIP() << "python3-dbf ausente";
  }
  // One string per row with its fields joined by '|'; the first string is printed when the count
  // is wrong.
  auto py = xbtest::PythonDbfRows(t.FilePath());
  ASSERT_EQ(py.size(), 3u) << (py.empty() ? "" : py[0]);
  // The other reader writes dates as year-month-day and logicals as T or F, unlike the engine's
  // day/month/year text.
  EXPECT_EQ(py[0],
            "Ação São João|12345678|1234.56|-12.3456|2016-02-29|T|-7|1234.5678|2019-03-04 "
            "13:14:15|0.125|memo curto");
  // rfind from position 0 can only match at the start, so this checks a prefix and leaves the rest
  // of the third row uncompared.
  EXPECT_EQ(py[2].rfind("cedilha ç Ç ã õ é|-999999|-0.01|99999.9999|1999-12-31|F|2147483647|", 0),
            0u)
      << py[2];
}

// Each page gets its own scratch folder and table; the expected text shows characters the page
// cannot hold turned into '?', such as the dash in CP850 and ã in CP437.
TEST(XBaseRoundTrip, CodePagesConvertAndMarkUnmappable) {
  struct TCase {
    const char* page;
    uint8_t driver;
    std::string in;
    std::string out;
  };
  const TCase cases[] = {
      {"CP850", 0x02, "Conceição – Ñandú ß", "Conceição ? Ñandú ß"},
      {"CP437", 0x01, "São Paulo", "S?o Paulo"},  // CP437 has no ã
      {"CP1252", 0x03, "Açúcar €", "Açúcar €"},
      {"CP860", 0x24, "Coração ÕÃ", "Coração ÕÃ"},
  };
  for (const auto& c : cases) {
    kvtest::ScratchDir dir("xbcp");
    TQuietConnection conn(dir);
    TTable::TCreateOptions o;
    o.codePage = c.page;
    TTable::Create(conn, "CP", {{"TXT", 'C', 40}}, o);
    TTable t(conn, "CP");
    t.Open();
    t.Append();
    t.FieldByName("TXT").SetAsString(c.in);
    t.Post();
    // The page named at create decides the driver byte the table reports, e.g. CP860 gives 0x24.
    EXPECT_EQ(t.CodePage().DriverByte(), c.driver) << c.page;
    t.First();
    EXPECT_EQ(t.FieldByName("TXT").AsString(), c.out) << c.page;
  }
  // Invalid UTF-8 becomes '?' too; a driver byte of 0 reads as CP850.
  EXPECT_EQ(TCodePage::ByName("CP850").FromUTF8("a\xff"
                                                "b"),
            "a?b");
  // A driver byte of 0 falls back to CP850, and the next check converts two bytes of that page
  // back to UTF-8.
  EXPECT_EQ(TCodePage::ForDriverByte(0).Name(), "CP850");
  EXPECT_EQ(TCodePage::ForDriverByte(0).ToUTF8("\x87\x80"), "çÇ");
}

TEST(XBaseRoundTrip, TypedGettersConvertAndRaiseOnBadText) {
  kvtest::ScratchDir dir("xbget");
  TQuietConnection conn(dir);
  TTable::Create(conn, "G", {{"TXT", 'C', 12}, {"NUM", 'N', 10, 3}, {"DAT", 'D'}}, {});
  TTable t(conn, "G");
  t.Open();
  t.Append();
  // Leading blanks and zeros stay in the text, yet AsInteger still parses the value as 42.
  t.FieldByName("TXT").SetAsString("  00042  ");
  // Stored with three decimals, 1234.5675 becomes "1234.568", and AsCurrency then gives 1234.57.
  t.FieldByName("NUM").SetAsFloat(1234.5675);
  t.FieldByName("DAT").SetAsDateTime(TDateTime::FromDate(2018, 1, 15));
  t.Post();
  EXPECT_EQ(t.FieldByName("TXT").AsString(), "  00042");  // trailing blanks only are dropped
  EXPECT_EQ(t.FieldByName("TXT").AsInteger(), 42);
  EXPECT_EQ(t.FieldByName("NUM").AsString(), "1234.568");
  EXPECT_DOUBLE_EQ(t.FieldByName("NUM").AsCurrency(), 1234.57);
  EXPECT_EQ(t.FieldByName("DAT").AsString(), "15/01/2018");
  // Edit starts changes that the Cancel further down throws away, bringing back "  00042".
  t.Edit();
  t.FieldByName("TXT").SetAsString("12/ab");
  EXPECT_THROW(t.FieldByName("TXT").AsInteger(), EConversionError);
  EXPECT_THROW(t.FieldByName("TXT").AsFloat(), EConversionError);
  EXPECT_THROW(t.FieldByName("TXT").AsDateTime(), EConversionError);
  // 1e12 written with three decimals is "1000000000000.000", 17 characters against a width of 10.
  EXPECT_THROW(t.FieldByName("NUM").SetAsFloat(1e12), EConversionError);  // does not fit N(10,3)
  // 31 February does not exist, so the date text is refused rather than rolled over.
  EXPECT_THROW(t.FieldByName("DAT").SetAsString("31/02/2018"), EConversionError);
  EXPECT_THROW(t.FieldByName("NUM").SetAsString("dez"), EConversionError);
  // Text longer than the field is refused and leaves it as it was; blanks beyond the width
  // do not count; a display text may be cut on purpose.
  EXPECT_THROW(t.FieldByName("TXT").SetAsString("texto longo demais para o campo"),
               EConversionError);
  // The refused text left the earlier "12/ab" in place.
  EXPECT_EQ(t.FieldByName("TXT").AsString(), "12/ab");
  // Sixteen characters against a width of 12, accepted because only blanks lie past the width.
  t.FieldByName("TXT").SetAsString("cabe certo      ");
  EXPECT_EQ(t.FieldByName("TXT").AsString(), "cabe certo");
  // The twelfth character of the cut text is a blank, which the read drops along with the rest of
  // the trailing blanks.
  t.FieldByName("TXT").SetAsStringTruncated("texto longo demais para o campo");
  EXPECT_EQ(t.FieldByName("TXT").AsString(), "texto longo");  // cut to the 12-character width
  t.Cancel();
  EXPECT_EQ(t.FieldByName("TXT").AsString(), "  00042");
  // Field lookup ignores case: "num" finds NUM.
  EXPECT_TRUE(t.HasField("num"));
  EXPECT_FALSE(t.HasField("NAOEXISTE"));
  // Names come back in the order given at create.
  EXPECT_EQ(t.FieldNames(), (std::vector<std::string>{"TXT", "NUM", "DAT"}));
  EXPECT_THROW(t.FieldByName("NAOEXISTE"), EXBaseError);
}

// The file is built by hand so the engine meets types it does not write (V, Q, G and a null-flags
// column), and the test asserts only that opening and reading succeed.
TEST(XBaseRoundTrip, ReadsOtherFoxProTypesWithoutFailing) {
  // A VFP table with a varchar, a general field and a null-flags column,
  // written byte by byte the way Visual FoxPro does.
  kvtest::ScratchDir dir("xbvfp");
  std::vector<std::tuple<std::string, char, int>> fields = {{"NOME", 'C', 6},
                                                            {"VAR", 'V', 8},
                                                            {"BIN", 'Q', 4},
                                                            {"GERAL", 'G', 4},
                                                            {"_NULLFLAGS", '0', 1}};
  std::string header(32, '\0');
  header[0] = 0x30;
  int reclen = 1;
  for (auto& [n, t, l] : fields) reclen += l;
  // Header size is 32 bytes, 32 per field descriptor, one terminator byte and 263 trailing bytes:
  // with 5 fields, 456, stored low byte first as 0xC8 then 0x01.
  int hlen = 32 + 32 * static_cast<int>(fields.size()) + 1 + 263;
  header[4] = 1;
  header[8] = static_cast<char>(hlen & 0xFF);
  header[9] = static_cast<char>(hlen >> 8);
  // Record length is 1 for the deletion flag plus the field widths, 1+6+8+4+4+1 = 24, which fits
  // in this one byte.
  header[10] = static_cast<char>(reclen);
  // Driver byte 0x03, the one the code page test expects for CP1252.
  header[29] = 0x03;
  int offset = 1;
  for (auto& [n, t, l] : fields) {
    std::string d(32, '\0');
    std::memcpy(d.data(), n.data(), n.size());
    d[11] = t;
    // Each field's offset within the record starts at 1, after the deletion flag.
    d[12] = static_cast<char>(offset);
    d[16] = static_cast<char>(l);
    d[18] = n == "_NULLFLAGS" ? 0x05 : 0;
    header += d;
    offset += l;
  }
  header += '\r';
  header += std::string(263, '\0');
  // The record is 24 bytes: a blank deletion flag, then each field at its declared width, matching
  // reclen.
  std::string record = std::string(" ") + "Z\x82    " + std::string("abc\0\0\0\0\x03", 8) +
                       std::string("\x01\x02\x03\x04", 4) + std::string(4, '\0') +
                       std::string(1, '\0');
  // The file ends with the 0x1A end-of-file byte after the single record.
  std::ofstream(dir.path() / "VFP.DBF", std::ios::binary) << header << record << '\x1A';
  TMemoFile::Create(dir.path() / "VFP.FPT");
  TQuietConnection conn(dir);
  TTable t(conn, "vfp");
  t.Open();
  // The null-flags column is not reported as a field.
  EXPECT_EQ(t.FieldNames(), (std::vector<std::string>{"NOME", "VAR", "BIN", "GERAL"}));
  EXPECT_EQ(t.FieldByName("NOME").AsString(), "Z‚");  // CP1252 byte 0x82
  EXPECT_NO_THROW(t.FieldByName("VAR").AsString());
  EXPECT_NO_THROW(t.FieldByName("BIN").AsString());
}

// A date column holding text that is no date must keep that text and raise on conversion instead
// of being taken for an unset date.
TEST(XBaseRoundTrip, MalformedStoredDateIsNotReadAsEmpty) {
  kvtest::ScratchDir dir("xbbaddate");
  TQuietConnection conn(dir);
  TTable::Create(conn, "D", {{"DATA", 'D'}}, {});
  TTable t(conn, "D");
  t.Open();
  t.Append();
  // SetAsBytes stores the text without date conversion, which is how the malformed value gets in.
  t.FieldByName("DATA").SetAsBytes("2019 3 1");
  t.Post();
  EXPECT_EQ(t.FieldByName("DATA").AsString(), "2019 3 1");
  EXPECT_THROW(t.FieldByName("DATA").AsDateTime(), EConversionError);
  EXPECT_THROW(ParseDate(t.FieldByName("DATA").AsString()), EConversionError);
  EXPECT_FALSE(t.FieldByName("DATA").IsEmpty());
}
