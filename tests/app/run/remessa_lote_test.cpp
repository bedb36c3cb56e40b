// Nothing the service accepted is lost or sent twice: a lot is recorded
// before it leaves, and a lot whose answer was cut, or whose program was
// killed at any point of its road, is settled by the next press with the
// very same signed events (the service answers a repeated Id with its first
// receipt) or by its protocol; every receipt is stored once, on its own
// event's history row.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/stages/pagina_geracao.h"
#include "esocial/core/evento.h"
#include "platform/xbase/write_batch.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/files.h"
#include "tests/support/schemas.h"
#include "tests/support/texto.h"

namespace {

namespace fs = std::filesystem;

// Every event sent once under its Id, and at most re-sent under that same
// Id: the Ids of all the captured sends, each lot's set, distinct across
// lots unless a lot is the very same as an earlier one.
void ConfereReenviosIguais(kvtest::TRodadaTeste& r) {
  kvtest::ConfereReenviosIguais(r.Requisicoes("envio"));
}

// One history row per event, each with its own receipt.
void ConfereRecibosUmaVez(kvtest::TRodadaTeste& r, size_t eventos) {
  const auto hist = kvtest::HistoricoDaEmpresa(r);
  EXPECT_EQ(hist.size(), eventos);
  std::set<std::string> recibos;
  for (const auto& l : hist) {
    EXPECT_EQ(l.codRet, "201") << l.evento << " " << l.registro;
    EXPECT_TRUE(recibos.insert(l.recibo).second) << "recibo repetido " << l.recibo;
  }
}

class LoteRegistrado : public ::testing::Test {
 protected:
  void SetUp() override {
    KV_REQUIRE_SCHEMAS();
    r = std::make_unique<kvtest::TRodadaTeste>("--employees 3");
  }
  TfrmeSocial& frm() { return r->frm(); }
  const TLinhas& Aguarde() { return frm().frmAguarde.Memo1.Lines; }
  // The establishments' lot: one event per ES_1005 row.
  size_t Estabelecimentos() {
    xbase::TTable& t = frm().DM().adst_S1005();
    size_t n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
  TResultadoRodada EnviaEstabelecimentos() {
    r->Avanca(60);
    frm().cbS1005.Checked = true;
    const TResultadoRodada resultado = TPaginaGeracao(frm()).btnGerarClick();
    frm().cbS1005.Checked = false;
    return resultado;
  }

  std::unique_ptr<kvtest::TRodadaTeste> r;
};

TEST_F(LoteRegistrado, RespostaCortadaReenviaOsMesmosEventosERecebeCadaReciboUmaVez) {
  const size_t eventos = Estabelecimentos();
  ASSERT_GE(eventos, 2u);
  r->Roteiro("[lot 1]\nsend = cut\n");
  EXPECT_TRUE(EnviaEstabelecimentos().loteSemResposta);
  EXPECT_EQ(Aguarde().Last(),
            "Lote sem resposta do eSocial: os mesmos eventos vão de novo no próximo envio.");
  ASSERT_EQ(r->prompt().Mensagens.size(), 1u);
  EXPECT_NE(r->prompt().Mensagens[0].find("foi enviado, mas o eSocial não respondeu"),
            std::string::npos);
  EXPECT_TRUE(kvtest::HistoricoDaEmpresa(*r).empty());

  // The next press, a minute later: the lot goes again as it was, the
  // service answers each event with its first receipt, and nothing is built
  // again.
  r->prompt().Mensagens.clear();
  EnviaEstabelecimentos();
  ASSERT_TRUE(r->prompt().Mensagens.empty()) << r->prompt().Mensagens.front();
  const auto envios = r->Requisicoes("envio");
  ASSERT_EQ(envios.size(), 2u);
  EXPECT_EQ(kvtest::IdsDoEnvio(envios[1]), kvtest::IdsDoEnvio(envios[0]));
  EXPECT_EQ(kvtest::IdsDoEnvio(envios[0]).size(), eventos);
  ConfereRecibosUmaVez(*r, eventos);
  EXPECT_TRUE(kvtest::TemLinha(Aguarde(), "Evento 1005 sem registros informados"));
  EXPECT_TRUE(frm().RegistroLote().Pendentes().empty());
}

// Two presses within one clock second: every event gets an Id of its own
// (the employer's S-1000 and its first establishment both ask for sequence
// 1), and no answer is stored as another event's receipt.
TEST_F(LoteRegistrado, DuasPressoesNoMesmoSegundoNaoRepetemIds) {
  r->Roteiro("");
  frm().cbS1000.Checked = true;
  TPaginaGeracao(frm()).btnGerarClick();
  frm().cbS1000.Checked = false;
  frm().cbS1005.Checked = true;
  TPaginaGeracao(frm()).btnGerarClick();
  ASSERT_TRUE(r->prompt().Mensagens.empty()) << r->prompt().Mensagens.front();
  std::set<std::string> ids;
  for (const fs::path& envio : r->Requisicoes("envio")) {
    for (const std::string& id : kvtest::IdsDoEnvio(envio))
      EXPECT_TRUE(ids.insert(id).second) << id << " repetido";
  }
  EXPECT_EQ(ids.size(), 1 + Estabelecimentos());
  ConfereRecibosUmaVez(*r, ids.size());
}

// Where the program dies on the lot's road, as the log names the step.
struct TQueda {
  const char* passo;
  bool chegou;  // the lot had reached the service
  // Dies at the step (-1), or after that many in-place writes of what the
  // step begins (the lot's history and the answer, one write unit).
  int escritas = -1;
};

TEST_F(LoteRegistrado, ProgramaMortoEmQualquerPassoDoLoteNaoPerdeNemRepete) {
  const size_t eventos = Estabelecimentos();
  const TQueda quedas[] = {
      {" gravado: ", false},          // recorded, not sent yet
      {" recebido: ", true},          // accepted, its answer in hand, no history
      {" recebido: ", true, 1},       // in the middle of writing the history
      {": histórico gravado", true},  // history written, not queried
  };
  for (const TQueda& q : quedas) {
    SCOPED_TRACE(q.passo);
    r = std::make_unique<kvtest::TRodadaTeste>("--employees 3");
    r->Roteiro("");
    // The program runs in a child process that dies at the step; the
    // company is left to it as to another copy of the program.
    frm().DM().Desconecta();
    const pid_t pid = fork();
    if (pid == 0) {
      r->empresa.Abre();
      const std::string passo = q.passo;
      const int escritas = q.escritas;
      frm().Ganchos().Registra = [passo, escritas](const std::string& linha) {
        if (linha.find(passo) == std::string::npos) return;
        if (escritas < 0) raise(SIGKILL);
        xbase::SetCrashHookForTests({escritas, [] { raise(SIGKILL); }});
      };
      EnviaEstabelecimentos();
      _exit(0);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) << st;
    EXPECT_EQ(r->Requisicoes("envio").size(), q.chegou ? 1u : 0u);

    // The next start of the program tells the user and settles the lot; its
    // next press finds nothing left to send.
    r->empresa.Abre();
    r->inicio().FormActivate();
    ASSERT_FALSE(r->prompt().Mensagens.empty());
    EXPECT_NE(r->prompt().Mensagens[0].find("Há lote enviado ao eSocial"), std::string::npos);
    EXPECT_TRUE(kvtest::TemLinha(Aguarde(), "Lotes pendentes resolvidos."));
    const size_t enviados = r->Requisicoes("envio").size();
    EnviaEstabelecimentos();
    EXPECT_EQ(r->Requisicoes("envio").size(), enviados);
    EXPECT_TRUE(kvtest::TemLinha(Aguarde(), "Evento 1005 sem registros informados"));
    ConfereReenviosIguais(*r);
    ConfereRecibosUmaVez(*r, eventos);
    EXPECT_TRUE(frm().RegistroLote().Pendentes().empty());
    const auto envios = r->Requisicoes("envio");
    ASSERT_FALSE(envios.empty());
    EXPECT_EQ(kvtest::IdsDoEnvio(envios.back()), kvtest::IdsDoEnvio(envios.front()));
  }
}

// The event files are written after the lot record and never flushed: the
// record holds their documents. A program killed after the record, before
// its files were written, or a power failure that lost files the system had
// not written yet (one missing, one cut short), leaves them to the next
// start, which writes them again from the record before the lot goes on:
// every file whole in the protocol's archive, and the lot sent once.
TEST_F(LoteRegistrado, ArquivosDosEventosRefeitosDoRegistroDoLote) {
  struct TCaso {
    const char* passo;
    bool escritos;  // the files were written before the program died
  };
  const TCaso casos[] = {{" gravado: ", false}, {" arquivos gravados", true}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.passo);
    r = std::make_unique<kvtest::TRodadaTeste>("--employees 3");
    r->Roteiro("");
    const size_t eventos = Estabelecimentos();
    frm().DM().Desconecta();
    const pid_t pid = fork();
    if (pid == 0) {
      r->empresa.Abre();
      const std::string passo = c.passo;
      frm().Ganchos().Registra = [passo](const std::string& linha) {
        if (linha.find(passo) != std::string::npos) raise(SIGKILL);
      };
      EnviaEstabelecimentos();
      _exit(0);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) << st;
    ASSERT_TRUE(r->Requisicoes("envio").empty());

    // The record names each event's file; the files are there whole, or not at all.
    r->empresa.Abre();
    const auto pendentes = frm().RegistroLote().Pendentes();
    ASSERT_EQ(pendentes.size(), 1u);
    std::map<std::string, std::string> esperado;  // file name -> its text
    std::vector<fs::path> arquivos;
    for (const TEventoLote& e : pendentes[0].eventos) {
      if (e.documento.empty()) continue;
      ASSERT_FALSE(e.arquivo.empty()) << e.linha.NR_ID;
      arquivos.push_back(e.arquivo);
      const std::string texto = TextoDoArquivoDoEvento(e.documento);
      esperado[arquivos.back().filename().string()] = texto;
      EXPECT_EQ(fs::exists(e.arquivo), c.escritos) << e.arquivo;
      if (c.escritos) {
        EXPECT_TRUE(kvtest::FileText(e.arquivo) == texto) << e.arquivo;
      }
    }
    ASSERT_EQ(arquivos.size(), eventos);
    if (c.escritos) {
      // What a power failure leaves of files the system had not written yet.
      fs::resize_file(arquivos[0], fs::file_size(arquivos[0]) / 2);
      fs::remove(arquivos[1]);
    }

    r->inicio().FormActivate();
    EXPECT_TRUE(kvtest::TemLinha(Aguarde(), "Lotes pendentes resolvidos."));
    ASSERT_EQ(r->Requisicoes("envio").size(), 1u);
    ConfereRecibosUmaVez(*r, eventos);
    const auto hist = kvtest::HistoricoDaEmpresa(*r);
    ASSERT_FALSE(hist.empty());
    const fs::path arquivo = r->Trabalho() / "Logsxml" / hist[0].protocolo.substr(15);
    for (const auto& [nome, texto] : esperado)
      EXPECT_TRUE(kvtest::FileText(arquivo / nome) == texto) << nome << " não está inteiro";
    for (const fs::path& a : arquivos) EXPECT_FALSE(fs::exists(a)) << a;
  }
}

// A history with the payroll product's columns only (no event Id column):
// the receipts of a protocol of several events are matched through the lot's
// record of its Ids, each to its own row (the processes draw their Ids'
// sequence, so no tail of an Id names its record).
TEST(LoteRegistradoSemIdNoHistorico, CadaReciboNaLinhaDoSeuEvento) {
  KV_REQUIRE_SCHEMAS();
  kvtest::TRodadaTeste r("--employees 3 --parts-columns");
  TDMeSocial& dm = r.dm();
  ASSERT_FALSE(dm.adst_ES_HIST().HasField("NR_ID"));
  std::map<std::string, int64_t> processos;  // COD_REG as text -> CDES_REG
  auto leProcessos = [&] {
    xbase::TConnection c(r.empresa.Empresa().string());
    xbase::TTable t(c, "ES_PROCJ");
    t.Open();
    processos.clear();
    for (t.First(); !t.Eof(); t.Next())
      processos[t.FieldByName("COD_REG").AsString()] = t.FieldByName("CDES_REG").AsInteger();
  };
  leProcessos();
  ASSERT_GE(processos.size(), 2u);
  r.frm().cbS1070.Checked = true;
  TPaginaGeracao(r.frm()).btnGerarClick();
  ASSERT_TRUE(r.prompt().Mensagens.empty()) << r.prompt().Mensagens.front();
  ASSERT_EQ(r.Requisicoes("envio").size(), 1u);
  ConfereRecibosUmaVez(r, processos.size());
  // Each process is marked with its own history row.
  xbase::TConnection c(r.empresa.Empresa().string());
  xbase::TTable h(c, "ES_HIST");
  h.Open();
  leProcessos();
  for (h.First(); !h.Eof(); h.Next())
    EXPECT_EQ(processos[h.FieldByName("REGISTRO").AsString()], h.FieldByName("COD_REG").AsInteger())
        << h.FieldByName("REGISTRO").AsString();
}

}  // namespace
