// Optional numbers and dates left unset are left out of the worker events,
// never written as "0" or as the zero date.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "esocial/events/s2200_admissao.h"
#include "esocial/events/s2205_alt_cadastral.h"
#include "esocial/events/s2206_alt_contratual.h"
#include "esocial/events/s2230_afast_temp.h"
#include "esocial/events/s2400_cd_ben_pr_rp.h"
#include "tests/support/trabalhador_exemplo.h"

using namespace exemplo;

namespace {

// One row per event: a builder and the tag fragments that must not appear in its XML.
struct Caso {
  const char* evento;
  std::function<std::unique_ptr<TeSocialEvento>()> montar;  // with the fields below unset
  // A fragment such as "<codMunic>0" forbids only a zero municipality code, while "<estCiv>"
  // forbids the tag altogether.
  std::vector<std::string> ausentes;
};

// Builds an event with no component, in layout 2.5.00, with its identification and employer filled
// in, so only the fields a row leaves unset differ between rows.
template <class Evento>
std::unique_ptr<Evento> Novo() {
  auto evento = std::make_unique<Evento>(nullptr);
  evento->SetVersaoDF(TVersaoeSocial::ve02_05_00);
  PreencherIdeEvento2(evento->IdeEvento);
  PreencherEmpregador(evento->IdeEmpregador);
  return evento;
}

std::vector<Caso> Casos() {
  return {
      {"S-2200",
       [] {
         auto e = Novo<TEvtAdmissao>();
         PreencherTrabalhador(e->Trabalhador);
         // Zero for a number and {} for a date mark the field as unset, and each such field is
         // listed below as absent.
         e->Trabalhador.EstCiv = 0;
         e->Trabalhador.Nascimento.codMunic = 0;
         e->Trabalhador.Documentos.RG.DtExped = {};
         PreencherVinculoCeletista(e->Vinculo);
         e->Vinculo.InfoRegimeTrab.InfoCeletista.dtBase = 0;
         e->Vinculo.InfoRegimeTrab.InfoCeletista.FGTS.DtOpcFGTS = {};
         e->Vinculo.InfoContrato.HorContratual.QtdHrsSem = 0;
         return e;
       },
       {"<estCiv>", "<codMunic>0", "<dtExped>", "<dtBase>", "<dtOpcFGTS>", "<dtTerm>",
        "<dtIngrCarr>", "<qtdHrsSem>"}},
      {"S-2205",
       [] {
         auto e = Novo<TEvtAltCadastral>();
         e->IdeTrabalhador.cpfTrab = kCpfTrabalhadora;
         e->dtAlteracao = Data(2020, 1, 15);
         PreencherTrabalhador(e->Trabalhador);
         e->Trabalhador.Nascimento.codMunic = 0;
         e->Trabalhador.EstCiv = 0;
         return e;
       },
       {"<estCiv>", "<codMunic>0"}},
      {"S-2206",
       [] {
         auto e = Novo<TEvtAltContratual>();
         PreencherIdeVinculo(e->IdeVinculo);
         e->AltContratual.dtALteracao = Data(2020, 3, 1);
         PreencherCeletista(e->AltContratual.infoRegimeTrab.InfoCeletista);
         e->AltContratual.infoRegimeTrab.InfoCeletista.dtBase = 0;
         PreencherContrato(e->AltContratual.infoContrato, 101);
         return e;
       },
       {"<dtEf>", "<dtBase>", "<codCateg>0", "<dtIngrCarr>", "<dtTerm>"}},
      {"S-2230",
       [] {
         auto e = Novo<TEvtAfastTemp>();
         PreencherIdeVinculo(e->IdeVinculo);
         // Only the start date is set, so the end, retification and category elements must all be
         // left out.
         e->infoAfastamento.iniAfastamento.DtIniAfast = Data(2020, 2, 10);
         return e;
       },
       {"<codCateg>", "<infoRetif>", "<origRetif>", "<fimAfastamento>"}},
      {"S-2400",
       [] {
         auto e = Novo<TEvtCdBenPrRP>();
         e->ideBenef.cpfBenef = "86204975102";
         e->ideBenef.nmBenefic = "Benedita Rocha";
         PreencherNascimento(e->ideBenef.dadosBenef.dadosNasc);
         e->ideBenef.dadosBenef.dadosNasc.codMunic = 0;
         PreencherEnderecoBrasil(e->ideBenef.dadosBenef.endereco.Brasil);
         return e;
       },
       {"<codMunic>0"}},
  };
}

}  // namespace

TEST(CamposOpcionaisDoTrabalhador, UnsetNumbersAndDatesAreLeftOut) {
  for (const Caso& c : Casos()) {
    auto evento = c.montar();
    // The return value is ignored: the checks read only the text written and the alerts raised.
    evento->GerarXML();
    for (const std::string& tag : c.ausentes)
      EXPECT_EQ(evento->XML().find(tag), std::string::npos) << c.evento << " " << tag;
    // This date must appear nowhere, which also catches an unset date field that the row does not
    // list.
    EXPECT_EQ(evento->XML().find("1899-12-30"), std::string::npos) << c.evento;
    // Leaving optional fields unset must not raise any alert either.
    EXPECT_EQ(evento->Gerador().ListaDeAlertas, std::vector<std::string>{}) << c.evento;
  }
}
