// The employer totalizer readers S-5011, S-5012 and S-5013 over hand-written
// totalizers.

#include <gtest/gtest.h>

#include "esocial/service/s5011.h"
#include "esocial/service/s5012.h"
#include "esocial/service/s5013.h"
#include "tests/service/answer_fixtures.h"

namespace {

using svctest::Fixture;

// Reads a hand-written S-5011 with two establishments through TS5011. It checks nested and
// repeated groups, and fields whose element names differ from the field names.
TEST(TotalizerS5011, TwoEstablishmentsEachWithItsLotation) {
  TS5011 s5011;
  // The event type is known before any XML is set.
  EXPECT_EQ(s5011.GetTipoEvento(), TTipoEvento::teS5011);
  s5011.SetXml(Fixture("s5011_dois_estab.xml"));
  const TEvtCS& evt = s5011.EvtCS();
  // An empty MsgErro means reading completed. Without it, every check below would be meaningless,
  // hence ASSERT.
  ASSERT_EQ(evt.MsgErro, "");
  EXPECT_EQ(evt.Id, "ID1123456780000002024020512000000011");
  EXPECT_EQ(evt.IdeEvento.IndApuracao, tpIndApuracao::iapuMensal);
  EXPECT_EQ(evt.IdeEvento.perApur, "2024-01");
  // IdeEvento.nrRecArqBase holds the same value as infoCS's nrRecArqBase, checked on cs below.
  EXPECT_EQ(evt.IdeEvento.nrRecArqBase, "1.1.0000000000000001299") << "copied from infoCS";
  EXPECT_EQ(evt.IdeEmpregador.NrInsc, "12345678");
  // The identification has a worker group, but S-5011 fills no cpfTrab, so it stays empty.
  EXPECT_EQ(evt.IdeTrabalhador.cpfTrab, "");

  const esS5011::TInfoCS& cs = evt.InfoCS;
  EXPECT_EQ(cs.nrRecArqBase, "1.1.0000000000000001299");
  EXPECT_EQ(cs.indExistInfo, 1);
  EXPECT_DOUBLE_EQ(cs.InfoCpSeg.vrDescCP, 1520.33);
  EXPECT_DOUBLE_EQ(cs.InfoCpSeg.vrCpSeg, 1498.10);
  EXPECT_EQ(cs.InfoContrib.classTrib, "99");
  EXPECT_EQ(cs.InfoContrib.infoPJ.indCoop, 0);
  EXPECT_EQ(cs.InfoContrib.infoPJ.indConstr, 1);
  // The field spelled indSubstPart must be filled from the element indSubstPatr.
  EXPECT_EQ(cs.InfoContrib.infoPJ.indSubstPart, 2) << "element indSubstPatr";
  EXPECT_DOUBLE_EQ(cs.InfoContrib.infoPJ.percRedContrib, 12.5);
  EXPECT_DOUBLE_EQ(cs.InfoContrib.infoPJ.infoAtConc.fatorMes, 0.75);
  EXPECT_DOUBLE_EQ(cs.InfoContrib.infoPJ.infoAtConc.fator13, 0.25);

  ASSERT_EQ(cs.ideEstab.Count(), 2);
  const auto& e1 = cs.ideEstab[0];
  EXPECT_EQ(e1.TpInsc, tpTpInsc::tiCNPJ);
  EXPECT_EQ(e1.NrInsc, "12345678000195");
  EXPECT_EQ(e1.infoEstab.cnaePrep, "6920601");
  EXPECT_EQ(e1.infoEstab.AliqRat, tpAliqRat::arat2);
  EXPECT_DOUBLE_EQ(e1.infoEstab.Fap, 1.2345);
  EXPECT_DOUBLE_EQ(e1.infoEstab.AliqRatAjust, 2.469);
  EXPECT_EQ(e1.infoEstab.infoComplObra.indSubstPartObra, 1) << "element indSubstPatrObra";
  ASSERT_EQ(e1.ideLotacao.Count(), 1);
  const auto& l1 = e1.ideLotacao[0];
  EXPECT_EQ(l1.codLotacao, "LOT001");
  EXPECT_EQ(l1.fpas, 515);
  EXPECT_EQ(l1.codTercs, "0115");
  EXPECT_EQ(l1.codTercsSusp, "0003");
  ASSERT_EQ(l1.infoTercSusp.Count(), 2);
  EXPECT_EQ(l1.infoTercSusp[1].codTerc, "0002");
  EXPECT_EQ(l1.InfoEmprParcial.tpInscContrat, 1);
  EXPECT_EQ(l1.InfoEmprParcial.nrInscContrat, "11222333000181");
  EXPECT_EQ(l1.InfoEmprParcial.tpInscProp, 2);
  EXPECT_EQ(l1.InfoEmprParcial.nrInscProp, "98765432100");
  EXPECT_EQ(l1.dadosOpPort.cnpjOpPortuario, "");
  ASSERT_EQ(l1.basesremun.Count(), 1);
  EXPECT_EQ(l1.basesremun[0].indIncid, 1);
  EXPECT_EQ(l1.basesremun[0].codCateg, 101);
  const esS5011::TbasesCp& cp = l1.basesremun[0].basesCp;
  // esperado and lido pair the 14 basesCp values by position. The loop bound 14 must match both
  // arrays.
  const double esperado[] = {4950.75, 1.15, 1.20, 1.25, 2.00, 2.15,  2.20,
                             2.25,    3.01, 3.02, 3.03, 3.04, 59.82, 1412.00};
  const double lido[] = {cp.vrBcCp00,     cp.vrBcCp15,     cp.vrBcCp20,     cp.vrBcCp25,
                         cp.vrSuspBcCp00, cp.vrSuspBcCp15, cp.vrSuspBcCp20, cp.vrSuspBcCp25,
                         cp.vrDescSest,   cp.vrCalcSest,   cp.vrDescSenat,  cp.vrCalcSenat,
                         cp.vrSalFam,     cp.vrSalMat};
  for (int i = 0; i < 14; ++i) EXPECT_DOUBLE_EQ(lido[i], esperado[i]) << "basesCp value " << i;
  const esS5011::TbasesAvNport& av = l1.basesAvNport;
  EXPECT_DOUBLE_EQ(av.vrBcCp00, 10.00);
  EXPECT_DOUBLE_EQ(av.vrBcCp13, 10.13);
  EXPECT_DOUBLE_EQ(av.vrBcFgts, 10.80);
  EXPECT_DOUBLE_EQ(av.vrDescCP, 1.10);
  // The first lotation has no port-operator substitution group. The second has one.
  EXPECT_EQ(l1.infoSubstPatrOpPort.Count(), 0);

  ASSERT_EQ(e1.basesAquis.Count(), 1);
  EXPECT_EQ(e1.basesAquis[0].indAquis, 1);
  EXPECT_DOUBLE_EQ(e1.basesAquis[0].vlrAquis, 1000.00);
  EXPECT_DOUBLE_EQ(e1.basesAquis[0].vrSenarCalc, 2.01);
  ASSERT_EQ(e1.basesComerc.Count(), 1);
  EXPECT_EQ(e1.basesComerc[0].indComerc, 2);
  EXPECT_DOUBLE_EQ(e1.basesComerc[0].vrBcComPr, 500.00);
  EXPECT_DOUBLE_EQ(e1.basesComerc[0].vrCPSusp, 5.00);
  EXPECT_DOUBLE_EQ(e1.basesComerc[0].vrRatSusp, 0);
  ASSERT_EQ(e1.infoCREstab.Count(), 1);
  EXPECT_EQ(e1.infoCREstab[0].tpCR, 108201);
  EXPECT_DOUBLE_EQ(e1.infoCREstab[0].vrSuspCR, 1.50);

  const auto& e2 = cs.ideEstab[1];
  EXPECT_EQ(e2.NrInsc, "12345678000276");
  // With infoEstab absent, the second establishment keeps empty defaults.
  EXPECT_EQ(e2.infoEstab.cnaePrep, "") << "no infoEstab";
  ASSERT_EQ(e2.ideLotacao.Count(), 1);
  const auto& l2 = e2.ideLotacao[0];
  EXPECT_EQ(l2.codLotacao, "PORTO01");
  EXPECT_EQ(l2.fpas, 680);
  EXPECT_EQ(l2.dadosOpPort.cnpjOpPortuario, "44555666000172");
  EXPECT_EQ(l2.dadosOpPort.AliqRat, tpAliqRat::arat3);
  EXPECT_DOUBLE_EQ(l2.dadosOpPort.Fap, 0.5);
  EXPECT_DOUBLE_EQ(l2.dadosOpPort.AliqRatAjust, 1.5);
  ASSERT_EQ(l2.infoSubstPatrOpPort.Count(), 1);
  EXPECT_EQ(l2.infoSubstPatrOpPort[0].cnpjOpPortuario, "44555666000172");
  // Repeated groups are read per establishment, so e1's basesAquis and infoCREstab must not carry
  // over to e2.
  EXPECT_EQ(e2.basesAquis.Count(), 0) << "repeated groups start again per establishment";
  EXPECT_EQ(e2.infoCREstab.Count(), 0);

  ASSERT_EQ(cs.infoCRContrib.Count(), 2);
  // infoCRContrib.tpCR is compared as text, while infoCREstab.tpCR above is compared as the number
  // 108201.
  EXPECT_EQ(cs.infoCRContrib[0].tpCR, "108201");
  EXPECT_DOUBLE_EQ(cs.infoCRContrib[0].vrCR, 1498.10);
  EXPECT_DOUBLE_EQ(cs.infoCRContrib[0].vrCRSusp, 0);
  EXPECT_EQ(cs.infoCRContrib[1].tpCR, "158503");
  EXPECT_DOUBLE_EQ(cs.infoCRContrib[1].vrCRSusp, 3.33);
}

// Without infoCS, the identification is still read and LerXML returns true. InfoCS stays at its
// empty defaults.
TEST(TotalizerS5011, WithoutInfoCSOnlyTheIdentification) {
  const std::string doc = svctest::RemoveElement(Fixture("s5011_dois_estab.xml"), "infoCS");
  TEvtCS evt;
  // Reads through the event object directly: fill Leitor.Arquivo, then call LerXML, with no
  // wrapper.
  evt.Leitor.Arquivo = doc;
  EXPECT_TRUE(evt.LerXML());
  EXPECT_EQ(evt.IdeEvento.perApur, "2024-01");
  EXPECT_EQ(evt.IdeEmpregador.NrInsc, "12345678");
  EXPECT_EQ(evt.InfoCS.nrRecArqBase, "");
  EXPECT_EQ(evt.InfoCS.ideEstab.Count(), 0);
  EXPECT_EQ(evt.InfoCS.infoCRContrib.Count(), 0);
}

// The three codes must come out in document order, not sorted.
TEST(TotalizerS5012, ThreeCodesInDocumentOrder) {
  TS5012 s5012;
  EXPECT_EQ(s5012.GetTipoEvento(), TTipoEvento::teS5012);
  s5012.SetXml(Fixture("s5012_tres_crs.xml"));
  const TEvtIrrf& evt = s5012.EvtIrrf();
  ASSERT_EQ(evt.MsgErro, "");
  EXPECT_EQ(evt.Id, "ID1123456780000002024020512000000012");
  EXPECT_EQ(evt.IdeEvento.perApur, "2024-01");
  EXPECT_EQ(evt.IdeEvento.nrRecArqBase, "1.1.0000000000000001299");
  EXPECT_EQ(evt.InfoIRRF.indExistInfo, 1);
  const auto& cr = evt.InfoIRRF.InfoCRContrib;
  ASSERT_EQ(cr.Count(), 3);
  EXPECT_EQ(cr[0].tpCR, "056107");
  EXPECT_DOUBLE_EQ(cr[0].vrCR, 312.44);
  EXPECT_EQ(cr[1].tpCR, "058806");
  EXPECT_EQ(cr[2].tpCR, "047301");
  EXPECT_DOUBLE_EQ(cr[2].vrCR, 0.99);
}

// baseFGTS is compared with EXPECT_EQ, not DOUBLE_EQ, so parsing must give exactly the double
// nearest the two-decimal text.
TEST(TotalizerS5013, BasesWithoutDeposits) {
  TS5013 s5013;
  EXPECT_EQ(s5013.GetTipoEvento(), TTipoEvento::teS5013);
  s5013.SetXml(Fixture("s5013_sem_depositos.xml"));
  const TEvtFGTS& evt = s5013.EvtFGTS();
  ASSERT_EQ(evt.MsgErro, "");
  EXPECT_EQ(evt.Id, "ID1123456780000002024020512000000013");
  EXPECT_EQ(evt.InfoFGTS.nrRecArqBase, "1.1.0000000000000001299");
  EXPECT_EQ(evt.InfoFGTS.indExistInfo, 1);
  const auto& bases = evt.InfoFGTS.InfoBaseFGTS.BasePerApur;
  ASSERT_EQ(bases.Count(), 2);
  EXPECT_EQ(bases[0].tpValor, 11);
  EXPECT_EQ(bases[0].baseFGTS, 1234.56) << "exactly the two-decimal value";
  EXPECT_EQ(bases[1].baseFGTS, 617.28);
  // The fixture has no deposit group, so DpsPerApur stays empty.
  EXPECT_EQ(evt.InfoFGTS.InfoDpsFGTS.DpsPerApur.Count(), 0);
}

// Each reader given another totalizer's document returns false. Only the S-5012 reader's message
// text is checked.
TEST(TotalizerEmployer, MissingRootIsFalse) {
  TEvtCS cs;
  cs.Leitor.Arquivo = Fixture("s5012_tres_crs.xml");
  EXPECT_FALSE(cs.LerXML());
  TEvtIrrf irrf;
  irrf.Leitor.Arquivo = Fixture("s5002_pgto_exterior.xml");  // evtIrrfBenef is not evtIrrf
  EXPECT_FALSE(irrf.LerXML());
  EXPECT_EQ(irrf.MsgErro, "Documento evtIrrf não encontrado.");
  TEvtFGTS fgts;
  fgts.Leitor.Arquivo = Fixture("s5003_completo.xml");
  EXPECT_FALSE(fgts.LerXML());
}

}  // namespace
