// What a record's own rows hold is what goes out, or the line that says why
// nothing does. The program is started as `kvesocial` starts it (TProgramaKV,
// on the offscreen platform) on a sample company whose settings name the
// local eSocial simulator, with the shortcut code and the record's code on
// the command line; "Gerar Arquivos e Enviar" is pressed. A worker without
// bond paid twice in the month gets one S-1200 carrying both payments, sent
// again as the rectification of the first; a periodic record with a blank
// link (union, establishment) and an employee whose salary column holds text
// give their lines, and the simulator receives no lot.

#include <gtest/gtest.h>

#include "foundation/util/text_utils.h"
#include "tests/support/schemas.h"
#include "tests/ui/e2e/programa_simulado.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace {

using e2e::TLinhaHistorico;

// Worker without bond 00002 was paid twice in the month: 2,700.00 (social
// security 297.00) through section 00001 and 1,350.75 (148.58) through
// section 00002; the second payment's code (the company's size moves it),
// which the shortcut picks.
std::string segundoPagamento;

// Puts bytes into a column of the row whose `chave` is `valor`, as the
// payroll product may leave them (text in a number column included).
void Grava(xbase::TTable& t, const char* chave, const xbase::TValue& valor, const char* coluna,
           const char* bytes) {
  ASSERT_TRUE(t.Locate({chave}, {valor})) << chave << " " << valor.AsString();
  t.Edit();
  t.FieldByName(coluna).SetAsBytes(bytes);
  t.Post();
}

void DadosDosRegistros(TDMeSocial& dm) {
  using V = xbase::TValue;
  xbase::TTable& pagamentos = dm.adst_FOAUTONOMO();
  for (pagamentos.First(); !pagamentos.Eof(); pagamentos.Next())
    if (TrimText(pagamentos.FieldByName("CODAUT_AUT").AsString()) == "00002" &&
        pagamentos.FieldByName("VRSAL_AUT").AsString() == "1350.75")
      segundoPagamento = TrimText(pagamentos.FieldByName("CODIGO_AUT").AsString());
  Grava(dm.adst_S1300(), "NO_REG", V(int64_t{1}), "COD_ENT", "");
  Grava(dm.adst_S1250(), "NO_REG", V(int64_t{1}), "COD_S1005", "");
  Grava(dm.adst_S1260(), "NO_REG", V(int64_t{1}), "COD_S1005", "");
  Grava(dm.adst_FUNCIONARIOS(), "CODIGO_FUN", V("00007"), "SAL_CONT", "ABC,DEF");
  Grava(dm.adst_FUNCIONARIOS(), "CODIGO_FUN", V("00008"), "SAL_CONT", "ABC,DEF");
}

// One press on a record picked by its shortcut: either the event that goes
// out (its history row's record type and key, the amounts of its items, and
// whether it rectifies the record's receipt), or the validation line it gives.
struct TCaso {
  const char* nome;
  std::vector<std::string> atalho;
  const char* linha;  // the line that keeps the record from going (nullptr: it goes)
  const char* evento = nullptr;
  int tipoReg = 0;
  const char* registro = nullptr;
  std::vector<std::string> valores = {};  // the event's vrRubr, in order
  bool retifica = false;
};

// Worker without bond 00002's S-1200 by its second payment: both payments,
// each through its section's tax allocation (fees 521, social security 13).
TCaso Pagamentos(const char* nome, bool retifica) {
  return {nome,
          {"29", "segundo pagamento"},
          nullptr,
          "S-1200",
          65,
          "00002",
          {"2700.00", "297.00", "1350.75", "148.58"},
          retifica};
}

const TCaso kCasos[] = {
    Pagamentos("sem vínculo pago duas vezes no mês", false),
    Pagamentos("e retificado com os dois pagamentos", true),
    {"contribuição sindical sem sindicato", {"39", "1"}, "ES_1300.COD_ENT não informado"},
    {"aquisição sem estabelecimento", {"40", "1"}, "ES_1250.COD_S1005 não informado"},
    {"venda sem estabelecimento", {"41", "1"}, "ES_1260.COD_S1005 não informado"},
    {"admissão com salário em texto",
     {"8", "7"},
     "FUNCIONA.SAL_CONT valor \"ABC,DEF\" não é um número"},
    {"alteração contratual com salário em texto",
     {"21", "00008"},
     "FUNCIONA.SAL_CONT valor \"ABC,DEF\" não é um número"},
};

class DadosDoRegistro : public e2e::TSuiteInstalada<> {
 protected:
  static void SetUpTestSuite() {
    // Employee 00008 and the second payment of worker without bond 00002
    // are in a company of any size from 8 employees on.
    if (!Instala(e2e::OpcoesEmpresa(8))) return;
    inst_->AlteraTabelas(DadosDosRegistros);
    ASSERT_FALSE(segundoPagamento.empty());
  }
};

// The receipt the record's last event left ("" when none).
std::string Recibo(const std::vector<TLinhaHistorico>& h, const TCaso& c) {
  std::string recibo;
  for (const TLinhaHistorico& l : h)
    if (l.tipoReg == std::to_string(c.tipoReg) && l.registro == c.registro && !l.recibo.empty())
      recibo = l.recibo;
  return recibo;
}

TEST_F(DadosDoRegistro, CadaRegistroComOsSeusDados) {
  e2e::TInstalacaoSimulada& inst = *inst_;
  for (const TCaso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    const size_t envios = inst.Servico().Requisicoes("envio").size();
    const auto antes = inst.Historico();
    std::string validacoes;
    {
      std::vector<std::string> atalho = c.atalho;
      if (atalho[1] == "segundo pagamento") atalho[1] = segundoPagamento;
      auto programa = inst.Abre(atalho);
      ASSERT_TRUE(programa);
      e2e::Clica(programa->janela(), "btnGerar");
      EXPECT_TRUE(inst.prompt.Mensagens.empty()) << inst.prompt.Mensagens.front();
      validacoes = programa->frm().memo_Validacoes.Lines.Text();
      if (c.linha) {
        EXPECT_EQ(programa->frm().frmAguarde.Memo1.Lines.Last(),
                  "Não enviado, favor verificar o motivo");
      }
    }
    const auto requisicoes = inst.Servico().Requisicoes("envio");
    const auto depois = inst.Historico();
    if (c.linha) {
      EXPECT_NE(validacoes.find(c.linha), std::string::npos) << validacoes;
      EXPECT_EQ(requisicoes.size(), envios) << "nenhum lote";
      EXPECT_EQ(depois.size(), antes.size());
      continue;
    }
    EXPECT_EQ(validacoes.find("Evento:"), std::string::npos) << validacoes;
    ASSERT_EQ(requisicoes.size(), envios + 1);
    const auto eventos = e2e::EventosDoEnvio(requisicoes.back());
    ASSERT_EQ(eventos.size(), 1u);
    const std::string& xml = eventos[0].xml;
    EXPECT_EQ(e2e::Elementos(xml, "vrRubr"), c.valores) << xml;
    const std::string recibo = Recibo(antes, c);
    EXPECT_EQ(recibo.empty(), !c.retifica);
    EXPECT_EQ(e2e::Elemento(xml, "indRetif"), c.retifica ? "2" : "1");
    EXPECT_EQ(e2e::Elemento(xml, "nrRecibo"), recibo);
    ASSERT_EQ(depois.size(), antes.size() + 1);
    const TLinhaHistorico& h = depois.back();
    EXPECT_EQ(h.evento, c.evento);
    EXPECT_EQ(h.tipoReg, std::to_string(c.tipoReg));
    EXPECT_EQ(h.registro, c.registro);
    EXPECT_EQ(h.codRet, "201");
    EXPECT_FALSE(h.recibo.empty());
  }
}

}  // namespace
