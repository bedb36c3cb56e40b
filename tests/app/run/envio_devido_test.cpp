// What is due is decided from the eSocial mark and the history together: a
// receipt kept in the history after its write-back failed counts as sent, a
// lot waiting for its answer keeps its records out, and a damaged index on a
// table the answers go to stops the run before anything is sent.

#include <gtest/gtest.h>

#include <fstream>

#include "app/core/envio_devido.h"
#include "app/stages/consulta_pendencias.h"
#include "app/stages/etapas_lote.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/schemas.h"
#include "tests/support/texto.h"

namespace {

namespace fs = std::filesystem;
using kvtest::TemLinha;
using kvtest::Texto;

// History rows of one record (type 51, key "00001").
struct TLinhaDeHistorico {
  int opcao;
  const char* protocolo;
  const char* codRet;
  const char* recibo;
  const char* periodo = "2019-03";
};

void GravaHistorico(TDMeSocial& dm, const std::vector<TLinhaDeHistorico>& linhas) {
  xbase::TTable& h = dm.adst_ES_HIST();
  for (const TLinhaDeHistorico& l : linhas) {
    h.Append();
    h.FieldByName("COD_REG").SetAsInteger(static_cast<int64_t>(h.RecordCount()) + 1);
    h.FieldByName("EVENTO").SetAsString("S-2200");
    h.FieldByName("TIPO_REG").SetAsInteger(51);
    h.FieldByName("REGISTRO").SetAsString("00001");
    h.FieldByName("OPCAO").SetAsInteger(l.opcao);
    h.FieldByName("PROTOCOLO").SetAsString(l.protocolo);
    h.FieldByName("COD_RET").SetAsString(l.codRet);
    h.FieldByName("NR_RECIBO").SetAsString(l.recibo);
    h.FieldByName("PERAPUR").SetAsString(l.periodo);
    h.Post();
  }
}

TEST(EnvioDevido, PelaMarcaEPeloHistorico) {
  struct Caso {
    const char* nome;
    std::vector<TLinhaDeHistorico> historico;
    int64_t marca;
    bool devido;
    bool devidoNoPeriodo;
  };
  const Caso casos[] = {
      {"nada enviado", {}, 0, true, true},
      {"marcado", {}, 7, false, true},
      {"recibo sem marca (devolução que falhou)", {{1, "P1", "201", "1.1.1"}}, 0, false, false},
      {"aguardando a resposta", {{1, "P1", "", ""}}, 0, false, false},
      {"recusado", {{1, "P1", "401", ""}}, 0, true, true},
      {"recibo e depois exclusão",
       {{1, "P1", "201", "1.1.1"}, {3, "P2", "201", "1.1.2"}},
       0,
       true,
       false},
      {"exclusão e depois outro envio",
       {{3, "P1", "201", "1.1.1"}, {1, "P2", "201", "1.1.2"}},
       0,
       false,
       false},
      {"recibo de outro período", {{1, "P1", "201", "1.1.1", "2019-02"}}, 0, false, true},
      {"recusado, e de novo aguardando",
       {{1, "P1", "401", ""}, {1, "P2", "", ""}},
       0,
       false,
       false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    kvtest::TEmpresaTeste e;
    e.Abre();
    GravaHistorico(e.dm(), c.historico);
    EXPECT_EQ(RegistroDevido(e.historico(), 51, "00001", c.marca), c.devido);
    EXPECT_EQ(EventoDoPeriodoDevido(e.historico(), {51, "00001", "2019-03", {}}),
              c.devidoNoPeriodo);
    EXPECT_TRUE(RegistroDevido(e.historico(), 51, "00002"));
    EXPECT_EQ(e.dm().adst_ES_HIST().IndexName(), "ESCODHIS");
  }
}

// A CPF's remuneration of a period is one event, whichever bond the history
// filed it under, and its period is the event's own: the year alone of an
// annual one. A row written before the apuration was kept holds the month,
// and reads as the monthly event's.
TEST(EnvioDevido, EventoDoCpfPorPeriodoEApuracao) {
  struct TLinha {
    int tipoReg;
    const char* registro;
    const char* periodo;
  };
  struct Caso {
    const char* nome;
    TLinha linha;  // one receipted S-1200 row
    bool mensalDevido, anualDevido;
  };
  const Caso casos[] = {
      {"linha antiga do mês: mensal", {52, "00002", "2019-03"}, false, true},
      {"linha do anual: o ano", {52, "00002", "2019"}, true, false},
      {"outro vínculo do CPF", {52, "00003", "2019-03"}, false, true},
      {"trabalhador sem vínculo do CPF", {65, "00001", "2019"}, true, false},
      {"outro mês", {52, "00002", "2019-02"}, true, true},
      {"outro trabalhador", {52, "00004", "2019-03"}, true, true},
  };
  // Employee 00002's event, whose CPF employee 00003 and worker without
  // bond 00001 share.
  auto chave = [](const char* periodo) {
    return TRegistroNoHistorico{52, "00002", periodo, {}, {{52, "00003"}, {65, "00001"}}};
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    kvtest::TEmpresaTeste e;
    e.Abre();
    xbase::TTable& h = e.dm().adst_ES_HIST();
    h.Append();
    h.FieldByName("COD_REG").SetAsInteger(1);
    h.FieldByName("EVENTO").SetAsString("S-1200");
    h.FieldByName("TIPO_REG").SetAsInteger(c.linha.tipoReg);
    h.FieldByName("REGISTRO").SetAsString(c.linha.registro);
    h.FieldByName("OPCAO").SetAsInteger(1);
    h.FieldByName("PROTOCOLO").SetAsString("P1");
    h.FieldByName("COD_RET").SetAsString("201");
    h.FieldByName("NR_RECIBO").SetAsString("1.1.1");
    h.FieldByName("PERAPUR").SetAsString(c.linha.periodo);
    h.Post();
    EXPECT_EQ(EventoDoPeriodoDevido(e.historico(), chave("2019-03")), c.mensalDevido);
    EXPECT_EQ(EventoDoPeriodoDevido(e.historico(), chave("2019")), c.anualDevido);
    EXPECT_EQ(EnvioDoRegistro(e.historico(), e.registroLote(), chave("2019-03")).recibo.empty(),
              c.mensalDevido);
  }
}

class Devido : public ::testing::Test {
 protected:
  void SetUp() override {
    KV_REQUIRE_SCHEMAS();
    r = std::make_unique<kvtest::TRodadaTeste>("--employees 3");
    lote = std::make_unique<TEtapasLote>(r->inicio().Etapas());
  }
  TfrmeSocial& frm() { return r->frm(); }
  TDMeSocial& dm() { return r->dm(); }
  THistorico& historico() { return r->historico(); }
  const TLinhas& Aguarde() { return frm().frmAguarde.Memo1.Lines; }

  // "Envia Lote" with the admissions' stage alone.
  void EnviaAdmissoes() {
    r->Avanca(60);
    frm().c_Lote_2200.Checked = true;
    lote->Bnt_Lote_TabelasClick();
    frm().c_Lote_2200.Checked = false;
  }
  int LinhasDoHistorico(const std::string& evento) {
    xbase::TConnection c(r->empresa.Empresa().string());
    xbase::TTable h(c, "ES_HIST");
    h.Open();
    int n = 0;
    for (h.First(); !h.Eof(); h.Next()) n += Texto(h, "EVENTO") == evento;
    return n;
  }
  int64_t Marca(const std::string& codigo) {
    xbase::TConnection c(r->empresa.Empresa().string());
    xbase::TTable t(c, "FUNCIONA");
    t.Open();
    EXPECT_TRUE(t.Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)}));
    return t.FieldByName("CDES_REG").AsInteger();
  }

  std::unique_ptr<kvtest::TRodadaTeste> r;
  std::unique_ptr<TEtapasLote> lote;
};

TEST_F(Devido, IndiceDanificadoDeUmaTabelaDeRetornoNaoDeixaNadaSair) {
  // Another index file of the employees, read by nobody here but written by
  // every write-back: its header is torn.
  dm().FechaTabela("adst_FUNCIONARIOS");
  {
    std::fstream f(r->empresa.Empresa() / "FONOMFUN.CDX",
                   std::ios::binary | std::ios::in | std::ios::out);
    const std::string lixo(64, '\xff');
    f.write(lixo.data(), static_cast<std::streamsize>(lixo.size()));
  }
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    r->prompt().Mensagens.clear();
    EnviaAdmissoes();
    EXPECT_EQ(LinhasDoHistorico("S-2200"), 0);
    ASSERT_FALSE(r->prompt().Mensagens.empty());
    EXPECT_NE(r->prompt().Mensagens.back().find("A tabela FUNCIONA está com um índice danificado"),
              std::string::npos)
        << r->prompt().Mensagens.back();
  }
  EXPECT_TRUE(r->Requisicoes("envio").empty());
  EXPECT_TRUE(r->registroLote().Pendentes().empty());

  // Repaired, the admissions go, once each.
  dm().FechaTabela("adst_FUNCIONARIOS");
  fs::remove(r->empresa.Empresa() / "FONOMFUN.CDX");
  {
    xbase::TConnection c(r->empresa.Empresa().string());
    xbase::TTable t(c, "FUNCIONA");
    t.Open();
    xbase::TTagDef tag;
    tag.name = "FONOMFUN";
    tag.keyExpression = "UPPER(NOME_FUN)";
    t.CreateIndex({tag}, "FONOMFUN.CDX");
  }
  r->prompt().Mensagens.clear();
  EnviaAdmissoes();
  ASSERT_TRUE(r->prompt().Mensagens.empty()) << r->prompt().Mensagens.front();
  const int admissoes = LinhasDoHistorico("S-2200");
  EXPECT_GT(admissoes, 0);
  EnviaAdmissoes();
  EXPECT_EQ(LinhasDoHistorico("S-2200"), admissoes);
}

TEST_F(Devido, DevolucaoQueFalhaGuardaOReciboContaComoEnviadoEAvisa) {
  // Another program holds the first employee's row while the answers come:
  // its mark cannot be written.
  xbase::TConnection outra(r->empresa.Empresa().string());
  xbase::TTable funciona(outra, "FUNCIONA");
  funciona.Open();
  ASSERT_TRUE(funciona.Locate({"CODIGO_FUN"}, {xbase::TValue("00001")}));
  funciona.Edit();
  EnviaAdmissoes();
  funciona.Cancel();
  const int admissoes = LinhasDoHistorico("S-2200");
  ASSERT_GT(admissoes, 1);
  EXPECT_EQ(Marca("00001"), 0);
  EXPECT_NE(Marca("00002"), 0);
  EXPECT_TRUE(TemLinha(Aguarde(), " Registros sem a marca do eSocial (tabela a reparar):"));
  bool avisado = false;
  for (const std::string& m : r->prompt().Mensagens)
    avisado = avisado || m.find("\rFUNCIONA 00001 (histórico ") != std::string::npos;
  EXPECT_TRUE(avisado);

  // The pending list does not offer the employee's admission.
  for (const TPendencia& p : ConsultaPendencias(dm(), historico(), "S-2200"))
    EXPECT_NE(p.registro, "00001");
  for (const TPendencia& p : ConsultaPendencias(dm(), historico(), "S-2206")) {
    if (p.registro == "00001") {
      EXPECT_EQ(p.cdes_reg, "Sim");
    }
  }
  // The next press sends nothing again; it queries the lot once more, and
  // the mark is written now that the row is free.
  EnviaAdmissoes();
  EXPECT_EQ(LinhasDoHistorico("S-2200"), admissoes);
  EXPECT_NE(Marca("00001"), 0);
  EXPECT_TRUE(r->registroLote().Pendentes().empty());
}

}  // namespace
