// The company's user lock, and a history append or a lot's answer cut short
// by the death of the program that was writing it.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/core/historico.h"
#include "app/core/registro_lote.h"
#include "app/run/rodada_em_curso.h"
#include "platform/xbase/table.h"
#include "platform/xbase/write_batch.h"
#include "platform/xbase/write_unit.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/sample_install.h"

namespace {

TEST(TravaEmpresa, SegundaInstanciaRecusadaEnquantoAPrimeiraSegura) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  TPromptRoteiro prompt;
  TDMeSocial segunda(prompt);
  segunda.Conecta(e.Empresa().string(), e.Firma0().string(), e.Raiz().string());
  EXPECT_FALSE(segunda.TravaEmpresa());
  // The first instance edits and posts the locked row through its own
  // datasets (the S-1000 builder, the write-back) and keeps the lock.
  xbase::TTable& s1000 = e.dm().adst_S1000();
  s1000.First();
  s1000.Edit();
  s1000.FieldByName("NMCTT").SetAsString("Contato novo");
  s1000.Post();
  EXPECT_FALSE(segunda.TravaEmpresa());
  // Another program cannot edit the row either.
  xbase::TTable alheia(segunda.adsceSocial_EMPRESA(), "ES_1000");
  alheia.Open();
  alheia.First();
  EXPECT_FALSE(alheia.TryEdit());
  // Once the first instance ends, the company is free.
  e.dm().LiberaEmpresa();
  EXPECT_TRUE(segunda.TravaEmpresa());
  EXPECT_EQ(segunda.adst_S1000().FieldByName("NMCTT").AsString(), "Contato novo");
}

// Runs `corpo` in a child program with the company's data module open, as
// another copy of the program would; the child's wait status.
template <typename Corpo>
int NoFilho(const kvtest::TEmpresaTeste& e, Corpo corpo) {
  pid_t pid = fork();
  if (pid == 0) {
    TPromptRoteiro prompt;
    TDMeSocial dm(prompt);
    dm.Conecta(e.Empresa().string(), e.Firma0().string(), e.Raiz().string());
    if (!dm.AbreTabelas()) _exit(3);
    TRegistroLote registroLote(dm);
    THistorico historico(dm, registroLote);
    corpo(dm, historico);
    _exit(0);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  return st;
}

// The child program was killed where the test said (`morto`), or ran to its end.
void ConfereFim(int st, bool morto) {
  if (morto) {
    ASSERT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) << st;
  } else {
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
  }
}

// A child process records a lot of five events and dies after `escritas`
// in-place writes of the history append (-1: it finishes).
int LoteInterrompido(const kvtest::TEmpresaTeste& e, int escritas) {
  return NoFilho(e, [escritas](TDMeSocial&, THistorico& historico) {
    TTabelaEnvio envio;
    for (int i = 1; i <= 5; ++i) {
      envio.IncluirRegistro_Vt_Envio(1, 51, "Funcionário", "S-2200", "0000" + std::to_string(i),
                                     "2019-03");
      envio.Ultima().NR_ID = "ID-" + std::to_string(i);
    }
    if (escritas >= 0) xbase::SetCrashHookForTests({escritas, [] { raise(SIGKILL); }});
    historico.VT_Atualiza_Protocolo(envio, "201", "15/04/2019", "10:00:00", "P-QUEDA", "1", "ok");
  });
}

TEST(TravaEmpresa, QuedaNoMeioDoLoteDeixaOHistoricoComTudoOuNada) {
  // The writes of the append: DBF rows, header and index pages; the deaths
  // fall after the journal is written and between the in-place writes.
  for (int escritas : {0, 1, 4, 7, -1}) {
    SCOPED_TRACE("escritas " + std::to_string(escritas));
    kvtest::TEmpresaTeste e;
    ASSERT_NO_FATAL_FAILURE(ConfereFim(LoteInterrompido(e, escritas), escritas >= 0));
    // The next program to open the history finds it whole.
    e.Abre();
    xbase::TTable& h = e.dm().adst_ES_HIST();
    EXPECT_TRUE(h.CheckIndexes(true).empty());
    const uint32_t linhas = h.VisibleRecordCount();
    EXPECT_EQ(linhas, escritas >= 0 ? 0u : 5u);
    if (kvtest::HavePythonDbf()) {
      EXPECT_EQ(kvtest::PythonDbfRows(e.Empresa() / "ES_HIST.DBF").size(), linhas);
    } else {
      EXPECT_FALSE(kvtest::UnderCi()) << "python3-dbf ausente no CI";
    }
    // And the next lot is numbered after what is there.
    TTabelaEnvio envio;
    envio.IncluirRegistro_Vt_Envio(1, 51, "F", "S-2200", "00009", "2019-03");
    ASSERT_TRUE(
        e.historico().VT_Atualiza_Protocolo(envio, "201", "15/04/2019", "", "P-DEPOIS", "1", "ok"));
    h.Last();
    EXPECT_EQ(h.FieldByName("COD_REG").AsInteger(), static_cast<int64_t>(linhas) + 1);
    EXPECT_TRUE(h.CheckIndexes(true).empty());
  }
}

// A child process stores the answer of a lot of five admissions as one unit
// (receipts in ES_HIST, each row's number written back into FUNCIONA), as a
// protocol query does, and dies after `eventos` of them (-1: it commits).
int RespostaInterrompida(const kvtest::TEmpresaTeste& e, int eventos) {
  return NoFilho(e, [eventos](TDMeSocial& dm, THistorico& historico) {
    historico.InicioRetornoProtocolo("P-RESPOSTA");
    xbase::TWriteUnit unidade;
    dm.JuntaUnidade(unidade);
    for (int i = 1; i <= 5; ++i) {
      if (i - 1 == eventos) raise(SIGKILL);
      if (!historico.Grava_Consulta_Protocolo("ID-" + std::to_string(i), "P-RESPOSTA", "201",
                                              "1.2.000" + std::to_string(i), "ok"))
        _exit(4);
    }
    unidade.Commit();
    historico.FimRetornoProtocolo();
  });
}

TEST(TravaEmpresa, QuedaAoGuardarARespostaDeixaHistoricoEFuncionariosComTudoOuNada) {
  for (int eventos : {1, 4, -1}) {
    SCOPED_TRACE("eventos " + std::to_string(eventos));
    kvtest::TEmpresaTeste e;
    e.Abre();
    TTabelaEnvio envio;
    for (int i = 1; i <= 5; ++i) {
      envio.IncluirRegistro_Vt_Envio(1, 51, "Funcionário", "S-2200", "0000" + std::to_string(i),
                                     "2019-03");
      envio.Ultima().NR_ID = "ID-" + std::to_string(i);
    }
    ASSERT_TRUE(e.historico().VT_Atualiza_Protocolo(envio, "201", "15/04/2019", "10:00:00",
                                                    "P-RESPOSTA", "1", "ok"));
    e.dm().Desconecta();
    ASSERT_NO_FATAL_FAILURE(ConfereFim(RespostaInterrompida(e, eventos), eventos >= 0));
    // The next program finds the receipts and the write-backs all there or none.
    e.Abre();
    xbase::TTable& h = e.dm().adst_ES_HIST();
    EXPECT_TRUE(h.CheckIndexes(true).empty());
    int recibos = 0;
    for (h.First(); !h.Eof(); h.Next()) recibos += !h.FieldByName("NR_RECIBO").IsEmpty();
    EXPECT_EQ(recibos, eventos >= 0 ? 0 : 5);
    if (kvtest::HavePythonDbf()) {
      int devolvidos = 0;
      for (const auto& linha :
           kvtest::PythonDbfColumns(e.Empresa() / "FUNCIONA.DBF", {"CODIGO_FUN", "CDES_REG"}))
        devolvidos += linha[0] <= "00005" && !linha[1].empty() && linha[1] != "0";
      EXPECT_EQ(devolvidos, eventos >= 0 ? 0 : 5);
    } else {
      EXPECT_FALSE(kvtest::UnderCi()) << "python3-dbf ausente no CI";
    }
    EXPECT_FALSE(std::filesystem::exists(e.Empresa() / "ES_HIST.DBF-journal") &&
                 std::filesystem::file_size(e.Empresa() / "ES_HIST.DBF-journal") > 0);
  }
}

}  // namespace
