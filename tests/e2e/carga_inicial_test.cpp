// The whole initial load of a sample company through the batch page, as a
// user presses it: stage 1, stage 2, stage 3 for the payroll month, against
// the local eSocial simulator. Afterwards every event kind whose builder
// this version has carries its receipts in ES_HIST, the pending list holds
// only what the fixture keeps back on purpose, and the history's indexes
// dump in order with the Perl XBase index_dump. A kind whose builder is not
// in this version must say so, and nothing of it is sent.
//
// KVESOCIAL_E2E_SEED and KVESOCIAL_E2E_EMPLOYEES set the company's seed and
// size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "app/stages/consulta_pendencias.h"
#include "app/stages/etapas_lote.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/sample_install.h"
#include "tests/support/schemas.h"

namespace {

namespace fs = std::filesystem;

using kvtest::Texto;

std::string Argumentos() {
  const char* semente = std::getenv("KVESOCIAL_E2E_SEED");
  const char* empregados = std::getenv("KVESOCIAL_E2E_EMPLOYEES");
  std::string a = "--employees " + std::string(empregados && *empregados ? empregados : "8");
  if (semente && *semente) a += " --seed " + std::string(semente);
  return a;
}

struct TEtapaKind {
  const char* evento;
  TConstrutor construtor;
};
const TEtapaKind kTabelas[] = {{"S-1000", TConstrutor::S1000}, {"S-1005", TConstrutor::S1005},
                               {"S-1020", TConstrutor::S1020}, {"S-1030", TConstrutor::S1030},
                               {"S-1050", TConstrutor::S1050}, {"S-1010", TConstrutor::S1010}};
const TEtapaKind kTrabalhadores[] = {
    {"S-2200", TConstrutor::S2200}, {"S-2206", TConstrutor::S2206}, {"S-2300", TConstrutor::S2300},
    {"S-2230", TConstrutor::S2230}, {"S-1200", TConstrutor::S1200}, {"S-1210", TConstrutor::S1210}};

TEST(CargaInicial, TresEtapasPelaPaginaDeLoteAteNadaPendente) {
  KV_REQUIRE_SCHEMAS();
  kvtest::TRodadaTeste r(Argumentos());
  TfrmeSocial& frm = r.frm();
  TEtapasLote lote{r.inicio().Etapas()};
  frm.edt_MES_FOLHA.Text = "2019-03";
  frm.cbbPerApurLote.Items = {"Mensal", "Anual"};
  frm.cbbPerApurLote.ItemIndex = 0;

  // Stage 1.
  for (TCheckBox* c : {&frm.c_Lote_1000, &frm.c_Lote_1005, &frm.c_Lote_1020, &frm.c_Lote_1030,
                       &frm.c_Lote_1050, &frm.c_Lote_1010})
    c->Checked = true;
  lote.Bnt_Lote_TabelasClick();
  ASSERT_TRUE(r.prompt().Mensagens.empty()) << r.prompt().Mensagens.front();
  ASSERT_TRUE(frm.memo_Validacoes.Lines.Empty()) << frm.memo_Validacoes.Lines.Text();
  for (TCheckBox* c : {&frm.c_Lote_1000, &frm.c_Lote_1005, &frm.c_Lote_1020, &frm.c_Lote_1030,
                       &frm.c_Lote_1050, &frm.c_Lote_1010})
    c->Checked = false;

  // Stage 2, every active employee in the contract-change range.
  r.Avanca(60);
  frm.c_Lote_2200.Checked = frm.c_Lote_2300.Checked = frm.c_Lote_2230.Checked = true;
  frm.c_Lote_2206.Checked = true;
  lote.c_Lote_2206PropertiesChange();
  lote.Bnt_Lote_TabelasClick();
  frm.c_Lote_2200.Checked = frm.c_Lote_2300.Checked = frm.c_Lote_2230.Checked = false;
  frm.c_Lote_2206.Checked = false;

  // Stage 3 for the payroll month.
  r.Avanca(60);
  frm.c_Lote_1200.Checked = frm.c_Lote_1210.Checked = true;
  lote.Bnt_Lote_TabelasClick();

  // The history: per event, its rows and the rows with a receipt.
  std::map<std::string, std::pair<int, int>> hist;
  xbase::TTable& h = r.dm().adst_ES_HIST();
  for (h.First(); !h.Eof(); h.Next()) {
    auto& [linhas, recibos] = hist[Texto(h, "EVENTO")];
    ++linhas;
    if (!Texto(h, "NR_RECIBO").empty()) ++recibos;
  }
  for (const TEtapaKind& k : kTabelas) {
    ASSERT_TRUE(hist.count(k.evento)) << k.evento;
    EXPECT_EQ(hist[k.evento].first, hist[k.evento].second) << k.evento;
  }
  for (const TEtapaKind& k : kTrabalhadores) {
    if (r.inicio().Construtores().Definido(k.construtor)) {
      ASSERT_TRUE(hist.count(k.evento)) << k.evento;
      EXPECT_EQ(hist[k.evento].first, hist[k.evento].second) << k.evento;
    } else {
      EXPECT_FALSE(hist.count(k.evento)) << k.evento;
      EXPECT_TRUE(
          r.prompt().Mostrou("O gerador " + NomeConstrutor(k.construtor) + " não está disponível"))
          << k.evento;
    }
  }

  // Nothing of the stages' table kinds is pending but what the fixture keeps
  // back: the inactive payroll item and the job without a description (the
  // processes are not part of the stages).
  std::set<std::pair<std::string, std::string>> pendentes;
  for (const TPendencia& p : ConsultaPendencias(r.dm(), r.historico()))
    if (p.etapa == "1ª etapa Tabelas" && p.tipo != "S-1070") pendentes.insert({p.tipo, p.registro});
  EXPECT_EQ(pendentes, (std::set<std::pair<std::string, std::string>>{{"S-1010", "099"},
                                                                      {"S-1030", "00011"}}));
  if (r.inicio().Construtores().Definido(TConstrutor::S2200)) {
    for (const TPendencia& p : ConsultaPendencias(r.dm(), r.historico(), "S-2200"))
      ADD_FAILURE() << "employee still pending: " << p.registro;
  }

  // The history's indexes in order, as an independent reader sees them.
  int st = 0;
  kvtest::Run("command -v index_dump >/dev/null 2>&1", &st);
  if (st != 0) {
    if (kvtest::UnderCi()) FAIL() << "index_dump ausente";
    return;
  }
  const std::string dump = kvtest::Run(
      "index_dump --type num " +
          kvtest::ShellQuote((r.empresa.Empresa() / "ESCODHIS.CDX").string()) + " ESCODHIS 2>&1",
      &st);
  ASSERT_EQ(st, 0) << dump;
  std::vector<long> chaves;
  std::istringstream linhas(dump);
  for (std::string l; std::getline(linhas, l);) {
    std::istringstream campos(l);
    double chave = 0;
    if (campos >> chave) chaves.push_back(static_cast<long>(chave));
  }
  int total = 0;
  for (const auto& [evento, n] : hist) total += n.first;
  ASSERT_EQ(static_cast<int>(chaves.size()), total) << dump;
  EXPECT_TRUE(std::is_sorted(chaves.begin(), chaves.end())) << dump;
}

}  // namespace
