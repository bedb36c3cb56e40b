// The tax allocation of a dismissal's rescission amounts, in both layouts of
// the employee table (this program's, with the employee's section
// SECAO_FUN, and the payroll product's own columns): the one the employee's
// latest monthly remuneration rows of the dismissal's month or before it
// carry, read as the remuneration event reads them, so the dismissal and
// that month's S-1200 carry one allocation; without any such row, the
// employee's own section where the table keeps it, else the company's only
// SEFIP section, else a line. An item of the rescission whose EVENTOS row
// has no eSocial code is a line, never an empty codRubr.

#include <gtest/gtest.h>

#include "tests/app/builders/construtor_teste.h"
#include "tests/app/builders/folha_teste.h"
#include "tests/app/builders/linhas_validacao.h"
#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/empresa_teste.h"

namespace {

using Linhas = std::vector<std::string>;

// A remuneration row of the dismissed employee's code (00009).
struct TRemuneracao {
  const char* tipo;  // TP_TRAB: "F" employee, "A" worker without bond
  const char* periodo;
  const char* lotacao;  // CODLOTACAO
  const char* secao;    // COD_SECAO
  int indApur = 1;      // 2: an annual statement
};

// The dismissed employee's remuneration rows become `linhas`: the sample's
// own rows move to another worker.
void RemuneracoesDoDemitido(TDMeSocial& dm, const std::string& cpf,
                            const std::vector<TRemuneracao>& linhas) {
  xbase::TTable t(dm.adsceSocial_EMPRESA(), "ES1200");
  t.Open();
  for (t.First(); !t.Eof(); t.Next()) {
    if (kvtest::Texto(t, "CODTRAB") == "00009")
      kvtest::Altera(t, {{"CODTRAB", "99999"}, {"CPF", ""}});
  }
  int64_t noReg = 90000;
  for (const TRemuneracao& r : linhas) {
    t.Append();
    t.FieldByName("NO_REG").SetValue(xbase::TValue(++noReg));
    t.FieldByName("TP_TRAB").SetValue(xbase::TValue(r.tipo));
    t.FieldByName("CODTRAB").SetValue(xbase::TValue("00009"));
    t.FieldByName("CPF").SetValue(xbase::TValue(cpf));
    t.FieldByName("PERAPUR").SetValue(xbase::TValue(r.periodo));
    t.FieldByName("INDAPUR").SetValue(xbase::TValue(int64_t{r.indApur}));
    t.FieldByName("IDEDMDEV").SetValue(xbase::TValue("FOL00009"));
    t.FieldByName("CODCATEG").SetValue(xbase::TValue("101"));
    t.FieldByName("CODLOTACAO").SetValue(xbase::TValue(r.lotacao));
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

const std::string kSemLotacao =
    "ES1200.CODLOTACAO lotação tributária do desligamento não informada: nenhuma remuneração até "
    "2019-04 e nenhuma seção SEFIP única em SECAO";

TEST(LotacaoDesligamento, AMesmaDaRemuneracaoNasDuasDisposicoes) {
  struct Caso {
    const char* nome;
    const char* sefip;
    const char* secaoFun;  // SECAO_FUN, where the employee table has it
    std::vector<TRemuneracao> remuneracoes;
    const char* demissao;  // FORECISA.DT_DEM
    const char* lotacao;
    Linhas linhas;
    // The month whose S-1200 carries the same allocation ("": none built).
    const char* folha;
    // Where the employee table with SECAO_FUN gives another answer.
    const char* lotacaoComSecao = nullptr;
    Linhas linhasComSecao = {};
    // The payroll item 500 (the rescission's balance of salary) has no
    // eSocial code.
    bool rubricaSemCodigo = false;
  };
  const Caso casos[] = {
      {"seção fora da SEFIP: a lotação da remuneração, não a da seção",
       "SSN",
       "00003",
       {{"F", "2019-03", "LOT00001", "00003"}},
       "20/03/2019",
       "LOT00001",
       {},
       "2019-03"},
      {"remuneração sem lotação: a da sua seção, pela regra da remuneração",
       "SSN",
       "00003",
       {{"F", "2019-03", "", "00003"}},
       "20/03/2019",
       "LOT00001",
       {},
       "2019-03"},
      {"duas seções SEFIP, desligamento antes da folha do seu mês: a folha anterior",
       "SSN",
       "00002",
       {{"F", "2019-03", "LOT00002", "00002"}},
       "10/04/2019",
       "LOT00002",
       {},
       "2019-03"},
      {"a última folha mensal até o mês, do empregado",
       "SSN",
       "00001",
       {{"F", "2019-01", "LOT00001", "00001"},
        {"F", "2019-02", "LOT00002", "00002"},
        {"F", "2019-03", "LOT00001", "00001", 2},
        {"A", "2019-03", "LOT00001", "00001"},
        {"F", "2019-05", "LOT00001", "00001"}},
       "10/04/2019",
       "LOT00002",
       {},
       "2019-02"},
      {"sem folha anterior nem seção: a linha",
       "SSN",
       "",
       {{"A", "2019-03", "LOT00002", "00002"}, {"F", "2019-05", "LOT00002", "00002"}},
       "10/04/2019",
       "",
       {kSemLotacao},
       ""},
      {"sem folha anterior: a seção do empregado onde a tabela a tem",
       "SSN",
       "00003",
       {},
       "10/04/2019",
       "",
       {kSemLotacao},
       "",
       "LOT00001",
       {}},
      {"sem folha anterior: a única seção SEFIP", "NSN", "", {}, "10/04/2019", "LOT00002", {}, ""},
      {"duas lotações no último mês: ambígua",
       "SSN",
       "00001",
       {{"F", "2019-03", "LOT00001", "00001"}, {"F", "2019-03", "LOT00002", "00002"}},
       "20/03/2019",
       "",
       {"ES1200.CODLOTACAO lotação tributária do desligamento ambígua: LOT00001, LOT00002 nas "
        "remunerações de 2019-03"},
       ""},
      {"seção da remuneração que SECAO não tem",
       "SSN",
       "00001",
       {{"F", "2019-03", "", "00009"}},
       "20/03/2019",
       "",
       {"ES1200.COD_SECAO 00009 não encontrado em SECAO"},
       ""},
      {"remuneração sem lotação nem seção",
       "SSN",
       "00001",
       {{"F", "2019-03", "", ""}},
       "20/03/2019",
       "",
       {"ES1200.CODLOTACAO não informado"},
       ""},
      {"rubrica sem código eSocial",
       "SSN",
       "00001",
       {{"F", "2019-03", "LOT00001", "00001"}},
       "20/03/2019",
       "LOT00001",
       {"codRubr incorreta  500"},
       "",
       nullptr,
       {},
       true},
  };
  for (const Caso& c : casos) {
    for (const bool comSecao : {true, false}) {
      SCOPED_TRACE(std::string(c.nome) + (comSecao ? " (com SECAO_FUN)" : " (colunas da folha)"));
      kvtest::TEmpresaTeste empresa{comSecao ? "--employees 9" : "--employees 9 --parts-columns"};
      empresa.Abre();
      TDMeSocial& dm = empresa.dm();
      TfrmeSocial& frm = empresa.frm();
      ASSERT_EQ(dm.adst_FUNCIONARIOS().HasField("SECAO_FUN"), comSecao);
      const std::string cpf = kvtest::CpfDe(dm, true, "00009");
      RemuneracoesDoDemitido(dm, cpf, c.remuneracoes);
      ASSERT_NO_FATAL_FAILURE(SecoesSefip(dm, c.sefip));
      if (c.rubricaSemCodigo) {
        ASSERT_TRUE(dm.adst_EVENTOS().Locate({"CODIGO_EVE"}, {xbase::TValue("500")}));
        kvtest::Altera(dm.adst_EVENTOS(), {{"CD_ESOCIAL", ""}});
      }
      ASSERT_TRUE(dm.adst_FORECISA().Locate({"CODFUN_REC"}, {xbase::TValue("00009")}));
      kvtest::Altera(dm.adst_FORECISA(), {{"DT_DEM", c.demissao}});
      if (comSecao) kvtest::AlteraFuncionario(dm, "00009", {{"SECAO_FUN", c.secaoFun}});
      // The section table's current row is no source.
      dm.adst_SECAO().Last();
      kvtest::Constroi(frm, {TConstrutor::S2299, "00009"});

      const bool outra = comSecao && c.lotacaoComSecao;
      EXPECT_EQ(kvtest::LinhasDeValidacao(frm), outra ? c.linhasComSecao : c.linhas);
      auto& lista = frm.VrexeSocial1().Eventos().NaoPeriodicos.S2299;
      ASSERT_EQ(lista.Count(), 1);
      auto& verbas = lista.Items(0).EvtDeslig().InfoDeslig.VerbasResc();
      const std::string lotacao =
          verbas.dmDev.Items(0).infoPerApur().ideEstabLot.Items(0).codLotacao;
      EXPECT_EQ(lotacao, outra ? c.lotacaoComSecao : c.lotacao);
      if (!*c.folha) continue;

      // The employee's remuneration of that month carries the same.
      frm.ColetorValidacoes().Limpa();
      kvtest::Constroi(frm, kvtest::ChaveTrabalhador(dm, true, true, "00009", 1, c.folha));
      EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
      auto& remuneracoes = frm.VrexeSocial1().Eventos().Periodicos.S1200;
      ASSERT_EQ(remuneracoes.Count(), 1);
      auto& dmDev = remuneracoes.Items(0).evtRemun().dmDev.Items(0);
      EXPECT_EQ(dmDev.infoPerApur().ideEstabLot.Items(0).codLotacao, lotacao);
    }
  }
}

}  // namespace
