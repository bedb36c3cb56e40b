/*
 * Writes the S-2399 XML: the identification groups, then infoTSVTermino with the end date and
 * motive. Alimony fields follow for some categories and layouts, then the rescission amounts when
 * any statement or lawsuit exists, then the quarantine.
 */
#include "esocial/events/s2399_tsv_termino.h"

using namespace esS2399;

namespace {

// Categories with alimony data on termination.
bool CategoriaComPensao(int codCateg) {
  // Only these three category codes qualify: 721 does, 701 does not.
  return codCateg == 201 || codCateg == 202 || codCateg == 721;
}

}  // namespace

bool TEvtTSVTermino::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS2399, IdeEmpregador, [&] {
    GerarIdeEvento2(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarIdeTrabSemVinculo(IdeTrabSemVInc);
    GerarInfoTSVTermino();
  });
}

void TEvtTSVTermino::GerarInfoTSVTermino() {
  TInfoTSVTermino& t = InfoTSVTermino;
  FGerador.wGrupo("infoTSVTermino");
  FGerador.wCampo(tcDat, "", "dtTerm", 10, 10, 1, t.dtTerm);
  FGerador.wCampo(tcStr, "", "mtvDesligTSV", 1, 2, 0, t.mtvDesligTSV);
  // Both tests must hold: the category is in the set and the layout is 2.5.00 or later. pensAlim
  // is written as the enum's integer value; percentage and amount follow it.
  if (CategoriaComPensao(IdeTrabSemVInc.codCateg) && VersaoDF() >= TVersaoeSocial::ve02_05_00) {
    FGerador.wCampo(tcStr, "", "pensAlim", 1, 1, 1, static_cast<int>(t.pensAlim));
    FGerador.wCampo(tcDe2, "", "percAliment", 1, 5, 0, t.percAliment);
    FGerador.wCampo(tcDe2, "", "vrAlim", 1, 14, 0, t.vrAlim);
  }
  // verbasResc is opened only when there is at least one statement or a lawsuit, so an event
  // without amounts carries no empty group.
  if (!t.verbasResc.dmDev.IsEmpty() || !t.verbasResc.procJudTrab().IsEmpty())
    GerarVerbasResc(t.verbasResc);
  GerarQuarentena(t.quarentena);
  FGerador.wGrupo("/infoTSVTermino");
}

void TEvtTSVTermino::GerarVerbasResc(TVerbasRescS2399& verbas) {
  FGerador.wGrupo("verbasResc");
  // One dmDev group is written per statement, each with its identifier and its establishment list;
  // 50 is the count limit given to the repeated-group writer.
  GerarGrupoRepetido(verbas.dmDev, "dmDev", 50, "Lista de Demonstrativos",
                     [&](TDmDevCollectionItem& dmDev) {
                       FGerador.wCampo(tcStr, "", "ideDmDev", 1, 30, 1, dmDev.ideDmDev);
                       GerarIdeEstabLot(dmDev.ideEstabLot);
                     });
  GerarProcJudTrab(verbas.procJudTrab(), true);
  // infoMV is tested before it is read, so the group is written only if it already exists.
  if (verbas.infoMVInst()) GerarInfoMV(verbas.infoMV());
  FGerador.wGrupo("/verbasResc");
}
