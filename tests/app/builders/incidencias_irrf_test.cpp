// The income-tax incidence filters of the remuneration and payment builders
// over a sample company: which incidences leave a payroll item out of S-1200,
// which ones send a vacation item under its vacation in S-1210 (each edge of
// every range, in and out), and the line of a vacation whose items are all
// left out by their incidence.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/builders/construtor_teste.h"
#include "tests/app/builders/folha_teste.h"
#include "tests/app/builders/linhas_validacao.h"
#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/empresa_teste.h"

namespace {

using Linhas = std::vector<std::string>;

struct TIncidencia {
  const char* codigo;  // EVENTOS.CODINCIRRF
  bool enviado;
};

class IncidenciasIRRF : public ::testing::Test {
 protected:
  void SetUp() override {
    e.Abre();
    frm.edt_MES_FOLHA.Text = "2019-03";
  }
  TDMeSocial& dm() { return e.dm(); }
  // The payroll item's income-tax incidence.
  void Incidencia(const char* item, const char* codigo) {
    xbase::TTable& eventos = dm().adst_EVENTOS();
    ASSERT_TRUE(eventos.Locate({"CODIGO_EVE"}, {xbase::TValue(item)})) << item;
    kvtest::Altera(eventos, {{"CODINCIRRF", codigo}});
  }
  // The worker's S-1200 or S-1210 as the dispatcher's walk builds it, the
  // validation lines afresh.
  void Gera(TConstrutor construtor, const char* empregado) {
    const bool remuneracao = construtor == TConstrutor::S1200;
    frm.ColetorValidacoes().Limpa();
    kvtest::Constroi(frm, kvtest::ChaveTrabalhador(dm(), remuneracao, true, empregado));
  }
  // The rubrics of a built event's items.
  template <class TLista>
  static std::vector<std::string> Rubricas(const TLista& itens) {
    std::vector<std::string> rubricas;
    for (int i = 0; i < itens.Count(); ++i) rubricas.push_back(itens.Items(i).codRubr);
    return rubricas;
  }
  static bool Tem(const std::vector<std::string>& rubricas, const char* rubrica) {
    return std::find(rubricas.begin(), rubricas.end(), rubrica) != rubricas.end();
  }

  kvtest::TEmpresaTeste e{"--employees 6 --payroll-cases"};
  TfrmeSocial& frm = e.frm();
};

// S-1200 leaves out the items of incidences 31 to 35, 51 to 55 and 81 to 83;
// employee 00001's salary (item 001) carries each incidence in turn.
TEST_F(IncidenciasIRRF, RemuneracaoDeixaDeForaAsRetencoes) {
  const TIncidencia casos[] = {
      {"00", true}, {"11", true},  {"30", true},  {"31", false}, {"33", false}, {"35", false},
      {"36", true}, {"50", true},  {"51", false}, {"53", false}, {"55", false}, {"56", true},
      {"80", true}, {"81", false}, {"82", false}, {"83", false}, {"84", true},  {"91", true}};
  TS1200Collection& lista = frm.VrexeSocial1().Eventos().Periodicos.S1200;
  for (const TIncidencia& c : casos) {
    SCOPED_TRACE(c.codigo);
    Incidencia("001", c.codigo);
    ASSERT_NO_FATAL_FAILURE(Gera(TConstrutor::S1200, "00001"));
    EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
    TEvtRemun& ev = lista.Items(lista.Count() - 1).evtRemun();
    const std::vector<std::string> rubricas = Rubricas(
        ev.dmDev.Items(0).infoPerApur().ideEstabLot.Items(0).remunPerApur.Items(0).itensRemun);
    EXPECT_EQ(Tem(rubricas, "RUB001"), c.enviado);
    EXPECT_TRUE(Tem(rubricas, "RUB011"));  // the other items stay
  }
}

// S-1210 sends under a vacation only the items of incidences 0, 1, 9, 13,
// 33, 43, 46, 53, 63, 75 and 93; employee 00004's vacation pay (item 006)
// carries each incidence in turn, its third (007) stays at 13.
TEST_F(IncidenciasIRRF, FeriasLevamSoAsIncidenciasDeFerias) {
  const TIncidencia casos[] = {
      {"00", true},  {"01", true},  {"02", false}, {"08", false}, {"09", true},  {"10", false},
      {"11", false}, {"12", false}, {"13", true},  {"14", false}, {"32", false}, {"33", true},
      {"34", false}, {"42", false}, {"43", true},  {"44", false}, {"45", false}, {"46", true},
      {"47", false}, {"52", false}, {"53", true},  {"54", false}, {"62", false}, {"63", true},
      {"64", false}, {"74", false}, {"75", true},  {"76", false}, {"92", false}, {"93", true},
      {"94", false}};
  TS1210Collection& lista = frm.VrexeSocial1().Eventos().Periodicos.S1210;
  for (const TIncidencia& c : casos) {
    SCOPED_TRACE(c.codigo);
    Incidencia("006", c.codigo);
    ASSERT_NO_FATAL_FAILURE(Gera(TConstrutor::S1210, "00004"));
    EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
    TEvtPgtos& ev = lista.Items(lista.Count() - 1).evtPgtos();
    esS1210::TInfoPgtoItem& ferias = ev.IdeBenef.InfoPgto.Items(1);
    ASSERT_EQ(ferias.TpPgto, tpTpPgto::tpPgtoFerias);
    for (int i = 0; i < ferias.detPgtoFer().Count(); ++i) {
      const std::vector<std::string> rubricas = Rubricas(ferias.detPgtoFer().Items(i).detRubrFer);
      EXPECT_EQ(Tem(rubricas, "RUB006"), c.enviado) << i;
      EXPECT_TRUE(Tem(rubricas, "RUB007")) << i;
    }
  }
}

// Vacation items that are all left out by their incidence: the line names
// them, never "Não foram encontradas as rubricas" (the payroll has them).
TEST_F(IncidenciasIRRF, FeriasComItensTodosDeFora) {
  Incidencia("006", "11");
  Incidencia("007", "12");
  ASSERT_NO_FATAL_FAILURE(Gera(TConstrutor::S1210, "00004"));
  EXPECT_FALSE(e.prompt.Mostrou("Não foram encontradas as rubricas referentes as férias"));
  EXPECT_EQ(kvtest::LinhasDeValidacao(frm),
            (Linhas{"Rubricas das férias  trabalhador 00004: as rubricas das férias de 02/03/2019 "
                    "não têm incidência de IRRF de férias: 006 (11), 007 (12)",
                    "Rubricas das férias  trabalhador 00004: as rubricas das férias de 20/03/2019 "
                    "não têm incidência de IRRF de férias: 006 (11), 007 (12)"}));
}

}  // namespace
