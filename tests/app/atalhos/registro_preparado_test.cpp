// The single-record preparation as each road takes it: the command line's
// shortcut at the first showing (what the single-record tab and the
// exclusion page show), and the pending page's "Enviar" and the S-2206 step
// of "Envia Lote" (what each record's builder is given). A record with a
// receipt is an alteration rectifying that receipt, one without is an
// inclusion; a record not found arms nothing; and nothing of one record
// reaches the next.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/tipos_registro.h"
#include "app/shortcuts/atalho_evento.h"
#include "app/stages/etapas_lote.h"
#include "app/stages/lista_pendencias.h"
#include "tests/app/builders/construtor_teste.h"
#include "tests/app/builders/folha_teste.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/schemas.h"

namespace {

using kvtest::Texto;

// A receipted ES_HIST row of a record, with its lot's protocol.
void Recibado(TDMeSocial& dm, TTipoRegistro tipo, const std::string& registro,
              const std::string& recibo) {
  kvtest::AcrescentaHistorico(dm, Numero(tipo), registro, recibo);
  xbase::TTable& h = dm.adst_ES_HIST();
  h.Edit();
  h.FieldByName("PROTOCOLO").SetAsString("P-" + recibo);
  h.Post();
}

// A column of a payroll row, found by its key.
std::string Campo(TDMeSocial& dm, const char* tabela, const char* chave, const std::string& valor,
                  const char* coluna) {
  xbase::TTable t(dm.ConexaoDaTabela(tabela), tabela);
  t.Open();
  for (t.First(); !t.Eof(); t.Next())
    if (Texto(t, chave) == valor) return Texto(t, coluna);
  ADD_FAILURE() << tabela << " " << valor;
  return {};
}

// ---- the command line's shortcut -------------------------------------------

struct TCasoTela {
  int atalho;
  const char* selecao;
  bool encontrado;
  const char* descricao;  // part of the description
  int grupo;
  const char* recibo;    // "" : an inclusion
  bool retificacao;      // the rectification box
  const char* exclusao;  // the exclusion page's event ("" : not looked at)
  const char* cpfDe;     // "FUNCIONA" or "FOCADAUT": whose CPF and NIS it shows
};

// One program, one shortcut after another, as a window that prepares
// several records in turn.
TEST(RegistroPreparado, AtalhoMostraORegistroSemRestosDoAnterior) {
  kvtest::TEmpresaTeste e("--employees 9");
  e.Abre();
  TDMeSocial& dm = e.dm();
  TfrmeSocial& frm = e.frm();
  frm.edt_MES_FOLHA.Text = "2019-03";
  Recibado(dm, TTipoRegistro::AlteracaoContratual, "00002", "1.2.0000000000000002206");
  Recibado(dm, TTipoRegistro::Desligamento, "00009", "1.2.0000000000000002299");
  Recibado(dm, TTipoRegistro::InicioSemVinculo, "00002", "1.2.0000000000000002300");
  Recibado(dm, TTipoRegistro::Funcao, "00002", "1.2.0000000000000001030");

  const TCasoTela casos[] = {
      {21, "00002", true, "Marcos", 1, "1.2.0000000000000002206", true, "S2206", "FUNCIONA"},
      {21, "00003", true, "Cecília", 1, "", false, "", ""},
      {21, "99999", false, "Não Encontrado", 1, "", false, "", ""},
      // A dismissal leaves the exclusion page to its builder.
      {24, "00009", true, " -", 1, "1.2.0000000000000002299", true, "", ""},
      {4, "00003", true, "", 0, "", false, "", ""},
      {28, "2", true, "Categoria: 721", 1, "1.2.0000000000000002300", true, "S2300", "FOCADAUT"},
      {4, "00002", true, "", 0, "1.2.0000000000000001030", false, "", ""},
      // A worker of a category without the event: shown, with why.
      {28, "1", false, "Categoria: 701 - a categoria não envia o S-2300", 1, "", false, "", ""},
  };
  for (const TCasoTela& c : casos) {
    SCOPED_TRACE(std::to_string(c.atalho) + " " + c.selecao);
    e.prompt.Mensagens.clear();
    frm.Modo().iAtalho = c.atalho;
    frm.Modo().mSelecao1 = c.selecao;
    e.inicio().AplicaAtalhoInicial();

    EXPECT_EQ(frm.PagCont_Eventos.ActivePageIndex, TfrmeSocial::peIndividual);
    EXPECT_NE(frm.edt_Evento_Individual_Descricao.Text.find(c.descricao), std::string::npos)
        << frm.edt_Evento_Individual_Descricao.Text;
    EXPECT_EQ(frm.btnGerar.Enabled, c.encontrado);
    EXPECT_EQ(frm.Modo().bEvento_Individual(), c.encontrado);
    EXPECT_EQ(frm.rdgGrupo.ItemIndex, c.grupo);
    const bool alteracao = *c.recibo != '\0';
    EXPECT_EQ(frm.rdgOperacao.ItemIndex, alteracao ? 1 : 0);
    EXPECT_EQ(frm.rdgOperacao.ItemEnabled(1), alteracao);
    EXPECT_EQ(frm.rdgOperacao.ItemEnabled(2), alteracao);
    EXPECT_EQ(frm.chb_Retificacao.Checked, c.retificacao);
    EXPECT_EQ(frm.edRecibo.Text, c.recibo);
    EXPECT_EQ(frm.edRetificador.Text, c.recibo);
    if (alteracao) {
      EXPECT_EQ(frm.edProtocolo.Text, std::string("P-") + c.recibo);
    }
    if (*c.exclusao) {
      EXPECT_EQ(frm.cbEvento.Text(), c.exclusao);
      const bool semVinculo = std::string(c.cpfDe) == "FOCADAUT";
      const char* chave = semVinculo ? "CODCAD_AUT" : "CODIGO_FUN";
      const std::string codigo =
          semVinculo ? std::string("0000") + c.selecao : std::string(c.selecao);
      EXPECT_EQ(frm.edCPF.Text,
                Campo(dm, c.cpfDe, chave, codigo, semVinculo ? "CPF_AUT" : "CPF_FUN"));
      EXPECT_EQ(frm.edNIS.Text,
                Campo(dm, c.cpfDe, chave, codigo, semVinculo ? "INSC_AUT" : "NO_PIS_FUN"));
    }
    const bool tsvRecusado = c.atalho == 28 && !c.encontrado;
    EXPECT_EQ(e.prompt.Mensagens.empty(), !tsvRecusado);
  }
}

// ---- the roads that send one record after another ----------------------------

// What a record's builder was given.
struct TVisto {
  std::string funcionario;  // the employee the preparation positioned
  int operacao;
  bool retificacao;
  std::string recibo, reciboExcluido, eventoExclusao, cpfExcluido;
  int grupo;
};

class EnvioDeRegistros : public ::testing::Test {
 protected:
  void SetUp() override {
    KV_REQUIRE_SCHEMAS();
    r = std::make_unique<kvtest::TRodadaTeste>("--employees 5");
    // Employee 00002's contract change was receipted before; 00003's never.
    Recibado(r->dm(), TTipoRegistro::AlteracaoContratual, "00002", "1.2.0000000000000002206");
    // The contract change's builder records what it is given and builds
    // nothing: the run sends nothing and the walk goes on.
    r->inicio().Construtores().Define(
        TConstrutor::S2206, [this](TContextoConstrucao& c, const TChaveRegistro& k) {
          vistos.push_back({k.codigo, c.entrada.operacao, c.entrada.retificacao, c.entrada.recibo,
                            c.entrada.reciboExcluido, c.entrada.EventoExclusao(),
                            c.entrada.cpfExcluido, c.grupo});
        });
  }
  TfrmeSocial& frm() { return r->frm(); }

  // The two employees' contract changes, 00002 then 00003, by `road`.
  void Envia(const std::string& roteiro) {
    if (roteiro == "Pendências") {
      TListaPendencias pagina{r->inicio().Etapas()};
      pagina.exibirPendencias();
      for (size_t i = 0; i < pagina.VTPendencias.size(); ++i) {
        const TPendencia& p = pagina.VTPendencias[i];
        if (p.tipo == "S-2206" && (p.registro == "00002" || p.registro == "00003"))
          pagina.Marca(static_cast<int>(i), true);
      }
      pagina.btnEnviarEventoClick();
    } else {
      TEtapasLote lote{r->inicio().Etapas()};
      frm().edt_MES_FOLHA.Text = "2019-03";
      frm().c_Lote_2206.Checked = true;
      lote.c_Lote_2206PropertiesChange();
      frm().edtFunIni.Text = "2";
      frm().edtFunFim.Text = "3";
      lote.Bnt_Lote_TabelasClick();
    }
  }

  std::unique_ptr<kvtest::TRodadaTeste> r;
  std::vector<TVisto> vistos;
};

TEST_F(EnvioDeRegistros, CadaRegistroComSuaPropriaOperacaoERecibo) {
  const std::string cpf2 = Campo(r->dm(), "FUNCIONA", "CODIGO_FUN", "00002", "CPF_FUN");
  for (const std::string roteiro : {"Pendências", "Alterações de Envia Lote"}) {
    SCOPED_TRACE(roteiro);
    vistos.clear();
    Envia(roteiro);
    ASSERT_EQ(vistos.size(), 2u);
    const TVisto& com = vistos[0];
    EXPECT_EQ(com.funcionario, "00002");
    EXPECT_EQ(com.operacao, 1);
    EXPECT_TRUE(com.retificacao);
    EXPECT_EQ(com.recibo, "1.2.0000000000000002206");
    EXPECT_EQ(com.reciboExcluido, "1.2.0000000000000002206");
    EXPECT_EQ(com.eventoExclusao, "S2206");
    EXPECT_EQ(com.cpfExcluido, cpf2);
    EXPECT_EQ(com.grupo, 1);
    const TVisto& sem = vistos[1];
    EXPECT_EQ(sem.funcionario, "00003");
    EXPECT_EQ(sem.operacao, 0);
    EXPECT_FALSE(sem.retificacao);
    EXPECT_EQ(sem.recibo, "");
    EXPECT_EQ(sem.reciboExcluido, "");
    // Nor the exclusion page the first record's receipt filled.
    EXPECT_NE(sem.cpfExcluido, cpf2);
    EXPECT_NE(sem.eventoExclusao, "S2206");
    EXPECT_EQ(sem.grupo, 1);
    // The walk over, no record stays armed.
    EXPECT_EQ(frm().Modo().iAtalho, 0);
    EXPECT_FALSE(frm().Modo().bEvento_Individual());
  }
}

}  // namespace

namespace {

// The remuneration shortcut prepares the employee's own rows of the month,
// whatever rows of another CPF the remuneration query was left reading (a
// month's walk, a record by its number), and names the record by its key.
TEST(PreparacaoDaRemuneracao, LinhasDoProprioFuncionario) {
  kvtest::TEmpresaTeste e{"--employees 5"};
  e.Abre();
  TfrmeSocial& frm = e.frm();
  frm.edt_MES_FOLHA.Text = "2019-03";
  ASSERT_TRUE(kvtest::AbreTrabalhador(e.dm(), true, kvtest::CpfDe(e.dm(), true, "00002")));
  const TRegistroPreparado r = TAtalhoEvento(frm).Prepara(Numero(TAtalho::Remuneracao), "3",
                                                          TAtalhoEvento::EntradaPreparacao(frm));
  ASSERT_TRUE(r.encontrado);
  xbase::TQuery& q = e.dm().ADSq_ES1200();
  ASSERT_FALSE(q.IsEmpty());
  for (q.First(); !q.Eof(); q.Next())
    EXPECT_EQ(TrimText(q.FieldByName("CODTRAB").AsString()), "00003");
  ASSERT_TRUE(r.registro);
  EXPECT_EQ(r.registro->tipo, TConstrutor::S1200);
  EXPECT_EQ(r.registro->codigo, "00003");
  EXPECT_EQ(r.registro->tipoTrabalhador, "F");
  EXPECT_EQ(r.registro->periodo, "2019-03");
}

}  // namespace
