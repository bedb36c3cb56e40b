// The whole initial load of a sample company through the batch page's three
// stages, end to end on loopback: the employer and tables, the workers'
// non-periodic events, the month's remuneration and payments, each run
// building, signing, validating and saving its events, sending them as one
// lot over HTTPS with the client certificate to the local eSocial simulator
// (lots of up to 50), and the lots queried between runs without waiting.
// Kinds whose builders this version lacks are skipped by the stages (they
// say so) and counted in no figure. Times are this process's CPU time.
//
// The company's size is the benchmark's argument (KVESOCIAL_BENCH_EMPLOYEES
// replaces it, e.g. 10000). Counters: events per second; events; peak
// resident memory (kB).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/etapas_lote.h"
#include "bench/bench_support.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/schemas.h"

namespace {

int64_t LinhasDoHistorico(TDMeSocial& dm) {
  return static_cast<int64_t>(dm.adst_ES_HIST().RecordCount());
}

void BM_CargaInicialPelasEtapas(benchmark::State& state) {
  if (kvtest::SchemasDir().empty()) {
    state.SkipWithError("esquemas oficiais ausentes (ESOCIAL_SCHEMAS)");
    return;
  }
  const char* env = std::getenv("KVESOCIAL_BENCH_EMPLOYEES");
  const int64_t empregados = env && *env ? std::atoll(env) : state.range(0);
  int64_t eventos = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto r = std::make_unique<kvtest::TRodadaTeste>("--employees " + std::to_string(empregados));
    r->Roteiro("query = final\n");
    TfrmeSocial& frm = r->frm();
    frm.edt_MES_FOLHA.Text = "2019-03";
    frm.cbbPerApurLote.Items = {"Mensal", "Anual"};
    frm.cbbPerApurLote.ItemIndex = 0;
    TEnvioLote lote(frm);
    state.ResumeTiming();

    for (TCheckBox* c : {&frm.c_Lote_1000, &frm.c_Lote_1005, &frm.c_Lote_1020, &frm.c_Lote_1030,
                         &frm.c_Lote_1050, &frm.c_Lote_1010, &frm.c_Lote_2200, &frm.c_Lote_2300,
                         &frm.c_Lote_2230, &frm.c_Lote_1200, &frm.c_Lote_1210})
      c->Checked = true;
    lote.Bnt_Lote_TabelasClick();

    state.PauseTiming();
    eventos += LinhasDoHistorico(frm.DM());
    r.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(eventos);
  state.counters["eventos/s"] =
      benchmark::Counter(static_cast<double>(eventos), benchmark::Counter::kIsRate);
  state.counters["eventos"] =
      benchmark::Counter(static_cast<double>(eventos), benchmark::Counter::kAvgIterations);
  state.counters["pico_kB"] = static_cast<double>(bench::MemoriaKb("VmHWM"));
}
BENCHMARK(BM_CargaInicialPelasEtapas)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
