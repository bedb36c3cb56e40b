// The sample company the tests and the demo stand on.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "platform/xbase/query.h"
#include "platform/xbase/table.h"
#include "tests/support/scratch_dir.h"
#include "tools/sample_company/catalogue.h"
#include "xbase_test_util.h"

using namespace xbase;

namespace {

// For each weight list the check digit is the sum of digit times weight, taken mod 11: with
// remainder r, CPF and CNPJ use 0 when r < 2 and 11 − r otherwise, while PIS uses 11 − r unless
// that is 10 or 11, then 0; e.g. r = 1 gives 0 both ways and r = 5 gives 6.
bool CheckDigitsOk(const std::string& d, const std::vector<int>& w1, const std::vector<int>& w2,
                   bool pis) {
  auto digit = [&](const std::vector<int>& w) {
    int sum = 0;
    for (size_t i = 0; i < w.size(); ++i) sum += (d[i] - '0') * w[i];
    int r = sum % 11;
    if (pis) return (11 - r) >= 10 ? 0 : 11 - r;
    return r < 2 ? 0 : 11 - r;
  };
  // The length check comes first, so the digit positions read afterwards always exist: one check
  // digit when w2 is empty, otherwise two.
  if (d.size() != w1.size() + (w2.empty() ? 1 : 2)) return false;
  if (digit(w1) != d[w1.size()] - '0') return false;
  // w2 is one weight longer than w1, so its check digit sits right after the first one.
  return w2.empty() || digit(w2) == d[w2.size()] - '0';
}
// 9 weighted digits plus 2 check digits: 11 characters.
bool ValidCpf(const std::string& c) {
  return CheckDigitsOk(c, {10, 9, 8, 7, 6, 5, 4, 3, 2}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}, false);
}
// 12 weighted digits plus 2 check digits: 14 characters.
bool ValidCnpj(const std::string& c) {
  return CheckDigitsOk(c, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2},
                       {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}, false);
}
// 10 weighted digits and one check digit, using the PIS remainder rule.
bool ValidPis(const std::string& p) {
  return CheckDigitsOk(p, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}, {}, true);
}

// Index files of each dataset, as the data module opens them.
const std::map<std::string, std::vector<std::string>> kIndexFiles = {
    {"FUNCIONA", {"FOCODFUN.CDX", "FODATFUN.CDX", "FONOMFUN.CDX"}},
    {"FODEPEND", {"FOCODDEP.CDX"}},
    {"FUNCAO", {"FOCODFC.CDX", "FONOMFC.CDX"}},
    {"EVENTOS", {"FOCODEVE.CDX", "FODESEVE.CDX"}},
    {"FOPLANO", {"FOCODPLA.CDX"}},
    {"SECAO", {"FOCODSEC.CDX"}},
    {"FOHORAR", {"FOCODHOR.cdx"}},
    {"FOCADAUT", {"FOCCDAUT.CDX"}},
    {"FOAUTONO", {"FOCODAUT.CDX", "FONOMAUT.CDX"}},
    {"FUNAFA", {"FOCODAFA.CDX", "FOFUNAFA.CDX"}},
    {"AUTAFA", {"FOCODAAU.CDX", "FOFUNAAU.CDX"}},
    {"FORECISA", {"FOCODREC.CDX"}},
    {"ES_HIST", {"ESCODHIS.CDX", "ESREGHIS.CDX"}},
    {"ES_HINFB", {"ESCODHFB.CDX"}},
    {"ES_HINFC", {"ESCODHFC.CDX"}},
};

}  // namespace

// Opens the sample company's tables as the application does, checks the columns it writes back,
// the document numbers, the control file and the empty history.
TEST(XBaseSampleCompany, LayoutDocumentsAndControlFile) {
  const auto& root = xbtest::SampleRoot();
  TConnection company((root / "FIRMA1").string());
  TConnection shared((root / "FIRMA0").string());
  TConnection raiz(root.string());
  // Datasets open with the tag the data module makes active.
  const std::vector<std::pair<std::string, std::string>> active = {
      {"FUNCIONA", "FOCODFUN"}, {"FODEPEND", "FOCODDEP"}, {"FUNCAO", "FOCODFC"},
      {"EVENTOS", "FOCODEVE"},  {"FOPLANO", "FOCODEVE"},  {"SECAO", "FOCODSEC"},
      {"FOHORAR", "FOCODHOR"},  {"FOCADAUT", "FOCCDAUT"}, {"FOAUTONO", "FOCODAUT"},
      {"FUNAFA", "FOCODAFA"},   {"FORECISA", "FOCODREC"}, {"ES_HIST", "ESCODHIS"}};
  // Each table opens with every index file listed for it in kIndexFiles and the given active tag.
  for (const auto& [table, tag] : active) {
    TTable t(company, table, {kIndexFiles.at(table), tag});
    EXPECT_NO_THROW(t.Open()) << table;
  }
  for (const auto& [table, tag] : std::vector<std::pair<std::string, std::string>>{
           {"SINDICAT", "FOCODSID"}, {"FOENTIDA", "FOCODENT"}}) {
    // Tables in the shared folder keep their index in a file named after the tag.
    TTable t(shared, table, {{tag + ".CDX"}, tag});
    EXPECT_NO_THROW(t.Open()) << table;
  }
  // Tables without the usual extension.
  for (const char* name : {"ES1210PA", "ES1210F", "ES1210IA", "ES_HINFC"}) {
    // The file must exist under exactly this name, with no extension added.
    EXPECT_TRUE(std::filesystem::exists(root / "FIRMA1" / name)) << name;
    TTable t(company, name);
    EXPECT_NO_THROW(t.Open()) << name;
  }
  // Columns the application writes back.
  const std::map<std::string, std::vector<std::string>> writes = {
      {"ES_1000", {"NO_REG", "CDES_REG"}},
      {"ES_1005", {"NO_REG", "CDES_REG"}},
      {"ES_1020", {"NO_REG", "CDES_REG"}},
      {"ES_PROCJ", {"COD_REG", "CDES_REG"}},
      {"FUNCIONA", {"CODIGO_FUN", "CDES_REG", "REG_PRELIM", "P_2205", "P_2206"}},
      {"FUNCAO", {"COD_FUNC", "CDES_REG"}},
      {"EVENTOS", {"CODIGO_EVE", "CDES_REG"}},
      {"FOTABESC", {"COD_ESC", "CDES_REG"}},
      {"FOCADAUT", {"CODCAD_AUT", "CDES_REG"}},
      {"FOAUTONO", {"CODAUT_AUT", "CDES_REG"}},
      {"FORECISA", {"CODFUN_REC", "CDES_REG"}},
      {"FUNAFA", {"CODIGO_AFA", "CDES_REG"}}};
  for (const auto& [table, cols] : writes) {
    TTable t(company, table);
    t.Open();
    for (const auto& c : cols) EXPECT_TRUE(t.HasField(c)) << table << "." << c;
  }
  // Valid document numbers.
  TTable dados(company, "DADOS");
  dados.Open();
  // The CGC field must pass the CNPJ check, and its characters 9 to 12 must be "0001".
  EXPECT_TRUE(ValidCnpj(dados.FieldByName("CGC").AsString()));
  EXPECT_EQ(dados.FieldByName("CGC").AsString().substr(8, 4), "0001");
  EXPECT_TRUE(ValidCpf(dados.FieldByName("CPF_BU").AsString()));
  EXPECT_EQ(dados.FieldByName("MES_FO").AsString(), "03/2019");
  TTable fun(company, "FUNCIONA");
  fun.Open();
  int n = 0;
  // Every employee's CPF and PIS must pass, and the loop counts rows to confirm 40 employees.
  for (fun.First(); !fun.Eof(); fun.Next(), ++n) {
    EXPECT_TRUE(ValidCpf(fun.FieldByName("CPF_FUN").AsString()))
        << fun.FieldByName("CPF_FUN").AsString();
    EXPECT_TRUE(ValidPis(fun.FieldByName("NO_PIS_FUN").AsString()))
        << fun.FieldByName("NO_PIS_FUN").AsString();
  }
  EXPECT_EQ(n, 40);
  TTable aut(company, "FOCADAUT");
  aut.Open();
  for (aut.First(); !aut.Eof(); aut.Next())
    EXPECT_TRUE(ValidCpf(aut.FieldByName("CPF_AUT").AsString()));
  // The control file deciphers to the copy identifier.
  TTable ctl(raiz, "CONTROLE.KV");
  ctl.Open();
  const std::string key = "OrvaloKVeSocialChaveDaCopiaInstaladaControleKVabcd";
  // The length is pinned because the index arithmetic below assumes exactly 50 key characters.
  ASSERT_EQ(key.size(), 50u);
  std::string cipher = std::string(TrimRight(ctl.FieldByName("CAMPO1").AsBytes()));
  std::string plain;
  for (size_t i = 0; i < cipher.size(); ++i) {
    // The first 50 bytes use key positions 0 to 49, after which the cycle skips position 0: i = 50
    // uses 1, i = 98 uses 49, i = 99 uses 1 again.
    size_t k = i < 50 ? i : 1 + (i - 50) % 49;
    // Subtracting the key byte mod 256 undoes an addition done when the field was written.
    plain.push_back(static_cast<char>(
        (static_cast<unsigned char>(cipher[i]) - static_cast<unsigned char>(key[k])) & 0xFF));
  }
  // Characters 0–1 and 3–5 of the result are compared; position 2 is left out.
  EXPECT_EQ(plain.substr(0, 2) + plain.substr(3, 3), "07123") << plain;
  // The empty history with its indexes.
  TTable hist(company, "ES_HIST", {kIndexFiles.at("ES_HIST"), "ESCODHIS"});
  hist.Open();
  EXPECT_EQ(hist.RecordCount(), 0u);
  // Two tags, one from each of the table's two index files.
  EXPECT_EQ(hist.Tags().size(), 2u);
}

// For each table in kIndexFiles, the engine's index check must find no problem, and when the Perl
// reader is installed its entry count for each tag must match the engine's.
TEST(XBaseSampleCompany, EveryIndexAgreesWithItsTableForBothReaders) {
  const auto& root = xbtest::SampleRoot();
  TConnection company((root / "FIRMA1").string());
  for (const auto& [table, files] : kIndexFiles) {
    TTable t(company, table, {files, ""});
    t.Open();
    auto problems = t.CheckIndexes(true);
    EXPECT_TRUE(problems.empty()) << table << ": "
                                  << (problems.empty() ? "" : problems[0].description);
    if (!xbtest::HavePerlXBase()) continue;
    for (const auto& tag : t.Tags()) {
      std::string file;
      // The file is chosen by a stem equal to the tag name, so FOCODHOR.cdx matches FOCODHOR
      // despite its lower-case extension; a tag with no such file is looked up in the first file.
      for (const auto& f : files) {
        if (std::filesystem::path(f).stem().string() == tag.name) file = f;
      }
      if (file.empty()) file = files.front();
      auto dump = xbtest::PerlIndexDump(root / "FIRMA1" / file, tag.name, "char");
      // Only the number of entries is compared, not the keys.
      EXPECT_EQ(dump.size(), t.IndexEntries(tag.name).size()) << table << " " << tag.name;
    }
  }
}

// The column names of DBF files as python3-dbf reads their headers, one line per file
// ("a,b,c"); files without the .dbf extension (and their memo files) are read from copies.
const char* kPythonColumns = R"PY(
import sys, os, shutil, tempfile, dbf
tmp = tempfile.mkdtemp()
for i, name in enumerate(sys.argv[1:]):
    copy = os.path.join(tmp, 't%d.dbf' % i)
    shutil.copyfile(name, copy)
    memo = os.path.splitext(name)[0] + '.FPT'
    if os.path.exists(memo):
        shutil.copyfile(memo, os.path.join(tmp, 't%d.fpt' % i))
    print(','.join(dbf.Table(copy).field_names))
shutil.rmtree(tmp)
)PY";

// With --parts-columns every table holds exactly the parts' columns of the catalogue, as an
// independent reader (python3-dbf) sees the header, and no column this project added; every
// index agrees with its table, and a tag whose key changes without an added column agrees
// for the Perl reader too.
TEST(XBaseSampleCompany, PartsColumnsOnlyWithThatOption) {
  // Without python3-dbf the test fails under CI and is skipped elsewhere, since the header check
  // below needs that reader.
  if (!xbtest::HavePythonDbf()) {
    if (xbtest::UnderCi()) FAIL() << "python3-dbf ausente";
    GTEST_SKIP() << "python3-dbf ausente";
  }
  kvtest::ScratchDir dir("kvxbase-parts");
  // A three-employee company is enough for header and index checks.
  kvtest::WriteSampleCompany(dir.path(), "--employees 3 --parts-columns");
  auto pasta = [&](const sample::TTableDef& d) {
    return d.folder == sample::TFolder::Root     ? dir.path()
           : d.folder == sample::TFolder::Shared ? dir.path() / "FIRMA0"
                                                 : dir.path() / "FIRMA1";
  };
  // All catalogue files go to one run of the script, one argument each in catalogue order.
  std::string comando = "/usr/bin/python3 -c " + xbtest::ShellQuote(kPythonColumns);
  for (const sample::TTableDef& d : sample::Catalogue())
    comando += " " + xbtest::ShellQuote((pasta(d) / d.file).string());
  int st = 0;
  // Standard error is merged in so a failing script prints its traceback with the assertion.
  std::istringstream lidas(xbtest::Run(comando + " 2>&1", &st));
  ASSERT_EQ(st, 0) << lidas.str();

  TConnection company((dir.path() / "FIRMA1").string());
  for (const sample::TTableDef& d : sample::Catalogue()) {
    SCOPED_TRACE(d.name);
    std::string esperado;
    for (const std::string& c : d.PartsColumns()) {
      if (!esperado.empty()) esperado += ",";
      // The expected names are lower-cased before the comparison.
      for (char ch : c) esperado += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    std::string colunas;
    // Lines are read in catalogue order, so each line pairs with the table at that position in the
    // command.
    std::getline(lidas, colunas);
    EXPECT_EQ(colunas, esperado);
    // Only company tables with indexes are opened, because the connection points at FIRMA1.
    if (d.indexes.empty() || d.folder != sample::TFolder::Company) continue;
    std::vector<std::string> arquivos;
    for (const auto& i : d.indexes) arquivos.push_back(i.file);
    TTable t(company, d.file, {arquivos, ""});
    t.Open();
    const auto problemas = t.CheckIndexes(true);
    EXPECT_TRUE(problemas.empty()) << problemas.front().description;
    for (const auto& i : d.indexes) {
      if (i.partsTags.empty() || !xbtest::HavePerlXBase()) continue;
      // A parts tag must hold one entry per row, so the Perl dump size is compared with the row
      // count.
      for (const auto& tag : i.partsTags)
        EXPECT_EQ(xbtest::PerlIndexDump(dir.path() / "FIRMA1" / i.file, tag.name, "char").size(),
                  t.RecordCount())
            << tag.name;
    }
  }
  // NR_ID in ES_HIST is one of the columns the catalogue marks as added by this project.
  EXPECT_TRUE(sample::TableDef("ES_HIST").Added("NR_ID"));
}

// The tool is run from a working folder with a relative root: every table, memo files
// included, opens through the relative folder (once joined twice). A size whose codes the
// five-character employee code cannot hold is refused before anything is written.
TEST(XBaseSampleCompany, RelativeRootAndSizeLimit) {
  kvtest::ScratchDir dir("kvxbase-relative");
  const std::string tool = std::string(KV_BINARY_DIR) + "/tools/sample_company/sample-company";
  int st = 0;
  // The tool runs inside the scratch folder with the relative root "co", so every path it writes
  // is relative.
  std::string out = xbtest::Run("cd " + xbtest::ShellQuote(dir.path().string()) + " && " +
                                    xbtest::ShellQuote(tool) + " co --employees 30 2>&1",
                                &st);
  ASSERT_EQ(st, 0) << out;

  std::filesystem::path antes = std::filesystem::current_path();
  // The working directory is process-wide, so it is restored on both the normal path and an
  // exception, or later tests would resolve paths from the scratch folder.
  std::filesystem::current_path(dir.path());
  std::string nome;
  try {
    // Opening through the same relative path checks that the stored paths, memo files included,
    // still resolve.
    TConnection company("co/FIRMA1");
    TTable funciona(company, "FUNCIONA");
    funciona.Open();
    EXPECT_EQ(funciona.RecordCount(), 30u);
    nome = funciona.FieldByName("NOME_FUN").AsString();
  } catch (...) {
    std::filesystem::current_path(antes);
    throw;
  }
  std::filesystem::current_path(antes);
  EXPECT_FALSE(nome.empty());

  // 100000 employees cannot fit five-character codes, which stop at 99999; the tool must fail,
  // name that range and leave no FIRMA1 folder behind.
  out = xbtest::Run(xbtest::ShellQuote(tool) + " " +
                        xbtest::ShellQuote((dir.path() / "grande").string()) +
                        " --employees 100000 2>&1",
                    &st);
  EXPECT_NE(st, 0);
  EXPECT_NE(out.find("1..99999"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "grande" / "FIRMA1"));
}
