// The readers over real answers of the local eSocial service simulator: hand-
// written signed lots are posted over HTTPS with a client certificate, and the
// SOAP answer bodies go to TRetEnvioLote / TRetConsultaLote as the services
// will hand them over.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <vector>

#include "esocial/service/resposta_servico.h"
#include "esocial/service/ret_consulta_lote.h"
#include "esocial/service/ret_envio_lote.h"
#include "esocial/service/s5001.h"
#include "esocial/service/s5002.h"
#include "esocial/service/s5003.h"
#include "esocial/service/s5011.h"
#include "esocial/service/s5012.h"
#include "esocial/service/s5013.h"
#include "esocial/service/totalizador_arquivo.h"
#include "foundation/config/configuracoes.h"
#include "foundation/dfe/vrex_dfe.h"
#include "tests/service/simulator_fixture.h"
#include "tests/support/files.h"
#include "tests/support/xsd_check.h"

namespace simtest {
namespace {

// "1.2.", six digits, a dot, then nineteen digits.
const std::regex kProtocolo(R"(1\.2\.\d{6}\.\d{19})");
// "ID" followed by thirty-four digits.
const std::regex kIdTotalizador(R"(ID\d{34})");

class RetSimulador : public SimulatorTest {
 protected:
  // Posts the lot and requires no transport error. LerResposta's outcome is dropped, so callers
  // check MsgErro and the status on the returned reader.
  TRetEnvioLote Enviar(const std::string& lote) {
    kvtest::HttpsResult http = PostSend(lote);
    EXPECT_EQ(http.error, "");
    TRetEnvioLote ret;
    ret.LerResposta(http.body);
    return ret;
  }

  // Sends a lot that must be accepted; returns its protocol.
  std::string Protocolo(const std::string& lote) {
    TRetEnvioLote ret = Enviar(lote);
    EXPECT_EQ(ret.MsgErro(), "");
    EXPECT_EQ(ret.Status.cdResposta, 201) << ret.Status.descResposta;
    // A rejected lot yields an empty protocol, which is why callers ASSERT_NE it against "".
    return ret.DadosRecLote.Protocolo;
  }

  // Queries a protocol and reads the answer into `ret`; the reading's outcome.
  bool Consultar(const std::string& protocolo, TRetConsultaLote& ret) {
    kvtest::HttpsResult http = PostQuery(protocolo);
    EXPECT_EQ(http.error, "");
    // Unlike Enviar, this returns the read's outcome, so failing answers can be tested directly.
    return ret.LerResposta(http.body);
  }

  // S1200, S1210 and S1299 under EventId 1 to 3, in that order. The tests index RetEventos and the
  // saved files by this order.
  std::string LoteDoPeriodo() {
    return Lot(3, {Signed(EventId(1), S1200(EventId(1))), Signed(EventId(2), S1210(EventId(2))),
                   Signed(EventId(3), S1299(EventId(3)))});
  }
};

TEST_F(RetSimulador, SendAnswers) {
  std::string lote = Lot(3, {Signed(EventId(1), S1200(EventId(1)))});

  // No script has been written yet, and this first answer is checked as an acceptance.
  TRetEnvioLote aceito = Enviar(lote);
  ASSERT_EQ(aceito.MsgErro(), "");
  EXPECT_EQ(aceito.Status.cdResposta, 201);
  EXPECT_EQ(aceito.Status.descResposta, "Lote Recebido com Sucesso.");
  EXPECT_TRUE(std::regex_match(aceito.DadosRecLote.Protocolo, kProtocolo))
      << aceito.DadosRecLote.Protocolo;
  // The reception version text comes from the simulator's answer.
  EXPECT_EQ(aceito.DadosRecLote.versaoAplicRecepcao, "esocial-simulator 1.0");
  EXPECT_FALSE(aceito.DadosRecLote.dhRecepcao.IsZero());
  EXPECT_EQ(aceito.IdeEmpregador.NrInsc, kEmployerRoot);
  EXPECT_EQ(aceito.IdeTransmissor.NrInsc, kEmployerCnpj);
  EXPECT_EQ(aceito.Status.Ocorrencias.Count(), 0);

  // The script sets how the next send is answered. A warning code still yields a protocol and one
  // Tipo 2 occurrence.
  WriteScript("send = 202 2010 \"Aviso de teste\"\n");
  TRetEnvioLote advertido = Enviar(lote);
  EXPECT_EQ(advertido.Status.cdResposta, 202);
  EXPECT_NE(advertido.DadosRecLote.Protocolo, "");
  ASSERT_EQ(advertido.Status.Ocorrencias.Count(), 1);
  EXPECT_EQ(advertido.Status.Ocorrencias[0].Codigo, 2010);
  EXPECT_EQ(advertido.Status.Ocorrencias[0].Descricao, "Aviso de teste");
  EXPECT_EQ(advertido.Status.Ocorrencias[0].Tipo, 2);

  WriteScript("send = reject 401 1005 \"Lote com mais de 50 eventos.\"\n");
  // A rejection is a readable answer: no reader error, 401 with no protocol and one Tipo 1
  // occurrence.
  TRetEnvioLote rejeitado = Enviar(lote);
  EXPECT_EQ(rejeitado.MsgErro(), "");
  EXPECT_EQ(rejeitado.Status.cdResposta, 401);
  EXPECT_EQ(rejeitado.DadosRecLote.Protocolo, "");
  ASSERT_EQ(rejeitado.Status.Ocorrencias.Count(), 1);
  EXPECT_EQ(rejeitado.Status.Ocorrencias[0].Codigo, 1005);
  EXPECT_EQ(rejeitado.Status.Ocorrencias[0].Tipo, 1);

  // A lot the service checks and refuses: a transmitter that is not the certificate's.
  WriteScript("");
  // An empty script removes the scripted answer. The lot names a transmitter other than the
  // certificate's, and the answer is checked for 404 with occurrence 1009.
  TRetEnvioLote outroTransmissor =
      Enviar(Lot(3, {Signed(EventId(1), S1200(EventId(1)))}, "11222333000181"));
  EXPECT_EQ(outroTransmissor.Status.cdResposta, 404);
  ASSERT_EQ(outroTransmissor.Status.Ocorrencias.Count(), 1);
  EXPECT_EQ(outroTransmissor.Status.Ocorrencias[0].Codigo, 1009);

  // Answers that carry no document are errors, never a success with code 0.
  struct Caso {
    const char* script;
    std::string mensagem;
  };
  // Each script makes the simulator answer without a document. An HTTP 500 body fails at the
  // result element like garbage does.
  const Caso casos[] = {
      {"send = empty\n", MsgRespostaVazia()},
      {"send = garbage\n", MsgSemResultado(kResultadoEnvioLote)},
      {"send = empty-result\n", MsgSemResultado(kResultadoEnvioLote)},
      {"send = http 500\n", MsgSemResultado(kResultadoEnvioLote)},
  };
  for (const Caso& c : casos) {
    WriteScript(c.script);
    kvtest::HttpsResult http = PostSend(lote);
    TRetEnvioLote ret;
    // The body is printed on failure to show what the simulator sent.
    EXPECT_FALSE(ret.LerResposta(http.body)) << c.script << http.body;
    EXPECT_EQ(ret.MsgErro(), c.mensagem) << c.script;
    EXPECT_EQ(ret.Status.cdResposta, 0) << c.script;
  }
}

TEST_F(RetSimulador, ProcessedBatchWithEveryTotalizer) {
  std::string protocolo = Protocolo(LoteDoPeriodo());
  ASSERT_NE(protocolo, "");
  // Scripted for this protocol: the first query below answers 101 with an estimate of 30, and the
  // second gets the processed batch.
  WriteScript("[protocol " + protocolo + "]\nquery = 101 30, final\n");

  TRetConsultaLote aguardando;
  ASSERT_TRUE(Consultar(protocolo, aguardando)) << aguardando.MsgErro();
  EXPECT_EQ(aguardando.Status.cdResposta, 101);
  EXPECT_EQ(aguardando.Status.tempoEstimadoConclusao, 30);
  // Even while waiting, the answer echoes the protocol that was queried.
  EXPECT_EQ(aguardando.DadosRecLote.Protocolo, protocolo);
  EXPECT_EQ(aguardando.RetEventos.Count(), 0);

  TRetConsultaLote ret;
  ASSERT_TRUE(Consultar(protocolo, ret)) << ret.MsgErro();
  EXPECT_EQ(ret.Status.cdResposta, 201);
  EXPECT_EQ(ret.IdeEmpregador.NrInsc, kEmployerRoot);
  EXPECT_NE(ret.DadosProcLote.versaoAplicProcLote, "");
  ASSERT_EQ(ret.RetEventos.Count(), 3);
  // Events are checked in lot order, their Ids being EventId(1) to EventId(3).
  for (int i = 0; i < 3; ++i) {
    const TRetEventosCollectionItem& ev = ret.RetEventos[i];
    EXPECT_EQ(ev.Id, EventId(i + 1));
    EXPECT_FALSE(ev.evtDupl);
    EXPECT_EQ(ev.IdeEmpregador.NrInsc, kEmployerRoot);
    EXPECT_EQ(ev.Recepcao.tpAmb, TpTpAmb::taProducaoRestrita);
    EXPECT_EQ(ev.Recepcao.Protocolo, protocolo);
    EXPECT_EQ(ev.Processamento.cdResposta, 201);
    EXPECT_EQ(ev.Processamento.descResposta, "Sucesso.");
    EXPECT_FALSE(ev.Processamento.dhProcessamento.IsZero());
    EXPECT_NE(ev.Recibo.nrRecibo, "");
    EXPECT_NE(ev.Recibo.Hash, "");
    for (const TtotCollectionItem& tot : ev.tot) {
      ASSERT_NE(tot.Evento, nullptr) << tot.tipo;
      // rfind with position 0 tests that XML starts with <eSocial, so the totalizer text has no
      // declaration or leading space before its root.
      EXPECT_EQ(tot.XML.rfind("<eSocial", 0), 0u) << tot.tipo;
    }
  }

  // S-1200: S-5001 and S-5003 of 2500.00 + 300.50.
  const TtotCollection& remun = ret.RetEventos[0].tot;
  ASSERT_EQ(remun.Count(), 2);
  TS5001* s5001 = remun[0].EventoComo<TS5001>();
  ASSERT_NE(s5001, nullptr);
  const TEvtBasesTrab& bases = s5001->EvtBasesTrab();
  EXPECT_EQ(bases.MsgErro, "");
  EXPECT_TRUE(std::regex_match(bases.Id, kIdTotalizador)) << bases.Id;
  // nrRecArqBase links the totalizer to the receipt of the event it came from.
  EXPECT_EQ(bases.IdeEvento.nrRecArqBase, ret.RetEventos[0].Recibo.nrRecibo);
  EXPECT_EQ(bases.IdeEvento.perApur, "2024-01");
  EXPECT_EQ(bases.IdeTrabalhador.cpfTrab, kWorkerCpf);
  ASSERT_EQ(bases.InfoCpCalc.Count(), 1);
  EXPECT_EQ(bases.InfoCpCalc[0].tpCR, "108201");
  EXPECT_DOUBLE_EQ(bases.InfoCpCalc[0].vrCpSeg, 224.04);
  ASSERT_EQ(bases.InfoCp.IdeEstabLot.Count(), 1);
  EXPECT_EQ(bases.InfoCp.IdeEstabLot[0].CodLotacao, "LOT1");
  ASSERT_EQ(bases.InfoCp.IdeEstabLot[0].InfoCategIncid.Count(), 1);
  const auto& categ = bases.InfoCp.IdeEstabLot[0].InfoCategIncid[0];
  EXPECT_EQ(categ.Matricula, "M001");
  EXPECT_EQ(categ.codCateg, 101);
  ASSERT_EQ(categ.InfoBaseCS.Count(), 1);
  // The single base equals the sum named in the comment above.
  EXPECT_DOUBLE_EQ(categ.InfoBaseCS[0].valor, 2800.50);

  TS5003* s5003 = remun[1].EventoComo<TS5003>();
  ASSERT_NE(s5003, nullptr);
  const esS5003::TInfoFGTS& fgts = s5003->EvtBasesFGTS().infoFGTS;
  ASSERT_EQ(fgts.IdeEstabLot.Count(), 1);
  ASSERT_EQ(fgts.IdeEstabLot[0].InfoTrabFGTS.Count(), 1);
  EXPECT_EQ(fgts.IdeEstabLot[0].InfoTrabFGTS[0].InfoBaseFGTS.BasePerApur[0].remFGTS, 2800.50);
  ASSERT_EQ(fgts.infoDpsFGTS.infoTrabDps.Count(), 1);
  EXPECT_EQ(fgts.infoDpsFGTS.infoTrabDps[0].dpsPerApur[0].dpsFGTS, 224.04);

  // S-1210: S-5002 of the net pay.
  ASSERT_EQ(ret.RetEventos[1].tot.Count(), 1);
  TS5002* s5002 = ret.RetEventos[1].tot[0].EventoComo<TS5002>();
  ASSERT_NE(s5002, nullptr);
  ASSERT_EQ(s5002->EvtirrfBenef().InfoIrrf.Count(), 1);
  EXPECT_EQ(s5002->EvtirrfBenef().InfoIrrf[0].indResBr, "S");
  EXPECT_DOUBLE_EQ(s5002->EvtirrfBenef().InfoIrrf[0].basesIrrf[0].valor, 2576.46);

  // S-1299: the employer totalizers, on the closing's receipt.
  const TtotCollection& fechamento = ret.RetEventos[2].tot;
  ASSERT_EQ(fechamento.Count(), 3);
  const std::string reciboFechamento = ret.RetEventos[2].Recibo.nrRecibo;
  TS5011* s5011 = fechamento[0].EventoComo<TS5011>();
  TS5012* s5012 = fechamento[1].EventoComo<TS5012>();
  TS5013* s5013 = fechamento[2].EventoComo<TS5013>();
  // All three must be of their types, in the order S5011, S5012, S5013.
  ASSERT_TRUE(s5011 && s5012 && s5013);
  EXPECT_EQ(s5011->EvtCS().InfoCS.nrRecArqBase, reciboFechamento);
  EXPECT_EQ(s5011->EvtCS().InfoCS.indExistInfo, 1);
  EXPECT_EQ(s5011->EvtCS().InfoCS.InfoContrib.classTrib, "99");
  EXPECT_EQ(s5012->EvtIrrf().InfoIRRF.nrRecArqBase, reciboFechamento);
  EXPECT_EQ(s5012->EvtIrrf().InfoIRRF.indExistInfo, 1);
  EXPECT_EQ(s5013->EvtFGTS().InfoFGTS.indExistInfo, 1);
  EXPECT_EQ(s5013->EvtFGTS().IdeEvento.perApur, "2024-01");

  // Saved by the component, each totalizer is its own valid, verifiable signed document.
  TVrexDFe dfe;
  // The totalizers are saved under the test's scratch directory, set as the component's save path.
  auto pasta = scratch_ / "totalizadores";
  dfe.Configuracoes().Arquivos().SetPathSalvar(pasta.string());
  // The return value is the number of files saved: 2 + 1 + 3 = 6 across the three events.
  EXPECT_EQ(SalvarTotalizadores(ret, dfe), 6);
  struct Salvo {
    int evento;
    const char* tipo;
    const char* xsd;
  };
  const Salvo salvos[] = {
      {1, "S5001", "evtBasesTrab-v02_05_00.xsd"}, {1, "S5003", "evtBasesFGTS-v02_05_00.xsd"},
      {2, "S5002", "evtIrrfBenef-v02_05_00.xsd"}, {3, "S5011", "evtCS-v02_05_00.xsd"},
      {3, "S5012", "evtIrrf-v02_05_00.xsd"},      {3, "S5013", "evtFGTS-v02_05_00.xsd"}};
  for (const Salvo& s : salvos) {
    // Each file is named by the source event's Id, a dash, the tipo and ".xml".
    auto arquivo = pasta / (EventId(s.evento) + "-" + s.tipo + ".xml");
    const std::string texto = kvtest::FileText(arquivo);
    EXPECT_EQ(kvtest::XsdErrors(texto, kvtest::SchemasDir() / s.xsd), "") << arquivo;
    // The signature of each saved file is checked with xmlsec1 against the test CA.
    EXPECT_TRUE(VerifiedByXmlsec1(texto, pki_->ca(), scratch_.path())) << arquivo;
  }
}

TEST_F(RetSimulador, EmbeddedEscapedAndPrefixedResultsReadAlike) {
  std::string protocolo = Protocolo(
      Lot(3, {Signed(EventId(1), S1200(EventId(1))), Signed(EventId(2), S1210(EventId(2)))}));
  ASSERT_NE(protocolo, "");
  std::vector<std::string> totalizadores;
  // Each script value selects the result form for the protocol's answer.
  for (const char* forma : {"xml", "escaped", "prefixed"}) {
    SCOPED_TRACE(forma);
    WriteScript("[protocol " + protocolo + "]\nresult = " + forma + "\n");
    kvtest::HttpsResult http = PostQuery(protocolo);
    // The raw body is checked first, to show the simulator really used the form being tested.
    if (std::string(forma) == "escaped") {
      EXPECT_NE(http.body.find("&lt;eSocial"), std::string::npos);
    } else if (std::string(forma) == "prefixed") {
      EXPECT_NE(http.body.find("<ns2:ConsultarLoteEventosResult"), std::string::npos);
    }
    TRetConsultaLote ret;
    ASSERT_TRUE(ret.LerResposta(http.body)) << ret.MsgErro();
    ASSERT_EQ(ret.RetEventos.Count(), 2);
    // The summary joins Ids, receipts, hashes and each totalizer's type and XML, so equal
    // summaries mean the three forms gave identical documents.
    std::string resumo;
    for (const auto& ev : ret.RetEventos) {
      resumo += ev.Id + "|" + ev.Recibo.nrRecibo + "|" + ev.Recibo.Hash + "|";
      for (const auto& tot : ev.tot) resumo += tot.tipo + "|" + tot.XML + "|";
    }
    totalizadores.push_back(resumo);
    ASSERT_EQ(ret.RetEventos[0].tot.Count(), 2);
    EXPECT_DOUBLE_EQ(ret.RetEventos[0]
                         .tot[0]
                         .EventoComo<TS5001>()
                         ->EvtBasesTrab()
                         .InfoCp.IdeEstabLot[0]
                         .InfoCategIncid[0]
                         .InfoBaseCS[0]
                         .valor,
                     2800.50);
  }
  EXPECT_EQ(totalizadores[1], totalizadores[0]) << "escaped";
  EXPECT_EQ(totalizadores[2], totalizadores[0]) << "prefixed";

  // Query answers that carry no document are errors.
  for (const char* script :
       {"query = empty\n", "query = garbage\n", "query = empty-result\n", "query = http 500\n"}) {
    // Each script makes the query answer carry no document; the read must fail with a message.
    WriteScript(std::string("[protocol ") + protocolo + "]\n" + script);
    TRetConsultaLote ret;
    EXPECT_FALSE(Consultar(protocolo, ret)) << script;
    EXPECT_NE(ret.MsgErro(), "") << script;
  }
}

TEST_F(RetSimulador, MixedEventCodesAndDuplicates) {
  // Sending event 1 alone first makes its resend in the next lot come back as a duplicate.
  ASSERT_NE(Protocolo(Lot(3, {Signed(EventId(1), S1200(EventId(1)))})), "");
  std::string protocolo = Protocolo(
      Lot(3, {Signed(EventId(1), S1200(EventId(1))), Signed(EventId(2), S1210(EventId(2))),
              Signed(EventId(4), S1200(EventId(4)))}));
  ASSERT_NE(protocolo, "");
  // The script gives the second event a 401 with occurrence 1234, and the event with EventId(4) a
  // 202.
  WriteScript("[protocol " + protocolo + "]\nevent 2 = 401 1234 \"Erro simulado\"\nevent " +
              EventId(4) + " = 202\n");

  TRetConsultaLote ret;
  ASSERT_TRUE(Consultar(protocolo, ret)) << ret.MsgErro();
  ASSERT_EQ(ret.RetEventos.Count(), 3);

  // The duplicate still carries a receipt but no totalizers.
  const auto& duplicado = ret.RetEventos[0];
  EXPECT_TRUE(duplicado.evtDupl);
  EXPECT_NE(duplicado.Recibo.nrRecibo, "");
  EXPECT_EQ(duplicado.tot.Count(), 0);

  // The rejected event keeps its own occurrence with no receipt and no totalizers.
  const auto& rejeitado = ret.RetEventos[1];
  EXPECT_FALSE(rejeitado.evtDupl);
  EXPECT_EQ(rejeitado.Processamento.cdResposta, 401);
  ASSERT_EQ(rejeitado.Processamento.Ocorrencias.Count(), 1);
  EXPECT_EQ(rejeitado.Processamento.Ocorrencias[0].Codigo, 1234);
  EXPECT_EQ(rejeitado.Processamento.Ocorrencias[0].Descricao, "Erro simulado");
  EXPECT_EQ(rejeitado.Processamento.Ocorrencias[0].Tipo, 1);
  EXPECT_EQ(rejeitado.Recibo.nrRecibo, "");
  EXPECT_EQ(rejeitado.tot.Count(), 0);

  const auto& advertido = ret.RetEventos[2];
  EXPECT_EQ(advertido.Id, EventId(4));
  EXPECT_EQ(advertido.Processamento.cdResposta, 202);
  ASSERT_EQ(advertido.Processamento.Ocorrencias.Count(), 1);
  EXPECT_EQ(advertido.Processamento.Ocorrencias[0].Tipo, 2);
  EXPECT_NE(advertido.Recibo.nrRecibo, "");
  // A warned event still gets its totalizers, S5001 then S5003.
  ASSERT_EQ(advertido.tot.Count(), 2);
  EXPECT_EQ(advertido.tot[0].tipo, "S5001");
  EXPECT_EQ(advertido.tot[1].tipo, "S5003");

  // A rejected query: the status and its occurrence, no batch data.
  WriteScript("[protocol " + protocolo + "]\nquery = reject 501 1102 \"Protocolo inexistente\"\n");
  TRetConsultaLote recusada;
  // A rejected query is still a successful read, holding only the status and its occurrence.
  ASSERT_TRUE(Consultar(protocolo, recusada)) << recusada.MsgErro();
  EXPECT_EQ(recusada.Status.cdResposta, 501);
  ASSERT_EQ(recusada.Status.Ocorrencias.Count(), 1);
  EXPECT_EQ(recusada.Status.Ocorrencias[0].Codigo, 1102);
  EXPECT_EQ(recusada.DadosRecLote.Protocolo, "");
  EXPECT_EQ(recusada.RetEventos.Count(), 0);
}

}  // namespace
}  // namespace simtest
