// Reading a processed-batch answer: N events, each with its receipt, contract portrait and
// three worker totalizers (S-5001, S-5002, S-5003), about 12 KB per event, through
// TRetConsultaLote as the protocol query reads it. Reading must grow linearly with the
// answer (the complexity line should say O(N)); a 1,600-event answer is about 19 MB.
// `pico_MB` is the process's peak resident memory while the answer is read, over what it
// held before the answer was made (the answer's own text counts), and `pico/resposta` its
// ratio to the answer's size: within 4 times.
//
//   build/bench/bench_answer_reading

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench/bench_support.h"
#include "esocial/service/ret_consulta_lote.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_text.h"

namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(KV_SOURCE_DIR) + "/tests/fixtures/service/" + name,
                   std::ios::binary);
  if (!in) throw std::runtime_error("fixture not found: " + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Tot(const std::string& tipo, const std::string& fixture) {
  return "<tot tipo=\"" + tipo + "\">" + RemoveXmlDeclaration(Fixture(fixture)) + "</tot>";
}

// The contract answer's one event repeated `eventos` times under distinct Ids, with the
// totalizers added to each.
std::string Resposta(int eventos) {
  const std::string modelo = Fixture("ret_consulta_contrato.xml");
  const std::size_t inicio = modelo.find("<evento ");
  const std::size_t fim = modelo.find("</evento>", inicio);
  const std::string id = "ID1123456780000002024030109000000001";
  std::string evento = modelo.substr(inicio, fim - inicio) + Tot("S5001", "s5001_dois_estab.xml") +
                       Tot("S5002", "s5002_pgto_exterior.xml") +
                       Tot("S5003", "s5003_completo.xml") + "</evento>";
  const std::size_t posId = evento.find(id);
  std::string corpo;
  for (int i = 0; i < eventos; ++i) {
    evento.replace(posId + id.size() - 5, 5, FormatIntZeros(i, 5));
    corpo += evento;
  }
  return modelo.substr(0, inicio) + corpo + modelo.substr(modelo.find("</evento>") + 9);
}

// Starts the process's peak resident memory again from what it holds now.
void ZeraPico() {
  ::malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_LerRetornoDoLote(benchmark::State& state) {
  ::malloc_trim(0);
  const long antes = bench::MemoriaKb("VmRSS");
  const std::string resposta = Resposta(static_cast<int>(state.range(0)));
  ZeraPico();
  for (auto _ : state) {
    TRetConsultaLote ret;
    ret.Leitor.Arquivo = resposta;
    if (!ret.LerXml() || ret.RetEventos.Count() != state.range(0))
      state.SkipWithError(("answer not read: " + ret.MsgErro()).c_str());
  }
  const double pico = static_cast<double>(bench::MemoriaKb("VmHWM") - antes) * 1024;
  state.counters["pico_MB"] = pico / 1e6;
  state.counters["resposta_MB"] = static_cast<double>(resposta.size()) / 1e6;
  state.counters["pico/resposta"] = pico / static_cast<double>(resposta.size());
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(resposta.size()));
  state.counters["events/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LerRetornoDoLote)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Arg(1600)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
