// Remuneration events (S-1200, layout 2.5.00) per second through the whole
// generation path: fill the event objects, write, sign and validate them
// with GerarXML (the XSD compiled once), save the file, the files of each lot
// written together, unflushed, as a lot's files are. Wall time, one core.
// Target: the pipeline at least 0.7 times as many events per second as
// BM_AssinaturaRSA2048, the bare RSA-2048 signature of the same run (every event
// is signed once, so the signature bounds the pipeline; the ratio, unlike the
// rate, holds on a machine whose speed drifts). disk:1 shows what writing the
// files costs on the build's disk; bench_security gives the signing-only and
// validation-only figures.
//
//   build/bench/bench_events [--benchmark_filter=...]
// The schemas come from $ESOCIAL_SCHEMAS or shared/schemas beside the source
// tree (or a folder above it).
//
// Events are signed with a certificate made for the run. Files go to /dev/shm
// (disk:0) and to the build folder, or $KV_BENCH_DIR (disk:1).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "esocial/events/s1200_remun.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/file_utils.h"
#include "foundation/util/text_utils.h"

namespace {

using bench::Rubrica;

TDateTime Data(int a, int m, int d) {
  return TDateTime::FromDate(a, m, d);
}

// A worker's month: the monthly statement with 18 payroll items over two
// establishments and a health plan with two dependants, a holiday statement,
// and agreement differences for two earlier months. About 6 KB of XML.
void Preencher(TEvtRemun& e) {
  e.SetVersaoDF(TVersaoeSocial::ve02_05_00);
  e.ideEvento.IndApuracao = tpIndApuracao::iapuMensal;
  e.ideEvento.perApur = "2019-05";
  e.ideEvento.TpAmb = TpTpAmb::taProducaoRestrita;
  e.ideEvento.ProcEmi = TpProcEmi::peAplicEmpregador;
  e.ideEvento.VerProc = "KVeSocial 1.0";
  e.ideEmpregador.TpInsc = tpTpInsc::tiCNPJ;
  e.ideEmpregador.NrInsc = "11222333000181";
  e.ideTrabalhador.cpfTrab = "52998224725";
  e.ideTrabalhador.nisTrab = "12056412547";

  auto& mensal = e.dmDev.Add();
  mensal.ideDmDev = "FOLHA-2019-05-000123";
  mensal.codCateg = 101;
  for (const char* estab : {"11222333000181", "11222333000262"}) {
    auto& lot = mensal.infoPerApur().ideEstabLot.Add();
    lot.tpInsc = tpTpInsc::tiCNPJ;
    lot.nrInsc = estab;
    lot.codLotacao = "PRODUCAO";
    auto& r = lot.remunPerApur.Add();
    r.matricula = "000123";
    for (int i = 1; i <= 9; ++i)
      Rubrica(r.itensRemun, FormatIntZeros(i * 10, 4), i, 100.0 * i + 0.35);
    r.infoAgNocivo().grauExp = tpGrauExp::ge1;
  }
  auto& op = mensal.infoPerApur()
                 .ideEstabLot.Items(0)
                 .remunPerApur.Items(0)
                 .infoSaudeColet()
                 .detOper.Add();
  op.cnpjOper = "11444777000161";
  op.regANS = "123456";
  op.vrPgTit = 350.00;
  for (const char* nome : {"Maria da Conceição Souza", "João Pedro Souza"}) {
    auto& dep = op.detPlano.Add();
    dep.tpDep = tpTpDep::tdFilhoOuEnteado;
    dep.nmDep = nome;
    dep.dtNascto = Data(2012, 7, 1);
    dep.vlrPgDep = 80.00;
  }
  auto& adc = mensal.infoPerAnt().ideADC.Add();
  adc.dtAcConv = Data(2019, 4, 10);
  adc.tpAcConv = tpTpAcConv::tacConvencaoColTrab;
  adc.dsc = "Convenção coletiva 2019/2020";
  adc.remunSuc = tpSimNao::tpNao;
  for (const char* per : {"2019-03", "2019-04"}) {
    auto& periodo = adc.idePeriodo.Add();
    periodo.perRef = per;
    auto& lot = periodo.ideEstabLot.Add();
    lot.tpInsc = tpTpInsc::tiCNPJ;
    lot.nrInsc = "11222333000181";
    lot.codLotacao = "PRODUCAO";
    auto& r = lot.remunPerAnt.Add();
    r.matricula = "000123";
    Rubrica(r.itensRemun, "0500", 0, 87.50);
  }

  auto& ferias = e.dmDev.Add();
  ferias.ideDmDev = "FERIAS-2019-05-000123";
  ferias.codCateg = 101;
  auto& lot = ferias.infoPerApur().ideEstabLot.Add();
  lot.tpInsc = tpTpInsc::tiCNPJ;
  lot.nrInsc = "11222333000181";
  lot.codLotacao = "PRODUCAO";
  auto& r = lot.remunPerApur.Add();
  r.matricula = "000123";
  Rubrica(r.itensRemun, "1500", 30, 2500.00);
  Rubrica(r.itensRemun, "1510", 0, 833.33);
}

// Where the files go: 0, a tmpfs (/dev/shm, leaving the disk's flush out of the figure);
// 1, the build's own disk (or $KV_BENCH_DIR).
std::filesystem::path PastaDeTrabalho(int disco) {
  std::filesystem::path base = "/dev/shm";
  if (disco || !std::filesystem::is_directory(base)) {
    base = KV_BINARY_DIR;
    if (const char* env = std::getenv("KV_BENCH_DIR"); env && *env) base = env;
  }
  return base / ("kv-bench-events-" + std::to_string(::getpid()));
}

// A component as the program sets one up: OpenSSL with the run's PFX,
// libxml2 signer, layout 2.5.00, the official schema folder.
struct Setup {
  TVrexeSocial componente;
  std::string erro;

  Setup() {
    bench::ConfigurarComponente(componente, "PADARIA BENCH LTDA:11222333000181");
    if (!std::filesystem::exists(bench::PastaSchemas() / "evtRemun-v02_05_00.xsd"))
      erro = "schemas not found in " + bench::PastaSchemas().string() + " (set ESOCIAL_SCHEMAS)";
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

// The folder of a disk's runs, removed when the process ends. Kept between the runs of a
// benchmark (the calibration runs and the repetitions), as a lot folder keeps its files:
// removing thousands of files just before the next run is created would price that run's
// files by the file system's reuse of the freed entries (ext4 without a journal scans past
// every inode freed in the last half minute on each create), not by the pipeline.
struct Pasta {
  std::filesystem::path caminho;
  int indice = 0;
  explicit Pasta(int disco) : caminho(PastaDeTrabalho(disco)) {
    std::filesystem::create_directories(caminho);
  }
  // Fills, writes, signs and validates the event; the name of its file in the folder.
  std::string Gerar(TEvtRemun& evento) {
    Preencher(evento);
    evento.GerarXML();
    return (caminho / (OnlyDigits(evento.Id) + "-S-1200-" + std::to_string(indice++))).string();
  }
  ~Pasta() {
    std::error_code ec;
    std::filesystem::remove_all(caminho, ec);
  }
};

Pasta& PastaDoDisco(int disco) {
  static Pasta tmpfs(0), disk(1);
  return disco ? disk : tmpfs;
}

constexpr int kEventosPorLote = 50;

// The whole path of one event: fill, write, sign, validate (GerarXML of an event of the
// component), save; the files of each lot of 50 are written together, unflushed, a new one
// straight under its name, as a recorded lot's are (its record holds their documents and
// writes again one a crash left short). Wall time.
void BM_S1200_Pipeline(benchmark::State& state) {
  Setup& s = Shared();
  if (!s.erro.empty()) {
    state.SkipWithError(s.erro.c_str());
    return;
  }
  Pasta& pasta = PastaDoDisco(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  TFileBatch lote(TFileBatch::TNomes::NoCommit);
  for (auto _ : state) {
    TEvtRemun evento(&s.componente);
    evento.SaveToFile(pasta.Gerar(evento), lote);
    bytes = evento.XML().size();
    if (lote.Count() == kEventosPorLote) lote.Commit(TFileBatch::TNovos::NoLugar);
  }
  lote.Commit(TFileBatch::TNovos::NoLugar);
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes_per_event"] = static_cast<double>(bytes);
}
BENCHMARK(BM_S1200_Pipeline)
    ->ArgName("disk")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The same with one flush per file, as a single event is saved: what the lot's batch saves.
void BM_S1200_PipelineUmFlushPorArquivo(benchmark::State& state) {
  Setup& s = Shared();
  if (!s.erro.empty()) {
    state.SkipWithError(s.erro.c_str());
    return;
  }
  Pasta& pasta = PastaDoDisco(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TEvtRemun evento(&s.componente);
    evento.SaveToFile(pasta.Gerar(evento));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_S1200_PipelineUmFlushPorArquivo)
    ->ArgName("disk")
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The RSA-2048 signature alone with the same key, in the same process as the pipeline: the
// floor under its figure. This machine's speed drifts between runs; the pipeline's figure
// divided by this one does much less.
void BM_AssinaturaRSA2048(benchmark::State& state) {
  Setup& s = Shared();
  const std::string bytes(600, 'x');
  for (auto _ : state) {
    std::string assinatura = s.componente.SSL().CalcHash(bytes, dgstSHA256, outBinary, true);
    benchmark::DoNotOptimize(assinatura);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AssinaturaRSA2048)->Unit(benchmark::kMicrosecond);

// Filling and writing alone (an event without a component only writes): the
// share of the event classes.
void BM_S1200_PreencherGerar(benchmark::State& state) {
  for (auto _ : state) {
    TEvtRemun evento(nullptr);
    Preencher(evento);
    evento.GerarXML();
    benchmark::DoNotOptimize(evento.XML().data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_S1200_PreencherGerar)->Unit(benchmark::kMicrosecond);

}  // namespace
