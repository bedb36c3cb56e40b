// The history of sent events over a sample company: the protocol stamp and
// history append, the storage of each event's answer, the write-back into the
// payroll tables (read back with python3-dbf) and the lookups of the builders.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/core/historico.h"
#include "app/core/protocolo_pendente.h"
#include "app/core/registro_lote.h"
#include "app/run/rodada_em_curso.h"
#include "platform/xbase/table.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/outro_processo.h"
#include "tests/support/sample_install.h"

namespace {

namespace fs = std::filesystem;

struct TEvento {
  const char* evento;
  int tipoReg;
  std::string registro;
  std::string id;
  std::string idedmdev = {};
  TModoLancamento modo = TModoLancamento::mlInclusao;
};

std::string Id(int n) {
  std::string s = std::to_string(n);
  return "ID1123456780000002019041510203" + std::string(6 - s.size(), '0') + s;
}

// The events registered in a run's send table, as its builders register
// them.
TTabelaEnvio Registra(kvtest::TEmpresaTeste& e, const std::vector<TEvento>& eventos) {
  TfrmeSocial& frm = e.frm();
  TRodadaEmCurso rodada(frm, frm.EntradaDaJanela());
  for (const auto& ev : eventos) {
    rodada.Contexto().RegistraEventoLote(ev.modo, ev.tipoReg, "Tipo", ev.evento, ev.registro);
    rodada.Envio().Ultima().NR_ID = ev.id;
    if (!ev.idedmdev.empty()) rodada.Contexto().RegistraIdeDmDev(ev.idedmdev);
  }
  return rodada.Envio();
}

// Registers the events in a send table and records the accepted lot: the
// table as the stamp left it.
TTabelaEnvio Lote(kvtest::TEmpresaTeste& e, const std::vector<TEvento>& eventos,
                  const std::string& protocolo) {
  TTabelaEnvio envio = Registra(e, eventos);
  EXPECT_TRUE(e.historico().VT_Atualiza_Protocolo(envio, "201", "15/04/2019", " 10:20:35",
                                                  protocolo, "1.4.1", "Lote Recebido"));
  return envio;
}

// Every live ES_HIST row: column -> value, in record order.
std::vector<std::map<std::string, std::string>> Historico(kvtest::TEmpresaTeste& e) {
  xbase::TConnection c(e.Empresa().string());
  xbase::TTable h(c, "ES_HIST");
  h.Open();
  std::vector<std::map<std::string, std::string>> out;
  for (h.First(); !h.Eof(); h.Next()) {
    std::map<std::string, std::string> row;
    for (const auto& n : h.FieldNames()) row[n] = h.FieldByName(n).AsString();
    out.push_back(row);
  }
  return out;
}

// Rows of a table as python3-dbf reads them (skipped outside CI when the
// reader is missing).
std::vector<std::string> LeituraIndependente(const fs::path& dbf) {
  if (!kvtest::HavePythonDbf()) {
    if (kvtest::UnderCi()) ADD_FAILURE() << "python3-dbf ausente no CI";
    return {};
  }
  return kvtest::PythonDbfRows(dbf);
}

// The ES_HIST index files agree with the table.
void IndicesConsistentes(kvtest::TEmpresaTeste& e) {
  xbase::TConnection c(e.Empresa().string());
  xbase::TTable h(c, "ES_HIST", {{"ESCODHIS.CDX", "ESREGHIS.CDX"}, ""});
  h.Open();
  EXPECT_TRUE(h.CheckIndexes(true).empty());
}

TEST(Historico, LotesNumeradosDepoisDoMaiorCodRegComIdEDemonstrativo) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  Lote(e, {{"S-2200", 51, "00001", Id(1)}, {"S-2200", 51, "00002", Id(2)}}, "1.2.201904.0000001");
  // A row deleted by hand: the next numbers do not repeat the survivors'.
  {
    xbase::TTable& h = e.dm().adst_ES_HIST();
    ASSERT_TRUE(h.FindKey({xbase::TValue(1)}));
    h.Delete();
  }
  const TTabelaEnvio envio = Lote(e,
                                  {{"S-1200", 52, "00003", Id(3), "DMDEV-3"},
                                   {"S-1200", 52, "00004", Id(4), "DMDEV-4"},
                                   {"S-1210", 53, "00004", Id(5)}},
                                  "1.2.201904.0000002");
  auto h = Historico(e);
  ASSERT_EQ(h.size(), 4u);
  EXPECT_EQ(h[0]["COD_REG"], "2");
  EXPECT_EQ(h[1]["COD_REG"], "3");
  EXPECT_EQ(h[3]["COD_REG"], "5");
  EXPECT_EQ(h[1]["EVENTO"], "S-1200");
  EXPECT_EQ(h[1]["TIPO_REG"], "52");
  EXPECT_EQ(h[1]["REGISTRO"], "00003");
  EXPECT_EQ(h[1]["OPCAO"], "1");
  EXPECT_EQ(h[1]["DATA"], "15/04/2019");
  EXPECT_EQ(h[1]["HORA"], "10:20:35");
  EXPECT_EQ(h[1]["PROTOCOLO"], "1.2.201904.0000002");
  EXPECT_EQ(h[1]["VERS_LOTE"], "1.4.1");
  EXPECT_EQ(h[1]["PERAPUR"], "2019-03");
  EXPECT_EQ(h[1]["NR_ID"], Id(3));
  EXPECT_EQ(h[1]["IDEDMDEV"], "DMDEV-3");
  EXPECT_EQ(h[1]["NR_RECIBO"], "");
  EXPECT_EQ(h[1]["COD_RET"], "");
  // The send rows carry the stamp.
  const TLinhaEnvio& l = envio[0];
  EXPECT_EQ(l.COD_RETORNO, "201");
  EXPECT_EQ(l.PROTOCOLO, "1.2.201904.0000002");
  EXPECT_EQ(l.DESCRICAO, "Lote Recebido");
  IndicesConsistentes(e);
  auto lidas = LeituraIndependente(e.Empresa() / "ES_HIST.DBF");
  if (!lidas.empty()) {
    ASSERT_EQ(lidas.size(), 4u);
    EXPECT_EQ(lidas[3].substr(0, 2), "5|");
    EXPECT_NE(lidas[3].find(Id(5)), std::string::npos) << lidas[3];
  }
}

TEST(Historico, LoteVazioOuSemProtocoloNaoGravaNada) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  TTabelaEnvio envio;
  EXPECT_TRUE(e.historico().VT_Atualiza_Protocolo(envio, "201", "15/04/2019", " 10:00:00", "P1",
                                                  "1", "ok"));
  envio = Registra(e, {{"S-2200", 51, "00001", ""}});
  EXPECT_TRUE(e.historico().VT_Atualiza_Protocolo(envio, "401", "", "", "", "", "Lote Inválido"));
  EXPECT_TRUE(Historico(e).empty());
  EXPECT_EQ(envio[0].COD_RETORNO, "401");
  EXPECT_EQ(envio[0].DESCRICAO, "Lote Inválido");
}

TEST(Historico, FalhaNaGravacaoDoHistoricoLevantaErroComOProtocolo) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  TTabelaEnvio envio = Registra(e, {{"S-2200", 51, "00001", ""}});
  // Another program holds the history's append lock past the wait.
  xbase::TConnection outra(e.Empresa().string());
  outra.LockTimeoutMs = 0;
  e.dm().adsceSocial_EMPRESA().LockTimeoutMs = 50;
  xbase::TTable h(outra, "ES_HIST");
  h.Open();
  ASSERT_TRUE(h.TryLockHeader());
  try {
    e.historico().VT_Atualiza_Protocolo(envio, "201", "15/04/2019", "", "1.2.201904.0000009", "1",
                                        "ok");
    FAIL() << "a falha do histórico foi engolida";
  } catch (const EHistorico& err) {
    EXPECT_NE(std::string(err.what()).find("1.2.201904.0000009"), std::string::npos);
  }
  h.UnlockHeader();
  EXPECT_TRUE(Historico(e).empty());
}

TEST(Historico, RetornoPeloIdDoEvento) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  // Two events of one employee, and two remunerations each with its own
  // demonstrative id, in one protocol.
  Lote(e,
       {{"S-2200", 51, "00001", Id(11)},
        {"S-2205", 58, "00001", Id(12)},
        {"S-1200", 52, "00002", Id(13), "DMDEV-2"},
        {"S-1200", 52, "00003", Id(14), "DMDEV-3"}},
       "P-ID");
  TDMeSocial& dm = e.dm();
  THistorico& historico = e.historico();
  // Answered out of order; the last demonstrative id built is passed to all.
  EXPECT_TRUE(historico.Grava_Consulta_Protocolo(Id(12), "P-ID", "201", "1.1.12", "ok 12"));
  EXPECT_EQ(dm.adst_ES_HIST().FieldByName("COD_REG").AsInteger(), 2);
  EXPECT_TRUE(historico.Grava_Consulta_Protocolo(Id(11), "P-ID", "201", "1.1.11", "ok 11"));
  EXPECT_TRUE(historico.Grava_Consulta_Protocolo(Id(13), "P-ID", "201", "1.1.13", "ok", "DMDEV-3"));
  EXPECT_TRUE(
      historico.Grava_Consulta_Protocolo(Id(14), "P-ID", "402", "", "rejeitado", "DMDEV-3"));
  EXPECT_FALSE(
      historico.Grava_Consulta_Protocolo(Id(99), "P-ID", "201", "1.1.99", "de outro lote"));
  EXPECT_TRUE(e.prompt.Mostrou(Id(99)));
  auto h = Historico(e);
  ASSERT_EQ(h.size(), 4u);
  EXPECT_EQ(h[0]["NR_RECIBO"], "1.1.11");
  EXPECT_EQ(h[1]["NR_RECIBO"], "1.1.12");
  EXPECT_EQ(h[1]["DESCRICAO"], "ok 12");
  EXPECT_EQ(h[2]["NR_RECIBO"], "1.1.13");
  EXPECT_EQ(h[2]["IDEDMDEV"], "DMDEV-2");
  EXPECT_EQ(h[3]["COD_RET"], "402");
  EXPECT_EQ(h[3]["NR_RECIBO"], "");
  EXPECT_EQ(h[3]["IDEDMDEV"], "DMDEV-3");
  // Only the admission marks the employee.
  xbase::TTable& f = dm.adst_FUNCIONARIOS();
  ASSERT_TRUE(f.Locate({"CODIGO_FUN"}, {xbase::TValue("00001")}));
  EXPECT_EQ(f.FieldByName("CDES_REG").AsInteger(), 1);
  IndicesConsistentes(e);
}

// The row start-up names while it waits: the history's last by its number,
// whatever row and order another read left (kept as they were); and the
// first answer of each row told apart from the same answer stored again.
TEST(Historico, UltimaLinhaSemRespostaEPrimeiraRespostaDeCadaLinha) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  TDMeSocial& dm = e.dm();
  THistorico& historico = e.historico();
  EXPECT_FALSE(UltimaLinhaSemResposta(historico));
  Lote(e, {{"S-1000", 56, "1", Id(1)}}, "P-EMPREGADOR");
  bool primeira = false;
  EXPECT_TRUE(historico.Grava_Consulta_Protocolo(Id(1), "P-EMPREGADOR", "201", "1.1.1", "ok", "",
                                                 false, &primeira));
  EXPECT_TRUE(primeira);
  EXPECT_TRUE(historico.Grava_Consulta_Protocolo(Id(1), "P-EMPREGADOR", "201", "1.1.1", "ok", "",
                                                 false, &primeira));
  EXPECT_FALSE(primeira);
  EXPECT_FALSE(UltimaLinhaSemResposta(historico));

  Lote(e, {{"S-2200", 51, "00007", Id(2)}}, "P-ADMISSAO");
  // A preparation left the history on the employer's row, by record.
  xbase::TTable& h = dm.adst_ES_HIST();
  h.SetIndexName("ESREGHIS");
  ASSERT_TRUE(h.Locate({"COD_REG"}, {xbase::TValue(int64_t{1})}));
  const std::optional<TLinhaSemResposta> linha = UltimaLinhaSemResposta(historico);
  ASSERT_TRUE(linha);
  EXPECT_EQ(linha->codReg, 2);
  EXPECT_EQ(linha->protocolo, "P-ADMISSAO");
  EXPECT_EQ(linha->evento, "S-2200");
  EXPECT_EQ(linha->registro, "00007");
  EXPECT_EQ(h.IndexName(), "ESREGHIS");
  EXPECT_EQ(h.FieldByName("COD_REG").AsInteger(), 1);

  EXPECT_TRUE(historico.Grava_Consulta_Protocolo(Id(2), "P-ADMISSAO", "201", "1.1.2", "ok"));
  EXPECT_FALSE(UltimaLinhaSemResposta(historico));
}

// An ES_HIST as older installations have it: no NR_ID column.
void HistoricoAntigo(kvtest::TEmpresaTeste& e) {
  e.dm().Desconecta();
  for (const char* f : {"ES_HIST.DBF", "ESCODHIS.CDX", "ESREGHIS.CDX"}) fs::remove(e.Empresa() / f);
  xbase::TConnection c(e.Empresa().string());
  auto campo = [](const char* n, char t, int len) {
    xbase::TFieldDef f;
    f.name = n;
    f.type = t;
    f.length = static_cast<uint16_t>(len);
    return f;
  };
  xbase::TTable::Create(
      c, "ES_HIST",
      {campo("COD_REG", 'N', 10), campo("EVENTO", 'C', 10), campo("TIPO", 'C', 30),
       campo("TIPO_REG", 'N', 3), campo("REGISTRO", 'C', 10), campo("OPCAO", 'N', 1),
       campo("DATA", 'D', 8), campo("HORA", 'C', 10), campo("PROTOCOLO", 'C', 35),
       campo("VERS_LOTE", 'C', 20), campo("PERAPUR", 'C', 7), campo("NR_RECIBO", 'C', 40),
       campo("COD_RET", 'C', 5), campo("DESCRICAO", 'C', 200), campo("IDEDMDEV", 'C', 30),
       campo("ST_WEB", 'C', 1)},
      {});
  xbase::TTable h(c, "ES_HIST");
  h.Open();
  h.CreateIndex({{"ESCODHIS", "COD_REG", "", "", false, false}}, "ESCODHIS.CDX");
  h.CreateIndex({{"ESREGHIS", "STR(TIPO_REG,3)+REGISTRO+PERAPUR+IDEDMDEV", "", "", false, false}},
                "ESREGHIS.CDX");
  h.Close();
  e.Abre();
}

TEST(Historico, HistoricoSemNrIdCasaPelaCaudaDoIdECaiNoUnicoPendente) {
  kvtest::TEmpresaTeste e;
  HistoricoAntigo(e);
  THistorico& historico = e.historico();
  Lote(e, {{"S-2200", 51, "01234", ""}, {"S-2200", 51, "00777", ""}, {"S-1200", 65, "01234", ""}},
       "P-ANTIGO");
  // The Id's tail names the record: "…01234" the employee 01234, "…81234"
  // the worker without bond whose key is 01234.
  EXPECT_TRUE(historico.Grava_Consulta_Protocolo("ID1000000000000000000000000000001234", "P-ANTIGO",
                                                 "201", "R-1", "a"));
  EXPECT_TRUE(historico.Grava_Consulta_Protocolo("ID1000000000000000000000000000081234", "P-ANTIGO",
                                                 "201", "R-3", "c"));
  auto h = Historico(e);
  EXPECT_EQ(h[0]["NR_RECIBO"], "R-1");
  EXPECT_EQ(h[1]["NR_RECIBO"], "");
  EXPECT_EQ(h[2]["NR_RECIBO"], "R-3");
  // Nothing matches, one row left without a receipt: it takes the answer.
  EXPECT_TRUE(historico.Grava_Consulta_Protocolo("ID1000000000000000000000000000099999", "P-ANTIGO",
                                                 "201", "R-2", "b"));
  EXPECT_EQ(Historico(e)[1]["NR_RECIBO"], "R-2");

  // Two rows without a receipt and no match: nothing is stored, and the
  // user is told which event could not be placed.
  Lote(e, {{"S-2200", 51, "00007", ""}, {"S-2200", 51, "00008", ""}}, "P-DOIS");
  const std::string perdido = "ID1000000000000000000000000000099998";
  EXPECT_FALSE(historico.Grava_Consulta_Protocolo(perdido, "P-DOIS", "201", "R-9", "?"));
  EXPECT_TRUE(e.prompt.Mostrou(perdido));
  h = Historico(e);
  EXPECT_EQ(h[3]["NR_RECIBO"], "");
  EXPECT_EQ(h[4]["NR_RECIBO"], "");

  // The answer to an Id the service took before (evtDupl) carries that
  // event's first receipt: never the only row left of another event.
  Lote(e, {{"S-2200", 51, "00009", ""}}, "P-DUPL");
  const std::string duplicado = "ID1000000000000000000000000000012345";
  e.prompt.Mensagens.clear();
  EXPECT_FALSE(
      historico.Grava_Consulta_Protocolo(duplicado, "P-DUPL", "201", "R-ADM", "d", "", true));
  EXPECT_TRUE(e.prompt.Mostrou(duplicado));
  EXPECT_EQ(Historico(e)[5]["NR_RECIBO"], "");
}

TEST(Historico, ReciboGravadoDeVoltaNasTabelasDaFolha) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  TDMeSocial& dm = e.dm();
  THistorico& historico = e.historico();
  // The worker without bond paid in two months: the event of March marks
  // the March payment only.
  xbase::TTable& aut = dm.adst_FOAUTONOMO();
  aut.First();
  const std::string autonomo = aut.FieldByName("CODAUT_AUT").AsString();
  aut.Append();
  aut.FieldByName("CODIGO_AUT").SetAsInteger(900);
  aut.FieldByName("CODAUT_AUT").SetAsString(autonomo);
  aut.FieldByName("DATA_PAG").SetAsDateTime(TDateTime::FromDate(2019, 2, 28));
  aut.FieldByName("CDES_REG").SetAsInteger(0);
  aut.Post();
  Lote(e,
       {{"S-1000", 56, "1", Id(1)},
        {"S-1030", 48, "00001", Id(2)},
        {"S-2190", 78, "00003", Id(3)},
        {"S-1200", 65, "8" + autonomo.substr(1), Id(4)},
        {"S-1200", 52, "00002", Id(5)},
        {"S-1295", 0, "", Id(6)}},
       "P-WB");
  for (int i = 1; i <= 6; ++i)
    historico.Grava_Consulta_Protocolo(Id(i), "P-WB", "201", "1.1.00" + std::to_string(i), "ok");
  // The user lock on ES_1000 is still held after the write-back.
  TDMeSocial outro(e.prompt);
  outro.Conecta(e.Empresa().string(), "", "");
  EXPECT_FALSE(outro.TravaEmpresa());
  dm.Desconecta();

  auto linhas = LeituraIndependente(e.Empresa() / "ES_1000.DBF");
  if (linhas.empty()) GTEST_SKIP() << "python3-dbf ausente";
  auto ultimo = [](const std::string& l) { return l.substr(l.rfind('|') + 1); };
  EXPECT_EQ(ultimo(linhas[0]), "1");
  auto funcao = LeituraIndependente(e.Empresa() / "FUNCAO.DBF");
  EXPECT_EQ(ultimo(funcao[0]), "2");
  auto funciona = LeituraIndependente(e.Empresa() / "FUNCIONA.DBF");
  EXPECT_NE(funciona[2].find("|1.1.003|"), std::string::npos) << funciona[2];
  // FOAUTONO: only the payment of the event's period carries the row number.
  int marcados = 0;
  for (const auto& l : LeituraIndependente(e.Empresa() / "FOAUTONO.DBF")) {
    if (ultimo(l) == "4") {
      ++marcados;
      EXPECT_NE(l.find("2019-03"), std::string::npos) << l;
    }
    if (l.rfind("900|", 0) == 0) {
      EXPECT_EQ(ultimo(l), "0") << l;
    }
  }
  EXPECT_EQ(marcados, 1);
}

}  // namespace

namespace {

// The lot recorded as a run records it: written down, its history appended with the
// send's answer, its first history row kept in its record.
void LoteRegistrado(kvtest::TEmpresaTeste& e, const std::vector<TEvento>& eventos,
                    const std::string& protocolo) {
  TTabelaEnvio envio = Registra(e, eventos);
  std::vector<TDocumentoLote> documentos;
  for (const auto& ev : eventos)
    documentos.push_back({ev.id, "<eSocial>" + ev.id + "</eSocial>", ""});
  TLoteGravado lote = e.registroLote().Grava(envio, documentos, 2);
  ASSERT_TRUE(e.historico().VT_Atualiza_Protocolo(envio, "201", "15/04/2019", " 10:20:35",
                                                  protocolo, "1.4.1", "Lote Recebido"));
  TRespostaEnvio resposta;
  resposta.codigo = "201";
  resposta.protocolo = protocolo;
  e.registroLote().Aceito(lote, resposta, envio[0].CODIGO);
}

// Another program writing the history in its own process, keeping its index files.
void OutroProgramaEscreveHistorico(const fs::path& empresa,
                                   const std::function<void(xbase::TTable&)>& escreve) {
  kvtest::EmOutroProcesso([&] {
    xbase::TConnection c(empresa.string());
    xbase::TTable h(c, "ES_HIST", {{"ESCODHIS.CDX", "ESREGHIS.CDX"}, "ESCODHIS"});
    h.Open();
    escreve(h);
    return true;
  });
}

std::vector<std::string> Texto(const std::vector<THistorico::TLinhaProtocolo>& linhas) {
  std::vector<std::string> t;
  for (const auto& l : linhas)
    t.push_back(std::to_string(l.codReg) + " " + l.registro + " " + std::to_string(l.tipoReg) +
                " " + l.nrId + " " + l.recibo + (l.respondida ? " respondida" : ""));
  return t;
}

}  // namespace

// A protocol's history rows, read through its recorded lot by their numbers, are the rows
// the whole history holds for it, while another program appends, changes and removes
// history rows between the reads: each change that puts the protocol outside the lot's
// rows, or takes it from one of them, is answered by reading the whole history.
TEST(Historico, LinhasDoProtocoloPeloLoteSaoAsDoHistoricoInteiro) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  THistorico& historico = e.historico();
  LoteRegistrado(e,
                 {{"S-2200", 51, "00001", Id(1)},
                  {"S-2205", 58, "00001", Id(2)},
                  {"S-1200", 52, "00002", Id(3), "DMDEV-2"}},
                 "P-A");
  LoteRegistrado(e, {{"S-2200", 51, "00002", Id(4)}, {"S-2200", 51, "00003", Id(5)}}, "P-B");
  LoteRegistrado(e, {{"S-2200", 51, "00004", Id(6)}, {"S-2200", 51, "00005", Id(7)}}, "P-C");
  LoteRegistrado(e, {{"S-2200", 51, "00006", Id(8)}, {"S-2200", 51, "00007", Id(9)}}, "P-D");
  auto Linhas = [&](const std::string& protocolo) {
    const THistorico::TRetornoProtocolo retorno = historico.LeRetornoProtocolo(protocolo);
    EXPECT_TRUE(retorno.lote.has_value()) << protocolo;
    const auto peloLote = Texto(retorno.linhas);
    EXPECT_EQ(peloLote, Texto(historico.LinhasDoProtocolo(protocolo))) << protocolo;
    return peloLote;
  };
  auto Acrescenta = [](int64_t cod, const std::string& protocolo) {
    return [=](xbase::TTable& h) {
      h.Append();
      h.FieldByName("COD_REG").SetAsInteger(cod);
      h.FieldByName("EVENTO").SetAsString("S-2200");
      h.FieldByName("TIPO_REG").SetAsInteger(51);
      h.FieldByName("REGISTRO").SetAsString("00009");
      h.FieldByName("PROTOCOLO").SetAsString(protocolo);
      h.Post();
    };
  };
  auto Muda = [](int64_t cod, const std::function<void(xbase::TTable&)>& muda) {
    return [=](xbase::TTable& h) {
      if (!h.FindKey({xbase::TValue(cod)})) throw std::runtime_error("sem a linha");
      muda(h);
    };
  };
  struct TCaso {
    const char* oQue;
    std::function<void(xbase::TTable&)> outroPrograma;
    bool responde;               // this program stores an answer of lot A
    std::vector<size_t> linhas;  // of A, B, C and D
  };
  const std::vector<TCaso> casos = {
      {"nada mudou", {}, false, {3, 2, 2, 2}},
      {"linha de outro protocolo acrescentada", Acrescenta(10, "P-X"), false, {3, 2, 2, 2}},
      {"um evento respondido", {}, true, {3, 2, 2, 2}},
      {"mais uma linha do protocolo, logo antes das do lote",
       Acrescenta(0, "P-A"),
       false,
       {4, 2, 2, 2}},
      {"uma linha do lote passou a outro protocolo",
       Muda(4,
            [](xbase::TTable& h) {
              h.Edit();
              h.FieldByName("PROTOCOLO").SetAsString("P-Y");
              h.Post();
            }),
       false,
       {4, 1, 2, 2}},
      {"outra linha com o número de uma do lote", Acrescenta(7, "P-C"), false, {4, 1, 3, 2}},
      {"uma linha do lote apagada",
       Muda(9, [](xbase::TTable& h) { h.Delete(); }),
       false,
       {4, 1, 3, 1}},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.oQue);
    if (c.outroPrograma) OutroProgramaEscreveHistorico(e.Empresa(), c.outroPrograma);
    if (c.responde) {
      ASSERT_TRUE(historico.Grava_Consulta_Protocolo(Id(2), "P-A", "201", "1.1.2", "ok"));
    }
    std::vector<size_t> n;
    for (const char* p : {"P-A", "P-B", "P-C", "P-D"}) n.push_back(Linhas(p).size());
    EXPECT_EQ(n, c.linhas);
  }
  EXPECT_EQ(Linhas("P-A"), std::vector<std::string>({"1 00001 51 " + Id(1) + " ",
                                                     "2 00001 58 " + Id(2) + " 1.1.2 respondida",
                                                     "3 00002 52 " + Id(3) + " ", "0 00009 51  "}));
  EXPECT_EQ(Linhas("P-D"), std::vector<std::string>({"8 00006 51 " + Id(8) + " "}));
}
