// The generate-and-send run end to end on loopback: the S-1010 walk of a
// sample company with 2,000 payroll items, "Gerar Arquivos e Enviar" pressed
// until nothing is due. Each press builds, signs, validates and saves up to
// 48 events, sends them as one lot over HTTPS with the client certificate to
// the local eSocial simulator, queries the protocol and stores every receipt
// in ES_HIST and CDES_REG. Times are this process's CPU time (the
// application's side; the simulator runs in its own process).
//
// Counters: events per second; lots per walk; peak resident memory (kB); and
// the growth of resident memory from the end of the second lot to the end of
// the walk, which stays flat however many lots a walk sends; beside it the
// growth of the heap's bytes in use (`heap_crescimento_kB`), which tells what
// the program kept from what the allocator kept.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "app/stages/pagina_geracao.h"
#include "bench/bench_support.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/schemas.h"

namespace {

constexpr int kRubricas = 2000;  // active payroll items: 26 of the sample's own and the extra ones

bool NadaDevido(TfrmeSocial& frm) {
  for (const std::string& l : frm.frmAguarde.Memo1.Lines)
    if (l == ">>> Sem Eventos para Enviar <<<") return true;
  return false;
}

void BM_CaminhadaS1010PeloSimulador(benchmark::State& state) {
  if (kvtest::SchemasDir().empty()) {
    state.SkipWithError("esquemas oficiais ausentes (ESOCIAL_SCHEMAS)");
    return;
  }
  int64_t eventos = 0, lotes = 0;
  long crescimento = 0;
  long crescimentoHeap = 0;
  auto heapKb = [] { return static_cast<long>(::mallinfo2().uordblks / 1024); };
  for (auto _ : state) {
    state.PauseTiming();
    auto r = std::make_unique<kvtest::TRodadaTeste>("--employees 5 --payroll-items " +
                                                    std::to_string(kRubricas - 26));
    r->Roteiro("query = final\n");
    TfrmeSocial& frm = r->frm();
    state.ResumeTiming();

    long rssDepoisDoSegundo = 0, heapDepoisDoSegundo = 0;
    for (int lote = 1;; ++lote) {
      r->Avanca(60);  // event Ids carry the time
      frm.cbS1010.Checked = true;
      TPaginaGeracao(frm).btnGerarClick();
      if (NadaDevido(frm)) break;
      if (frm.frmAguarde.Memo1.Lines.Last() != "Geração Finalizada." ||
          !r->prompt().Mensagens.empty()) {
        state.SkipWithError(("a rodada " + std::to_string(lote) +
                             " não terminou: " + frm.frmAguarde.Memo1.Lines.Text())
                                .c_str());
        return;
      }
      eventos += frm.UltimoEnvio().RecordCount();
      ++lotes;
      if (lote == 2) {
        rssDepoisDoSegundo = bench::MemoriaKb("VmRSS");
        heapDepoisDoSegundo = heapKb();
      }
    }
    crescimento = std::max(crescimento, bench::MemoriaKb("VmRSS") - rssDepoisDoSegundo);
    crescimentoHeap = std::max(crescimentoHeap, heapKb() - heapDepoisDoSegundo);

    state.PauseTiming();
    r.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(eventos);
  state.counters["eventos/s"] =
      benchmark::Counter(static_cast<double>(eventos), benchmark::Counter::kIsRate);
  state.counters["lotes"] =
      benchmark::Counter(static_cast<double>(lotes), benchmark::Counter::kAvgIterations);
  state.counters["pico_kB"] = static_cast<double>(bench::MemoriaKb("VmHWM"));
  state.counters["crescimento_kB"] = static_cast<double>(crescimento);
  state.counters["heap_crescimento_kB"] = static_cast<double>(crescimentoHeap);
}
BENCHMARK(BM_CaminhadaS1010PeloSimulador)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace
