// Writer throughput: one remuneration-sized event (about 100 fields) per
// iteration, written by a fresh writer as each event object does.
// Target: at least 20,000 documents per second on one core.

#include <benchmark/benchmark.h>

#include "foundation/xml/gerador.h"

namespace {

// One payroll item: its code and the three amounts written into its itensRemun group.
struct Rubrica {
  const char* cod;
  double qtd;
  double vrUnit;
  double vr;
};

// Fourteen items, each becoming one itensRemun group of six fields, so together they supply 84 of
// the event's fields.
constexpr Rubrica kRubricas[] = {
    {"1000", 220, 12.5, 2750.00}, {"1010", 30, 0, 412.37},    {"1020", 10.5, 18.75, 196.88},
    {"1030", 0, 0, 150.00},       {"1040", 2, 45.1, 90.20},   {"1050", 1, 0, 333.33},
    {"2000", 0, 0, 302.50},       {"2010", 0, 0, 120.75},     {"2020", 4, 2.5, 10.00},
    {"2030", 0, 0, 85.90},        {"2040", 8, 14.65, 117.20}, {"2050", 0, 0, 64.00},
    {"3000", 0, 0, 1999.99},      {"3010", 12, 1.125, 13.50},
};

// Writes one whole event into g, from top to bottom. Each group is closed by its name with a
// leading slash, in the reverse of the opening order, down to /eSocial at the end.
void WriteRemuneracao(TGerador& g) {
  g.wGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
  g.wGrupo("eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtRemun/v02_05_00\"");
  g.wGrupo("evtRemun Id=\"ID1112223330001812019053112000000001\"");

  g.wGrupo("ideEvento");
  g.wCampo(tcStr, "B03", "indRetif", 1, 1, 1, 1);
  g.wCampo(tcStr, "B05", "indApuracao", 1, 1, 1, 1);
  g.wCampo(tcStr, "B06", "perApur", 7, 7, 1, "2019-05");
  g.wCampo(tcStr, "B07", "tpAmb", 1, 1, 1, "2");
  g.wCampo(tcStr, "B08", "procEmi", 1, 1, 1, "1");
  g.wCampo(tcStr, "B09", "verProc", 1, 20, 1, "KVeSocial 1.0");
  g.wGrupo("/ideEvento");

  g.wGrupo("ideEmpregador");
  g.wCampo(tcStr, "C01", "tpInsc", 1, 1, 1, 1);
  g.wCampo(tcStr, "C02", "nrInsc", 8, 14, 1, "11222333");
  g.wGrupo("/ideEmpregador");

  g.wGrupo("ideTrabalhador");
  g.wCampo(tcStr, "D01", "cpfTrab", 11, 11, 1, "52998224725");
  g.wCampo(tcStr, "D02", "nisTrab", 1, 11, 0, "12345678901");
  g.wGrupo("infoComplem");
  g.wCampo(tcStr, "D05", "nmTrab", 2, 70, 1, "João da Conceição Araújo");
  g.wCampo(tcDat, "D06", "dtNascto", 10, 10, 1, TDateTime::FromDate(1985, 3, 17));
  g.wGrupo("/infoComplem");
  g.wGrupo("/ideTrabalhador");

  g.wGrupo("dmDev");
  g.wCampo(tcStr, "F02", "ideDmDev", 1, 30, 1, "FOLHA-201905-000123");
  g.wCampo(tcInt, "F03", "codCateg", 3, 3, 1, 101);
  g.wGrupo("infoPerApur");
  g.wGrupo("ideEstabLot");
  g.wCampo(tcInt, "F06", "tpInsc", 1, 1, 1, 1);
  g.wCampo(tcStr, "F07", "nrInsc", 1, 15, 1, "11222333000181");
  g.wCampo(tcStr, "F08", "codLotacao", 1, 30, 1, "LOT-001 Administração");
  g.wCampo(tcInt, "F09", "qtdDiasAv", 1, 2, 0, 0);
  g.wGrupo("remunPerApur");
  g.wCampo(tcStr, "F11", "matricula", 1, 30, 1, "000123");
  g.wCampo(tcInt, "F12", "indSimples", 1, 1, 0, 0);
  // Every item writes the same ideTabRubr and a zero fatorRubr; only the code and the three
  // amounts vary.
  for (const Rubrica& r : kRubricas) {
    g.wGrupo("itensRemun");
    g.wCampo(tcStr, "F14", "codRubr", 1, 30, 1, r.cod);
    g.wCampo(tcStr, "F15", "ideTabRubr", 1, 8, 1, "TABRUB01");
    g.wCampo(tcDe2, "F16", "qtdRubr", 1, 6, 0, r.qtd);
    g.wCampo(tcDe2, "F17", "fatorRubr", 1, 5, 0, 0.0);
    g.wCampo(tcDe2, "F18", "vrUnit", 1, 14, 0, r.vrUnit);
    g.wCampo(tcDe2, "F19", "vrRubr", 1, 14, 1, r.vr);
    g.wGrupo("/itensRemun");
  }
  g.wGrupo("infoAgNocivo");
  g.wCampo(tcInt, "F21", "grauExp", 1, 1, 1, 1);
  g.wGrupo("/infoAgNocivo");
  g.wGrupo("/remunPerApur");
  g.wGrupo("/ideEstabLot");
  g.wGrupo("/infoPerApur");
  g.wGrupo("/dmDev");
  g.wGrupo("/evtRemun");
  g.wGrupo("/eSocial");
}

// Builds a new TGerador on every iteration, so each figure includes the writer's construction as
// well as the writing.
void BM_WriteRemuneracaoEvent(benchmark::State& state) {
  for (auto _ : state) {
    TGerador g;
    WriteRemuneracao(g);
    // Keeps the written text in use, so the writing cannot be dropped as unused.
    benchmark::DoNotOptimize(g.ArquivoFormatoXML.data());
  }
  // One document per iteration, so items per second are documents per second.
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("documents");
}
BENCHMARK(BM_WriteRemuneracaoEvent);

// The same document with validation alerts (empty mandatory and over-long
// fields), which build alert lines with the group path.
void BM_WriteRemuneracaoEventWithAlerts(benchmark::State& state) {
  // The loop repeats the plain document's work before adding alerts, so the difference between the
  // two figures is the cost of the alerts.
  for (auto _ : state) {
    TGerador g;
    WriteRemuneracao(g);
    // Ten rounds of two fields give twenty alerts after the complete event: an empty value where
    // at least 1 character is required, and ABCDEFGH, 8 characters against a maximum of 3.
    for (int i = 0; i < 10; ++i) {
      g.wCampo(tcStr, "X01", "vazio", 1, 10, 1, "", "Campo obrigatório");
      g.wCampo(tcStr, "X02", "longo", 1, 3, 1, "ABCDEFGH", "Campo curto");
    }
    // Keeps the alert list in use, as the plain benchmark does with the text.
    benchmark::DoNotOptimize(g.ListaDeAlertas.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteRemuneracaoEventWithAlerts);

}  // namespace
