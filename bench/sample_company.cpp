// The sample company of the largest size the tool writes (99,999 employees: the employee
// code has five digits), wall time of the whole tool run into the build's folder, or
// $KV_BENCH_DIR. Every table is loaded in bulk (one journaled batch per table batch).
// Target: under 5 seconds on one core.
//
//   build/bench/bench_sample_company

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path Pasta() {
  std::filesystem::path base = KV_BINARY_DIR;
  if (const char* env = std::getenv("KV_BENCH_DIR"); env && *env) base = env;
  return base / ("kv-bench-sample-" + std::to_string(::getpid()));
}

void BM_SampleCompany(benchmark::State& state) {
  const std::filesystem::path pasta = Pasta();
  const std::string comando = std::string(KV_SAMPLE_COMPANY) + " '" + pasta.string() +
                              "' --employees " + std::to_string(state.range(0)) + " > /dev/null";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(pasta);
    state.ResumeTiming();
    if (std::system(comando.c_str()) != 0) state.SkipWithError("sample-company failed");
  }
  std::filesystem::remove_all(pasta);
  state.counters["employees/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SampleCompany)
    ->Arg(99999)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
