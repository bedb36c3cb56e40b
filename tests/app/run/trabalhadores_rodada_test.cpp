// The worker events of leave, notice, call, reinstatement, dismissal and of
// workers without bond through the whole run: each built from the sample
// company's payroll row the shortcut names, signed, validated, sent to the
// local eSocial simulator, queried, its receipt stored in ES_HIST and, for
// the kinds that keep a mark, written back into the payroll row.

#include <gtest/gtest.h>

#include "app/core/atalhos_registro.h"
#include "app/stages/pagina_geracao.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/sample_install.h"
#include "tests/support/schemas.h"

namespace {

struct TCaso {
  const char* evento;
  int atalho;
  // The record's code, as its shortcut names it: the run finds its rows.
  const char* selecao;
  const char* registro;
  // The payroll table and key that keep the receipt's mark (none: "").
  const char* tabelaMarcada;
  const char* chave;
};

bool Localiza(xbase::TTable& t, const char* campo, const char* valor) {
  return t.Locate({campo}, {xbase::TValue(valor)});
}

TEST(RodadaTrabalhadores, CadaTipoEnviadoConsultadoERecibado) {
  KV_REQUIRE_SCHEMAS();
  kvtest::TRodadaTeste r("--employees 20");
  r.Roteiro("query = final\n");
  const TCaso casos[] = {
      {"S-2230", 23, "000001", "000001", "FUNAFA", "CODIGO_AFA"},
      {"S-2230", 36, "000001", "000001", "", ""},
      {"S-2250", 22, "1", "00002", "", ""},
      {"S-2260", 31, "1", "1", "", ""},
      {"S-2298", 32, "1", "1", "", ""},
      {"S-2299", 24, "00009", "00009", "FORECISA", "CODFUN_REC"},
      {"S-2300", 28, "00003", "00003", "FOCADAUT", "CODCAD_AUT"},
      {"S-2306", 42, "00003", "00003", "", ""},
      {"S-2399", 43, "00002", "00002", "", ""},
  };
  TfrmeSocial& frm = r.frm();
  int linhasHistorico = 0;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(std::string(c.evento) + " atalho " + std::to_string(c.atalho));
    r.Avanca(5);
    frm.Modo().iAtalho = c.atalho;
    frm.Modo().mSelecao1 = c.selecao;
    // Armed as the shortcut's preparation arms it: with the record's key.
    frm.Modo().registroArmado =
        TRegistroArmado{.atalho = c.atalho,
                        .selecao = c.selecao,
                        .chave = TChaveRegistro{*AtalhoRegistro(c.atalho)->construtor, c.selecao}};
    TPaginaGeracao(frm).btnGerarClick();
    ASSERT_TRUE(r.prompt().Mensagens.empty()) << r.prompt().Mensagens.front();
    ASSERT_TRUE(frm.memo_Validacoes.Lines.Empty()) << frm.memo_Validacoes.Lines.Text();
    EXPECT_EQ(frm.frmAguarde.Memo1.Lines.Last(), "Geração Finalizada.")
        << frm.frmAguarde.Memo1.Lines.Text();
    EXPECT_EQ(frm.rdgGrupo.ItemIndex, 1);

    xbase::TTable& h = r.dm().adst_ES_HIST();
    ASSERT_EQ(h.RecordCount(), ++linhasHistorico);
    h.Last();
    EXPECT_EQ(h.FieldByName("EVENTO").AsString(), c.evento);
    EXPECT_EQ(h.FieldByName("REGISTRO").AsString(), c.registro);
    EXPECT_EQ(h.FieldByName("COD_RET").AsString(), "201");
    EXPECT_FALSE(h.FieldByName("NR_RECIBO").AsString().empty());
    if (*c.tabelaMarcada) {
      xbase::TConnection conexao(r.empresa.Empresa().string());
      xbase::TTable t(conexao, c.tabelaMarcada);
      t.Open();
      ASSERT_TRUE(Localiza(t, c.chave, c.registro));
      EXPECT_EQ(t.FieldByName("CDES_REG").AsInteger(), h.FieldByName("COD_REG").AsInteger());
    }
  }
}

}  // namespace
