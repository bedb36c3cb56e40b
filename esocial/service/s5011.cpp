/*
 * Fills a TEvtCS from S-5011 text. TEvtCS::LerXML reads the identification groups and infoCS, then
 * passes each ideEstab group to LerEstabelecimento, which passes each ideLotacao group to
 * LerLotacao. Both helpers get a freshly added collection item and fill it in place from the same
 * TLeitor. The level numbers rise from 2 at the event level to 6 inside basesRemun. Every value
 * goes into a member reset at the start of LerXML, so absent groups leave zeros, empty strings and
 * empty lists.
 */
#include "esocial/service/s5011.h"

#include "esocial/service/leitura_retorno.h"

using namespace leitura_retorno;
using namespace esS5011;

namespace {

// Fills one lotacao item from the current ideLotacao group. Its child groups are at level 5, one
// below the level 4 at which LerEstabelecimento finds ideLotacao.
void LerLotacao(TLeitor& L, TideLotacaoCollectionItem& lot) {
  lot.codLotacao = Texto(L, "codLotacao");
  lot.fpas = Inteiro(L, "fpas");
  lot.codTercs = Texto(L, "codTercs");
  lot.codTercsSusp = Texto(L, "codTercsSusp");
  // Each infoTercSusp group adds one item that holds only its codTerc.
  ParaCada(L, 5, "infoTercSusp", [&] { lot.infoTercSusp.Add().codTerc = Texto(L, "codTerc"); });
  if (Extrai(L, 5, "infoEmprParcial")) {
    lot.InfoEmprParcial.tpInscContrat = Inteiro(L, "tpInscContrat");
    lot.InfoEmprParcial.nrInscContrat = Texto(L, "nrInscContrat");
    lot.InfoEmprParcial.tpInscProp = Inteiro(L, "tpInscProp");
    lot.InfoEmprParcial.nrInscProp = Texto(L, "nrInscProp");
  }
  if (Extrai(L, 5, "dadosOpPort")) {
    lot.dadosOpPort.cnpjOpPortuario = Texto(L, "cnpjOpPortuario");
    // The rate arrives as text and TextToAliqRat turns it into the tpAliqRat enum. fap and
    // aliqRatAjust are read with tcDe4, unlike the plain amounts.
    lot.dadosOpPort.AliqRat = Codigo(L, "aliqRat", TextToAliqRat);
    lot.dadosOpPort.Fap = Decimal(L, "fap", tcDe4);
    lot.dadosOpPort.AliqRatAjust = Decimal(L, "aliqRatAjust", tcDe4);
  }
  ParaCada(L, 5, "basesRemun", [&] {
    auto& rem = lot.basesremun.Add();
    rem.indIncid = Inteiro(L, "indIncid");
    rem.codCateg = Inteiro(L, "codCateg");
    // A basesRemun without basesCp still keeps its item, with indIncid and codCateg set and every
    // basesCp amount at zero.
    if (!Extrai(L, 6, "basesCp")) return;
    TbasesCp& cp = rem.basesCp;
    cp.vrBcCp00 = Decimal(L, "vrBcCp00");
    cp.vrBcCp15 = Decimal(L, "vrBcCp15");
    cp.vrBcCp20 = Decimal(L, "vrBcCp20");
    cp.vrBcCp25 = Decimal(L, "vrBcCp25");
    cp.vrSuspBcCp00 = Decimal(L, "vrSuspBcCp00");
    cp.vrSuspBcCp15 = Decimal(L, "vrSuspBcCp15");
    cp.vrSuspBcCp20 = Decimal(L, "vrSuspBcCp20");
    cp.vrSuspBcCp25 = Decimal(L, "vrSuspBcCp25");
    cp.vrDescSest = Decimal(L, "vrDescSest");
    cp.vrCalcSest = Decimal(L, "vrCalcSest");
    cp.vrDescSenat = Decimal(L, "vrDescSenat");
    cp.vrCalcSenat = Decimal(L, "vrCalcSenat");
    cp.vrSalFam = Decimal(L, "vrSalFam");
    cp.vrSalMat = Decimal(L, "vrSalMat");
  });
  if (Extrai(L, 5, "basesAvNPort")) {
    TbasesAvNport& av = lot.basesAvNport;
    av.vrBcCp00 = Decimal(L, "vrBcCp00");
    av.vrBcCp15 = Decimal(L, "vrBcCp15");
    av.vrBcCp20 = Decimal(L, "vrBcCp20");
    av.vrBcCp25 = Decimal(L, "vrBcCp25");
    av.vrBcCp13 = Decimal(L, "vrBcCp13");
    av.vrBcFgts = Decimal(L, "vrBcFgts");
    av.vrDescCP = Decimal(L, "vrDescCP");
  }
  ParaCada(L, 5, "infoSubstPatrOpPort",
           [&] { lot.infoSubstPatrOpPort.Add().cnpjOpPortuario = Texto(L, "cnpjOpPortuario"); });
}

// Fills one establishment item from the current ideEstab group. Its child groups sit at level 4,
// and the optional infoComplObra sits at level 5.
void LerEstabelecimento(TLeitor& L, TideEstabCollectionItem& estab) {
  estab.TpInsc = Codigo(L, "tpInsc", TextToTpInsc);
  estab.NrInsc = Texto(L, "nrInsc");
  if (Extrai(L, 4, "infoEstab")) {
    estab.infoEstab.cnaePrep = Texto(L, "cnaePrep");
    estab.infoEstab.AliqRat = Codigo(L, "aliqRat", TextToAliqRat);
    estab.infoEstab.Fap = Decimal(L, "fap", tcDe4);
    estab.infoEstab.AliqRatAjust = Decimal(L, "aliqRatAjust", tcDe4);
    if (Extrai(L, 5, "infoComplObra"))
      estab.infoEstab.infoComplObra.indSubstPartObra = Inteiro(L, "indSubstPatrObra");
  }
  // LerLotacao writes into the item that Add returns, so the lotacao lands under this
  // establishment.
  ParaCada(L, 4, "ideLotacao", [&] { LerLotacao(L, estab.ideLotacao.Add()); });
  ParaCada(L, 4, "basesAquis", [&] {
    auto& aq = estab.basesAquis.Add();
    aq.indAquis = Inteiro(L, "indAquis");
    aq.vlrAquis = Decimal(L, "vlrAquis");
    aq.vrCPDescPR = Decimal(L, "vrCPDescPR");
    aq.vrCPNRet = Decimal(L, "vrCPNRet");
    aq.vrRatNRet = Decimal(L, "vrRatNRet");
    aq.vrSenarNRet = Decimal(L, "vrSenarNRet");
    aq.vrCPCalcPR = Decimal(L, "vrCPCalcPR");
    aq.vrRatDescPR = Decimal(L, "vrRatDescPR");
    aq.vrRatCalcPR = Decimal(L, "vrRatCalcPR");
    aq.vrSenarDesc = Decimal(L, "vrSenarDesc");
    aq.vrSenarCalc = Decimal(L, "vrSenarCalc");
  });
  ParaCada(L, 4, "basesComerc", [&] {
    auto& com = estab.basesComerc.Add();
    com.indComerc = Inteiro(L, "indComerc");
    // The tag vrBcComPR fills the field vrBcComPr; the two differ in case.
    com.vrBcComPr = Decimal(L, "vrBcComPR");
    com.vrCPSusp = Decimal(L, "vrCPSusp");
    com.vrRatSusp = Decimal(L, "vrRatSusp");
    com.vrSenarSusp = Decimal(L, "vrSenarSusp");
  });
  ParaCada(L, 4, "infoCREstab", [&] {
    auto& cr = estab.infoCREstab.Add();
    cr.tpCR = Inteiro(L, "tpCR");
    cr.vrCR = Decimal(L, "vrCR");
    cr.vrSuspCR = Decimal(L, "vrSuspCR");
  });
}

}  // namespace

bool TEvtCS::LerXML() {
  IdeEvento = {};
  IdeEmpregador = {};
  IdeTrabalhador = {};
  InfoCS = {};
  return LerTotalizador(*this, "evtCS", [&](TLeitor& L) {
    if (Extrai(L, 2, "ideEvento")) {
      IdeEvento.IndApuracao = Codigo(L, "indApuracao", TextToIndApuracao);
      IdeEvento.perApur = Texto(L, "perApur");
    }
    if (Extrai(L, 2, "ideEmpregador")) LerInscricao(L, IdeEmpregador);
    // Without infoCS nothing past the identification is read, and IdeEvento.nrRecArqBase stays
    // empty.
    if (!Extrai(L, 2, "infoCS")) return;
    InfoCS.nrRecArqBase = Texto(L, "nrRecArqBase");
    // The copy follows the read on the line above, so after any reading that reached infoCS both
    // members hold the same receipt number.
    IdeEvento.nrRecArqBase = InfoCS.nrRecArqBase;
    InfoCS.indExistInfo = Inteiro(L, "indExistInfo");

    if (Extrai(L, 3, "infoCPSeg")) {
      InfoCS.InfoCpSeg.vrDescCP = Decimal(L, "vrDescCP");
      InfoCS.InfoCpSeg.vrCpSeg = Decimal(L, "vrCpSeg");
    }
    if (Extrai(L, 3, "infoContrib")) {
      TInfoContrib& contrib = InfoCS.InfoContrib;
      contrib.classTrib = Texto(L, "classTrib");
      if (Extrai(L, 4, "infoPJ")) {
        contrib.infoPJ.indCoop = Inteiro(L, "indCoop");
        contrib.infoPJ.indConstr = Inteiro(L, "indConstr");
        contrib.infoPJ.indSubstPart = Inteiro(L, "indSubstPatr");
        contrib.infoPJ.percRedContrib = Decimal(L, "percRedContrib");
        if (Extrai(L, 5, "infoAtConc")) {
          // fatorMes is read with tcDe4, while fator13 uses the default format.
          contrib.infoPJ.infoAtConc.fatorMes = Decimal(L, "fatorMes", tcDe4);
          contrib.infoPJ.infoAtConc.fator13 = Decimal(L, "fator13");
        }
      }
    }
    // Each ideEstab group becomes one item, which LerEstabelecimento fills in place together with
    // its lotacoes and bases.
    ParaCada(L, 3, "ideEstab", [&] { LerEstabelecimento(L, InfoCS.ideEstab.Add()); });
    ParaCada(L, 3, "infoCRContrib", [&] {
      auto& cr = InfoCS.infoCRContrib.Add();
      cr.tpCR = Texto(L, "tpCR");
      cr.vrCR = Decimal(L, "vrCR");
      cr.vrCRSusp = Decimal(L, "vrCRSusp");
    });
  });
}
