// xBase engine throughput on a table of 1,000,000 rows: sequential scan,
// keyed seeks, appends with two tags maintained, and one equality query
// answered through a CDX tag against the same query by full scan.
// Targets: >= 2,000,000 rows/s scanned, >= 200,000 seeks/s, tag query at
// least 50 times faster than the scan.
//
// Then the same reads through SQL and through the table on the employee table
// of the sample company's largest size (FUNCIONA, 99,999 rows of 120 columns,
// 1,585 bytes each, with its index files): a full scan reading two columns of
// every row, and a look-up of one employee by its code reading every column.
// Targets: the scan through SQL within 2 times the table's walk, the look-up
// through SQL within 3 times the table's seek.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/xbase/field_codec.h"
#include "platform/xbase/query.h"
#include "platform/xbase/table.h"

using namespace xbase;

namespace {

constexpr uint32_t kRows = 1000000;

std::string Code(uint32_t i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "C%08u", i);
  return buf;
}

// Writes the big table directly (one buffered pass), then builds its tags.
struct TBigTable {
  std::filesystem::path dir;
  std::unique_ptr<TConnection> conn;

  TBigTable() {
    dir = std::filesystem::temp_directory_path() / "kv-bench-xbase";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    conn = std::make_unique<TConnection>(dir.string());
    conn->SyncWrites = false;
    TTable::Create(*conn, "BIG",
                   {{"CODIGO", 'C', 10}, {"NOME", 'C', 30}, {"VALOR", 'N', 12, 2}, {"DATA", 'D'}},
                   {});
    TFile f;
    f.Open(dir / "BIG.DBF", true);
    TDbfHeader h = ReadDbfHeader(f);
    h.recordCount = kRows;
    std::string header = BuildDbfHeader(h);
    f.WriteAt(0, header.data(), header.size());
    std::string block;
    std::string rec(h.recordLength, ' ');
    std::mt19937 rng(1);
    uint64_t offset = h.headerLength;
    for (uint32_t i = 1; i <= kRows; ++i) {
      rec[0] = ' ';
      PutFieldText(h.fields[0], rec.data(), Code(i));
      PutFieldText(h.fields[1], rec.data(), "Nome " + std::to_string(rng() % 100000));
      PutFieldNumber(h.fields[2], rec.data(), (rng() % 1000000) / 100.0);
      PutFieldDate(h.fields[3], rec.data(),
                   TDateTime::FromDate(2000 + i % 20, 1 + i % 12, 1 + i % 28).value);
      block += rec;
      if (block.size() > (1 << 22) || i == kRows) {
        f.WriteAt(offset, block.data(), block.size());
        offset += block.size();
        block.clear();
      }
    }
    f.WriteAt(offset, "\x1A", 1);
    f.Close();
    TTable t(*conn, "BIG");
    t.Open();
    t.CreateIndex({{"BIGCOD", "CODIGO", "", "", false, false},
                   {"BIGNOME", "UPPER(NOME)", "", "", false, false}});
  }
  ~TBigTable() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

TBigTable& Big() {
  static TBigTable big;
  return big;
}

void BM_SequentialScan(benchmark::State& state) {
  TTable t(*Big().conn, "BIG", {{}, "", true});
  t.Open();
  TField valor = t.FieldByName("VALOR");
  int64_t rows = 0;
  double sum = 0;
  for (auto _ : state) {
    for (t.First(); !t.Eof(); t.Next()) {
      sum += valor.AsFloat();
      ++rows;
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(rows);
}
BENCHMARK(BM_SequentialScan)->Unit(benchmark::kMillisecond);

void BM_KeyedSeek(benchmark::State& state) {
  TTable t(*Big().conn, "BIG", {{}, "BIGCOD", true});
  t.Open();
  std::mt19937 rng(2);
  int64_t found = 0, seeks = 0;
  for (auto _ : state) {
    found += t.FindKey({TValue(Code(1 + rng() % kRows))}) ? 1 : 0;
    ++seeks;
  }
  if (found != seeks) state.SkipWithError("chave não encontrada");
  state.SetItemsProcessed(seeks);
}
BENCHMARK(BM_KeyedSeek);

// The equality query `sql` on CODIGO (parameter :c) with the same random keys,
// each finding its one row.
void ConsultarCodigos(benchmark::State& state, const char* sql) {
  TQuery q(*Big().conn);
  q.SetSQL(sql);
  std::mt19937 rng(3);
  for (auto _ : state) {
    q.ParamByName("c") = TValue(Code(1 + rng() % kRows));
    q.Open();
    if (q.RecordCount() != 1) state.SkipWithError("linha não encontrada");
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_QueryThroughTag(benchmark::State& state) {
  ConsultarCodigos(state, "select * from BIG where CODIGO = :c");
}
BENCHMARK(BM_QueryThroughTag)->Unit(benchmark::kMicrosecond);

void BM_QueryByFullScan(benchmark::State& state) {
  // The unary plus hides the column from the planner: the same equality,
  // answered by reading every row.
  ConsultarCodigos(state, "select * from BIG where +CODIGO = :c");
}
BENCHMARK(BM_QueryByFullScan)->Unit(benchmark::kMillisecond);

void BM_AppendTwoTags(benchmark::State& state) {
  bool sync = state.range(0) != 0;
  Big().conn->SyncWrites = sync;
  TTable t(*Big().conn, "BIG");
  t.Open();
  std::mt19937 rng(4);
  uint32_t next = kRows + 1 + static_cast<uint32_t>(state.range(0)) * 10000000u;
  for (auto _ : state) {
    t.Append();
    t.FieldByName("CODIGO").SetAsString(Code(next++));
    t.FieldByName("NOME").SetAsString("Novo " + std::to_string(rng() % 100000));
    t.FieldByName("VALOR").SetAsFloat(1.5);
    t.Post();
  }
  Big().conn->SyncWrites = false;
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(sync ? "com fdatasync" : "sem fdatasync");
}
BENCHMARK(BM_AppendTwoTags)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- the employee table, through SQL and through the table

constexpr int kEmployees = 99999;

// The sample company's largest size, written once for the run under the temporary folder.
struct TSampleCompany {
  std::filesystem::path root;
  std::unique_ptr<TConnection> conn;

  TSampleCompany() {
    root = std::filesystem::temp_directory_path() /
           ("kv-bench-xbase-company-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const std::string command = std::string(KV_SAMPLE_COMPANY) + " '" + root.string() +
                                "' --employees " + std::to_string(kEmployees) + " > /dev/null";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("sample-company failed");
    conn = std::make_unique<TConnection>((root / "FIRMA1").string());
    // The data module opens the table with its index files, which registers them for SQL.
    TTable t(*conn, "FUNCIONA", {{"FOCODFUN.CDX", "FODATFUN.CDX", "FONOMFUN.CDX"}, "FOCODFUN"});
    t.Open();
  }
  ~TSampleCompany() {
    conn.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

TSampleCompany& Company() {
  static TSampleCompany company;
  return company;
}

std::string EmployeeCode(uint32_t i) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%05u", i);
  return buf;
}

void BM_FuncionaTableWalk(benchmark::State& state) {
  TTable t(*Company().conn, "FUNCIONA");
  t.Open();
  TField codigo = t.FieldByName("CODIGO_FUN");
  TField nome = t.FieldByName("NOME_FUN");
  int64_t rows = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    for (t.First(); !t.Eof(); t.Next()) {
      bytes += codigo.AsString().size() + nome.AsString().size();
      ++rows;
    }
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(rows);
}
BENCHMARK(BM_FuncionaTableWalk)->Unit(benchmark::kMillisecond);

void BM_FuncionaSqlScan(benchmark::State& state) {
  TQuery q(*Company().conn);
  q.SetSQL("select CODIGO_FUN, NOME_FUN from FUNCIONA");
  int64_t rows = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      bytes += q.Fields(0).AsString().size() + q.Fields(1).AsString().size();
      ++rows;
    }
  }
  if (rows != int64_t{kEmployees} * state.iterations()) state.SkipWithError("linhas faltando");
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(rows);
}
BENCHMARK(BM_FuncionaSqlScan)->Unit(benchmark::kMillisecond);

// One employee by its code, every column read, as a builder reads its worker.
void BM_FuncionaTableSeek(benchmark::State& state) {
  TTable t(*Company().conn, "FUNCIONA", {{}, "FOCODFUN"});
  t.Open();
  std::mt19937 rng(5);
  int64_t found = 0, seeks = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    if (t.FindKey({TValue(EmployeeCode(1 + rng() % kEmployees))})) {
      ++found;
      for (int f = 0; f < t.FieldCount(); ++f) bytes += t.Fields(f).AsString().size();
    }
    ++seeks;
  }
  if (found != seeks) state.SkipWithError("funcionário não encontrado");
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(seeks);
}
BENCHMARK(BM_FuncionaTableSeek);

void BM_FuncionaSqlLookup(benchmark::State& state) {
  TQuery q(*Company().conn);
  q.SetSQL("select * from FUNCIONA where CODIGO_FUN = :c");
  std::mt19937 rng(5);
  int64_t found = 0, seeks = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    q.ParamByName("c") = TValue(EmployeeCode(1 + rng() % kEmployees));
    q.Open();
    if (q.RecordCount() == 1) {
      ++found;
      for (int f = 0; f < q.FieldCount(); ++f) bytes += q.Fields(f).AsString().size();
    }
    ++seeks;
  }
  if (found != seeks) state.SkipWithError("funcionário não encontrado");
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(seeks);
}
BENCHMARK(BM_FuncionaSqlLookup);

}  // namespace
