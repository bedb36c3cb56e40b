// The generation dispatcher over a large sample company (10,000 employees,
// 2,000 payroll items): the employer and establishment events, the
// payroll-item walk with its history lookup and item positioning per row,
// and the month's remuneration and payments walks.
// The walk's rate must not fall as the history grows: both lookups are
// keyed, never a scan.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "app/builders/apoio_construcao.h"
#include "app/core/dm_esocial.h"
#include "app/core/prompt_roteiro.h"
#include "app/run/rodada.h"
#include "app/startup/inicio_programa.h"
#include "bench/bench_support.h"
#include "esocial/events/eventos.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFuncionarios = 10000;
constexpr int kRubricas = 2000;  // active payroll items: 26 of the sample's own and the extra ones

// A sample installation written once per process and removed at exit.
class TInstalacao {
 public:
  TInstalacao() {
    raiz_ =
        fs::temp_directory_path() / ("kvbench-geracao-" + std::to_string(std::random_device()()));
    fs::create_directories(raiz_);
    const std::string comando = std::string(KV_SAMPLE_COMPANY) + " '" + raiz_.string() +
                                "' --employees " + std::to_string(kFuncionarios) +
                                " --payroll-items " + std::to_string(kRubricas - 26) +
                                " > /dev/null";
    if (std::system(comando.c_str()) != 0) throw std::runtime_error("sample-company falhou");
  }
  ~TInstalacao() {
    std::error_code ec;
    fs::remove_all(raiz_, ec);
  }
  const fs::path& Raiz() const { return raiz_; }

 private:
  fs::path raiz_;
};

const TInstalacao& Instalacao() {
  static TInstalacao instalacao;
  return instalacao;
}

// The application core over the company, as a run sees it.
struct TNucleo {
  TPromptRoteiro prompt;
  TDMeSocial dm{prompt};
  TInicioPrograma inicio{dm, prompt};
  TfrmeSocial& frm = inicio.frm();

  TNucleo() {
    const fs::path& raiz = Instalacao().Raiz();
    dm.Conecta((raiz / "FIRMA1").string(), (raiz / "FIRMA0").string(), raiz.string());
    if (!dm.AbreTabelas()) throw std::runtime_error("AbreTabelas falhou");
    frm.edt_MES_FOLHA.Text = "2019-03";
    frm.Ganchos().Aguarda = [](int) {};
    frm.Ganchos().Relogio = [] { return TDateTime::FromDateTime(2019, 4, 15, 10, 20, 30); };
    frm.edt_IDEMPREGADO.Text = dm.adst_DADOS().FieldByName("CGC").AsString();
    frm.edt_EMPRESANOME.Text = "Empresa";
    frm.edt_INI_VALIDAD_TABELAS.Text = "2018-01";
    frm.edt_MES_FOLHA.Text = "2019-03";
  }
  void NovaExecucao() {
    frm.VrexeSocial1().Eventos().Clear();
    frm.frmAguarde.Memo1.Lines.Clear();
  }
  // History rows of other record kinds, so the lookups search a full table.
  void AcrescentaHistorico(int linhas) {
    // Set-up only: no flush to disk after every row.
    dm.adsceSocial_EMPRESA().SyncWrites = false;
    xbase::TTable& h = dm.adst_ES_HIST();
    for (int i = 0; i < linhas; ++i) {
      h.Append();
      h.FieldByName("COD_REG").SetAsInteger(static_cast<int64_t>(h.RecordCount()) + 1);
      h.FieldByName("EVENTO").SetAsString("S-2200");
      h.FieldByName("TIPO_REG").SetAsInteger(51);
      h.FieldByName("REGISTRO").SetAsString(std::to_string(10000 + i));
      h.FieldByName("OPCAO").SetAsInteger(1);
      h.FieldByName("NR_RECIBO").SetAsString("1.2." + std::to_string(i));
      h.Post();
    }
    dm.adsceSocial_EMPRESA().SyncWrites = true;
  }
};

void BM_EmpregadorEEstabelecimentos(benchmark::State& state) {
  TNucleo n;
  n.frm.cbS1000.Checked = n.frm.cbS1005.Checked = true;
  int64_t eventos = 0;
  for (auto _ : state) {
    n.NovaExecucao();
    TRodada rodada(n.frm, n.frm.EntradaDaJanela());
    rodada.ConstroiEventos();
    eventos += rodada.Envio().RecordCount();
  }
  if (!n.frm.ColetorValidacoes().Texto().empty())
    state.SkipWithError(n.frm.ColetorValidacoes().Texto().c_str());
  state.counters["linhas/s"] =
      benchmark::Counter(static_cast<double>(eventos), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmpregadorEEstabelecimentos)->Unit(benchmark::kMillisecond);

// The whole payroll-item table in one validate-only run (no cap), with
// `state.range(0)` history rows already stored.
void BM_VarreduraRubricas(benchmark::State& state) {
  TNucleo n;
  n.AcrescentaHistorico(static_cast<int>(state.range(0)));
  n.frm.cbS1010.Checked = true;
  n.frm.check_Somente_Validar.Checked = true;
  int64_t linhas = 0;
  for (auto _ : state) {
    n.NovaExecucao();
    n.dm.adst_EVENTOS().First();
    TRodada rodada(n.frm, n.frm.EntradaDaJanela());
    rodada.ConstroiEventos();
    linhas += n.dm.adst_EVENTOS().RecordCount();
    if (rodada.Envio().RecordCount() != kRubricas)
      state.SkipWithError("walk built the wrong count");
  }
  state.counters["linhas/s"] =
      benchmark::Counter(static_cast<double>(linhas), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VarreduraRubricas)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

// The month's remuneration (S-1200) or payments (S-1210) walk: one run's
// worth of workers per iteration (the dispatcher stops after 49 events), each
// event built from the worker's staging rows and their detail queries; with
// the second argument 1 also written, signed, validated against the official
// XSDs and saved, as a run does before sending. As the batch step does, the
// month's CPF query is opened once for the whole month and each run goes on
// after the group the last one stopped on; it is opened again when the month
// is walked to its end. Peak memory (max RSS, MB) is reported: it must not
// grow with the company's size.
void BM_TrabalhadoresDoMes(benchmark::State& state) {
  TNucleo n;
  const bool remuneracao = state.range(0) == 1200;
  const bool gera = state.range(1) == 1;
  const fs::path pasta =
      fs::temp_directory_path() / ("kvbench-geracao-xml-" + std::to_string(::getpid()));
  if (gera) {
    if (bench::PastaSchemas().empty()) {
      state.SkipWithError("schemas not found (set ESOCIAL_SCHEMAS)");
      return;
    }
    bench::ConfigurarComponente(n.frm.VrexeSocial1(), "PADARIA BENCH LTDA:11222333000181");
    n.frm.VrexeSocial1().Configuracoes().Geral().SetVersaoDF(TVersaoeSocial::ve02_04_02);
    fs::create_directories(pasta);
  }
  (remuneracao ? n.frm.cbS1200 : n.frm.cbS1210).Checked = true;
  xbase::TQuery& grupos = remuneracao ? n.dm.ADSq_ES1200CPFMes() : n.dm.ADSq_ES1210CPFMes();
  auto abreMes = [&grupos] {
    grupos.Close();
    grupos.ParamByName("xPeriodo") = "2019-03";
    grupos.ParamByName("xIndApur") = 1;
    grupos.Open();
  };
  abreMes();
  int64_t eventos = 0;
  for (auto _ : state) {
    n.NovaExecucao();
    if (grupos.Eof()) abreMes();
    TRodada rodada(n.frm, n.frm.EntradaDaJanela());
    rodada.ConstroiEventos();
    // The walk stopped on the group of its last event: the next run goes on after it.
    grupos.Next();
    if (!n.frm.ColetorValidacoes().Texto().empty())
      state.SkipWithError(n.frm.ColetorValidacoes().Texto().c_str());
    if (gera) {
      n.frm.VrexeSocial1().Eventos().GerarXMLs();
      n.frm.VrexeSocial1().Eventos().SaveToFiles(pasta.string());
    }
    eventos += rodada.Envio().RecordCount();
  }
  std::error_code ec;
  fs::remove_all(pasta, ec);
  state.counters["eventos/s"] =
      benchmark::Counter(static_cast<double>(eventos), benchmark::Counter::kIsRate);
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  state.counters["pico_MB"] = static_cast<double>(uso.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_TrabalhadoresDoMes)
    ->Args({1200, 0})
    ->Args({1210, 0})
    ->Args({1200, 1})
    ->Args({1210, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
