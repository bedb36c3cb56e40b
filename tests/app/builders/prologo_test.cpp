// The steps every builder shares: state, progress line, send row, the
// exclusion road, the new event's Id and identification groups.

#include <gtest/gtest.h>

#include <set>

#include "app/builders/construtor.h"
#include "app/core/ultimo_recibo.h"
#include "tests/app/builders/construtor_teste.h"
#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/empresa_teste.h"

namespace {

class Prologo : public ::testing::Test {
 protected:
  void SetUp() override {
    e.Abre();
    e.inicio().Construtores().Define(
        TConstrutor::S3000, [this](TContextoConstrucao&, const TChaveRegistro&) { ++exclusoes; });
  }
  const TLinhaEnvio& Linha() { return e.frm().UltimoEnvio().Ultima(); }
  // The prologue of an admission in a run of its own; its send row goes
  // after the test's others (Linha()).
  TEvtAdmissao* Admissao(const std::string& registro) {
    auto ap = kvtest::Apoio(frm);
    TEvtAdmissao* ev =
        ::Prologo(ap, {TConstrutor::S2200, registro}, {"Funcionário: Ana", registro, 1},
                  frm.VrexeSocial1().Eventos().NaoPeriodicos.S2200);
    TTabelaEnvio todas = frm.UltimoEnvio();
    for (const TLinhaEnvio& l : static_cast<TApoioConstrucao&>(ap).Contexto().envio)
      todas.Append(l);
    frm.MostraEnvio(todas);
    return ev;
  }

  kvtest::TEmpresaTeste e{"--employees 2"};
  TfrmeSocial& frm = e.frm();
  int exclusoes = 0;
};

TEST_F(Prologo, InclusaoDeUmEventoDeTabela) {
  TEntradaRodada entrada = frm.EntradaDaJanela();
  entrada.construcao.eMostraMsgAguarde = true;
  TRodadaEmCurso rodada(frm, entrada);
  rodada.Constroi({TConstrutor::S1005, "1"});
  EXPECT_EQ(rodada.Estado().i_TIPO_REG, 57);
  EXPECT_EQ(rodada.Estado().sEvento_Codigo, "S-1005");
  EXPECT_EQ(rodada.Estado().sEvento_Descricao, "Empresa/Departamento/Seção: 1");
  EXPECT_EQ(frm.frmAguarde.Memo1.Lines.Last(),
            "Gerando/Enviando Evento:S-1005 Empresa/Departamento/Seção: 1 ");
  const TLinhaEnvio& l = rodada.Envio().Ultima();
  EXPECT_EQ(l.EVENTO, "S-1005");
  EXPECT_EQ(l.TIPO, "Estabelecimentos/CEI");
  EXPECT_EQ(l.TIPO_REG, 57);
  EXPECT_EQ(l.REGISTRO, "1");
  EXPECT_EQ(l.OPCAO, 1);
  TEvtTabEstab& ev = frm.VrexeSocial1().Eventos().Iniciais.S1005.Items(0).evtTabEstab();
  EXPECT_EQ(ev.ModoLancamento, TModoLancamento::mlInclusao);
  EXPECT_EQ(ev.ideEvento.TpAmb, TpTpAmb::taProducaoRestrita);  // DADOS.ESOCIAL "H"
  EXPECT_EQ(ev.ideEvento.ProcEmi, TpProcEmi::peAplicEmpregador);
  EXPECT_EQ(ev.ideEvento.VerProc, "1.0");
  EXPECT_EQ(ev.ideEmpregador.TpInsc, tpTpInsc::tiCNPJ);
  EXPECT_EQ(ev.ideEmpregador.NrInsc, frm.edt_IDEMPREGADO.Text);
  // The Id is given now, with the record's number as its sequence, and kept
  // in the send row for the answer.
  ASSERT_EQ(ev.Id.size(), 36u);
  EXPECT_EQ(ev.Id.substr(31), "00001");
  EXPECT_EQ(l.NR_ID, ev.Id);
  EXPECT_TRUE(frm.ColetorValidacoes().Texto().empty()) << frm.ColetorValidacoes().Texto();
}

TEST_F(Prologo, AlteracaoComORecriboDoUltimoHistorico) {
  // The record was sent three times; the first and the third were receipted.
  kvtest::AcrescentaHistorico(e.dm(), 51, "00001", "1.2.0000000000000000001");
  kvtest::AcrescentaHistorico(e.dm(), 51, "00001", "");
  kvtest::AcrescentaHistorico(e.dm(), 51, "00001", "1.2.0000000000000000003");
  ASSERT_TRUE(PosicionaUltimoRecibo(e.historico(), 51, "00001"));
  frm.edRecibo.Text = e.dm().adst_ES_HIST().FieldByName("NR_RECIBO").AsString();
  frm.rdgOperacao.ItemIndex = 1;
  frm.chb_Retificacao.Checked = true;
  TEvtAdmissao* ev = Admissao("00001");
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(ev->IdeEvento.indRetif, tpIndRetificacao::ireRetificacao);
  EXPECT_EQ(ev->IdeEvento.NrRecibo, "1.2.0000000000000000003");
  EXPECT_EQ(Linha().OPCAO, 2);
  EXPECT_EQ(Linha().TIPO_REG, 51);

  // Without rectification the event is an original one.
  frm.chb_Retificacao.Checked = false;
  ev = Admissao("00002");
  EXPECT_EQ(ev->IdeEvento.indRetif, tpIndRetificacao::ireOriginal);
  EXPECT_EQ(ev->IdeEvento.NrRecibo, "");

  // A table event carries the alteration itself.
  kvtest::Constroi(frm, {TConstrutor::S1005, "1"});
  EXPECT_EQ(frm.VrexeSocial1().Eventos().Iniciais.S1005.Items(0).evtTabEstab().ModoLancamento,
            TModoLancamento::mlAlteracao);
  EXPECT_EQ(Linha().OPCAO, 2);
}

TEST_F(Prologo, ExclusaoGeraS3000NoLugarDoEvento) {
  frm.rdgOperacao.ItemIndex = 2;
  EXPECT_EQ(Admissao("00001"), nullptr);
  EXPECT_EQ(exclusoes, 1);
  EXPECT_EQ(frm.VrexeSocial1().Eventos().NaoPeriodicos.S2200.Count(), 0);
  // The send row stands with the builder's own code and record type.
  EXPECT_EQ(Linha().EVENTO, "S-2200");
  EXPECT_EQ(Linha().TIPO_REG, 51);
  EXPECT_EQ(Linha().OPCAO, 3);

  // A table kind excludes through its own event.
  kvtest::Constroi(frm, {TConstrutor::S1005, "1"});
  EXPECT_EQ(exclusoes, 1);
  EXPECT_EQ(frm.VrexeSocial1().Eventos().Iniciais.S1005.Items(0).evtTabEstab().ModoLancamento,
            TModoLancamento::mlExclusao);
}

TEST_F(Prologo, ExclusaoSemOConstrutorDoS3000Avisa) {
  e.inicio().Construtores() = TConstrutores();
  frm.rdgOperacao.ItemIndex = 2;
  EXPECT_THROW(Admissao("00001"), std::logic_error);
}

TEST_F(Prologo, IdsUnicosNaMesmaExecucao) {
  // The same record twice in the same second: two Ids.
  std::set<std::string> ids;
  for (int i = 0; i < 3; ++i) ids.insert(Admissao("00001")->Id);
  kvtest::Constroi(frm, {TConstrutor::S1005, "1"});
  kvtest::Constroi(frm, {TConstrutor::S1005, "1"});
  for (auto& item : frm.VrexeSocial1().Eventos().Iniciais.S1005) ids.insert(item.evtTabEstab().Id);
  EXPECT_EQ(ids.size(), 5u);
}

}  // namespace
