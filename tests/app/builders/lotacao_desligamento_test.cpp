// The tax allocation of a dismissal's rescission amounts, from each place
// the payroll keeps the employee's section, in the order they are taken:
// the employee's own section where the employee table has the column (this
// program's layout); else the section of the employee's remuneration rows of
// the dismissal's month; else the company's only SEFIP section; a line when
// none names one, or when the rows name more than one.

#include <gtest/gtest.h>

#include "tests/app/builders/construtor_teste.h"
#include "tests/app/builders/linhas_validacao.h"
#include "tests/support/app/empresa_teste.h"

namespace {

using Linhas = std::vector<std::string>;

// A remuneration row of the dismissed employee's code (00009).
struct TRemuneracao {
  const char* tipo;  // TP_TRAB: "F" employee, "A" worker without bond
  const char* periodo;
  const char* secao;
};

// The dismissed employee's remuneration rows become `linhas` (the sample's
// own move to another code).
void RemuneracoesDoDemitido(TDMeSocial& dm, const std::vector<TRemuneracao>& linhas) {
  xbase::TTable t(dm.adsceSocial_EMPRESA, "ES1200");
  t.Open();
  for (t.First(); !t.Eof(); t.Next()) {
    if (kvtest::Texto(t, "CODTRAB") == "00009") kvtest::Altera(t, {{"CODTRAB", "99999"}});
  }
  int64_t noReg = 90000;
  for (const TRemuneracao& r : linhas) {
    t.Append();
    t.FieldByName("NO_REG").SetValue(xbase::TValue(++noReg));
    t.FieldByName("TP_TRAB").SetValue(xbase::TValue(r.tipo));
    t.FieldByName("CODTRAB").SetValue(xbase::TValue("00009"));
    t.FieldByName("PERAPUR").SetValue(xbase::TValue(r.periodo));
    t.FieldByName("INDAPUR").SetValue(xbase::TValue(int64_t{1}));
    t.FieldByName("IDEDMDEV").SetValue(xbase::TValue("FOL00009"));
    t.FieldByName("CODCATEG").SetValue(xbase::TValue("101"));
    t.FieldByName("COD_SECAO").SetValue(xbase::TValue(r.secao));
    t.Post();
  }
}

// SEFIP of sections 00001, 00002 and 00003, one letter each ("SSN").
void SecoesSefip(TDMeSocial& dm, const char* sefip) {
  const char* codigos[] = {"00001", "00002", "00003"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(dm.adst_SECAO().Locate({"CODIGO_SEC"}, {xbase::TValue(codigos[i])}));
    kvtest::Altera(dm.adst_SECAO(), {{"SEFIP", std::string(1, sefip[i])}});
  }
}

TEST(LotacaoDesligamento, DeCadaFonteNaOrdem) {
  struct Caso {
    const char* nome;
    bool comColuna;        // the employee table has SECAO_FUN
    const char* secaoFun;  // its value, with the column
    std::vector<TRemuneracao> remuneracoes;
    const char* sefip;
    const char* lotacao;
    Linhas esperadas;
  };
  const Caso casos[] = {
      {"a coluna: a seção do empregado, digam as remunerações o que disserem",
       true,
       "00002",
       {{"F", "2019-03", "00001"}},
       "SSN",
       "LOT00002",
       {}},
      {"a coluna sem seção: a sua linha",
       true,
       "",
       {{"F", "2019-03", "00001"}},
       "SNN",
       "",
       {"FUNCIONA.SECAO_FUN não informado"}},
      {"a seção da remuneração do mês",
       false,
       "",
       {{"F", "2019-03", "00002"}},
       "SSN",
       "LOT00002",
       {}},
      {"a seção da remuneração fora da SEFIP: a primeira seção SEFIP",
       false,
       "",
       {{"F", "2019-03", "00003"}},
       "SSN",
       "LOT00001",
       {}},
      {"duas seções da mesma lotação",
       false,
       "",
       {{"F", "2019-03", "00001"}, {"F", "2019-03", "00003"}},
       "SSN",
       "LOT00001",
       {}},
      {"outro mês e outro trabalhador não contam",
       false,
       "",
       {{"F", "2019-02", "00001"}, {"A", "2019-03", "00001"}, {"F", "2019-03", "00002"}},
       "SSN",
       "LOT00002",
       {}},
      {"duas lotações no mês: ambígua",
       false,
       "",
       {{"F", "2019-03", "00001"}, {"F", "2019-03", "00002"}},
       "SSN",
       "",
       {"ES1200.COD_SECAO lotação tributária do desligamento ambígua: seções 00001 (LOT00001), "
        "00002 (LOT00002) nas remunerações de 2019-03"}},
      {"uma seção que SECAO não tem",
       false,
       "",
       {{"F", "2019-03", "00009"}},
       "SNN",
       "",
       {"ES1200.COD_SECAO 00009 não encontrado em SECAO"}},
      {"sem seção na remuneração: a única seção SEFIP",
       false,
       "",
       {{"F", "2019-03", ""}},
       "NSN",
       "LOT00002",
       {}},
      {"sem remuneração no mês: a única seção SEFIP",
       false,
       "",
       {{"F", "2019-02", "00002"}, {"A", "2019-03", "00002"}},
       "SNN",
       "LOT00001",
       {}},
      {"nenhuma: duas seções SEFIP",
       false,
       "",
       {{"F", "2019-03", ""}},
       "SSN",
       "",
       {"ES1200.COD_SECAO lotação tributária do desligamento não informada: nenhuma seção nas "
        "remunerações de 2019-03 e nenhuma seção SEFIP única em SECAO"}},
      {"nenhuma: nenhuma seção SEFIP",
       false,
       "",
       {},
       "NNN",
       "",
       {"ES1200.COD_SECAO lotação tributária do desligamento não informada: nenhuma seção nas "
        "remunerações de 2019-03 e nenhuma seção SEFIP única em SECAO"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    kvtest::TEmpresaTeste empresa{c.comColuna ? "--employees 9" : "--employees 9 --parts-columns"};
    empresa.Abre();
    TDMeSocial& dm = empresa.dm();
    TfrmeSocial& frm = empresa.frm();
    ASSERT_EQ(dm.adst_FUNCIONARIOS().HasField("SECAO_FUN"), c.comColuna);
    RemuneracoesDoDemitido(dm, c.remuneracoes);
    ASSERT_NO_FATAL_FAILURE(SecoesSefip(dm, c.sefip));
    ASSERT_TRUE(dm.adst_FORECISA().Locate({"CODFUN_REC"}, {xbase::TValue("00009")}));
    ASSERT_NO_FATAL_FAILURE(kvtest::PoeFuncionario(dm, "00009"));
    if (c.comColuna) kvtest::Altera(dm.adst_FUNCIONARIOS(), {{"SECAO_FUN", c.secaoFun}});
    // The section table's current row is no source.
    dm.adst_SECAO().Last();
    frm.Constroi(TConstrutor::S2299);
    EXPECT_EQ(kvtest::LinhasDeValidacao(frm), c.esperadas);
    auto& lista = frm.VrexeSocial1().Eventos().NaoPeriodicos.S2299;
    ASSERT_EQ(lista.Count(), 1);
    auto& verbas = lista.Items(0).EvtDeslig().InfoDeslig.VerbasResc();
    EXPECT_EQ(verbas.dmDev.Items(0).infoPerApur().ideEstabLot.Items(0).codLotacao, c.lotacao);
  }
}

}  // namespace
