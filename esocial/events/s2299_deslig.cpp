/*
 * Writes the S-2299 termination. infoDeslig puts the fixed fields first, then several
 * motive-dependent and layout-dependent parts in schema order: observations, succession, holder
 * transfer, CPF change, rescission amounts, quarantine and FGTS loans. mtvDeslig is compared as
 * text, except in MotivoDeSucessao, which parses it as a number. VersaoDF() decides which elements
 * exist; 2.4.02 and 2.5.00 are the thresholds used. The rescission amounts are written only when
 * the collection was created and the motive is not in kMotivosSemVerbas.
 */
#include "esocial/events/s2299_deslig.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "esocial/events/evento_campos.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

using namespace evento_campos;
using namespace esS2299;

namespace {

using V = TVersaoeSocial;

// Linear search. It is true only for an exact text match with one of the N entries.
template <std::size_t N>
bool Entre(std::string_view motivo, const std::array<std::string_view, N>& motivos) {
  return std::find(motivos.begin(), motivos.end(), motivo) != motivos.end();
}

// Motives of a bond that moves to a successor employer: the succession
// group is written and the rescission amounts are not.
bool MotivoDeSucessao(const std::string& mtvDeslig) {
  int64_t numero = 0;
  // Text that does not parse becomes 0, which matches no succession motive, so an empty motive
  // writes no succession.
  if (!TryTextToInt(mtvDeslig, numero)) numero = 0;
  return numero == 11 || numero == 12 || numero == 13 || numero == 25 || numero == 28 ||
         numero == 29 || numero == 30;
}

// Motives whose termination carries no rescission amounts.
constexpr std::array<std::string_view, 9> kMotivosSemVerbas{"11", "12", "13", "25", "28",
                                                            "29", "30", "34", "36"};

}  // namespace

bool TEvtDeslig::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS2299, IdeEmpregador, [&] {
    GerarIdeEvento2(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarIdeVinculo(IdeVinculo);
    GerarInfoDeslig();
  });
}

void TEvtDeslig::GerarInfoDeslig() {
  TInfoDeslig& d = InfoDeslig;
  // Motive comparisons below are on the exact text, for example "09" against mtv.
  const std::string& mtv = d.mtvDeslig;
  FGerador.wGrupo("infoDeslig");
  FGerador.wCampo(tcStr, "", "mtvDeslig", 1, 2, 1, mtv);
  FGerador.wCampo(tcDat, "", "dtDeslig", 10, 10, 1, d.dtDeslig);
  FGerador.wCampo(tcStr, "", "indPagtoAPI", 1, 1, 1, SimNaoToText(d.indPagtoAPI));
  // dtProjFimAPI is written only when indPagtoAPI is tpSim.
  if (d.indPagtoAPI == tpSimNao::tpSim)
    FGerador.wCampo(tcDat, "", "dtProjFimAPI", 10, 10, 0, d.dtProjFimAPI);
  FGerador.wCampo(tcStr, "", "pensAlim", 1, 1, 1, static_cast<int>(d.pensAlim));
  // The alimony percentage and value are written whatever pensAlim holds.
  FGerador.wCampo(tcDe2, "", "percAliment", 1, 5, 0, d.percAliment);
  FGerador.wCampo(tcDe2, "", "vrAlim", 1, 14, 0, d.vrAlim);
  if (mtv == "09" || mtv == "10")
    FGerador.wCampo(tcStr, "", "nrCertObito", 1, 32, 0, d.nrCertObito);
  // nrCertObito is tied to motives 09 and 10, and nrProcTrab to motive 17 only.
  if (mtv == "17") FGerador.wCampo(tcStr, "", "nrProcTrab", 1, 20, 0, d.nrProcTrab);
  FGerador.wCampo(tcStr, "", "indCumprParc", 1, 1, 1, CumprParcialAvisoToText(d.indCumprParc));
  // Both conditions must hold: a count of 0 or an older layout leaves qtdDiasInterm out.
  if (d.QtdDiasInterm > 0 && VersaoDF() >= V::ve02_04_02)
    FGerador.wCampo(tcInt, "", "qtdDiasInterm", 1, 2, 0, d.QtdDiasInterm);
  GerarObservacoesDeslig();
  GerarSucessaoVinc();
  GerarTransfTit();
  GerarMudancaCPFDeslig();
  // Both conditions must hold. For motive "34", the amounts are skipped even when VerbasResc() has
  // been created.
  if (d.verbasRescInst() && !Entre(mtv, kMotivosSemVerbas)) GerarVerbasResc(d.VerbasResc());
  GerarQuarentena(d.Quarentena);
  GerarConsigFGTS();
  FGerador.wGrupo("/infoDeslig");
}

void TEvtDeslig::GerarObservacoesDeslig() {
  // From 2.4.02, the observacoes list replaces the single observacao field.
  if (VersaoDF() >= V::ve02_04_02)
    GerarObservacoes(InfoDeslig.observacoes);
  else
    FGerador.wCampo(tcStr, "", "observacao", 1, 255, 0, InfoDeslig.Observacao);
}

void TEvtDeslig::GerarSucessaoVinc() {
  const std::string& cnpj = InfoDeslig.SucessaoVinc.CnpjEmpSucessora;
  // Both are needed: motive "11" with an empty CNPJ writes nothing, and so does a filled CNPJ with
  // a non-succession motive.
  if (!MotivoDeSucessao(InfoDeslig.mtvDeslig) || cnpj.empty()) return;
  FGerador.wGrupo("sucessaoVinc");
  // Layout 2.5.00 asks for the successor's inscription kind, which the
  // number tells: a CPF has 11 digits.
  if (VersaoDF() >= V::ve02_05_00)
    FGerador.wCampo(
        tcStr, "", "tpInscSuc", 1, 1, 1,
        TpInscToText(OnlyDigits(cnpj).size() == 11 ? tpTpInsc::tiCPF : tpTpInsc::tiCNPJ));
  FGerador.wCampo(tcStr, "", "cnpjSucessora", 14, 14, 1, cnpj);
  FGerador.wGrupo("/sucessaoVinc");
}

void TEvtDeslig::GerarTransfTit() {
  const TtransfTit& t = InfoDeslig.transfTit;
  // Written only for motive "34" with a substitute CPF given.
  if (t.cpfSubstituto.empty() || InfoDeslig.mtvDeslig != "34") return;
  FGerador.wGrupo("transfTit");
  FGerador.wCampo(tcStr, "", "cpfSubstituto", 11, 11, 1, t.cpfSubstituto);
  FGerador.wCampo(tcDat, "", "dtNascto", 10, 10, 1, t.dtNascto);
  FGerador.wGrupo("/transfTit");
}

void TEvtDeslig::GerarMudancaCPFDeslig() {
  // Before 2.5.00, mudancaCPF is never written; from then on, only when novoCPF is non-empty.
  if (VersaoDF() < V::ve02_05_00 || InfoDeslig.mudancaCPF.novoCPF.empty()) return;
  FGerador.wGrupo("mudancaCPF");
  FGerador.wCampo(tcStr, "", "novoCPF", 11, 11, 1, InfoDeslig.mudancaCPF.novoCPF);
  FGerador.wGrupo("/mudancaCPF");
}

void TEvtDeslig::GerarVerbasResc(TVerbasRescS2299& verbas) {
  FGerador.wGrupo("verbasResc");
  GerarDmDev(verbas.dmDev);
  GerarProcJudTrab(verbas.procJudTrab(), true);
  if (verbas.infoMVInst()) GerarInfoMV(verbas.infoMV());
  // TrimView makes a number made only of blanks count as empty, so procCS is left out for it.
  if (VersaoDF() >= V::ve02_04_02 && !TrimView(verbas.ProcCS.nrProcJud).empty()) {
    FGerador.wGrupo("procCS");
    FGerador.wCampo(tcStr, "", "nrProcJud", 1, 20, 1, verbas.ProcCS.nrProcJud);
    FGerador.wGrupo("/procCS");
  }
  FGerador.wGrupo("/verbasResc");
}

void TEvtDeslig::GerarDmDev(TDmDevCollection& demonstrativos) {
  // Up to 50 statements. infoPerApur and infoPerAnt are written only when their parts exist, and
  // the intermittent codes follow them.
  GerarGrupoRepetido(
      demonstrativos, "dmDev", 50, "Lista de Demonstrativos", [&](TDMDevCollectionItem& dmDev) {
        FGerador.wCampo(tcStr, "", "ideDmDev", 1, 30, 1, dmDev.ideDmDev);
        if (dmDev.infoPerApurInst()) {
          FGerador.wGrupo("infoPerApur");
          GerarIdeEstabLot(dmDev.infoPerApur().ideEstabLot);
          FGerador.wGrupo("/infoPerApur");
        }
        if (dmDev.infoPerAntInst()) {
          FGerador.wGrupo("infoPerAnt");
          GerarIdeADC(dmDev.infoPerAnt().ideADC);
          FGerador.wGrupo("/infoPerAnt");
        }
        GerarGrupoRepetido(dmDev.infoTrabInterm, "infoTrabInterm", 99,
                           "Lista de Trabalhos Intermitente",
                           [&](const TInfoTrabIntermItem& interm) {
                             FGerador.wCampo(tcStr, "", "codConv", 1, 30, 1, interm.codConv);
                           });
      });
}

void TEvtDeslig::GerarIdeADC(TIdeADCCollection& acordos) {
  // Up to 8 agreements, each with up to 180 periods. Each period repeats the establishment
  // breakdown for its perRef.
  GerarGrupoRepetido(
      acordos, "ideADC", 8, "Lista de Identificação de ADC", [&](TIdeADCItem& acordo) {
        FGerador.wCampo(tcDat, "", "dtAcConv", 10, 10, 1, acordo.dtAcConv);
        FGerador.wCampo(tcStr, "", "tpAcConv", 1, 1, 1, TpAcConvToText(acordo.tpAcConv));
        FGerador.wCampo(tcStr, "", "compAcConv", 7, 7, 0, acordo.compAcConv);
        FGerador.wCampo(tcDat, "", "dtEfAcConv", 10, 10, 1, acordo.dtEfAcConv);
        FGerador.wCampo(tcStr, "", "dsc", 1, 255, 1, acordo.dsc);
        GerarGrupoRepetido(acordo.idePeriodo, "idePeriodo", 180,
                           "Lista de Identificação de Periodos", [&](TIdePeriodoItem& periodo) {
                             FGerador.wCampo(tcStr, "", "perRef", 7, 7, 1, periodo.perRef);
                             GerarIdeEstabLot(periodo.ideEstabLot);
                           });
      });
}

void TEvtDeslig::GerarConsigFGTS() {
  const TConsigFGTSCollection& lista = InfoDeslig.consigFGTS;
  // From 2.4.02, only the operation list is written, without idConsig.
  if (VersaoDF() >= V::ve02_04_02) {
    // 2.5.00 accepts 99 operations, 2.4.02 nine.
    const int maximo = VersaoDF() >= V::ve02_05_00 ? 99 : 9;
    GerarGrupoRepetido(lista, "consigFGTS", maximo,
                       "Informações sobre operação de crédito consignado com garantia de FGTS",
                       [&](const TConsigFGTSItem& item) {
                         FGerador.wCampo(tcStr, "", "insConsig", 1, 5, 1, item.insConsig);
                         FGerador.wCampo(tcStr, "", "nrContr", 1, 40, 1, item.nrContr);
                       });
    // The early return keeps the 2.4.01 form below from being written as well.
    return;
  }
  // Layout 2.4.01 requires exactly one group: "N" when there is no loan.
  if (lista.IsEmpty()) {
    FGerador.wGrupo("consigFGTS");
    FGerador.wCampo(tcStr, "", "idConsig", 1, 1, 1, SimNaoToText(tpSimNao::tpNao));
    FGerador.wGrupo("/consigFGTS");
    return;
  }
  // Under 2.4.01, a non-empty list is written with a limit of 1. Each item carries idConsig, and
  // insConsig and nrContr are passed with a minimum of 0.
  GerarGrupoRepetido(lista, "consigFGTS", 1,
                     "Informações sobre operação de crédito consignado com garantia de FGTS",
                     [&](const TConsigFGTSItem& item) {
                       FGerador.wCampo(tcStr, "", "idConsig", 1, 1, 1, SimNaoToText(item.idConsig));
                       FGerador.wCampo(tcStr, "", "insConsig", 0, 5, 0, item.insConsig);
                       FGerador.wCampo(tcStr, "", "nrContr", 0, 40, 0, item.nrContr);
                     });
}
