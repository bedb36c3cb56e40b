// One call, no window: a run builds the payroll items' S-1010 from the rows
// its input names and sends them to the local eSocial simulator, over the
// data module and a plain output. No control is read or written: the input
// is filled by the test, the texts go to the output, the result counts the
// events and holds the lot, protocol, receipts and where the walk stopped,
// which the next run takes as its start.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/core/atalhos_registro.h"
#include "app/core/dm_esocial.h"
#include "app/run/rodada.h"
#include "foundation/util/text_utils.h"
#include "platform/xbase/query.h"
#include "platform/xbase/table.h"
#include "tests/support/app/ambiente_sem_janela.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/schemas.h"

namespace {

std::string Texto(xbase::TTable& t, const char* campo) {
  return kvtest::Texto(t, campo);
}

// The run's input of the company's payroll items, from the company's own
// rows (no control): the employer, the tables' start, the service
// environment, the lot's query.
TEntradaRodada EntradaDasRubricas(kvtest::TRodadaTeste& r) {
  xbase::TTable& dados = r.dm().adst_DADOS();
  TEntradaRodada e;
  e.tipos = {TConstrutor::S1010};
  e.grupo = 0;
  e.consulta = &kConsultaRodada;
  e.construcao.idEmpregador = Texto(dados, "CGC");
  e.construcao.nomeEmpresa = Texto(dados, "EMPRESA");
  e.construcao.inicioValidadeTabelas = Texto(dados, "EDINI_TAB");
  e.construcao.mesFolha = "2019-03";
  e.construcao.ambiente = TpcnTipoAmbiente::taHomologacao;
  e.empresa.idEmpregador = e.construcao.idEmpregador;
  return e;
}

// A company of three employees whose lots the simulator answers at once,
// and a run's environment over it without a window.
struct TEmpresaDeTres {
  TEmpresaDeTres() { r.Roteiro("query = final\n"); }
  kvtest::TRodadaTeste r{"--employees 3"};
  kvtest::TAmbienteSemJanela ambiente{r.empresa};
};

// The same company's input of a non-periodic run of `tipos`: the second
// group, the start of the non-periodic events.
TEntradaRodada EntradaNaoPeriodica(kvtest::TRodadaTeste& r, std::vector<TConstrutor> tipos) {
  TEntradaRodada e = EntradaDasRubricas(r);
  e.tipos = std::move(tipos);
  e.grupo = 1;
  e.construcao.dDataInicio_eSocial_NaoPeriodicos =
      r.dm().adst_DADOS().FieldByName("DT_INIES").AsDateTime();
  return e;
}

// The codes of the active payroll items from the row `linha` on, in table
// order.
std::vector<std::string> RubricasAtivasDesde(xbase::TTable& eventos, uint32_t linha) {
  std::vector<std::string> codigos;
  for (eventos.First(); !eventos.Eof(); eventos.Next())
    if (eventos.RecNo() >= linha && Texto(eventos, "STATUS_EVE") != "N")
      codigos.push_back(Texto(eventos, "CODIGO_EVE"));
  return codigos;
}

// The S-1010 history rows' records, in the order they were written.
std::vector<std::string> RubricasNoHistorico(kvtest::TRodadaTeste& r) {
  std::vector<std::string> codigos;
  for (const kvtest::TLinhaHist& h : kvtest::HistoricoDaEmpresa(r))
    if (TrimText(h.evento) == "S-1010") codigos.push_back(TrimText(h.registro));
  return codigos;
}

// The S-2200 history rows' records, in the order they were written.
std::vector<std::string> Admitidos(kvtest::TRodadaTeste& r) {
  std::vector<std::string> admitidos;
  for (const kvtest::TLinhaHist& h : kvtest::HistoricoDaEmpresa(r))
    if (TrimText(h.evento) == "S-2200") admitidos.push_back(TrimText(h.registro));
  return admitidos;
}

// Another employee current in the employees' table and query, as a caller
// may leave them.
void FuncionarioCorrente(TDMeSocial& dm, const char* codigo) {
  ASSERT_TRUE(dm.adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)}));
  xbase::TQuery& q = dm.adsq_FUNCIONARIOS();
  q.Close();
  q.Open();
  ASSERT_TRUE(q.Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)}));
}

TEST(RodadaSemJanela, RubricasDasLinhasDaEntradaEnviadasComUmaSaidaSimples) {
  KV_REQUIRE_SCHEMAS();
  kvtest::TRodadaTeste r("--employees 1 --payroll-items 34");
  r.Roteiro("query = final\n");
  kvtest::TAmbienteSemJanela ambiente(r.empresa);
  xbase::TTable& eventos = r.dm().adst_EVENTOS();

  // The walk starts on the row the input names, never on the one left
  // current (the table's last here).
  TEntradaRodada entrada = EntradaDasRubricas(r);
  eventos.First();
  eventos.Next();
  eventos.Next();
  const uint32_t inicio = eventos.RecNo();
  const std::vector<std::string> devidas = RubricasAtivasDesde(eventos, inicio);
  ASSERT_GT(devidas.size(), 48u);
  entrada.inicioPercurso = TParadaPercurso{TConstrutor::S1010, inicio, false};
  eventos.Last();

  TResultadoRodada primeira;
  {
    TRodada rodada(ambiente, entrada);
    primeira = rodada.Executa();
  }
  ASSERT_TRUE(ambiente.erros.empty()) << ambiente.erros.front();
  // 48 items a run: the result counts them and holds their receipts.
  EXPECT_EQ(primeira.eventos, 48) << ambiente.Texto(TTextoRodada::Aguarde).Text();
  EXPECT_TRUE(primeira.enviado);
  EXPECT_GT(primeira.lote, 0);
  EXPECT_FALSE(primeira.protocolo.empty());
  EXPECT_EQ(primeira.codigoRetorno, 201);
  EXPECT_EQ(primeira.consulta.Recibos.size(), 48u);
  EXPECT_EQ(kvtest::IdsDoEnvio(r.Requisicoes("envio").back()).size(), 48u);
  const std::vector<std::string> lote1(devidas.begin(), devidas.begin() + 48);
  EXPECT_EQ(RubricasNoHistorico(r), lote1);
  EXPECT_TRUE(ambiente.Texto(TTextoRodada::Aguarde).AlgumaDeTras([&](std::string_view l) {
    return l == "Rubricas de:" + lote1.front() + " a " + lote1.back();
  }));
  // Stopped on the 48th item's row: the next run starts there.
  ASSERT_TRUE(primeira.paradaPercurso);
  EXPECT_FALSE(primeira.paradaPercurso->fim);
  ASSERT_TRUE(eventos.GoTo(primeira.paradaPercurso->linha));
  EXPECT_EQ(Texto(eventos, "CODIGO_EVE"), lote1.back());

  // The next run of the walk, from the result (the table moved meanwhile).
  eventos.First();
  entrada.inicioPercurso = primeira.paradaPercurso;
  r.Avanca(5);
  TResultadoRodada segunda;
  {
    TRodada rodada(ambiente, entrada);
    segunda = rodada.Executa();
  }
  EXPECT_EQ(segunda.eventos, static_cast<int>(devidas.size()) - 48);
  EXPECT_EQ(segunda.consulta.Recibos.size(), devidas.size() - 48);
  EXPECT_EQ(RubricasNoHistorico(r), devidas);
  ASSERT_TRUE(segunda.paradaPercurso);
  EXPECT_TRUE(segunda.paradaPercurso->fim);

  // The window the start-up object holds saw nothing of either run.
  TfrmeSocial& frm = r.frm();
  for (const TMemo* memo : {&frm.frmAguarde.Memo1, &frm.memo_Validacoes, &frm.mmoRet,
                            &frm.mmoStatus, &frm.mConsultaRetorno})
    EXPECT_TRUE(memo->Lines.Empty()) << memo->Lines.Text();
  EXPECT_TRUE(frm.edProtocolo.Text.empty());
  EXPECT_FALSE(ambiente.validacoesExibidas);
}

// The batch's admissions: a run of S-2200 builds the employee its input
// names, whichever row of the employees' table and query a caller left.
TEST(RodadaSemJanela, AdmissaoDoFuncionarioQueAEntradaNomeia) {
  KV_REQUIRE_SCHEMAS();
  TEmpresaDeTres empresa;
  kvtest::TRodadaTeste& r = empresa.r;
  kvtest::TAmbienteSemJanela& ambiente = empresa.ambiente;
  TDMeSocial& dm = r.dm();
  TEntradaRodada entrada = EntradaNaoPeriodica(r, {TConstrutor::S2200});
  entrada.chaveUmaVez = TChaveRegistro{TConstrutor::S2200, "00002"};
  FuncionarioCorrente(dm, "00003");

  const TResultadoRodada resultado = TRodada(ambiente, entrada).Executa();
  ASSERT_TRUE(ambiente.erros.empty()) << ambiente.erros.front();
  EXPECT_EQ(resultado.eventos, 1) << ambiente.Texto(TTextoRodada::Aguarde).Text();
  EXPECT_EQ(Admitidos(r), std::vector<std::string>{"00002"});
}

// A shortcut's single record: the run builds the record its input's armed
// record's key names (the builder finds its rows by it), never the row a
// caller left current; a key that names no record, or a key of another kind
// than the shortcut's, builds and sends nothing, and says so.
TEST(RodadaSemJanela, RegistroDoAtalhoQueAEntradaNomeia) {
  KV_REQUIRE_SCHEMAS();
  TEmpresaDeTres empresa;
  kvtest::TRodadaTeste& r = empresa.r;
  kvtest::TAmbienteSemJanela& ambiente = empresa.ambiente;
  TDMeSocial& dm = r.dm();
  TEntradaRodada entrada = EntradaNaoPeriodica(r, {});

  struct TCaso {
    const char* selecao;
    TChaveRegistro registro;
    bool enviado;
    std::string linha;  // the wait window's line when nothing is sent
  };
  const TCaso casos[] = {
      // Employee 00002, while 00003 is current.
      {"2", TChaveRegistro{TConstrutor::S2200, "00002"}, true, ""},
      {"99", TChaveRegistro{TConstrutor::S2200, "00099"}, false,
       "Funcionário S-2200 00099: registro não encontrado, nada é enviado."},
      // A key of another kind.
      {"1", TChaveRegistro{TConstrutor::S2300, "00001"}, false,
       "Funcionário S-2200 1: registro não encontrado, nada é enviado."},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.selecao);
    entrada.registroArmado = TRegistroArmado{
        .atalho = Numero(TAtalho::Funcionario), .selecao = c.selecao, .chave = c.registro};
    FuncionarioCorrente(dm, "00003");
    const TResultadoRodada resultado = TRodada(ambiente, entrada).Executa();
    ASSERT_TRUE(ambiente.erros.empty()) << ambiente.erros.front();
    const TLinhas& aguarde = ambiente.Texto(TTextoRodada::Aguarde);
    // Only employee 00002's admission, once.
    EXPECT_EQ(Admitidos(r), std::vector<std::string>{"00002"});
    EXPECT_EQ(resultado.eventos, c.enviado ? 1 : 0) << aguarde.Text();
    EXPECT_EQ(resultado.enviado, c.enviado);
    if (c.enviado) continue;
    EXPECT_TRUE(aguarde.AlgumaDeTras([&](std::string_view l) { return l == c.linha; }))
        << aguarde.Text();
  }
}

// The month's worker groups: a run of S-1200 walks the month's CPFs from the
// group its input names, whichever row of the CPF query a caller left, and
// says where it stopped.
TEST(RodadaSemJanela, RemuneracoesDoGrupoQueAEntradaNomeia) {
  KV_REQUIRE_SCHEMAS();
  kvtest::TRodadaTeste r("--employees 6");
  kvtest::TAmbienteSemJanela ambiente(r.empresa);
  std::vector<std::string> trabalhadores;
  r.inicio().Construtores().Define(TConstrutor::S1200,
                                   [&](TContextoConstrucao&, const TChaveRegistro& trabalhador) {
                                     trabalhadores.push_back(trabalhador.codigo);
                                   });
  xbase::TQuery& cpfs = r.dm().ADSq_ES1200CPFMes();
  cpfs.Close();
  cpfs.ParamByName("xPeriodo") = xbase::TValue("2019-03");
  cpfs.ParamByName("xIndApur") = xbase::TValue("1");
  cpfs.Open();
  ASSERT_GE(cpfs.RecordCount(), 3);
  TEntradaRodada entrada = EntradaDasRubricas(r);
  entrada.tipos = {TConstrutor::S1200};
  entrada.grupo = 2;

  // The whole month, from its first group.
  entrada.inicioPercurso = TParadaPercurso{TConstrutor::S1200, 1, false};
  cpfs.Last();
  const TResultadoRodada todos = TRodada(ambiente, entrada).Executa();
  const std::vector<std::string> mes = trabalhadores;
  ASSERT_GE(mes.size(), 3u);
  ASSERT_TRUE(todos.paradaPercurso);
  EXPECT_TRUE(todos.paradaPercurso->fim);

  // From the second group on: the first group's workers are not built again.
  trabalhadores.clear();
  entrada.inicioPercurso = TParadaPercurso{TConstrutor::S1200, 2, false};
  cpfs.Last();
  TRodada(ambiente, entrada).Executa();
  ASSERT_FALSE(trabalhadores.empty());
  ASSERT_LT(trabalhadores.size(), mes.size());
  EXPECT_EQ(trabalhadores,
            std::vector<std::string>(mes.end() - static_cast<std::ptrdiff_t>(trabalhadores.size()),
                                     mes.end()));
  // From the third: fewer again.
  const size_t doSegundo = trabalhadores.size();
  trabalhadores.clear();
  entrada.inicioPercurso = TParadaPercurso{TConstrutor::S1200, 3, false};
  cpfs.First();
  TRodada(ambiente, entrada).Executa();
  EXPECT_FALSE(trabalhadores.empty());
  EXPECT_LT(trabalhadores.size(), doSegundo);
}

}  // namespace
