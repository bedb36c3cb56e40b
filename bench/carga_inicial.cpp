// The whole initial load of a sample company through the batch page's three
// stages, end to end on loopback: the employer and tables, the workers'
// non-periodic events, the month's remuneration and payments, each run
// building, signing, validating and saving its events, sending them as one
// lot over HTTPS with the client certificate to the local eSocial simulator
// (lots of up to 50; the S-2200 walk sends one lot per worker), and the lots
// queried between runs without waiting. The contract changes (S-2206) are
// no part of an initial load and are left out. The events counted are the
// history's rows at the end. Times are this process's CPU time (the
// simulator runs in its own process).
//
// The company's size is the benchmark's first argument (KVESOCIAL_BENCH_EMPLOYEES
// replaces it, e.g. 10000); the second says where the company lies: 0 a tmpfs
// (/dev/shm), 1 the build's disk (or $KV_BENCH_DIR), each run in the same
// process so the two compare. Counters: events per second of CPU time and of
// wall-clock time; events; peak resident memory (kB); the simulator's CPU
// seconds (from its start to its end), the part of the wall time the
// application spends waiting for its peer, and its peak resident memory
// (`simulador_pico_kB`, which should grow by no more than a small entry per
// event from 200 to 10,000 employees).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "app/stages/etapas_lote.h"
#include "bench/bench_support.h"
#include "foundation/util/text_utils.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/schemas.h"

namespace {

// Ticks the stage boxes, presses "Envia Lote" and unticks them.
void Pressiona(TEtapasLote& lote, std::initializer_list<TCheckBox*> caixas) {
  for (TCheckBox* c : caixas) c->Checked = true;
  lote.Bnt_Lote_TabelasClick();
  for (TCheckBox* c : caixas) c->Checked = false;
}

// CPU seconds of the children this process has waited for.
double CpuDosFilhos() {
  rusage uso{};
  getrusage(RUSAGE_CHILDREN, &uso);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return s(uso.ru_utime) + s(uso.ru_stime);
}

// The history's rows per event kind.
std::map<std::string, int64_t> HistoricoPorEvento(TDMeSocial& dm) {
  std::map<std::string, int64_t> n;
  xbase::TTable& h = dm.adst_ES_HIST();
  for (h.First(); !h.Eof(); h.Next())
    ++n[std::string(TrimView(h.FieldByName("EVENTO").AsString()))];
  return n;
}

// Where the run's company (and its temporary files) go: a tmpfs, or the build's disk.
// Each folder stays until the process ends: files made once for the process (the test
// certificates) live in the first run's.
struct TPastaDaCarga {
  std::filesystem::path caminho;
  explicit TPastaDaCarga(bool disco) {
    std::filesystem::path base = "/dev/shm";
    if (disco || !std::filesystem::is_directory(base)) {
      base = KV_BINARY_DIR;
      if (const char* env = std::getenv("KV_BENCH_DIR"); env && *env) base = env;
    }
    caminho = base / ("kv-bench-carga-" + std::to_string(::getpid()));
    std::filesystem::create_directories(caminho);
  }
  ~TPastaDaCarga() {
    std::error_code ec;
    std::filesystem::remove_all(caminho, ec);
  }
};

const std::filesystem::path& PastaDoDisco(bool disco) {
  static TPastaDaCarga tmpfs(false), disk(true);
  return (disco ? disk : tmpfs).caminho;
}

void BM_CargaInicialPelasEtapas(benchmark::State& state) {
  if (kvtest::SchemasDir().empty()) {
    state.SkipWithError("esquemas oficiais ausentes (ESOCIAL_SCHEMAS)");
    return;
  }
  const std::filesystem::path& pasta = PastaDoDisco(state.range(1) != 0);
  ::setenv("TMPDIR", pasta.c_str(), 1);
  const char* env = std::getenv("KVESOCIAL_BENCH_EMPLOYEES");
  const int64_t empregados = env && *env ? std::atoll(env) : state.range(0);
  int64_t eventos = 0;
  double parede = 0;     // seconds of the presses, on the wall clock
  double simulador = 0;  // the simulator's CPU seconds
  long simuladorPico = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The simulator saves no request here: the real service keeps no copy for us either.
    auto r = std::make_unique<kvtest::TRodadaTeste>("--employees " + std::to_string(empregados),
                                                    std::filesystem::path(), false);
    r->Roteiro("query = final\n");
    TfrmeSocial& frm = r->frm();
    frm.edt_MES_FOLHA.Text = "2019-03";
    frm.cbbPerApurLote.Items = {"Mensal", "Anual"};
    frm.cbbPerApurLote.ItemIndex = 0;
    TEtapasLote lote{r->inicio().Etapas()};
    const double filhosAntes = CpuDosFilhos();  // the sample company's, already waited for
    state.ResumeTiming();
    const auto inicio = std::chrono::steady_clock::now();

    // One press per stage, as a user presses them: the sample company keeps
    // back a leave with an unknown health professional on purpose, and its
    // validation line stops the stages at the next stop test.
    Pressiona(lote, {&frm.c_Lote_1000, &frm.c_Lote_1005, &frm.c_Lote_1020, &frm.c_Lote_1030,
                     &frm.c_Lote_1050, &frm.c_Lote_1010});
    Pressiona(lote, {&frm.c_Lote_2200, &frm.c_Lote_2300, &frm.c_Lote_2230});
    Pressiona(lote, {&frm.c_Lote_1200, &frm.c_Lote_1210});

    state.PauseTiming();
    parede += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    // A kind of every stage must have been sent, or the figure means little.
    const auto porEvento = HistoricoPorEvento(frm.DM());
    for (const char* tipo : {"S-1000", "S-1010", "S-2200", "S-2300", "S-1200", "S-1210"}) {
      if (!porEvento.count(tipo)) {
        state.SkipWithError((std::string(tipo) + " não foi enviado").c_str());
        return;
      }
    }
    for (const auto& [tipo, n] : porEvento) eventos += n;
    simuladorPico = bench::MemoriaKb("VmHWM", std::to_string(r->servico->Processo().pid()));
    r.reset();  // stops the simulator and waits for it
    simulador += CpuDosFilhos() - filhosAntes;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(eventos);
  state.counters["eventos/s"] =
      benchmark::Counter(static_cast<double>(eventos), benchmark::Counter::kIsRate);
  state.counters["eventos/s_parede"] = parede > 0 ? static_cast<double>(eventos) / parede : 0;
  state.counters["eventos"] =
      benchmark::Counter(static_cast<double>(eventos), benchmark::Counter::kAvgIterations);
  state.counters["simulador_cpu_s"] = simulador;
  state.counters["simulador_pico_kB"] = static_cast<double>(simuladorPico);
  state.counters["pico_kB"] = static_cast<double>(bench::MemoriaKb("VmHWM"));
  ::unsetenv("TMPDIR");
}
BENCHMARK(BM_CargaInicialPelasEtapas)
    ->ArgNames({"empregados", "disco"})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
