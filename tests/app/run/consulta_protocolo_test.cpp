// The query buttons and loops against the local eSocial simulator: the batch
// query asks each pending protocol once, the short loop's count, the change
// marks the accepted events clear, and two remunerations answered with
// their S-5001 stored per lotação under each event's own history row.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "app/run/consulta_protocolo.h"
#include "app/stages/botoes_consulta_protocolo.h"
#include "app/stages/pagina_geracao.h"
#include "esocial/events/eventos.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/periodicos_dados.h"
#include "tests/support/sample_install.h"
#include "tests/support/schemas.h"

namespace {

namespace fs = std::filesystem;

int ComecaCom(const TLinhas& linhas, const std::string& inicio) {
  return static_cast<int>(std::count_if(
      linhas.begin(), linhas.end(), [&](const std::string& l) { return l.rfind(inicio, 0) == 0; }));
}

int Conta(const TLinhas& linhas, const std::string& trecho) {
  return static_cast<int>(std::count_if(linhas.begin(), linhas.end(), [&](const std::string& l) {
    return l.find(trecho) != std::string::npos;
  }));
}

// Column values of every live row of a company table, in record order.
std::vector<std::string> Coluna(kvtest::TRodadaTeste& r, const std::string& tabela,
                                const std::string& coluna) {
  xbase::TConnection c(r.empresa.Empresa().string());
  xbase::TTable t(c, tabela);
  t.Open();
  std::vector<std::string> out;
  for (t.First(); !t.Eof(); t.Next()) out.push_back(t.FieldByName(coluna).AsString());
  return out;
}

class Consulta : public ::testing::Test {
 protected:
  void SetUp() override {
    KV_REQUIRE_SCHEMAS();
    r = std::make_unique<kvtest::TRodadaTeste>();
  }
  TfrmeSocial& frm() { return r->frm(); }

  // Sends the ticked kind as one lot and leaves its protocol unanswered: the
  // first wait of its query closes the wait window. A protocol left so before
  // is asked first, its tries to the end (closing the window there would stop
  // the press), and stays unanswered too.
  std::string EnviaSemResposta(TCheckBox& caixa) {
    r->Roteiro("query = 101\n");
    r->AoEsperar = [this](int ms) {
      if (ms == 2000 && !semResposta_.count(frm().edProtocolo.Text)) frm().FechaAguarde();
    };
    caixa.Checked = true;
    TPaginaGeracao(frm()).btnGerarClick();
    caixa.Checked = false;
    r->AoEsperar = nullptr;
    r->Avanca(60);
    semResposta_.insert(frm().edProtocolo.Text);
    return frm().edProtocolo.Text;
  }

  std::unique_ptr<kvtest::TRodadaTeste> r;

 private:
  std::set<std::string> semResposta_;
};

TEST_F(Consulta, LoteDeProtocolosConsultaCadaPendenteUmaVez) {
  const std::string a = EnviaSemResposta(frm().cbS1000);
  const std::string b = EnviaSemResposta(frm().cbS1005);  // two rows of one protocol
  ASSERT_FALSE(a.empty());
  ASSERT_NE(a, b);
  const size_t antes = r->Requisicoes("consulta").size();

  r->Roteiro("query = final\n");
  TBotoesConsultaProtocolo(frm()).btn_Consulta_Protocolo_loteClick();
  EXPECT_EQ(r->Requisicoes("consulta").size(), antes + 2);
  EXPECT_EQ(Coluna(*r, "ES_HIST", "COD_RET"), (std::vector<std::string>{"201", "201", "201"}));
  EXPECT_EQ(ComecaCom(frm().frmAguarde.Memo1.Lines, "Protocolo: "), 2);
  const TLinhas& retorno = frm().mConsultaRetorno.Lines;
  EXPECT_EQ(retorno[0], "Consulta Lote: ");
  EXPECT_EQ(retorno.Last(), "Consulta Lote Finalizada: ");
  EXPECT_EQ(Conta(retorno, " ID            : "), 3);  // each answer once
  EXPECT_EQ(Conta(frm().mm_Lote.Lines, " ID            : "), 3);
  EXPECT_FALSE(frm().Modo().bGerandoLote);
  EXPECT_TRUE(frm().btn_Consulta_Protocolo_lote.Enabled);
  EXPECT_FALSE(frm().frmAguarde.Visible);

  // Nothing pending: no query at all.
  TBotoesConsultaProtocolo(frm()).btn_Consulta_Protocolo_loteClick();
  EXPECT_EQ(r->Requisicoes("consulta").size(), antes + 2);
}

TEST_F(Consulta, LoopCurtoAte20ConsultasEBotoesSemProtocolo) {
  const std::string p = EnviaSemResposta(frm().cbS1000);
  const size_t antes = r->Requisicoes("consulta").size();
  r->Esperas.clear();
  frm().MostraAguarde(false);  // as its callers do
  TConsultaProtocolo(frm()).Consulta_Protocolo_Lote(p, false);
  EXPECT_EQ(r->Requisicoes("consulta").size(), antes + 20);
  EXPECT_EQ(r->Esperas, std::vector<int>(20, 2000));
  EXPECT_EQ(r->prompt().Mensagens.back(), " Não houve rotorno da Consulta do Protocolo ");

  // Validate-only: nothing at all.
  frm().check_Somente_Validar.Checked = true;
  TConsultaProtocolo(frm()).Consulta_Protocolo_Lote(p, true);
  TBotoesConsultaProtocolo(frm()).btn_Consulta_Protocolo_loteClick();
  EXPECT_EQ(r->Requisicoes("consulta").size(), antes + 20);
  frm().check_Somente_Validar.Checked = false;

  r->prompt().Mensagens.clear();
  frm().edProtocolo.Text = "";
  // Quiet in a press of the batch page.
  TAcionamento lote;
  lote.emLote = true;
  TConsultaProtocolo(frm(), &lote).Consulta_Protocolo_Lote("", false);
  EXPECT_TRUE(r->prompt().Mensagens.empty());
  TConsultaProtocolo(frm()).Consulta_Protocolo_Lote("", false);
  TBotoesConsultaProtocolo(frm()).BtnConsultaProtocoloClick();
  EXPECT_EQ(r->prompt().Mensagens,
            (std::vector<std::string>{"Protocolo não informado", " Protocolo não informado! "}));

  // The query of the selected history row.
  r->Roteiro("query = final\n");
  frm().DM().adst_ES_HIST().First();
  TBotoesConsultaProtocolo(frm()).Btn2_ConsultaprotocoloClick();
  EXPECT_EQ(frm().edProtocolo.Text, p);
  EXPECT_EQ(Coluna(*r, "ES_HIST", "COD_RET"), (std::vector<std::string>{"201"}));
  EXPECT_FALSE(frm().edRecibo.Text.empty());
}

// The two policies of the one query loop, through the loops their callers
// run: how many answers each asks and how it waits, and the batch's loop
// staying quiet inside the stages (the wait window and the page left as
// they are) on a final answer.
TEST_F(Consulta, PoliticasDoLoopDeConsulta) {
  const std::string p = EnviaSemResposta(frm().cbS1000);
  struct Caso {
    const char* nome;
    std::function<void(TfrmeSocial&, const std::string&)> loop;
    size_t consultas;
    size_t esperas;  // all of 2 s
    const char* primeiraLinha;
  };
  const Caso casos[] = {
      // The run's: a wait after each of 50 answers, one more before each
      // from the 21st on (and before the 51st, which is not asked).
      {"rodada",
       [](TfrmeSocial& f, const std::string& prot) {
         TConsultaProtocolo(f).ConsultaProtocoloAguarde(prot);
       },
       50, 50 + 31, "Consultando Protocolo: "},
      {"lote",
       [](TfrmeSocial& f, const std::string& prot) {
         TConsultaProtocolo(f).Consulta_Protocolo_Lote(prot, false);
       },
       20, 20, " Consultando Protocolo: "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const size_t antes = r->Requisicoes("consulta").size();
    r->Esperas.clear();
    frm().MostraAguarde(false);
    frm().frmAguarde.Memo1.Lines.Clear();
    c.loop(frm(), p);
    EXPECT_EQ(r->Requisicoes("consulta").size(), antes + c.consultas);
    EXPECT_EQ(r->Esperas, std::vector<int>(c.esperas, 2000));
    EXPECT_EQ(frm().frmAguarde.Memo1.Lines[1], c.primeiraLinha + p);
  }

  r->Roteiro("query = final\n");
  frm().MostraAguarde(false);
  frm().PageControl1.ActivePageIndex = TfrmeSocial::pgEventos;
  // Quiet in a press of the batch page: the wait window and the page stay.
  TAcionamento lote;
  lote.emLote = true;
  const TResultadoConsulta resultado =
      TConsultaProtocolo(frm(), &lote).Consulta_Protocolo_Lote(p, false);
  EXPECT_EQ(resultado.CodigoRetorno, 201);
  EXPECT_TRUE(frm().frmAguarde.Visible);
  EXPECT_EQ(frm().PageControl1.ActivePageIndex, TfrmeSocial::pgEventos);
}

// Answers of the query that are not the lot's result: the time the service
// estimates (told once per loop, not once per try), the query itself refused
// (the lot stays to be queried, and the next press queries it), a
// connection closed without an answer (asked again).
TEST(ConsultaRespostas, SoOResultadoDoProcessamentoEncerraOLoteComoFinal) {
  KV_REQUIRE_SCHEMAS();
  struct Caso {
    const char* roteiro;
    size_t consultas;
    const char* codRet;
    std::vector<std::string> mensagens;
    const char* linhaAguarde;
    int vezes;  // of linhaAguarde
    const char* ultimaLinha;
  };
  const Caso casos[] = {
      {"query = 101 30, 101 30, 101 30, final\n",
       4,
       "201",
       {"Tempo de Retorno(WebService):30"},
       " Consultando Tentativa:   4",
       1,
       "Geração Finalizada."},
      {"query = reject 501 1102 \"Protocolo desconhecido\"\n",
       1,
       "",
       {},
       " Consulta recusada pelo eSocial: 501 - Solicitação de Consulta Incorreta - Erro "
       "Preenchimento.",
       1,
       "Consulta Protocolo abortada"},
      {"query = close, close, final\n",
       3,
       "201",
       {},
       " Conexão encerrada sem resposta do webservice; nova tentativa.",
       2,
       "Geração Finalizada."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.roteiro);
    kvtest::TRodadaTeste r;
    r.Roteiro(c.roteiro);
    r.frm().cbS1000.Checked = true;
    TPaginaGeracao(r.frm()).btnGerarClick();
    EXPECT_EQ(r.Requisicoes("consulta").size(), c.consultas);
    EXPECT_EQ(Coluna(r, "ES_HIST", "COD_RET"), std::vector<std::string>{c.codRet});
    EXPECT_EQ(r.prompt().Mensagens, c.mensagens);
    EXPECT_EQ(Conta(r.frm().frmAguarde.Memo1.Lines, c.linhaAguarde), c.vezes)
        << r.frm().frmAguarde.Memo1.Lines.Text();
    EXPECT_EQ(r.frm().frmAguarde.Memo1.Lines.Last(), c.ultimaLinha);
    if (*c.codRet) continue;
    // Still to be queried: the next press does it before anything else.
    r.Roteiro("query = final\n");
    r.Avanca(60);
    TPaginaGeracao(r.frm()).btnGerarClick();
    EXPECT_EQ(Coluna(r, "ES_HIST", "COD_RET"), std::vector<std::string>{"201"});
    EXPECT_TRUE(r.registroLote().Pendentes().empty());
  }
}

// An event of a lot built for a case: its record type and key (an
// employee's code), and the code the service answers it with.
struct TEventoDoLote {
  int tipoReg;
  std::string registro;
  int codigo;
};

// The lot of the S-1000 box: the events' documents are remunerations under
// the given record types and keys (the service answers any).
void DefineLote(kvtest::TRodadaTeste& r, const std::vector<TEventoDoLote>& eventos) {
  r.inicio().Construtores().Define(TConstrutor::S1000, [eventos](TContextoConstrucao& f,
                                                                 const TChaveRegistro&) {
    f.grupo = 2;
    int n = 0;
    for (const TEventoDoLote& e : eventos) {
      f.RegistraEventoLote(TModoLancamento::mlInclusao, e.tipoReg, "Evento", "S-1200", e.registro);
      TEvtRemun& ev = f.eventos.Periodicos.S1200.Add().evtRemun();
      periodicos_teste::PreencherEmpregado(ev);
      ev.ideEmpregador.NrInsc = f.entrada.idEmpregador;
      f.AtribuiIdEvento(ev, ++n);
    }
  });
}

// The simulator's final answer with each event's code.
std::string RoteiroFinal(const std::vector<TEventoDoLote>& eventos) {
  std::string roteiro = "query = final\n";
  for (size_t i = 0; i < eventos.size(); ++i)
    roteiro += "event " + std::to_string(i + 1) + " = " + std::to_string(eventos[i].codigo) + "\n";
  return roteiro;
}

using TMarcas = std::pair<std::string, std::string>;  // P_2205, P_2206

void MarcaAlteracoes(TfrmeSocial& f, const std::string& codigo) {
  xbase::TTable& funciona = f.DM().adst_FUNCIONARIOS();
  ASSERT_TRUE(funciona.Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)}));
  funciona.Edit();
  funciona.FieldByName("P_2205").SetAsString("S");
  funciona.FieldByName("P_2206").SetAsString("S");
  funciona.Post();
}

// An employee's marks as another program reads them.
TMarcas Marcas(kvtest::TRodadaTeste& r, const std::string& codigo) {
  xbase::TConnection outra(r.empresa.Empresa().string());
  xbase::TTable lida(outra, "FUNCIONA");
  lida.Open();
  EXPECT_TRUE(lida.Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)}));
  return TMarcas(lida.FieldByName("P_2205").AsString(), lida.FieldByName("P_2206").AsString());
}

// The employees' change marks a lot settles: those of the record of each
// event it carries, by the event's kind (an admission both, a registration
// change P_2205, a contract change P_2206, any other kind none), cleared with
// the lot's record and put back when the event is refused, on either loop;
// never another employee's, and never again when the same answer is stored a
// second time (a change marked since stays to be sent).
TEST_F(Consulta, MarcasLimpasPeloEventoAceitoDoRegistro) {
  const std::vector<std::string> codigos = Coluna(*r, "FUNCIONA", "CODIGO_FUN");
  ASSERT_GE(codigos.size(), 3u);
  const std::string a = codigos[0], b = codigos[1], c = codigos[2];
  struct Caso {
    const char* nome;
    bool loopDoLote;
    std::vector<TEventoDoLote> eventos;
    TMarcas marcasA, marcasB;
  };
  const Caso casos[] = {
      {"alteracoes", false, {{59, a, 201}, {58, b, 202}}, {"S", "N"}, {"N", "S"}},
      {"admissao", true, {{51, a, 201}}, {"N", "N"}, {"S", "S"}},
      {"rejeitada", true, {{59, a, 402}, {58, b, 201}}, {"S", "S"}, {"N", "S"}},
      {"outro tipo", false, {{52, a, 201}, {53, b, 201}}, {"S", "S"}, {"S", "S"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    DefineLote(*r, caso.eventos);
    for (const std::string& codigo : {a, b, c}) MarcaAlteracoes(frm(), codigo);
    const std::string p = EnviaSemResposta(frm().cbS1000);
    ASSERT_FALSE(p.empty());
    r->Roteiro(RoteiroFinal(caso.eventos));
    frm().MostraAguarde(false);
    TConsultaProtocolo consulta(frm());
    const TResultadoConsulta resultado = caso.loopDoLote
                                             ? consulta.Consulta_Protocolo_Lote(p, false)
                                             : consulta.ConsultaProtocoloAguarde(p);
    ASSERT_EQ(resultado.EventosRespondidos, static_cast<int>(caso.eventos.size()));
    EXPECT_EQ(Marcas(*r, a), caso.marcasA);
    EXPECT_EQ(Marcas(*r, b), caso.marcasB);
    EXPECT_EQ(Marcas(*r, c), TMarcas("S", "S"));

    // The same answer stored again: the changes marked since stay.
    for (const std::string& codigo : {a, b}) MarcaAlteracoes(frm(), codigo);
    frm().MostraAguarde(false);
    TConsultaProtocolo(frm()).ConsultaProtocoloAguarde(p);
    EXPECT_EQ(Marcas(*r, a), TMarcas("S", "S"));
    EXPECT_EQ(Marcas(*r, b), TMarcas("S", "S"));
  }
}

// Another program holds an employee's row while the lot of its change is
// recorded: the lot goes, and is answered and written back all the same; that
// employee's marks stay set (the change may go again, nothing is lost) and the
// clerk is told which. Held again when the service refuses the change, the
// mark the lot cleared cannot be set back: the clerk is told that too.
TEST_F(Consulta, MarcaQueOutroProgramaSeguraEOUsuarioSabe) {
  const std::vector<std::string> codigos = Coluna(*r, "FUNCIONA", "CODIGO_FUN");
  ASSERT_GE(codigos.size(), 2u);
  const std::string a = codigos[0], b = codigos[1];
  xbase::TConnection outra(r->empresa.Empresa().string());
  xbase::TTable funciona(outra, "FUNCIONA");
  funciona.Open();
  auto segura = [&](const std::string& codigo) {
    EXPECT_TRUE(funciona.Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)}));
    funciona.Edit();
  };
  auto avisado = [&](const std::string& trecho) {
    for (const std::string& m : r->prompt().Mensagens)
      if (m.find(trecho) != std::string::npos) return true;
    return false;
  };

  const std::vector<TEventoDoLote> eventos = {{59, a, 201}, {51, b, 201}};
  DefineLote(*r, eventos);
  for (const std::string& codigo : {a, b}) MarcaAlteracoes(frm(), codigo);
  r->prompt().Mensagens.clear();
  segura(a);
  const std::string p = EnviaSemResposta(frm().cbS1000);
  funciona.Cancel();
  ASSERT_FALSE(p.empty());
  EXPECT_TRUE(avisado("\rFUNCIONA " + a + " (S-1200): "))
      << ::testing::PrintToString(r->prompt().Mensagens);
  r->Roteiro(RoteiroFinal(eventos));
  frm().MostraAguarde(false);
  const TResultadoConsulta resultado = TConsultaProtocolo(frm()).ConsultaProtocoloAguarde(p);
  EXPECT_EQ(resultado.EventosRespondidos, 2);
  const auto linhas = kvtest::HistoricoDaEmpresa(*r);
  ASSERT_GE(linhas.size(), 2u);
  for (size_t i = linhas.size() - 2; i < linhas.size(); ++i) {
    EXPECT_EQ(linhas[i].codRet, "201") << linhas[i].registro;
    EXPECT_FALSE(linhas[i].recibo.empty()) << linhas[i].registro;
  }
  EXPECT_EQ(Marcas(*r, a), TMarcas("S", "S"));
  EXPECT_EQ(Marcas(*r, b), TMarcas("N", "N"));
  // The admission's receipt is written back into its employee's row.
  xbase::TConnection leitura(r->empresa.Empresa().string());
  xbase::TTable lida(leitura, "FUNCIONA");
  lida.Open();
  ASSERT_TRUE(lida.Locate({"CODIGO_FUN"}, {xbase::TValue(b)}));
  EXPECT_EQ(lida.FieldByName("CDES_REG").AsInteger(), linhas.back().cod);

  // A refused change while the row is held: its mark cannot come back.
  const std::vector<TEventoDoLote> recusado = {{58, b, 402}};
  DefineLote(*r, recusado);
  MarcaAlteracoes(frm(), b);
  const std::string q = EnviaSemResposta(frm().cbS1000);
  ASSERT_FALSE(q.empty());
  EXPECT_EQ(Marcas(*r, b), TMarcas("N", "S"));
  r->Roteiro(RoteiroFinal(recusado));
  r->prompt().Mensagens.clear();
  segura(b);
  frm().MostraAguarde(false);
  TConsultaProtocolo(frm()).ConsultaProtocoloAguarde(q);
  funciona.Cancel();
  EXPECT_EQ(Marcas(*r, b), TMarcas("N", "S"));
  EXPECT_TRUE(avisado("não pôde ser ligada de novo"))
      << ::testing::PrintToString(r->prompt().Mensagens);
  EXPECT_TRUE(avisado("\rFUNCIONA " + b + " (S-1200): "))
      << ::testing::PrintToString(r->prompt().Mensagens);
}

// Two remunerations in one lot, each with its demonstrative id, answered with
// an S-5001 of two lotações.
void ConstroiRemuneracoes(TContextoConstrucao& f, const TChaveRegistro&) {
  f.grupo = 2;
  const char* cpfs[] = {"52998224725", "31846257026"};
  const char* demonstrativos[] = {"FOLHA-A", "FOLHA-B"};
  for (int i = 0; i < 2; ++i) {
    f.RegistraEventoLote(TModoLancamento::mlInclusao, 52, "Remuneração", "S-1200",
                         "0000" + std::to_string(i + 1));
    TEvtRemun& ev = f.eventos.Periodicos.S1200.Add().evtRemun();
    periodicos_teste::PreencherEmpregado(ev);
    ev.ideEmpregador.NrInsc = f.entrada.idEmpregador;
    ev.ideTrabalhador.cpfTrab = cpfs[i];
    f.AtribuiIdEvento(ev, i + 1);
    f.RegistraIdeDmDev(demonstrativos[i]);
  }
}

TEST_F(Consulta, RemuneracoesComSeuDemonstrativoES5001PorLotacao) {
  r->inicio().Construtores().Define(TConstrutor::S1000, ConstroiRemuneracoes);
  r->Roteiro("query = final\n");
  frm().cbS1000.Checked = true;
  TPaginaGeracao(frm()).btnGerarClick();
  ASSERT_TRUE(r->prompt().Mensagens.empty()) << r->prompt().Mensagens.front();
  EXPECT_EQ(frm().frmAguarde.Memo1.Lines.Last(), "Geração Finalizada.");
  EXPECT_EQ(Coluna(*r, "ES_HIST", "COD_RET"), (std::vector<std::string>{"201", "201"}));
  EXPECT_EQ(Coluna(*r, "ES_HIST", "IDEDMDEV"), (std::vector<std::string>{"FOLHA-A", "FOLHA-B"}));
  // One base per lotação of each event, one contribution per event.
  auto bases = Coluna(*r, "ES_HINFB", "COD_REG");
  EXPECT_EQ(bases, (std::vector<std::string>{"1", "1", "2", "2"}));
  EXPECT_EQ(Coluna(*r, "ES_HINFB", "LOTACAO"),
            (std::vector<std::string>{"PRODUCAO", "LOJA-CENTRO", "PRODUCAO", "LOJA-CENTRO"}));
  EXPECT_EQ(Coluna(*r, "ES_HINFC", "COD_REG"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Conta(frm().mConsultaRetorno.Lines, "  Reg:1"), 1);
  EXPECT_EQ(Conta(frm().mConsultaRetorno.Lines, "  Reg:2"), 1);

  // The same answers again store nothing more.
  TBotoesConsultaProtocolo(frm()).BtnConsultaProtocoloClick();
  EXPECT_EQ(Coluna(*r, "ES_HINFB", "COD_REG").size(), 4u);
  EXPECT_EQ(Coluna(*r, "ES_HINFC", "COD_REG").size(), 2u);
}

}  // namespace
