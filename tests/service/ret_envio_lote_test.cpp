// The send-batch answer reader over hand-written answers: batch codes,
// occurrences, missing groups, letter case, and answers that cannot be read.

#include "esocial/service/ret_envio_lote.h"

#include <gtest/gtest.h>

#include "esocial/service/resposta_servico.h"
#include "tests/service/answer_fixtures.h"

namespace {

using svctest::Fixture;
using svctest::Forma;
using svctest::Replace;
using svctest::RespostaSoap;

// Feeds the document straight to LerXml, skipping the SOAP extraction LerResposta does. Returns
// the read's outcome, with MsgErro set on failure.
bool Ler(TRetEnvioLote& ret, const std::string& documento) {
  ret.Leitor.Arquivo = documento;
  return ret.LerXml();
}

TEST(RetEnvioLote, AcceptedBatchFillsStatusAndProtocol) {
  TRetEnvioLote ret;
  ASSERT_TRUE(Ler(ret, Fixture("ret_envio_201.xml"))) << ret.MsgErro();
  // A successful read leaves MsgErro empty, so callers can test either value.
  EXPECT_EQ(ret.MsgErro(), "");
  // The numeric tpInsc is mapped to the tpTpInsc enumeration.
  EXPECT_EQ(ret.IdeEmpregador.TpInsc, tpTpInsc::tiCNPJ);
  EXPECT_EQ(ret.IdeEmpregador.NrInsc, "12345678");
  EXPECT_EQ(ret.IdeTransmissor.NrInsc, "12345678000195");
  EXPECT_EQ(ret.Status.cdResposta, 201);
  EXPECT_EQ(ret.Status.descResposta, "Lote Recebido com Sucesso.");
  EXPECT_EQ(ret.Status.Ocorrencias.Count(), 0);
  // The reception time is compared down to the second.
  EXPECT_EQ(ret.DadosRecLote.dhRecepcao, TDateTime::FromDateTime(2024, 2, 5, 14, 30, 15));
  EXPECT_EQ(ret.DadosRecLote.versaoAplicRecepcao, "1.4.2");
  EXPECT_EQ(ret.DadosRecLote.Protocolo, "1.2.202402.0000000000001234567");
}

TEST(RetEnvioLote, OccurrencesInDocumentOrderWithoutReception) {
  TRetEnvioLote ret;
  ASSERT_TRUE(Ler(ret, Fixture("ret_envio_401_ocorrencias.xml"))) << ret.MsgErro();
  EXPECT_EQ(ret.Status.cdResposta, 401);
  EXPECT_EQ(ret.IdeTransmissor.TpInsc, tpTpInsc::tiCPF);
  EXPECT_EQ(ret.DadosRecLote.Protocolo, "") << "no dadosRecepcaoLote";
  // An absent reception group leaves the date at zero instead of failing the read.
  EXPECT_TRUE(ret.DadosRecLote.dhRecepcao.IsZero());
  const auto& oc = ret.Status.Ocorrencias;
  // Three occurrences kept in document order, not sorted by code: 1006, 1005, then 202.
  ASSERT_EQ(oc.Count(), 3);
  EXPECT_EQ(oc[0].Codigo, 1006);
  EXPECT_EQ(oc[0].Descricao, "O grupo 4 não existe: informe 1, 2 ou 3.");
  EXPECT_EQ(oc[0].Tipo, 1);
  EXPECT_EQ(oc[0].Localizacao, "/eSocial/envioLoteEventos/@grupo");
  EXPECT_EQ(oc[1].Codigo, 1005);
  // Descriptions compare against decoded text: the escaped ampersand and angle brackets in the
  // document come out as plain characters.
  EXPECT_EQ(oc[1].Descricao, "Lote com mais de 50 eventos & sem ordem.");
  // A missing localizacao leaves an empty string.
  EXPECT_EQ(oc[1].Localizacao, "");
  EXPECT_EQ(oc[2].Codigo, 202);
  EXPECT_EQ(oc[2].Tipo, 2);
  EXPECT_EQ(oc[2].Descricao, "Transmissor <procurador> sem procuração cadastrada.");
}

TEST(RetEnvioLote, FieldsMatchInAnyCaseButGroupsDoNot) {
  TRetEnvioLote ret;
  std::string doc = Fixture("ret_envio_201.xml");
  // Field names inside a group match in any letter case, so CdResposta still fills cdResposta.
  EXPECT_TRUE(Ler(ret, Replace(Replace(doc, "<cdResposta>", "<CdResposta>"), "</cdResposta>",
                               "</CdResposta>")));
  EXPECT_EQ(ret.Status.cdResposta, 201);

  // A "Status" group is not the status: without a code the answer cannot be judged.
  EXPECT_FALSE(Ler(ret, Replace(Replace(doc, "<status>", "<Status>"), "</status>", "</Status>")));
  // The failed read resets the status rather than keeping the earlier 201.
  EXPECT_EQ(ret.Status.cdResposta, 0);
  EXPECT_EQ(ret.Status.descResposta, "");
  EXPECT_EQ(ret.MsgErro(), MsgSemStatus("retornoEnvioLoteEventos"));
  // Each read starts empty (see ReadingAgainStartsEmpty), so this protocol comes from the failing
  // read itself: the reception group is kept even though the status check fails.
  EXPECT_EQ(ret.DadosRecLote.Protocolo, "1.2.202402.0000000000001234567") << "read before";
}

TEST(RetEnvioLote, UnreadableDocumentsFailWithAClearMessage) {
  struct Caso {
    const char* nome;
    std::string documento;
    std::string mensagem;
  };
  // Whitespace alone counts as empty. A query answer fails because it lacks the send root.
  const Caso casos[] = {
      {"empty", "", MsgRespostaVazia()},
      {"blank", " \r\n\t", MsgRespostaVazia()},
      {"garbage", Fixture("lixo.txt"), MsgSemDocumento("retornoEnvioLoteEventos")},
      {"query answer", Fixture("ret_consulta_contrato.xml"),
       MsgSemDocumento("retornoEnvioLoteEventos")},
      {"no code",
       "<eSocial><retornoEnvioLoteEventos><status><descResposta>x</descResposta></status>"
       "</retornoEnvioLoteEventos></eSocial>",
       MsgSemStatus("retornoEnvioLoteEventos")},
  };
  for (const Caso& c : casos) {
    TRetEnvioLote ret;
    EXPECT_FALSE(Ler(ret, c.documento)) << c.nome;
    EXPECT_EQ(ret.MsgErro(), c.mensagem) << c.nome;
    EXPECT_EQ(ret.Status.cdResposta, 0) << c.nome;
    // No failed case leaves a protocol behind.
    EXPECT_EQ(ret.DadosRecLote.Protocolo, "") << c.nome;
  }
}

TEST(RetEnvioLote, InvalidDateEndsReadingKeepingWhatWasRead) {
  TRetEnvioLote ret;
  // The reception date is replaced with a day that does not exist in that month.
  EXPECT_FALSE(Ler(ret, Replace(Fixture("ret_envio_201.xml"), "2024-02-05T14", "2024-02-30T14")));
  EXPECT_NE(ret.MsgErro().find("Erro ao ler a resposta retornoEnvioLoteEventos"), std::string::npos)
      << ret.MsgErro();
  EXPECT_NE(ret.MsgErro().find("2024-02-30"), std::string::npos) << ret.MsgErro();
  // The status read before the date is kept, while the protocol stays empty: reading stopped at
  // the bad date and never filled it.
  EXPECT_EQ(ret.Status.cdResposta, 201);
  EXPECT_EQ(ret.DadosRecLote.Protocolo, "");
}

TEST(RetEnvioLote, ReadingAgainStartsEmpty) {
  TRetEnvioLote ret;
  ASSERT_TRUE(Ler(ret, Fixture("ret_envio_401_ocorrencias.xml")));
  // The same document read twice gives 3 occurrences, not 6, because each read clears the list
  // first.
  ASSERT_TRUE(Ler(ret, Fixture("ret_envio_401_ocorrencias.xml")));
  EXPECT_EQ(ret.Status.Ocorrencias.Count(), 3);
  ASSERT_TRUE(Ler(ret, Fixture("ret_envio_201.xml")));
  EXPECT_EQ(ret.Status.Ocorrencias.Count(), 0);
  // An empty document fails and also clears the status and transmitter left by the previous read.
  EXPECT_FALSE(Ler(ret, ""));
  EXPECT_EQ(ret.Status.cdResposta, 0);
  EXPECT_EQ(ret.IdeTransmissor.NrInsc, "");
}

// The result element embedded, escaped as text or with the ns2 prefix: the same reading,
// entities of the document decoded exactly once.
TEST(RetEnvioLote, SoapAnswerInEveryForm) {
  for (Forma forma : {Forma::Embutida, Forma::Escapada, Forma::Prefixada}) {
    SCOPED_TRACE(static_cast<int>(forma));
    TRetEnvioLote ret;
    ASSERT_TRUE(ret.LerResposta(
        RespostaSoap("EnviarLoteEventos", Fixture("ret_envio_401_ocorrencias.xml"), forma)))
        << ret.MsgErro();
    EXPECT_EQ(ret.Status.cdResposta, 401);
    ASSERT_EQ(ret.Status.Ocorrencias.Count(), 3);
    // Decoded descriptions are identical in all three forms, escaped text included.
    EXPECT_EQ(ret.Status.Ocorrencias[1].Descricao, "Lote com mais de 50 eventos & sem ordem.");
    EXPECT_EQ(ret.Status.Ocorrencias[2].Descricao,
              "Transmissor <procurador> sem procuração cadastrada.");

    // The same reader is reused for the 201 answer, so its reception data must replace the empty
    // group left by the 401 answer.
    ASSERT_TRUE(
        ret.LerResposta(RespostaSoap("EnviarLoteEventos", Fixture("ret_envio_201.xml"), forma)));
    EXPECT_EQ(ret.DadosRecLote.Protocolo, "1.2.202402.0000000000001234567");
  }
}

TEST(RetEnvioLote, SoapAnswersWithoutADocument) {
  struct Caso {
    const char* nome;
    std::string soap;
    std::string mensagem;
  };
  // A SOAP Fault body carries no result element, so it fails like garbage rather than being read
  // as a server message.
  const std::string semResultado =
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
      "<faultcode>s:Server</faultcode><faultstring>Erro interno</faultstring></s:Fault>"
      "</s:Body></s:Envelope>";
  // Every case but the last fails at the result element; a query answer fails there too because
  // the name must be EnviarLoteEventosResult. Only "result of garbage" gets past the envelope and
  // fails at the document root.
  const Caso casos[] = {
      {"empty body", "", MsgRespostaVazia()},
      {"garbage", Fixture("lixo.txt"), MsgSemResultado("EnviarLoteEventosResult")},
      {"SOAP fault", semResultado, MsgSemResultado("EnviarLoteEventosResult")},
      {"empty result", RespostaSoap("EnviarLoteEventos", "", Forma::Embutida),
       MsgSemResultado("EnviarLoteEventosResult")},
      {"self-closing result",
       "<s:Envelope><s:Body><EnviarLoteEventosResponse><EnviarLoteEventosResult/>"
       "</EnviarLoteEventosResponse></s:Body></s:Envelope>",
       MsgSemResultado("EnviarLoteEventosResult")},
      {"query answer",
       RespostaSoap("ConsultarLoteEventos", Fixture("ret_envio_201.xml"), Forma::Embutida),
       MsgSemResultado("EnviarLoteEventosResult")},
      {"result of garbage",
       RespostaSoap("EnviarLoteEventos", "Serviço indisponível", Forma::Embutida),
       MsgSemDocumento("retornoEnvioLoteEventos")},
  };
  for (const Caso& c : casos) {
    TRetEnvioLote ret;
    // A fresh reader per case, so the zero status checked below comes from the failing read alone.
    EXPECT_FALSE(ret.LerResposta(c.soap)) << c.nome;
    EXPECT_EQ(ret.MsgErro(), c.mensagem) << c.nome;
    EXPECT_EQ(ret.Status.cdResposta, 0) << c.nome;
  }
}

}  // namespace

namespace {

TEST(DocumentoDoResultado, FindsTheResultElementAndDecodesOnlyEscapedContent) {
  struct Caso {
    const char* soap;
    const char* documento;
  };
  // Traced: embedded markup is returned with its entities untouched. Escaped text is unescaped
  // once, so &amp;amp; becomes &amp;, and the surrounding whitespace is dropped. A prefix is
  // accepted, and names match in any case even when the open and close tags differ. The name as
  // plain text inside another element, a longer name with the same start, and an unclosed result
  // are all not taken.
  const Caso casos[] = {
      {"<EnviarLoteEventosResult><r>a &amp; b</r></EnviarLoteEventosResult>", "<r>a &amp; b</r>"},
      {"<EnviarLoteEventosResult>\n  &lt;r&gt;a &amp;amp; b&lt;/r&gt;\n</EnviarLoteEventosResult>",
       "<r>a &amp; b</r>"},
      {"<a:EnviarLoteEventosResult xmlns:a=\"urn:x\"><r/></a:EnviarLoteEventosResult>", "<r/>"},
      {"<ns2:enviarloteeventosresult><r/></ns2:ENVIARLOTEEVENTOSRESULT>", "<r/>"},
      {"<x>EnviarLoteEventosResult</x><EnviarLoteEventosResult><r/></EnviarLoteEventosResult>",
       "<r/>"},
      {"<EnviarLoteEventosResponse><EnviarLoteEventosResultado/></EnviarLoteEventosResponse>", ""},
      {"<EnviarLoteEventosResult><r/>", ""},
  };
  // kResultadoEnvioLote names the element being searched for.
  for (const Caso& c : casos)
    EXPECT_EQ(DocumentoDoResultado(c.soap, kResultadoEnvioLote), c.documento) << c.soap;
}

}  // namespace
