// The lot of a send: 50 signed remuneration events (S-1200, layout 2.5.00, the most a lot
// may carry) collected from the component's lists, assembled into the envioLoteEventos
// document and validated against EnvioLoteEventos-v1_1_1.xsd (compiled once), as
// TLoteEventos::GerarXML does before every send.
// Target: under 50 ms per lot on one core.
//
//   build/bench/bench_lot [--benchmark_filter=...]
// The schemas come from $ESOCIAL_SCHEMAS or shared/schemas beside the source tree (or a
// folder above it).
// The events are generated and signed once, before timing, with a certificate made for
// the run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "esocial/events/eventos.h"
#include "esocial/service/lote_eventos.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/text_utils.h"

namespace {

constexpr int kEventos = 50;

using bench::Rubrica;

// Worker n's May 2019 at a metal works: salary, overtime, night shift, hazard pay,
// transport and meal deductions, social security and income tax. About 4 KB signed.
void Preencher(TEvtRemun& e, int n) {
  e.Sequencial = n + 1;
  e.ideEvento.IndApuracao = tpIndApuracao::iapuMensal;
  e.ideEvento.perApur = "2019-05";
  e.ideEvento.TpAmb = TpTpAmb::taProducaoRestrita;
  e.ideEvento.ProcEmi = TpProcEmi::peAplicEmpregador;
  e.ideEvento.VerProc = "KVeSocial 1.0";
  e.ideEmpregador.TpInsc = tpTpInsc::tiCNPJ;
  e.ideEmpregador.NrInsc = "11222333000181";
  // Distinct workers: CPF-shaped numbers are enough here, nothing checks their digits.
  e.ideTrabalhador.cpfTrab = FormatIntZeros(52998224000 + n, 11);
  e.ideTrabalhador.nisTrab = FormatIntZeros(12056412000 + n, 11);

  auto& mensal = e.dmDev.Add();
  mensal.ideDmDev = "FOLHA-2019-05-" + FormatIntZeros(n, 6);
  mensal.codCateg = 101;
  auto& lot = mensal.infoPerApur().ideEstabLot.Add();
  lot.tpInsc = tpTpInsc::tiCNPJ;
  lot.nrInsc = "11222333000181";
  lot.codLotacao = "USINAGEM";
  auto& r = lot.remunPerApur.Add();
  r.matricula = FormatIntZeros(n, 6);
  r.indSimples = tpIndSimples::idsNenhum;
  const double salario = 2850.00 + 37.5 * n;
  Rubrica(r.itensRemun, "0001", 220, salario);
  Rubrica(r.itensRemun, "0020", 14, salario / 220 * 14 * 1.5);
  Rubrica(r.itensRemun, "0030", 40, salario / 220 * 40 * 0.2);
  Rubrica(r.itensRemun, "0040", 0, 998.00 * 0.2);
  Rubrica(r.itensRemun, "0310", 0, salario * 0.06);
  Rubrica(r.itensRemun, "0320", 0, 132.00);
  Rubrica(r.itensRemun, "0401", 0, salario * 0.09);
  Rubrica(r.itensRemun, "0402", 0, salario * 0.075 - 142.80);
  r.infoAgNocivo().grauExp = tpGrauExp::ge1;
}

// A component as the program sets one up, holding 50 generated S-1200 events.
struct Preparo {
  TVrexeSocial componente;
  std::string erro;
  std::size_t bytesEventos = 0;

  Preparo() {
    const std::filesystem::path schemas = bench::PastaSchemas();
    if (!std::filesystem::exists(schemas / "EnvioLoteEventos-v1_1_1.xsd")) {
      erro = "schemas not found in " + schemas.string() + " (set ESOCIAL_SCHEMAS)";
      return;
    }
    bench::ConfigurarComponente(componente, "METALURGICA BENCH LTDA:11222333000181");
    componente.Configuracoes().Geral().SetIdTransmissor("11222333000181");
    try {
      for (int n = 0; n < kEventos; ++n)
        Preencher(componente.Eventos().Periodicos.S1200.Add().evtRemun(), n);
      componente.Eventos().GerarXMLs();
    } catch (const std::exception& e) {
      erro = e.what();
    }
    for (const auto& item : componente.Eventos().Periodicos.S1200)
      bytesEventos += item.Evento().XML().size();
  }
};

Preparo& Compartilhado() {
  static Preparo preparo;
  return preparo;
}

// What the send service does before the envelope: identification, collection of the
// 41 lists, the lot text, validation against the lot's XSD.
void BM_Lote50S1200_MontarEValidar(benchmark::State& state) {
  Preparo& p = Compartilhado();
  if (!p.erro.empty()) {
    state.SkipWithError(p.erro.c_str());
    return;
  }
  TLoteEventos lote(p.componente);
  for (auto _ : state) {
    lote.PreencherIdentificacao();
    lote.GerarXML(TeSocialGrupo::Periodicos);
    benchmark::DoNotOptimize(lote.XML().data());
  }
  if (lote.Count() != kEventos) state.SkipWithError("the lot does not hold the 50 events");
  state.SetItemsProcessed(state.iterations() * kEventos);
  state.counters["lot_bytes"] = static_cast<double>(lote.XML().size());
  state.counters["event_bytes_avg"] = static_cast<double>(p.bytesEventos) / kEventos;
}
BENCHMARK(BM_Lote50S1200_MontarEValidar)->Unit(benchmark::kMillisecond);

}  // namespace
