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
//
// The physical bound of a load is what no program can save: an RSA-2048
// signature per event and three flushes per lot (its record, its answer, its
// query's answers). Both are measured in the same run, on the same core and
// folder: `limite_s` is events times a signature plus lots times three flushes
// (an append and fdatasync of a 4 kB record to a file of the company's
// folder), and `proprio/limite` the application's own CPU time of the presses
// over it (target: within 3 times at 2,500 employees on disk). `ms_cpu/evento`
// is that CPU time per event, which should not grow with the company's size.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// CPU seconds of this process (the application: the simulator is a child).
double CpuProprio() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return s(uso.ru_utime) + s(uso.ru_stime);
}

// Seconds of one RSA-2048 signature of a SHA-256 digest (median of 101).
double SegundosAssinatura() {
  EVP_PKEY* chave = EVP_RSA_gen(2048);
  const std::string texto(600, 's');  // about a SignedInfo's canonical text
  std::vector<double> vezes;
  for (int i = 0; i < 101; ++i) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned char assinatura[512];
    size_t tamanho = sizeof assinatura;
    const auto t0 = std::chrono::steady_clock::now();
    EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, chave);
    EVP_DigestSign(ctx, assinatura, &tamanho, reinterpret_cast<const unsigned char*>(texto.data()),
                   texto.size());
    vezes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    EVP_MD_CTX_free(ctx);
  }
  EVP_PKEY_free(chave);
  std::nth_element(vezes.begin(), vezes.begin() + 50, vezes.end());
  return vezes[50];
}

// Seconds of one flush in `pasta`: a 4 kB record appended and fdatasync'd (median of 31).
double SegundosFlush(const std::filesystem::path& pasta) {
  const std::filesystem::path arquivo = pasta / "flush-medido.log";
  const int fd = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  const std::string registro(4096, 'r');
  std::vector<double> vezes;
  for (int i = 0; i < 31; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    if (::write(fd, registro.data(), registro.size()) < 0 || ::fdatasync(fd) != 0) break;
    vezes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  ::close(fd);
  std::filesystem::remove(arquivo);
  if (vezes.empty()) return 0;
  std::nth_element(vezes.begin(), vezes.begin() + vezes.size() / 2, vezes.end());
  return vezes[vezes.size() / 2];
}

// The lots the load recorded: their numbers only grow.
int64_t LotesGravados(TDMeSocial& dm) {
  int64_t maior = 0;
  xbase::TTable& t = dm.Tabela("adst_ES_LOTE");
  if (!t.IndexName().empty()) t.SetIndexName("");
  for (t.First(); !t.Eof(); t.Next()) maior = std::max(maior, t.FieldByName("LOTE").AsInteger());
  return maior;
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
  double cpuProprio = 0;  // the application's CPU seconds of the presses
  int64_t lotes = 0;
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
    const double cpuAntes = CpuProprio();

    // One press per stage, as a user presses them: the sample company keeps
    // back a leave with an unknown health professional on purpose, and its
    // validation line stops the stages at the next stop test.
    Pressiona(lote, {&frm.c_Lote_1000, &frm.c_Lote_1005, &frm.c_Lote_1020, &frm.c_Lote_1030,
                     &frm.c_Lote_1050, &frm.c_Lote_1010});
    Pressiona(lote, {&frm.c_Lote_2200, &frm.c_Lote_2300, &frm.c_Lote_2230});
    Pressiona(lote, {&frm.c_Lote_1200, &frm.c_Lote_1210});

    state.PauseTiming();
    cpuProprio += CpuProprio() - cpuAntes;
    parede += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    lotes += LotesGravados(frm.DM());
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
  const double limite = static_cast<double>(eventos) * SegundosAssinatura() +
                        3.0 * static_cast<double>(lotes) * SegundosFlush(pasta);
  state.counters["lotes"] =
      benchmark::Counter(static_cast<double>(lotes), benchmark::Counter::kAvgIterations);
  state.counters["cpu_s"] = cpuProprio;
  state.counters["ms_cpu/evento"] =
      eventos > 0 ? 1000 * cpuProprio / static_cast<double>(eventos) : 0;
  state.counters["limite_s"] = limite;
  state.counters["proprio/limite"] = limite > 0 ? cpuProprio / limite : 0;
  ::unsetenv("TMPDIR");
}
BENCHMARK(BM_CargaInicialPelasEtapas)
    ->ArgNames({"empregados", "disco"})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
