// Signatures and schema validations per second for a remuneration event (S-1200,
// evtRemun layout 2.4.02) with the schema compiled once.
//
//   build/bench/bench_security [--benchmark_filter=...]
// The schemas come from $ESOCIAL_SCHEMAS or shared/schemas beside the source tree (or a
// folder above it).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "foundation/ssl/dfe_ssl.h"

namespace {

// One worker's monthly remuneration: 18 payroll items and a health plan with dependants,
// about the size of a typical S-1200.
std::string EventoRemuneracao() {
  // Built by appending: the fixed header and opening groups, then one itensRemun group per code,
  // then the closing part. The result must stay valid against the schema, or BM_ValidarS1200 is
  // skipped with the message Setup records.
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtRemun/v02_04_02\">"
      "<evtRemun Id=\"ID1112223330000002019021512000000001\">"
      "<ideEvento><indRetif>1</indRetif><indApuracao>1</indApuracao><perApur>2019-01</perApur>"
      "<tpAmb>2</tpAmb><procEmi>1</procEmi><verProc>KVeSocial 1.0</verProc></ideEvento>"
      "<ideEmpregador><tpInsc>1</tpInsc><nrInsc>11222333</nrInsc></ideEmpregador>"
      "<ideTrabalhador><cpfTrab>12345678909</cpfTrab><nisTrab>12345678901</nisTrab>"
      "</ideTrabalhador>"
      "<dmDev><ideDmDev>FOLHA-2019-01-000123</ideDmDev><codCateg>101</codCateg><infoPerApur>"
      "<ideEstabLot><tpInsc>1</tpInsc><nrInsc>11222333000181</nrInsc>"
      "<codLotacao>ADMINISTRACAO</codLotacao><remunPerApur><matricula>000123</matricula>";
  // Eighteen codes, turned by the loop below into one itensRemun group each, in this order.
  const char* rubricas[] = {"0001", "0002", "0010", "0015", "0020", "0025", "0030", "0031", "0040",
                            "0050", "0060", "0070", "0080", "0090", "0100", "0110", "0120", "0130"};
  // n is raised before each group is written, so item n reads qtdRubr n.00, vrUnit (100 + 7n).35
  // and vrRubr (1000 + 123n).45. Code 0001 gets 1.00, 107.35 and 1123.45; code 0130, with n = 18,
  // gets 18.00, 226.35 and 3214.45.
  int n = 0;
  for (const char* rubrica : rubricas) {
    ++n;
    xml += "<itensRemun><codRubr>";
    xml += rubrica;
    xml += "</codRubr><ideTabRubr>FOLHA</ideTabRubr><qtdRubr>" + std::to_string(n) +
           ".00</qtdRubr><vrUnit>" + std::to_string(100 + n * 7) + ".35</vrUnit><vrRubr>" +
           std::to_string(1000 + n * 123) + ".45</vrRubr></itensRemun>";
  }
  // Closes remunPerApur, ideEstabLot and infoPerApur, in the reverse of their opening order,
  // before infoComplCont, which sits directly under dmDev.
  xml +=
      "<infoSaudeColet><detOper><cnpjOper>11444777000161</cnpjOper><regANS>123456</regANS>"
      "<vrPgTit>350.00</vrPgTit>"
      "<detPlano><tpDep>03</tpDep><cpfDep>98765432100</cpfDep><nmDep>MARIA DA CONCEIÇÃO</nmDep>"
      "<dtNascto>1985-03-12</dtNascto><vlrPgDep>120.00</vlrPgDep></detPlano>"
      "<detPlano><tpDep>03</tpDep><nmDep>JOÃO PEDRO</nmDep><dtNascto>2012-07-01</dtNascto>"
      "<vlrPgDep>80.00</vlrPgDep></detPlano></detOper></infoSaudeColet>"
      "</remunPerApur></ideEstabLot></infoPerApur>"
      "<infoComplCont><codCBO>252105</codCBO><natAtividade>1</natAtividade>"
      "<qtdDiasTrab>30</qtdDiasTrab></infoComplCont></dmDev></evtRemun></eSocial>";
  return xml;
}

// State built once and read by every benchmark below: the configured signer, the unsigned event, a
// signed copy, the schema path and the first problem found. Members initialise in declaration
// order before the constructor body runs, so evento and schema are ready when it signs and checks
// them.
struct Setup {
  TDFeSSL ssl;
  std::string evento = EventoRemuneracao();
  std::string assinado;
  std::string schema = (bench::PastaSchemas() / "evtRemun-v02_04_02.xsd").string();
  std::string erro;

  Setup() {
    // One random password both builds the PFX and is set to open it, so the two calls always
    // receive the same value.
    const std::string password = bench::SenhaAleatoria();
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    ssl.SetSSLDgst(dgstSHA256);
    ssl.SetDadosPFX(bench::CriarPfx(password, "EMPRESA BENCH LTDA:11222333000181"));
    ssl.SetSenha(password);
    // Signed once here so that BM_ValidarS1200 times only validation.
    assinado = ssl.Assinar(evento, "eSocial", "evtRemun", "", "", "", "ID");
    // Checking for the file first gives a missing folder its own message instead of a validation
    // failure. erro stays empty only when both checks pass.
    if (!std::filesystem::exists(schema))
      erro = "schema not found: " + schema + " (set ESOCIAL_SCHEMAS)";
    else if (std::string msg; !ssl.Validar(assinado, schema, msg))
      erro = "the benchmark document is not valid: " + msg;
  }
};

// Function-local static: built on the first call, which comes before the timed loop of whichever
// benchmark runs first, so setup cost reaches no figure.
Setup& Shared() {
  static Setup setup;
  return setup;
}

// Signs the unsigned event afresh on each iteration, always the same input. It does not look at
// erro, so it runs even without the schemas.
void BM_AssinarS1200(benchmark::State& state) {
  Setup& s = Shared();
  for (auto _ : state) {
    std::string signed_ = s.ssl.Assinar(s.evento, "eSocial", "evtRemun", "", "", "", "ID");
    benchmark::DoNotOptimize(signed_);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes_per_event"] = static_cast<double>(s.evento.size());
}
BENCHMARK(BM_AssinarS1200)->Unit(benchmark::kMicrosecond);

void BM_ValidarS1200(benchmark::State& state) {
  Setup& s = Shared();
  if (!s.erro.empty()) {
    state.SkipWithError(s.erro.c_str());
    return;
  }
  std::string msg;
  for (auto _ : state) {
    bool ok = s.ssl.Validar(s.assinado, s.schema, msg);
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ValidarS1200)->Unit(benchmark::kMicrosecond);

// The RSA-2048 signature alone, the floor under the signing figure.
void BM_AssinaturaRSA2048(benchmark::State& state) {
  Setup& s = Shared();
  std::string bytes(600, 'x');
  for (auto _ : state) {
    std::string signature = s.ssl.CalcHash(bytes, dgstSHA256, outBinary, true);
    benchmark::DoNotOptimize(signature);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AssinaturaRSA2048)->Unit(benchmark::kMicrosecond);

}  // namespace
