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
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "esocial/events/eventos.h"
#include "esocial/service/lote_eventos.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/text_utils.h"

namespace {

constexpr int kEventos = 50;

void Rubrica(TRubricaCollection& itens, const std::string& cod, double qtd, double valor) {
  auto& r = itens.Add();
  r.codRubr = cod;
  r.ideTabRubr = "FOLHA";
  r.qtdRubr = qtd;
  r.vrUnit = qtd > 0 ? valor / qtd : 0;
  r.vrRubr = valor;
}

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

// $ESOCIAL_SCHEMAS, else shared/schemas beside the source tree or a folder above it.
std::filesystem::path PastaSchemas() {
  if (const char* env = std::getenv("ESOCIAL_SCHEMAS"); env && *env) return env;
  for (auto dir = std::filesystem::path(KV_SOURCE_DIR).parent_path(); !dir.empty();
       dir = dir.parent_path()) {
    if (std::filesystem::exists(dir / "shared" / "schemas" / "EnvioLoteEventos-v1_1_1.xsd"))
      return dir / "shared" / "schemas";
    if (dir == dir.root_path()) break;
  }
  return {};
}

// A self-signed e-CNPJ style certificate made for this run, as PFX content.
std::string CriarPfx(const std::string& senha) {
  EVP_PKEY* chave = EVP_RSA_gen(2048);
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 4103);
  X509_gmtime_adj(X509_getm_notBefore(cert), -86400);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400L * 30);
  X509_NAME* nome = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(
      nome, "CN", MBSTRING_UTF8,
      reinterpret_cast<const unsigned char*>("METALURGICA BENCH LTDA:11222333000181"), -1, -1, 0);
  X509_set_issuer_name(cert, nome);
  X509_set_pubkey(cert, chave);
  X509_sign(cert, chave, EVP_sha256());
  PKCS12* p12 = PKCS12_create(senha.c_str(), nullptr, chave, cert, nullptr, 0, 0, 0, 0, 0);
  unsigned char* der = nullptr;
  const int tamanho = i2d_PKCS12(p12, &der);
  std::string pfx(reinterpret_cast<char*>(der), static_cast<size_t>(tamanho));
  OPENSSL_free(der);
  PKCS12_free(p12);
  X509_free(cert);
  EVP_PKEY_free(chave);
  return pfx;
}

// A component as the program sets one up, holding 50 generated S-1200 events.
struct Preparo {
  TVrexeSocial componente;
  std::string erro;
  std::size_t bytesEventos = 0;

  Preparo() {
    if (!std::filesystem::exists(PastaSchemas() / "EnvioLoteEventos-v1_1_1.xsd")) {
      erro = "schemas not found in " + PastaSchemas().string() + " (set ESOCIAL_SCHEMAS)";
      return;
    }
    unsigned char bytes[12];
    RAND_bytes(bytes, sizeof bytes);
    std::string senha;
    for (unsigned char b : bytes) senha += static_cast<char>('a' + b % 26);
    TConfiguracoeseSocial& cfg = componente.Configuracoes();
    cfg.Geral().SetSSLCryptLib(cryWinCrypt);
    cfg.Geral().SetSSLXmlSignLib(xsLibXml2);
    cfg.Geral().SetVersaoDF(TVersaoeSocial::ve02_05_00);
    cfg.Geral().SetIdEmpregador("11222333000181");
    cfg.Geral().SetIdTransmissor("11222333000181");
    cfg.Certificados().SetDadosPFX(CriarPfx(senha));
    cfg.Certificados().SetSenha(senha);
    cfg.Arquivos().SetPathSchemas(PastaSchemas().string());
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
