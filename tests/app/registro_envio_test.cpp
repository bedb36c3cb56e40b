// The send table: one row per built event, with its option, period, Id and
// demonstrative id.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "esocial/events/eventos.h"
#include "tests/support/app/empresa_teste.h"

namespace {

TEST(RegistroEnvio, OpcaoPeloModoERetificacao) {
  struct Caso {
    TModoLancamento modo;
    bool retificacao;
    int opcao;
  };
  const Caso casos[] = {
      {TModoLancamento::mlInclusao, false, 1}, {TModoLancamento::mlAlteracao, false, 2},
      {TModoLancamento::mlExclusao, false, 3}, {TModoLancamento::mlInclusao, true, 2},
      {TModoLancamento::mlAlteracao, true, 2}, {TModoLancamento::mlExclusao, true, 2},
  };
  kvtest::TEmpresaTeste e;
  e.Abre();
  TfrmeSocial& frm = e.frm();
  for (const Caso& c : casos) {
    frm.chb_Retificacao.Checked = c.retificacao;
    frm.RegistraEventoLote(c.modo, 51, "Funcionário", "S-2200", "00001");
    EXPECT_EQ(e.dm().vt_esENVIO.Ultima().OPCAO, c.opcao)
        << static_cast<int>(c.modo) << " retificação " << c.retificacao;
  }
  EXPECT_EQ(e.dm().iNoEventos_Enviar, 6);
  const TLinhaEnvio& l = e.dm().vt_esENVIO[0];
  EXPECT_EQ(l.EVENTO, "S-2200");
  EXPECT_EQ(l.TIPO, "Funcionário");
  EXPECT_EQ(l.TIPO_REG, 51);
  EXPECT_EQ(l.REGISTRO, "00001");
  EXPECT_EQ(l.PERAPUR, "2019-03");
  EXPECT_TRUE(l.PROTOCOLO.empty() && l.COD_RETORNO.empty() && l.NR_ID.empty());
}

TEST(RegistroEnvio, TextosDeExibicaoCortadosChavesInteiras) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  e.frm().RegistraEventoLote(TModoLancamento::mlInclusao, 52, std::string(40, 'x'), "S-1200",
                             "çççççççççççç");
  const TLinhaEnvio& l = e.dm().vt_esENVIO.Ultima();
  EXPECT_EQ(l.TIPO, std::string(30, 'x'));
  // A key is never cut: the run refuses it before sending.
  EXPECT_EQ(l.REGISTRO, "çççççççççççç");
}

TEST(RegistroEnvio, IdsUnicosNoLoteEGuardadosNaLinha) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  TfrmeSocial& frm = e.frm();
  TEventos& ev = frm.VrexeSocial1.Eventos();
  std::set<std::string> ids;
  // Three events of the same record in the same second ask for the same
  // sequence: each takes the next free one.
  for (int i = 0; i < 3; ++i) {
    frm.RegistraEventoLote(TModoLancamento::mlInclusao, 56, "Empresa", "S-1000", "1");
    auto& evento = ev.Iniciais.S1000.Add().evtInfoEmpregador();
    evento.Id = "1";
    std::string id = frm.AtribuiIdEvento(evento, 1);
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(evento.Id, id);
    EXPECT_EQ(e.dm().vt_esENVIO.Ultima().NR_ID, id);
    ids.insert(id);
  }
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids.begin()->substr(17, 14), "20190415102030");
  EXPECT_EQ(ids.begin()->substr(31), "00001");
  EXPECT_EQ(ids.rbegin()->substr(31), "00003");
  // An event generated later keeps the Id it was given.
  auto& evento = ev.Iniciais.S1000.Items(2).evtInfoEmpregador();
  EXPECT_EQ(evento.GerarChaveEsocial(TDateTime::Now(), "x", 9), *ids.rbegin());
  // Explicit sequences mixed with taken ones: every Id stays distinct.
  for (int seq : {10, 1, 2, 10, 11, 1}) {
    frm.RegistraEventoLote(TModoLancamento::mlInclusao, 56, "Empresa", "S-1000", "1");
    EXPECT_TRUE(
        ids.insert(frm.AtribuiIdEvento(ev.Iniciais.S1000.Add().evtInfoEmpregador(), seq)).second)
        << seq;
  }
  // A new run starts afresh.
  frm.LimpaIdsDoLote();
  auto& outro = ev.Iniciais.S1000.Add().evtInfoEmpregador();
  EXPECT_EQ(frm.AtribuiIdEvento(outro, 1).substr(31), "00001");
}

TEST(RegistroEnvio, IdeDmDevDaLinhaDoEvento) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  e.frm().RegistraEventoLote(TModoLancamento::mlInclusao, 52, "Remuneração 2019-03", "S-1200",
                             "00002");
  e.frm().RegistraIdeDmDev("DMDEV-00002-1");
  EXPECT_EQ(e.dm().vt_esENVIO.Ultima().IDEDMDEV, "DMDEV-00002-1");
}

TEST(RegistroEnvio, LinhaDeProgressoNaJanelaDeEspera) {
  kvtest::TEmpresaTeste e;
  TfrmeSocial& frm = e.frm();
  frm.sEvento_Codigo = "S-2200";
  frm.sEvento_Descricao = "Funcionário: Ana";
  frm.eMostraMsgAguarde = false;
  frm.MostraMsgAguarde("x");
  EXPECT_TRUE(frm.frmAguarde.Memo1.Lines.Empty());
  frm.eMostraMsgAguarde = true;
  frm.MostraMsgAguarde("");
  frm.check_Somente_Validar.Checked = true;
  frm.MostraMsgAguarde("fim");
  ASSERT_EQ(frm.frmAguarde.Memo1.Lines.Count(), 2);
  EXPECT_EQ(frm.frmAguarde.Memo1.Lines[0], "Gerando/Enviando Evento:S-2200 Funcionário: Ana ");
  EXPECT_EQ(frm.frmAguarde.Memo1.Lines[1], "Validando  Evento:S-2200 Funcionário: Ana fim");
}

TEST(RegistroEnvio, TransmissaoVaiParaOsMemosDeEnvioERetorno) {
  kvtest::TEmpresaTeste e;
  TfrmeSocial& frm = e.frm();
  frm.ExibeTransmissao("<lote/>", TeSocialEventos::eseEnvioLote);
  frm.ExibeTransmissao("<ret>\r\n</ret>", TeSocialEventos::eseRetornoLote);
  frm.ExibeTransmissao("<consulta/>", TeSocialEventos::eseEnvioConsulta);
  EXPECT_EQ(frm.Memo_Envio.Lines.Text(), "<consulta/>\r\n");
  EXPECT_EQ(frm.Memo_Retorno.Lines.Count(), 2);
}

}  // namespace

// A large run gives thousands of Ids under one second: the register keeps
// them as a list and then as bits, and answers alike on both sides of the
// change, per prefix.
TEST(RegistroEnvio, IdsDeUmaRodadaGrandeDistintosPorPrefixo) {
  TIdsDoLote ids;
  const std::string a = "ID1123456780000002019041510203", b = "ID1123456780000002019041510204";
  std::vector<int> sequencias(6000);
  for (int i = 0; i < 6000; ++i) sequencias[static_cast<size_t>(i)] = (i * 7919) % 99991;
  for (int n = 0; n < 6000; ++n) {
    ids.Insere(a, sequencias[static_cast<size_t>(n)]);
    EXPECT_EQ(ids.UltimaSequencia(a), sequencias[static_cast<size_t>(n)]);
    // Before, at and after the change to bits: every sequence given is
    // there, and the next one not yet given is not.
    if (n == 3000 || n == 3200 || n == 5999) {
      for (int i = 0; i <= n; ++i) ASSERT_TRUE(ids.Contem(a, sequencias[static_cast<size_t>(i)]));
      if (n < 5999) {
        EXPECT_FALSE(ids.Contem(a, sequencias[static_cast<size_t>(n) + 1])) << n;
      }
    }
  }
  EXPECT_FALSE(ids.Contem(b, sequencias[0]));
  EXPECT_EQ(ids.UltimaSequencia(b), -1);
  ids.Insere(b, 99999);
  EXPECT_TRUE(ids.Contem(b, 99999));
  EXPECT_FALSE(ids.Contem(a, 99999));
  EXPECT_FALSE(ids.Contem(a, 100000));  // no such sequence
  ids.Limpa();
  EXPECT_FALSE(ids.Contem(a, sequencias[0]));
  EXPECT_EQ(ids.UltimaSequencia(a), -1);
}
