// The worker totalizer readers S-5001, S-5002 and S-5003 over hand-written
// totalizers, and the wrapper they share.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "esocial/service/s5001.h"
#include "esocial/service/s5002.h"
#include "esocial/service/s5003.h"
#include "tests/service/answer_fixtures.h"

namespace {

using svctest::Fixture;
using svctest::RemoveElement;
using svctest::Replace;

// Reads a hand-written S-5001: worker identification, two judicial processes, contributions by
// code, and two establishments, the second with three categories.
TEST(TotalizerS5001, TwoEstablishmentsTheSecondWithThreeCategories) {
  TS5001 s5001;
  s5001.SetXml(Fixture("s5001_dois_estab.xml"));
  const TEvtBasesTrab& evt = s5001.EvtBasesTrab();
  ASSERT_EQ(evt.MsgErro, "");
  EXPECT_EQ(evt.Id, "ID1123456780000002024020512000000001");
  EXPECT_EQ(evt.IdeEvento.nrRecArqBase, "1.1.0000000000000000101");
  // An annual assessment carries a four-digit year as perApur, not a month.
  EXPECT_EQ(evt.IdeEvento.IndApuracao, tpIndApuracao::ipaAnual);
  EXPECT_EQ(evt.IdeEvento.perApur, "2023");
  EXPECT_EQ(evt.IdeEmpregador.TpInsc, tpTpInsc::tiCNPJ);
  EXPECT_EQ(evt.IdeEmpregador.NrInsc, "12345678");
  EXPECT_EQ(evt.IdeTrabalhador.cpfTrab, "12345678909");
  ASSERT_EQ(evt.IdeTrabalhador.procJudTrab.Count(), 2);
  // nrProcJud is kept as text, so its leading zeros stay.
  EXPECT_EQ(evt.IdeTrabalhador.procJudTrab[1].nrProcJud, "00098765420224030000");
  EXPECT_EQ(evt.IdeTrabalhador.procJudTrab[1].codSusp, 12);

  ASSERT_EQ(evt.InfoCpCalc.Count(), 2);
  EXPECT_EQ(evt.InfoCpCalc[0].tpCR, "108201");
  EXPECT_DOUBLE_EQ(evt.InfoCpCalc[0].vrCpSeg, 264.04);
  EXPECT_DOUBLE_EQ(evt.InfoCpCalc[1].vrCpSeg, 23.10);
  EXPECT_DOUBLE_EQ(evt.InfoCpCalc[1].vrDescSeg, 21.00);

  const auto& estabs = evt.InfoCp.IdeEstabLot;
  ASSERT_EQ(estabs.Count(), 2);
  EXPECT_EQ(estabs[0].NrInsc, "12345678000195");
  EXPECT_EQ(estabs[0].CodLotacao, "LOT001");
  ASSERT_EQ(estabs[0].InfoCategIncid.Count(), 1);
  const auto& categ = estabs[0].InfoCategIncid[0];
  EXPECT_EQ(categ.Matricula, "000123");
  EXPECT_EQ(categ.codCateg, 101);
  EXPECT_EQ(categ.indSimples, tpIndSimples::idsIntegralmente);
  ASSERT_EQ(categ.InfoBaseCS.Count(), 2);
  EXPECT_EQ(categ.InfoBaseCS[1].ind13, 1);
  EXPECT_EQ(categ.InfoBaseCS[1].tpValor, 11);
  EXPECT_DOUBLE_EQ(categ.InfoBaseCS[1].valor, 1650.25);
  ASSERT_EQ(categ.CalcTerc.Count(), 1);
  EXPECT_EQ(categ.CalcTerc[0].tpCR, 121802);
  EXPECT_DOUBLE_EQ(categ.CalcTerc[0].vrCsSegTerc, 75.90);

  EXPECT_EQ(estabs[1].CodLotacao, "LOT002");
  ASSERT_EQ(estabs[1].InfoCategIncid.Count(), 3);
  EXPECT_EQ(estabs[1].InfoCategIncid[1].Matricula, "");
  EXPECT_EQ(estabs[1].InfoCategIncid[1].codCateg, 701);
  // An absent indSimples reads as idsNenhum, the enum's default here.
  EXPECT_EQ(estabs[1].InfoCategIncid[1].indSimples, tpIndSimples::idsNenhum) << "absent";
  EXPECT_EQ(estabs[1].InfoCategIncid[2].InfoBaseCS[0].tpValor, 12);
  EXPECT_DOUBLE_EQ(estabs[1].InfoCategIncid[2].InfoBaseCS[0].valor, 450.10);
  EXPECT_EQ(estabs[1].InfoCategIncid[2].CalcTerc.Count(), 0);
}

// infoCp is removed and indApuracao is renamed with a capital I. The expected ipaAnual shows the
// element name is matched regardless of letter case.
TEST(TotalizerS5001, WithoutInfoCpAndWithFieldsInOtherLetterCase) {
  std::string doc = RemoveElement(Fixture("s5001_dois_estab.xml"), "infoCp");
  doc = Replace(Replace(doc, "<indApuracao>", "<IndApuracao>"), "</indApuracao>", "</IndApuracao>");
  TEvtBasesTrab evt;
  evt.Leitor.Arquivo = doc;
  EXPECT_TRUE(evt.LerXML());
  EXPECT_EQ(evt.IdeEvento.IndApuracao, tpIndApuracao::ipaAnual);
  EXPECT_EQ(evt.InfoCpCalc.Count(), 2);
  EXPECT_EQ(evt.InfoCp.IdeEstabLot.Count(), 0);
  // XML keeps exactly the text that was read, edits included.
  EXPECT_EQ(evt.XML, doc);
}

// A document with no evtBasesTrab root returns false with a fixed message, and the fields stay
// empty.
TEST(TotalizerS5001, MissingRootIsFalse) {
  TEvtBasesTrab evt;
  evt.Leitor.Arquivo = Fixture("s5002_pgto_exterior.xml");
  EXPECT_FALSE(evt.LerXML());
  EXPECT_EQ(evt.MsgErro, "Documento evtBasesTrab não encontrado.");
  EXPECT_EQ(evt.IdeTrabalhador.cpfTrab, "");
}

// SetXml parses only when the text differs from the stored one. The same text keeps manual edits,
// and a new text resets everything.
TEST(TotalizerWrapper, ReadsOnlyWhenTheTextChanges) {
  TS5001 s5001;
  EXPECT_EQ(s5001.TipoEvento, TTipoEvento::teS5001);
  EXPECT_EQ(s5001.GetTipoEvento(), TTipoEvento::teS5001);
  // GetEvento returns the wrapper object itself.
  EXPECT_EQ(&s5001.GetEvento(), &s5001);
  EXPECT_EQ(s5001.GetXml(), "");

  std::string doc = Fixture("s5001_dois_estab.xml");
  s5001.SetXml(doc);
  EXPECT_EQ(s5001.GetXml(), doc);
  s5001.EvtBasesTrab().IdeTrabalhador.cpfTrab = "alterado";
  s5001.SetXml(doc);
  EXPECT_EQ(s5001.EvtBasesTrab().IdeTrabalhador.cpfTrab, "alterado") << "the same text: no reading";

  // Another text is read from scratch: nothing of the first one stays.
  std::string outro =
      Replace(doc, "<cpfTrab>12345678909</cpfTrab>", "<cpfTrab>98765432100</cpfTrab>");
  s5001.SetXml(outro);
  EXPECT_EQ(s5001.EvtBasesTrab().IdeTrabalhador.cpfTrab, "98765432100");
  // Counts of 2, not 4, show the lists are cleared before the new text is read.
  EXPECT_EQ(s5001.EvtBasesTrab().InfoCp.IdeEstabLot.Count(), 2);
  EXPECT_EQ(s5001.EvtBasesTrab().IdeTrabalhador.procJudTrab.Count(), 2);

  TS5002 s5002;
  TS5003 s5003;
  EXPECT_EQ(s5002.GetTipoEvento(), TTipoEvento::teS5002);
  EXPECT_EQ(s5003.GetTipoEvento(), TTipoEvento::teS5003);
}

// Two income-tax groups: a resident with a tax code, and a payment abroad with a foreign address.
TEST(TotalizerS5002, IncomeTaxWithPaymentAbroad) {
  TS5002 s5002;
  s5002.SetXml(Fixture("s5002_pgto_exterior.xml"));
  const TEvtIrrfBenef& evt = s5002.EvtirrfBenef();
  ASSERT_EQ(evt.MsgErro, "");
  EXPECT_EQ(evt.Id, "ID1123456780000002024020512000000002");
  EXPECT_EQ(evt.IdeEvento.nrRecArqBase, "1.1.0000000000000000202");
  EXPECT_EQ(evt.IdeEvento.perApur, "2024-01");
  EXPECT_EQ(evt.IdeEmpregador.NrInsc, "12345678");
  EXPECT_EQ(evt.IdeTrabalhador.cpfTrab, "12345678909");
  EXPECT_DOUBLE_EQ(evt.InfoDep.vrDedDep, 379.18);
  ASSERT_EQ(evt.InfoIrrf.Count(), 2);

  const auto& residente = evt.InfoIrrf[0];
  EXPECT_EQ(residente.CodCateg, 101);
  EXPECT_EQ(residente.indResBr, "S");
  ASSERT_EQ(residente.basesIrrf.Count(), 2);
  EXPECT_EQ(residente.basesIrrf[1].tpValor, 41);
  EXPECT_DOUBLE_EQ(residente.basesIrrf[1].valor, 533.59);
  ASSERT_EQ(residente.irrf.Count(), 1);
  EXPECT_EQ(residente.irrf[0].tpCR, "056107");
  EXPECT_DOUBLE_EQ(residente.irrf[0].vrIrrfDesc, 312.44);
  EXPECT_EQ(residente.idePgtoExt.idePais.codPais, "");

  const auto& exterior = evt.InfoIrrf[1];
  // The abroad group has no category, so CodCateg stays 0.
  EXPECT_EQ(exterior.CodCateg, 0);
  EXPECT_EQ(exterior.indResBr, "N");
  EXPECT_EQ(exterior.irrf.Count(), 0);
  EXPECT_EQ(exterior.idePgtoExt.idePais.codPais, "063");
  EXPECT_EQ(exterior.idePgtoExt.idePais.indNIF, tpIndNIF::infBeneficiaNIF);
  EXPECT_EQ(exterior.idePgtoExt.idePais.nifBenef, "AR-20304050");
  EXPECT_EQ(exterior.idePgtoExt.endExt.dscLograd, "Avenida Corrientes");
  EXPECT_EQ(exterior.idePgtoExt.endExt.nrLograd, "1234");
  EXPECT_EQ(exterior.idePgtoExt.endExt.complem, "Piso 5");
  EXPECT_EQ(exterior.idePgtoExt.endExt.bairro, "San Nicolás");
  EXPECT_EQ(exterior.idePgtoExt.endExt.nmCid, "Buenos Aires");
  EXPECT_EQ(exterior.idePgtoExt.endExt.codPostal, "C1043");
}

// FGTS amounts are compared exactly with EXPECT_EQ, as in S-5013.
TEST(TotalizerS5003, BasesAndDepositsWithFourDecimalAmounts) {
  TS5003 s5003;
  s5003.SetXml(Fixture("s5003_completo.xml"));
  const TEvtBasesFGTS& evt = s5003.EvtBasesFGTS();
  ASSERT_EQ(evt.MsgErro, "");
  EXPECT_EQ(evt.Id, "ID1123456780000002024020512000000003");
  EXPECT_EQ(evt.IdeEvento.nrRecArqBase, "1.1.0000000000000000303");
  EXPECT_EQ(evt.IdeEvento.perApur, "2024-01");
  EXPECT_EQ(evt.IdeTrabalhador.cpfTrab, "12345678909");
  EXPECT_EQ(evt.IdeTrabalhador.nisTrab, "12056412547");
  EXPECT_EQ(evt.infoFGTS.dtVenc, TDateTime::FromDate(2024, 2, 7));

  ASSERT_EQ(evt.infoFGTS.IdeEstabLot.Count(), 1);
  const auto& estab = evt.infoFGTS.IdeEstabLot[0];
  EXPECT_EQ(estab.tpInsc, tpTpInsc::tiCNPJ);
  EXPECT_EQ(estab.nrInsc, "12345678000195");
  EXPECT_EQ(estab.codLotacao, "LOT001");
  ASSERT_EQ(estab.InfoTrabFGTS.Count(), 2);
  const auto& empregado = estab.InfoTrabFGTS[0];
  EXPECT_EQ(empregado.matricula, "000123");
  EXPECT_EQ(empregado.dtAdm, TDateTime::FromDate(2023, 3, 1));
  EXPECT_EQ(empregado.dtDeslig, TDateTime::FromDate(2024, 1, 20));
  EXPECT_EQ(empregado.mtvDeslig, "02");
  ASSERT_EQ(empregado.InfoBaseFGTS.BasePerApur.Count(), 2);
  EXPECT_EQ(empregado.InfoBaseFGTS.BasePerApur[0].remFGTS, 3300.50);
  EXPECT_EQ(empregado.InfoBaseFGTS.BasePerApur[1].tpValor, 12);
  const auto& tsv = estab.InfoTrabFGTS[1];
  EXPECT_EQ(tsv.codCateg, 721);
  // A non-employee category has no admission date, so dtAdm stays zero and dtInicio/dtTerm are
  // used instead.
  EXPECT_TRUE(tsv.dtAdm.IsZero());
  EXPECT_EQ(tsv.dtInicio, TDateTime::FromDate(2023, 7, 10));
  EXPECT_EQ(tsv.dtTerm, TDateTime::FromDate(2024, 1, 31));
  EXPECT_EQ(tsv.mtvDesligTSV, "01");
  EXPECT_EQ(tsv.InfoBaseFGTS.BasePerApur.Count(), 0);

  const auto& dps = evt.infoFGTS.infoDpsFGTS.infoTrabDps;
  ASSERT_EQ(dps.Count(), 2);
  EXPECT_EQ(dps[0].matricula, "000123");
  ASSERT_EQ(dps[0].dpsPerApur.Count(), 2);
  EXPECT_EQ(dps[0].dpsPerApur[1].tpDps, 52);
  EXPECT_EQ(dps[0].dpsPerApur[1].dpsFGTS, 132.02);
  EXPECT_EQ(dps[1].codCateg, 721);
  EXPECT_EQ(dps[1].dpsPerApur[0].dpsFGTS, 80.00);
}

// The invalid date 2023-02-30 goes to the handler once, as MsgErro. Values read before it are
// kept, and the deposit group after it is never reached.
TEST(TotalizerS5003, InvalidDateGoesToTheHandlerAndKeepsWhatWasRead) {
  TS5003 s5003;
  std::vector<std::string> mensagens;
  s5003.EvtBasesFGTS().OnMensagem = [&](const std::string& m) { mensagens.push_back(m); };
  s5003.SetXml(Fixture("s5003_dtadm_invalida.xml"));
  const TEvtBasesFGTS& evt = s5003.EvtBasesFGTS();
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0], evt.MsgErro);
  EXPECT_NE(evt.MsgErro.find("2023-02-30"), std::string::npos) << evt.MsgErro;
  EXPECT_EQ(evt.IdeTrabalhador.cpfTrab, "12345678909");
  EXPECT_EQ(evt.infoFGTS.dtVenc, TDateTime::FromDate(2024, 2, 7));
  ASSERT_EQ(evt.infoFGTS.IdeEstabLot.Count(), 1);
  ASSERT_EQ(evt.infoFGTS.IdeEstabLot[0].InfoTrabFGTS.Count(), 1);
  EXPECT_EQ(evt.infoFGTS.IdeEstabLot[0].InfoTrabFGTS[0].matricula, "000123");
  EXPECT_EQ(evt.infoFGTS.infoDpsFGTS.infoTrabDps.Count(), 0) << "not reached";

  // The reader itself returns false; without a handler it stays silent.
  TEvtBasesFGTS semHandler;
  semHandler.Leitor.Arquivo = Fixture("s5003_dtadm_invalida.xml");
  // Without a handler, LerXML returns false and MsgErro holds the same text.
  EXPECT_FALSE(semHandler.LerXML());
  EXPECT_EQ(semHandler.MsgErro, evt.MsgErro);

  // A handler that fails does not make the reader raise.
  TEvtBasesFGTS handlerFalho;
  // The throwing handler must not propagate. LerXML still returns false with the same message.
  handlerFalho.OnMensagem = [](const std::string&) { throw std::runtime_error("janela fechada"); };
  handlerFalho.Leitor.Arquivo = Fixture("s5003_dtadm_invalida.xml");
  EXPECT_FALSE(handlerFalho.LerXML());
  EXPECT_EQ(handlerFalho.MsgErro, evt.MsgErro);
}

// Without infoFGTS, reading succeeds, dtVenc stays zero and no establishments are read.
TEST(TotalizerS5003, WithoutInfoFGTS) {
  const std::string doc = RemoveElement(Fixture("s5003_completo.xml"), "infoFGTS");
  TEvtBasesFGTS evt;
  evt.Leitor.Arquivo = doc;
  EXPECT_TRUE(evt.LerXML());
  EXPECT_EQ(evt.IdeTrabalhador.nisTrab, "12056412547");
  EXPECT_TRUE(evt.infoFGTS.dtVenc.IsZero());
  EXPECT_EQ(evt.infoFGTS.IdeEstabLot.Count(), 0);
}

}  // namespace
