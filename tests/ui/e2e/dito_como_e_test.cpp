// What the clerk ticks goes, or is named; the closing lines, the pages and
// the settings say what is so. The program is started as `kvesocial` starts
// it (TProgramaKV, on the offscreen platform) on a sample company whose
// settings name the local eSocial simulator, and driven as a clerk drives
// it. Each case is one row of the table below, on a fresh installation.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/core/dm_esocial.h"
#include "foundation/util/text_utils.h"
#include "tests/support/files.h"
#include "tests/support/sample_install.h"
#include "tests/support/schemas.h"
#include "tests/support/test_certificates.h"
#include "tests/support/texto.h"
#include "tests/ui/e2e/programa_simulado.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace fs = std::filesystem;

namespace {

using e2e::Clica;
using kvtest::TemLinha;

size_t Envios(e2e::TInstalacaoSimulada& inst) {
  return inst.Servico().Requisicoes("envio").size();
}

// The events of a kind ("evtAdmissao") the service received.
size_t Recebidos(e2e::TInstalacaoSimulada& inst, const std::string& tipo) {
  size_t n = 0;
  for (const auto& envio : inst.Servico().Requisicoes("envio"))
    for (const e2e::TEventoEnviado& e : e2e::EventosDoEnvio(envio))
      n += e.xml.find("<" + tipo) != std::string::npos;
  return n;
}

std::string Mensagens(const e2e::TInstalacaoSimulada& inst) {
  return ::testing::PrintToString(inst.prompt.Mensagens);
}

const TLinhas& Aguarde(TProgramaKV& programa) {
  return programa.frm().frmAguarde.Memo1.Lines;
}
const TLinhas& Avisos(TProgramaKV& programa) {
  return programa.frm().memo_Avisos.Lines;
}

// ---------------------------------------------------------------------------
// Boxes of the "Gerar" pages.

// A box beside another group's kind: the press sends nothing and names both
// boxes; unticking the other group's box, the same press goes and the
// service accepts the lot (the simulator refuses a lot whose events are not
// all of its group, as the service does).
void CaixasDeGruposDiferentes(e2e::TInstalacaoSimulada& inst, const char* caixa,
                              const std::string& nomeCaixa) {
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  TJanelaPrincipal& j = programa->janela();
  inst.prompt.Confirmacoes.push_back(true);  // the period's reopening asks first
  Clica(j, caixa);
  Clica(j, "cbS2200");
  inst.prompt.Mensagens.clear();
  Clica(j, "btnGerar");
  EXPECT_EQ(Envios(inst), 0u) << "a lot of two groups went";
  EXPECT_TRUE(inst.prompt.Mostrou(nomeCaixa)) << Mensagens(inst);
  EXPECT_TRUE(inst.prompt.Mostrou("S-2200 (Não Periódicos)")) << Mensagens(inst);
  EXPECT_TRUE(TemLinha(Avisos(*programa), "desmarque as caixas")) << Avisos(*programa).Text();
  EXPECT_TRUE(TemLinha(Aguarde(*programa), "Não enviado, favor verificar o motivo"));

  Clica(j, "cbS2200");
  Clica(j, "btnGerar");
  EXPECT_EQ(Envios(inst), 1u);
  EXPECT_EQ(Aguarde(*programa).Last(), "Geração Finalizada.") << Aguarde(*programa).Text();
}

void TabelaComAdmissao(e2e::TInstalacaoSimulada& inst) {
  CaixasDeGruposDiferentes(inst, "cbS1000", "S-1000 (Tabelas)");
}

void PeriodicoComAdmissao(e2e::TInstalacaoSimulada& inst) {
  CaixasDeGruposDiferentes(inst, "cbS1298", "S-1298 (Periódicos)");
}

// The S-2200 and S-2300 boxes ticked together: both records go.
void DuasCaixas(e2e::TInstalacaoSimulada& inst) {
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  TJanelaPrincipal& j = programa->janela();
  Clica(j, "cbS2200");
  Clica(j, "cbS2300");
  Clica(j, "btnGerar");
  EXPECT_EQ(Recebidos(inst, "evtAdmissao"), 1u) << Aguarde(*programa).Text();
  EXPECT_EQ(Recebidos(inst, "evtTSVInicio"), 1u) << Aguarde(*programa).Text();
  EXPECT_EQ(Aguarde(*programa).Last(), "Geração Finalizada.") << Aguarde(*programa).Text();
}

// ---------------------------------------------------------------------------
// The closing lines of "Envia Lote".

// The employer's step goes; the allocations' step stops on a row without its
// FPAS: its records are named as not sent, with why.
void PassoUnicoParado(e2e::TInstalacaoSimulada& inst) {
  e2e::GravaCampo(inst.Empresa(), "ES_1020", "NO_REG", "2", "FPAS", "");
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  TJanelaPrincipal& j = programa->janela();
  Clica(j, "c_Lote_1000");
  Clica(j, "c_Lote_1020");
  Clica(j, "Bnt_Lote_Tabelas");
  EXPECT_TRUE(TemLinha(Aguarde(*programa), "S-1000: 1 evento enviado"))
      << Aguarde(*programa).Text();
  EXPECT_TRUE(TemLinha(Avisos(*programa), "S-1020: não enviados, validações pendentes"))
      << Avisos(*programa).Text();
  EXPECT_TRUE(TemLinha(Aguarde(*programa), "Não enviado, favor verificar o motivo"));
}

// The contract-change step over two employees counts what it sent.
void AlteracoesContadas(e2e::TInstalacaoSimulada& inst) {
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  e2e::EnviaAlteracoesContratuais(*programa, "1", "2");
  EXPECT_EQ(Recebidos(inst, "evtAltContratual"), 2u);
  EXPECT_TRUE(TemLinha(Aguarde(*programa), "S-2206: 2 eventos enviados"))
      << Aguarde(*programa).Text();
}

// A press with nothing due, and one with nothing ticked, say why.
void NadaDevidoNadaMarcado(e2e::TInstalacaoSimulada& inst) {
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  e2e::EnviaLote(*programa, "c_Lote_1000");
  ASSERT_EQ(Envios(inst), 1u);
  e2e::EnviaLote(*programa, "c_Lote_1000");
  EXPECT_EQ(Envios(inst), 1u);
  EXPECT_TRUE(TemLinha(Aguarde(*programa), "S-1000: nenhum evento pendente, nada a enviar"))
      << Aguarde(*programa).Text();
  EXPECT_TRUE(TemLinha(Aguarde(*programa), "Nada a enviar:")) << Aguarde(*programa).Text();

  Clica(programa->janela(), "Bnt_Lote_Tabelas");
  EXPECT_EQ(Envios(inst), 1u);
  EXPECT_TRUE(TemLinha(Avisos(*programa), "Nenhum passo marcado")) << Avisos(*programa).Text();
  EXPECT_TRUE(TemLinha(Aguarde(*programa), "Não enviado, favor verificar o motivo"));
}

// ---------------------------------------------------------------------------
// The pages.

// The bottom panel's month follows the month typed on the company's page.
void MesDoPainel(e2e::TInstalacaoSimulada& inst) {
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  TJanelaPrincipal& j = programa->janela();
  auto* mes = kvtest::Controle<QLineEdit>(j, "edt_MES_FOLHA");
  auto* painel = kvtest::Controle<QLabel>(j, "label_mes");
  ASSERT_TRUE(mes && painel);
  mes->setText("2019-03");
  QApplication::processEvents();
  EXPECT_EQ(painel->text().toStdString(), " Mês: 2019-03");
  EXPECT_EQ(programa->frm().label_mes.Caption, " Mês: 2019-03");
}

// The S-1200 of employee 00002 and of the worker without bond 00002: their
// rows on "Consulta Protocolo" say which is which.
void ConsultaProtocoloPorTrabalhador(e2e::TInstalacaoSimulada& inst) {
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  e2e::EnviaLote(*programa, "c_Lote_1200");
  QTableWidget* grade = e2e::PaginaConsultaProtocolo(*programa);
  ASSERT_TRUE(grade);
  const int evento = e2e::ColunaDoTitulo(grade, "EVENTO");
  const int registro = e2e::ColunaDoTitulo(grade, "REGISTRO");
  const int trabalhador = e2e::ColunaDoTitulo(grade, "TRABALHADOR");
  ASSERT_GE(trabalhador, 0);
  std::vector<std::string> quem;
  for (int l = 0; l < grade->rowCount(); ++l)
    if (grade->item(l, evento)->text() == "S-1200" && grade->item(l, registro)->text() == "00002")
      quem.push_back(grade->item(l, trabalhador)->text().toStdString());
  std::sort(quem.begin(), quem.end());
  EXPECT_EQ(quem, (std::vector<std::string>{"Empregado", "Sem vínculo"}));
}

// Two companies share the jobs table in FIRMA0 (ARQ_FUN "S"): company 1
// sends job 00002; company 2, which never sent it, still has it pending.
void DuasEmpresasNaTabelaCompartilhada(e2e::TInstalacaoSimulada& inst) {
  kvtest::WriteSampleCompany(inst.Raiz(), "--company 2 --employees 6");
  for (const char* arquivo : {"FUNCAO.DBF", "FOCODFC.CDX", "FONOMFC.CDX"})
    fs::copy_file(inst.Empresa() / arquivo, inst.Raiz() / "FIRMA0" / arquivo,
                  fs::copy_options::overwrite_existing);
  for (const char* empresa : {"FIRMA1", "FIRMA2"})
    e2e::GravaCampo(inst.Raiz() / empresa, "DADOS", nullptr, "", "ARQ_FUN", "S");
  {
    auto programa = inst.Abre();
    ASSERT_TRUE(programa);
    e2e::EnviaPendentes(*programa, {{"S-1030", "00002"}});
    ASSERT_EQ(Recebidos(inst, "evtTabCargo"), 1u) << Aguarde(*programa).Text();
    auto* grade = kvtest::Controle<QTreeWidget>(programa->janela(), "gridPendencias");
    EXPECT_FALSE(e2e::LinhaPendente(grade, "S-1030", "00002")) << "company 1 sent it";
  }
  inst.pastaNaLinhaDeComando = (inst.Raiz() / "FIRMA2").string();
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  QTreeWidget* grade = e2e::PaginaPendencias(*programa);
  ASSERT_TRUE(grade);
  QTreeWidgetItem* linha = e2e::LinhaPendente(grade, "S-1030", "00002");
  ASSERT_TRUE(linha) << "company 1's receipt hid company 2's pending job";
  EXPECT_EQ(linha->text(0).toStdString(), "Não");
}

// The pending page rebuilt (left and entered again): no tick stays on show
// that "Criticar Movimento" would not take.
void PendenciasRecarregadas(e2e::TInstalacaoSimulada& inst) {
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  TJanelaPrincipal& j = programa->janela();
  e2e::PaginaPendencias(*programa);
  Clica(j, "chkEventos7");  // "Admis. Empregado (S-2200)"
  j.PageControl1()->setCurrentIndex(TfrmeSocial::pgEventos);
  QApplication::processEvents();
  QTreeWidget* grade = e2e::PaginaPendencias(*programa);
  EXPECT_FALSE(kvtest::Controle<QCheckBox>(j, "chkEventos7")->isChecked());
  ASSERT_TRUE(grade);
  QTreeWidgetItem* linha = e2e::LinhaPendente(grade, "S-2200", "00001");
  ASSERT_TRUE(linha);
  EXPECT_EQ(linha->checkState(1), Qt::Unchecked);
}

// The S-2206 range: the code the box filled in is replaced by what the
// clerk types after clicking into the edit.
void FaixaDasAlteracoes(e2e::TInstalacaoSimulada& inst) {
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  TJanelaPrincipal& j = programa->janela();
  j.show();
  j.activateWindow();
  j.PageControl1()->setCurrentIndex(TfrmeSocial::pgEventos);
  j.PagCont_Eventos()->setCurrentIndex(TfrmeSocial::peEnvioLote);
  QApplication::processEvents();
  Clica(j, "c_Lote_2206");
  auto* ini = kvtest::Controle<QLineEdit>(j, "edtFunIni");
  auto* fim = kvtest::Controle<QLineEdit>(j, "edtFunFim");
  ASSERT_TRUE(ini && fim);
  ASSERT_EQ(ini->text().toStdString(), "1");
  const QPointF ponto(ini->width() - 4, ini->height() / 2);
  QMouseEvent aperta(QEvent::MouseButtonPress, ponto, ini->mapToGlobal(ponto), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
  QMouseEvent solta(QEvent::MouseButtonRelease, ponto, ini->mapToGlobal(ponto), Qt::LeftButton,
                    Qt::NoButton, Qt::NoModifier);
  // As a click: the focus first, then the press that places the cursor.
  ini->setFocus(Qt::MouseFocusReason);
  QApplication::sendEvent(ini, &aperta);
  QApplication::sendEvent(ini, &solta);
  QApplication::processEvents();
  ASSERT_TRUE(ini->hasFocus()) << "the window takes the focus on this platform";
  QKeyEvent tres(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3");
  QApplication::sendEvent(ini, &tres);
  fim->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(ini->text().toStdString(), "3");
  EXPECT_TRUE(inst.prompt.Mensagens.empty()) << Mensagens(inst);
}

// A protocol query answered 503 asks again; a failure that ends it reads
// from its first line.
void ConsultaIndisponivel(e2e::TInstalacaoSimulada& inst) {
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  inst.Servico().Roteiro("query = http 503, final\n");
  e2e::Gera(*programa, "cbS1000");
  EXPECT_EQ(Aguarde(*programa).Last(), "Geração Finalizada.") << Aguarde(*programa).Text();
  EXPECT_TRUE(inst.prompt.Mensagens.empty()) << Mensagens(inst);
  EXPECT_EQ(inst.Servico().Requisicoes("consulta").size(), 2u);

  inst.Servico().Roteiro("query = http 500\n");
  e2e::Gera(*programa, "cbS1005");
  std::vector<std::string> erros;
  for (const std::string& m : inst.prompt.Mensagens)
    if (m.find("Erro HTTP: 500") != std::string::npos) erros.push_back(m);
  ASSERT_EQ(erros.size(), 1u) << Mensagens(inst);
  EXPECT_TRUE(erros[0][0] != '\r' && erros[0][0] != '\n') << erros[0];
}

// A press the service refuses shows neither the last lot's protocol nor its
// receipt.
void RecusadoSemReciboAnterior(e2e::TInstalacaoSimulada& inst) {
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  e2e::Gera(*programa, "cbS1000");
  ASSERT_FALSE(programa->frm().edRecibo.Text.empty());
  inst.Servico().Roteiro("send = reject 401\n");
  e2e::Gera(*programa, "cbS1005");
  EXPECT_EQ(Envios(inst), 2u);
  EXPECT_TRUE(programa->frm().edProtocolo.Text.empty());
  EXPECT_TRUE(programa->frm().edRecibo.Text.empty()) << programa->frm().edRecibo.Text;
}

// A leave with neither its start nor its end: a line names it, nothing goes.
void AfastamentoSemDatas(e2e::TInstalacaoSimulada& inst) {
  for (const char* campo : {"DTINI_AFA", "DTFIM_AFA"})
    e2e::GravaCampo(inst.Empresa(), "FUNAFA", "CODIGO_AFA", "000001", campo, "");
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  e2e::EnviaLote(*programa, "c_Lote_2230");
  const TLinhas& validacoes = programa->frm().memo_Validacoes.Lines;
  EXPECT_TRUE(TemLinha(validacoes, "afastamento 000001 sem data de início nem de término"))
      << validacoes.Text();
  EXPECT_TRUE(TemLinha(Avisos(*programa), "000001: não enviado, validações pendentes"))
      << Avisos(*programa).Text();
}

// ---------------------------------------------------------------------------
// The settings and the run files follow the folder, not how it is written.

struct TAberto {
  std::string certificado, viewer;
};

TAberto AbreComo(e2e::TInstalacaoSimulada& inst, const std::string& pasta) {
  inst.pastaNaLinhaDeComando = pasta;
  auto programa = inst.Abre();
  if (!programa) return {};
  return {programa->frm().edtCertificadoDiretorio.Text, programa->frm().Modo().sXmlEnvio};
}

void ConfiguracoesPelaPasta(e2e::TInstalacaoSimulada& inst) {
  const std::string pfx = kvtest::TestCertificates::Get().ClientPfx().string();
  const TAberto absoluto = AbreComo(inst, inst.Empresa().string());
  ASSERT_EQ(absoluto.certificado, pfx);
  fs::create_directory_symlink(inst.Raiz(), inst.Raiz() / "atalho");
  {
    const e2e::TPastaAtual raiz(inst.Raiz());
    for (const std::string& pasta : {std::string("./FIRMA1/"), std::string("FIRMA1"),
                                     (inst.Raiz() / "atalho" / "FIRMA1").string()}) {
      SCOPED_TRACE(pasta);
      const TAberto a = AbreComo(inst, pasta);
      EXPECT_EQ(a.certificado, pfx);
      EXPECT_EQ(a.viewer, absoluto.viewer);
    }
  }

  // A section an earlier version wrote under the folder as typed (through
  // the link, upper-cased) is found from the real path.
  const fs::path ini = inst.Raiz() / "config" / "KVeSocial.ini";
  std::string texto = kvtest::FileText(ini);
  const std::string real = UpperCaseAscii(inst.Empresa().string());
  const std::string antigo = UpperCaseAscii((inst.Raiz() / "atalho" / "FIRMA1").string());
  for (size_t p = texto.find(real); p != std::string::npos; p = texto.find(real, p + 1))
    texto.replace(p, real.size(), antigo);
  std::ofstream(ini, std::ios::binary | std::ios::trunc) << texto;
  EXPECT_EQ(AbreComo(inst, inst.Empresa().string()).certificado, pfx);

  // Another installation's FIRMA1, started from its own root, is another
  // folder: no certificate of the first, its own run files; what it saves
  // stays its own.
  const fs::path outra = inst.Raiz() / "outra";
  kvtest::WriteSampleCompany(outra, "--employees 6");
  {
    const e2e::TPastaAtual raiz(outra);
    inst.pastaNaLinhaDeComando = "FIRMA1";
    auto programa = inst.Abre();
    ASSERT_TRUE(programa);
    EXPECT_TRUE(programa->frm().edtCertificadoDiretorio.Text.empty());
    EXPECT_NE(programa->frm().Modo().sXmlEnvio, absoluto.viewer);
    TJanelaPrincipal& j = programa->janela();
    kvtest::Controle<QLineEdit>(j, "edt_UF")->setText("SP");
    Clica(j, "Button1");
  }
  {
    const e2e::TPastaAtual raiz(inst.Raiz());
    inst.pastaNaLinhaDeComando = "FIRMA1";
    auto programa = inst.Abre();
    ASSERT_TRUE(programa);
    EXPECT_EQ(programa->frm().edtCertificadoDiretorio.Text, pfx);
    EXPECT_EQ(programa->frm().edt_UF.Text, "MG");
  }
}

struct TCaso {
  const char* nome;
  void (*percorre)(e2e::TInstalacaoSimulada&);
};

void PrintTo(const TCaso& c, std::ostream* os) {
  *os << c.nome;
}

const TCaso kCasos[] = {
    {"TabelaComAdmissao", TabelaComAdmissao},
    {"PeriodicoComAdmissao", PeriodicoComAdmissao},
    {"DuasCaixas", DuasCaixas},
    {"PassoUnicoParado", PassoUnicoParado},
    {"AlteracoesContadas", AlteracoesContadas},
    {"NadaDevidoNadaMarcado", NadaDevidoNadaMarcado},
    {"MesDoPainel", MesDoPainel},
    {"ConsultaProtocoloPorTrabalhador", ConsultaProtocoloPorTrabalhador},
    {"DuasEmpresasNaTabelaCompartilhada", DuasEmpresasNaTabelaCompartilhada},
    {"PendenciasRecarregadas", PendenciasRecarregadas},
    {"FaixaDasAlteracoes", FaixaDasAlteracoes},
    {"ConsultaIndisponivel", ConsultaIndisponivel},
    {"RecusadoSemReciboAnterior", RecusadoSemReciboAnterior},
    {"AfastamentoSemDatas", AfastamentoSemDatas},
    {"ConfiguracoesPelaPasta", ConfiguracoesPelaPasta},
};

class DitoComoE : public testing::TestWithParam<TCaso> {};

TEST_P(DitoComoE, Caso) {
  KV_REQUIRE_SCHEMAS();
  e2e::TInstalacaoSimulada inst("--employees 6");
  GetParam().percorre(inst);
}

std::string NomeDoCaso(const testing::TestParamInfo<TCaso>& caso) {
  return caso.param.nome;
}

INSTANTIATE_TEST_SUITE_P(Casos, DitoComoE, testing::ValuesIn(kCasos), NomeDoCaso);

}  // namespace
