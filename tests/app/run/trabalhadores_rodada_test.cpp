// The worker events of leave, notice, call, reinstatement, dismissal and of
// workers without bond through the whole run: each built from the sample
// company's payroll row the shortcut names, signed, validated, sent to the
// local eSocial simulator, queried, its receipt stored in ES_HIST and, for
// the kinds that keep a mark, written back into the payroll row.

#include <gtest/gtest.h>

#include <functional>

#include "app/stages/pagina_geracao.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/sample_install.h"
#include "tests/support/schemas.h"

namespace {

struct TCaso {
  const char* evento;
  int atalho;
  // Positions the payroll rows the shortcut would.
  std::function<void(TDMeSocial&)> posiciona;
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
      {"S-2230", 23,
       [](TDMeSocial& dm) { ASSERT_TRUE(Localiza(dm.adst_FUNAFA(), "CODIGO_AFA", "000001")); },
       "000001", "FUNAFA", "CODIGO_AFA"},
      {"S-2230", 36,
       [](TDMeSocial& dm) {
         dm.adst_AUTAFA().First();
         ASSERT_TRUE(Localiza(dm.adst_FOCADAUT(), "CODCAD_AUT", "00001"));
       },
       "000001", "", ""},
      {"S-2250", 22, [](TDMeSocial& dm) { dm.adst_FOAVISOP().First(); }, "00002", "", ""},
      {"S-2260", 31, [](TDMeSocial& dm) { dm.adst_S2260().First(); }, "1", "", ""},
      {"S-2298", 32, [](TDMeSocial& dm) { dm.adst_S2298().First(); }, "1", "", ""},
      {"S-2299", 24,
       [](TDMeSocial& dm) {
         ASSERT_TRUE(Localiza(dm.adst_FUNCIONARIOS(), "CODIGO_FUN", "00009"));
         ASSERT_TRUE(Localiza(dm.adst_FORECISA(), "CODFUN_REC", "00009"));
       },
       "00009", "FORECISA", "CODFUN_REC"},
      {"S-2300", 28,
       [](TDMeSocial& dm) { ASSERT_TRUE(Localiza(dm.adst_FOCADAUT(), "CODCAD_AUT", "00003")); },
       "00003", "FOCADAUT", "CODCAD_AUT"},
      {"S-2306", 42,
       [](TDMeSocial& dm) { ASSERT_TRUE(Localiza(dm.adst_FOCADAUT(), "CODCAD_AUT", "00004")); },
       "00004", "", ""},
      {"S-2399", 43,
       [](TDMeSocial& dm) { ASSERT_TRUE(Localiza(dm.adst_FOCADAUT(), "CODCAD_AUT", "00002")); },
       "00002", "", ""},
  };
  TfrmeSocial& frm = r.frm();
  frm.Modo().bEvento_Individual = true;
  int linhasHistorico = 0;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(std::string(c.evento) + " atalho " + std::to_string(c.atalho));
    r.Avanca(5);
    frm.Modo().iAtalho = c.atalho;
    c.posiciona(r.dm());
    TPaginaGeracao(frm).btnGerarClick();
    ASSERT_TRUE(r.prompt().Mensagens.empty()) << r.prompt().Mensagens.front();
    ASSERT_TRUE(frm.memo_Validacoes.Lines.Empty()) << frm.memo_Validacoes.Lines.Text();
    EXPECT_EQ(frm.frmAguarde.Memo1.Lines.Last(), "Geração Finalizada.");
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
