#include "tests/ui/e2e/programa_simulado.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>

#include "app/core/configuracoes_app.h"
#include "app/core/dm_esocial.h"
#include "app/core/pasta_empresa.h"
#include "app/ui/botao_preset.h"
#include "app/ui/janela_aguarde_qt.h"
#include "platform/xbase/connection.h"
#include "platform/xbase/table.h"
#include "tests/support/captura.h"
#include "tests/support/files.h"
#include "tests/support/outro_processo.h"
#include "tests/support/sample_install.h"
#include "tests/support/schemas.h"
#include "tests/support/test_certificates.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace fs = std::filesystem;

namespace e2e {

namespace {

std::string Aparado(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

}  // namespace

TInstalacaoSimulada::TInstalacaoSimulada(const std::string& opcoesEmpresa)
    : dir_("kv-e2e-programa"), agora_(TDateTime::FromDateTime(2019, 4, 15, 10, 0, 0)) {
  kvtest::AplicacaoQt();
  kvtest::WriteSampleCompany(Raiz(), opcoesEmpresa);
  servico_ = std::make_unique<kvtest::TServicoSimulado>(Raiz() / "servico", Raiz() / "captura");
  servico_->Roteiro("query = final\n");

  // The program finds its settings, run files and schemas where a user's
  // program does: the environment.
  setenv("KVESOCIAL_CONFIG_DIR", (Raiz() / "config").c_str(), 1);
  setenv("XDG_STATE_HOME", (Raiz() / "estado").c_str(), 1);
  setenv("ESOCIAL_SCHEMAS", kvtest::SchemasDir().c_str(), 1);
  const kvtest::TestCertificates& certs = kvtest::TestCertificates::Get();
  TArquivoConfiguracoes().Grava(NomeEmpresaConfig(Empresa().string()),
                                {{"DIRETORIO", certs.ClientPfx().string()},
                                 {"SENHA", certs.Password()},
                                 {"UF", "MG"},
                                 {"IDTRANSMISSOR", kvtest::TestCertificates::kCnpj},
                                 {"SERVICOS_INI", servico_->Enderecos().string()},
                                 {"ARQUIVO_CA", certs.CaPem().string()}});
}

TInstalacaoSimulada::~TInstalacaoSimulada() = default;

void TInstalacaoSimulada::AlteraTabelas(const std::function<void(TDMeSocial&)>& altera) {
  TPromptRoteiro p;
  TDMeSocial dm(p);
  dm.Conecta(Empresa().string(), (Raiz() / "FIRMA0").string(), Raiz().string());
  ASSERT_TRUE(dm.TravaEmpresa());
  ASSERT_TRUE(dm.AbreTabelas()) << (p.Mensagens.empty() ? "" : p.Mensagens.back());
  altera(dm);
  dm.LiberaEmpresa();
  dm.Desconecta();
}

std::unique_ptr<TProgramaKV> TInstalacaoSimulada::Abre(
    const std::vector<std::string>& extra, const std::function<void(TProgramaKV&)>& antes) {
  prompt.Mensagens.clear();
  auto programa = std::make_unique<TProgramaKV>(&prompt);
  if (antes) antes(*programa);
  TfrmeSocial& f = programa->frm();
  agora_ = TDateTime(agora_.value + 60.0 / 86400.0);
  const TDateTime agora = agora_;
  f.Ganchos().Relogio = [agora] { return agora; };
  f.Ganchos().Registra = [](const std::string&) {};
  // Waits only let the window's events run.
  f.Ganchos().Aguarda = [](int) { QApplication::processEvents(); };
  std::vector<std::string> argumentos = {
      pastaNaLinhaDeComando.empty() ? Empresa().string() : pastaNaLinhaDeComando, "ANA"};
  argumentos.insert(argumentos.end(), extra.begin(), extra.end());
  if (!programa->Inicia(argumentos)) {
    ADD_FAILURE() << "o programa não abriu: "
                  << (prompt.Mensagens.empty() ? "" : prompt.Mensagens.back());
    return nullptr;
  }
  QApplication::processEvents();  // the first activation
  return programa;
}

std::vector<TLinhaHistorico> TInstalacaoSimulada::Historico() const {
  xbase::TConnection c(Empresa().string());
  xbase::TTableOptions leitura;
  leitura.readOnly = true;
  xbase::TTable h(c, "ES_HIST", leitura);
  h.Open();
  auto campo = [&h](const char* nome) {
    return h.HasField(nome) ? Aparado(h.FieldByName(nome).AsString()) : std::string();
  };
  std::vector<TLinhaHistorico> linhas;
  for (h.First(); !h.Eof(); h.Next()) {
    linhas.push_back({campo("COD_REG"), campo("EVENTO"), campo("TIPO_REG"), campo("REGISTRO"),
                      campo("OPCAO"), campo("PERAPUR"), campo("NR_RECIBO"), campo("COD_RET"),
                      campo("NR_ID"), campo("PROTOCOLO"), campo("DESCRICAO")});
  }
  return linhas;
}

std::pair<std::string, std::string> TInstalacaoSimulada::MarcasAlteracao(
    const std::string& codigo) const {
  xbase::TConnection c(Empresa().string());
  xbase::TTableOptions leitura;
  leitura.readOnly = true;
  xbase::TTable t(c, "FUNCIONA", leitura);
  t.Open();
  for (t.First(); !t.Eof(); t.Next()) {
    if (Aparado(t.FieldByName("CODIGO_FUN").AsString()) == codigo)
      return {Aparado(t.FieldByName("P_2205").AsString()),
              Aparado(t.FieldByName("P_2206").AsString())};
  }
  ADD_FAILURE() << "funcionário " << codigo;
  return {};
}

void TInstalacaoSimulada::AlteraFuncionarioEmOutroPrograma(
    const std::string& codigo, const std::vector<std::pair<std::string, std::string>>& colunas) {
  const std::string empresa = Empresa().string();
  kvtest::EmOutroProcesso([&] {
    xbase::TConnection c(empresa);
    xbase::TTable t(c, "FUNCIONA");
    t.Open();
    if (!t.Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)})) return false;
    t.Edit();
    for (const auto& [coluna, texto] : colunas) t.FieldByName(coluna).SetAsString(texto);
    t.Post();
    return true;
  });
}

void MarcaAlteracao(TInstalacaoSimulada& inst, const std::string& codigo,
                    const std::pair<std::string, std::string>& marcas) {
  inst.AlteraTabelas([&](TDMeSocial& dm) {
    xbase::TTable& f = dm.adst_FUNCIONARIOS();
    ASSERT_TRUE(f.Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)})) << codigo;
    f.Edit();
    f.FieldByName("P_2205").SetAsString(marcas.first);
    f.FieldByName("P_2206").SetAsString(marcas.second);
    f.Post();
  });

  void GravaCampo(const fs::path& pasta, const char* tabela, const char* chave,
                  const std::string& valor, const char* campo, const std::string& novo) {
    xbase::TConnection c(pasta.string());
    xbase::TTable t(c, tabela);
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) {
      if (!chave || Aparado(t.FieldByName(chave).AsString()) == valor) {
        t.Edit();
        t.FieldByName(campo).SetAsString(novo);
        t.Post();
        return;
      }
    }
    ADD_FAILURE() << tabela << " " << valor;
  }

  TPastaAtual::TPastaAtual(const fs::path& pasta) : antes_(fs::current_path()) {
    fs::current_path(pasta);
  }

  TPastaAtual::~TPastaAtual() {
    fs::current_path(antes_);
  }

  std::string OpcoesEmpresa(int minimo) {
    int funcionarios = minimo;
    if (const char* n = std::getenv("KVESOCIAL_E2E_EMPLOYEES"); n && *n)
      funcionarios = std::max(funcionarios, std::atoi(n));
    std::string opcoes = "--employees " + std::to_string(funcionarios);
    if (const char* semente = std::getenv("KVESOCIAL_E2E_SEED"); semente && *semente)
      opcoes += std::string(" --seed ") + semente;
    return opcoes;
  }

  QTreeWidgetItem* LinhaPendente(QTreeWidget * grade, const std::string& tipo,
                                 const std::string& registro) {
    for (int e = 0; e < grade->topLevelItemCount(); ++e)
      for (int t = 0; t < grade->topLevelItem(e)->childCount(); ++t) {
        QTreeWidgetItem* grupo = grade->topLevelItem(e)->child(t);
        if (grupo->text(0).toStdString() != "Tipo de Evento: " + tipo) continue;
        for (int l = 0; l < grupo->childCount(); ++l)
          if (grupo->child(l)->text(2).toStdString() == registro) return grupo->child(l);
      }
    return nullptr;
  }

  QTreeWidget* PaginaPendencias(TProgramaKV & programa) {
    TJanelaPrincipal& j = programa.janela();
    j.PageControl1()->setCurrentIndex(TfrmeSocial::pgPendencias);
    QApplication::processEvents();
    return kvtest::Controle<QTreeWidget>(j, "gridPendencias");
  }

  QTableWidget* PaginaConsultaProtocolo(TProgramaKV & programa) {
    TJanelaPrincipal& j = programa.janela();
    j.PageControl1()->setCurrentIndex(TfrmeSocial::pgEventos);
    j.PagCont_Eventos()->setCurrentIndex(TfrmeSocial::peConsultaProtocolo);
    QApplication::processEvents();
    j.ParaTela();
    return kvtest::Controle<QTableWidget>(j, "gridHistorico");
  }

  int ColunaDoTitulo(const QTableWidget* grade, const QString& titulo) {
    for (int c = 0; c < grade->columnCount(); ++c)
      if (grade->horizontalHeaderItem(c)->text() == titulo) return c;
    return -1;
  }

  void Clica(QWidget & janela, const char* nome) {
    auto* botao = kvtest::Controle<QAbstractButton>(janela, nome);
    ASSERT_TRUE(botao);
    ASSERT_TRUE(botao->isEnabled()) << nome << " desabilitado";
    botao->click();
  }

  void EscolheRadio(QWidget & janela, const char* grupo, int indice) {
    const std::string nome = std::string(grupo) + "_botoes";
    auto* botoes = janela.findChild<QButtonGroup*>(QString::fromStdString(nome));
    ASSERT_TRUE(botoes) << nome;
    ASSERT_TRUE(botoes->button(indice)) << nome << " " << indice;
    ASSERT_TRUE(botoes->button(indice)->isEnabled()) << nome << " " << indice << " desabilitado";
    botoes->button(indice)->click();
  }

  void Gera(TProgramaKV & programa, const char* caixa) {
    Clica(programa.janela(), caixa);
    Clica(programa.janela(), "btnGerar");
    Clica(programa.janela(), caixa);
  }

  void EnviaLote(TProgramaKV & programa, const char* passo) {
    Clica(programa.janela(), passo);
    Clica(programa.janela(), "Bnt_Lote_Tabelas");
    Clica(programa.janela(), passo);
  }

  void EnviaAlteracoesContratuais(TProgramaKV & programa, const char* ini, const char* fim) {
    TJanelaPrincipal& j = programa.janela();
    Clica(j, "c_Lote_2206");  // ticking it fills the range
    auto* de = kvtest::Controle<QLineEdit>(j, "edtFunIni");
    auto* ate = kvtest::Controle<QLineEdit>(j, "edtFunFim");
    ASSERT_TRUE(de && ate);
    de->setText(ini);
    ate->setText(fim);
    Clica(j, "Bnt_Lote_Tabelas");
    Clica(j, "c_Lote_2206");
  }

  void EnviaPendentes(TProgramaKV & programa,
                      const std::vector<std::pair<std::string, std::string>>& linhas) {
    QTreeWidget* grade = PaginaPendencias(programa);
    ASSERT_TRUE(grade);
    for (const auto& [tipo, registro] : linhas) {
      QTreeWidgetItem* linha = LinhaPendente(grade, tipo, registro);
      ASSERT_TRUE(linha) << tipo << " " << registro;
      linha->setCheckState(1, Qt::Checked);
    }
    Clica(programa.janela(), "btnEnviarEvento");
  }

  void FechaAguarde(TProgramaKV & programa) {
    programa.janela().ParaTela(false);
    QApplication::processEvents();
    TJanelaAguarde& aguarde = programa.janela().Aguarde();
    if (aguarde.isVisible() && aguarde.BotaoFechar()->isEnabled()) aguarde.BotaoFechar()->click();
  }

  std::vector<TEventoEnviado> EventosDoEnvio(const fs::path& requisicao) {
    std::vector<TEventoEnviado> eventos;
    for (const EventoCapturado& e : EventosDoLote(LoteDoEnvelope(kvtest::FileText(requisicao))))
      eventos.push_back({e.id, e.xml});
    return eventos;
  }

  std::vector<std::string> Elementos(const std::string& xml, const std::string& nome) {
    std::vector<std::string> textos;
    const std::string abre = "<" + nome + ">", fecha = "</" + nome + ">";
    for (size_t p = xml.find(abre); p != std::string::npos; p = xml.find(abre, p)) {
      p += abre.size();
      const size_t fim = xml.find(fecha, p);
      if (fim == std::string::npos) break;
      textos.push_back(xml.substr(p, fim - p));
    }
    return textos;
  }

  std::string Elemento(const std::string& xml, const std::string& caminho) {
    const size_t barra = caminho.find('/');
    if (barra != std::string::npos)
      return Elemento(Elemento(xml, caminho.substr(0, barra)), caminho.substr(barra + 1));
    const std::vector<std::string> textos = Elementos(xml, caminho);
    return textos.empty() ? std::string() : textos.front();
  }

  void PrintTo(const TCaminho& caminho, std::ostream* os) {
    *os << caminho.nome;
  }

  std::string NomeDoCaminho(const testing::TestParamInfo<TCaminho>& caminho) {
    return caminho.param.nome;
  }

  void Percorre(const TCaminho& caminho) {
    TInstalacaoSimulada inst(caminho.opcoesEmpresa);
    caminho.percorre(inst);
  }

}  // namespace e2e
