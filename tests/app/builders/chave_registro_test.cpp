// Every builder builds the record its key names, through the builders'
// table the program installs: while every table the builders read stands
// past its end and every query they read on another record, the event and
// its send row are the key's record's. A key that names no record builds
// nothing, and the wait window names it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "app/core/chave_registro.h"
#include "tests/app/builders/construtor_teste.h"
#include "tests/app/builders/folha_teste.h"
#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/empresa_teste.h"

namespace {

using C = TConstrutor;

// The datasets no builder may take its record from: every table past its
// end (no row current), the queries on another record than any case's.
void RegistrosEmOutroLugar(TDMeSocial& dm) {
  for (xbase::TTable* t :
       {&dm.adst_S1000(),    &dm.adst_S1005(),      &dm.adst_EVENTOS(),  &dm.adst_S1020(),
        &dm.adst_FUNCAO(),   &dm.adst_FOTABESC(),   &dm.adst_ES_PROCJ(), &dm.adst_FUNCIONARIOS(),
        &dm.adst_FOCADAUT(), &dm.adst_FOAUTONOMO(), &dm.adst_S1250(),    &dm.adst_S1260(),
        &dm.adst_S1270(),    &dm.adst_S1280(),      &dm.adst_S1300(),    &dm.adst_FUNAFA(),
        &dm.adst_AUTAFA(),   &dm.adst_FOAVISOP(),   &dm.adst_S2260(),    &dm.adst_S2298(),
        &dm.adst_FORECISA()}) {
    t->Last();
    t->Next();
  }
  for (xbase::TQuery* q : {&dm.adsq_FUNCIONARIOS(), &dm.adsq_Eventos(), &dm.adsq_FOTABESC()}) {
    if (!q->Active()) q->Open();
    q->Last();
  }
  // Another employee's remuneration and payments of the month.
  kvtest::AbreTrabalhador(dm, true, kvtest::CpfDe(dm, true, "00005"));
  kvtest::AbreTrabalhador(dm, false, kvtest::CpfDe(dm, true, "00005"));
  for (xbase::TTable* t : {&dm.adst_FUNCIONARIOS(), &dm.adst_FOCADAUT()}) {
    t->Last();
    t->Next();
  }
}

// The first payment to a worker without bond (FOAUTONO.CODIGO_AUT).
std::string PagamentoDe(TDMeSocial& dm, const std::string& trabalhador) {
  xbase::TTable& pagamentos = dm.adst_FOAUTONOMO();
  EXPECT_TRUE(pagamentos.Locate({"CODAUT_AUT"}, {xbase::TValue(trabalhador)})) << trabalhador;
  return kvtest::Texto(pagamentos, "CODIGO_AUT");
}

// A remuneration or payment key of an employee, by type and code.
TChaveRegistro Folha(C tipo, const std::string& codigo, const std::string& periodo = "2019-03") {
  return {.tipo = tipo,
          .codigo = codigo,
          .tipoTrabalhador = "F",
          .periodo = periodo,
          .indApuracao = "1"};
}

struct TCaso {
  std::string nome;
  // The key (made from the company, before the tables are moved away).
  std::function<TChaveRegistro(TDMeSocial&)> chave;
  // The send row's record key; none: the key names no record, and nothing
  // is built.
  std::optional<std::string> registro;
  // The exclusion operation: the builder builds the S-3000 of its record.
  bool exclusao = false;
};

TChaveRegistro Chave(C tipo, const std::string& codigo) {
  return {tipo, codigo};
}

TEST(ChaveRegistro, CadaTipoConstroiORegistroDaSuaChave) {
  auto de = [](C tipo, std::string codigo) {
    return [=](TDMeSocial&) { return Chave(tipo, codigo); };
  };
  const TCaso casos[] = {
      {"S-1000", de(C::S1000, "1"), "1"},
      {"S-1005", de(C::S1005, "2"), "2"},
      {"S-1010", de(C::S1010, "010"), "010"},
      {"S-1020", de(C::S1020, "2"), "2"},
      {"S-1030", de(C::S1030, "00003"), "00003"},
      {"S-1050", de(C::S1050, "002"), "002"},
      {"S-1070", de(C::S1070, "2"), "2"},
      {"S-1200", [](TDMeSocial&) { return Folha(C::S1200, "00002"); }, "00002"},
      {"S-1200 pelo CPF",
       [](TDMeSocial& dm) { return kvtest::ChaveTrabalhador(dm, true, true, "00003"); }, "00003"},
      {"S-1200 TSV", [](TDMeSocial& dm) { return Chave(C::S1200TSV, PagamentoDe(dm, "00002")); },
       "00002"},
      {"S-1210", [](TDMeSocial&) { return Folha(C::S1210, "00002"); }, "00002"},
      {"S-1250", de(C::S1250, "1"), "1"},
      {"S-1260", de(C::S1260, "1"), "1"},
      {"S-1270", de(C::S1270, "1"), "1"},
      {"S-1280", de(C::S1280, "1"), "1"},
      {"S-1295", de(C::S1295, ""), ""},
      {"S-1298", de(C::S1298, ""), ""},
      {"S-1299", de(C::S1299, ""), ""},
      {"S-1300", de(C::S1300, "1"), "1"},
      {"S-2190", de(C::S2190, "00002"), "00002"},
      {"S-2200", de(C::S2200, "00003"), "00003"},
      {"S-2205", de(C::S2205, "00002"), "00002"},
      {"S-2206", de(C::S2206, "00004"), "00004"},
      {"S-2230", de(C::S2230, "000002"), "000002"},
      {"S-2230 TSV", de(C::S2230TSV, "000001"), "000001"},
      // The history keeps a notice under its employee.
      {"S-2250", de(C::S2250, "1"), "00002"},
      {"S-2260", de(C::S2260, "2"), "2"},
      {"S-2298", de(C::S2298, "1"), "1"},
      {"S-2299", de(C::S2299, "00009"), "00009"},
      {"S-2300", de(C::S2300, "00003"), "00003"},
      {"S-2306", de(C::S2306, "00003"), "00003"},
      {"S-2399", de(C::S2399, "00002"), "00002"},
      // S-3000 of the record the excluded kind's builder found: the
      // employee's code is its Id's sequence.
      {"S-3000", de(C::S2200, "00003"), "00003", true},
      // Keys that name no record.
      {"S-1005 que não existe", de(C::S1005, "9"), std::nullopt},
      {"S-1010 que não existe", de(C::S1010, "999"), std::nullopt},
      {"S-1200 de um mês sem linhas",
       [](TDMeSocial&) { return Folha(C::S1200, "00002", "2018-01"); }, std::nullopt},
      {"S-1200 de trabalhador sem vínculo com o código do empregado",
       [](TDMeSocial&) {
         TChaveRegistro k = Folha(C::S1200, "00007");
         k.tipoTrabalhador = "A";
         return k;
       },
       std::nullopt},
      {"S-2200 que não existe", de(C::S2200, "99999"), std::nullopt},
      {"S-2230 TSV que não existe", de(C::S2230TSV, "999999"), std::nullopt},
      {"S-2250 que não existe", de(C::S2250, "99"), std::nullopt},
      {"S-2299 sem rescisão", de(C::S2299, "00002"), std::nullopt},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    kvtest::TEmpresaTeste e{"--employees 20"};
    e.Abre();
    TfrmeSocial& frm = e.frm();
    frm.edt_MES_FOLHA.Text = "2019-03";
    frm.edt_EMPRESANOME.Text = "Empresa";
    if (c.exclusao) {
      frm.rdgOperacao.ItemIndex = 2;
      const auto& itens = frm.cbEvento.Items;
      frm.cbEvento.ItemIndex =
          static_cast<int>(std::find(itens.begin(), itens.end(), "S2200") - itens.begin());
      frm.edRetificador.Text = "1.2.0000000000000000001";
      frm.edCPF.Text = "52998224725";
      frm.edNIS.Text = "12345678901";
    }
    const TChaveRegistro chave = c.chave(e.dm());
    RegistrosEmOutroLugar(e.dm());
    kvtest::Constroi(frm, chave);
    const auto& envio = e.frm().UltimoEnvio().Linhas();
    if (!c.registro) {
      EXPECT_TRUE(envio.empty());
      EXPECT_EQ(frm.VrexeSocial1().Eventos().Count(), 0);
      EXPECT_EQ(frm.frmAguarde.Memo1.Lines.Last(),
                chave.Nome() + ": registro não encontrado, nada é enviado.");
      continue;
    }
    ASSERT_EQ(envio.size(), 1u) << frm.frmAguarde.Memo1.Lines.Text();
    EXPECT_EQ(envio[0].REGISTRO, *c.registro);
    EXPECT_EQ(frm.VrexeSocial1().Eventos().Count(), 1);
    if (c.exclusao) {
      TS3000Collection& exclusoes = frm.VrexeSocial1().Eventos().NaoPeriodicos.S3000;
      ASSERT_EQ(exclusoes.Count(), 1);
      EXPECT_EQ(kvtest::SequenciaDoId(exclusoes.Items(0).EvtExclusao().Id), *c.registro);
    }
    // No line of a row read elsewhere: the record's rows were the key's.
    EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
  }
}

}  // namespace
