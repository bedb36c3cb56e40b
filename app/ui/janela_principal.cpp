#include "app/ui/janela_principal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/stages/lista_pendencias.h"
#include "app/startup/inicio_programa.h"
#include "app/ui/abre_arquivo_qt.h"
#include "app/ui/impressora_qt.h"
#include "app/ui/janela_aguarde_qt.h"
#include "app/ui/paginas.h"
#include "app/ui/relatorio_qt.h"
#include "app/ui/vinculos.h"

namespace {

QWidget* Rolavel(QWidget* pagina) {
  auto* area = new QScrollArea;
  area->setWidget(pagina);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  return area;
}

}  // namespace

TJanelaPrincipal::TJanelaPrincipal(TInicioPrograma& inicio, QWidget* pai)
    : QMainWindow(pai), inicio_(inicio), frm_(inicio.frm()) {
  setObjectName("frmeSocial");
  setWindowTitle("KVeSocial - eSocial");
  ctx_ = std::make_unique<TContextoPagina>(
      TContextoPagina{frm_, inicio_.Configuracoes(), inicio_.Etapas(), vinculos_,
                      [this](const std::function<void()>& h) { Acao(h); }, &atualizacoes_});
  TContextoPagina& ctx = *ctx_;

  paginas_ = new QTabWidget;
  paginas_->setObjectName("PageControl1");
  auto* eventos = new QWidget;
  eventos->setObjectName("tab_Eventos");
  auto* v = new QVBoxLayout(eventos);
  v->setContentsMargins(2, 2, 2, 2);
  eventos_ = new QTabWidget;
  eventos_->setObjectName("PagCont_Eventos");
  eventos_->addTab(Rolavel(CriaPaginaTabelas(ctx)), "Tabelas");
  eventos_->addTab(Rolavel(CriaPaginaNaoPeriodicos(ctx)), "Não Periódicos");
  eventos_->addTab(Rolavel(CriaPaginaPeriodicos(ctx)), "Periódicos");
  eventos_->addTab(Rolavel(CriaPaginaIndividual(ctx)), "Individual");
  eventos_->addTab(CriaPaginaConsultaProtocolo(ctx), "Consulta Protocolo");
  eventos_->addTab(Rolavel(CriaPaginaExclusao(ctx)), "Exclusão de Evento");
  eventos_->addTab(Rolavel(CriaPaginaEnvioLote(ctx)), "Envio Lote");
  v->addWidget(eventos_, 1);
  v->addWidget(CriaPainelDadosAdicionais(ctx));
  paginas_->addTab(eventos, "Eventos");
  paginas_->addTab(CriaPaginaRetornoEnvio(ctx), "Dados de Retorno Envio");
  paginas_->addTab(CriaPaginaXmlEnvio(ctx), "XML de Envio");
  paginas_->addTab(CriaPaginaXmlRetorno(ctx), "XML Retorno");
  paginas_->addTab(CriaPaginaConsultaStatus(ctx), "Consulta Status");
  paginas_->addTab(CriaPaginaValidacoes(ctx), "Validações");
  paginas_->addTab(CriaPaginaConferencia(ctx), "Conferência");
  pendencias_ = std::make_shared<TListaPendencias>(inicio_.Etapas());
  paginas_->addTab(CriaPaginaPendencias(ctx, pendencias_), "Pendências");
  paginas_->addTab(Rolavel(CriaPaginaDadosEmpresa(ctx)), "Dados da Empresa");
  // Every tab stays in its bar, never behind scroll arrows, whose clicks
  // would land on the wrong page: a tab too long for the window is cut.
  for (QTabWidget* abas : {paginas_, eventos_}) {
    abas->setUsesScrollButtons(false);
    abas->setElideMode(Qt::ElideRight);
  }
  vinculos_.Paginas(paginas_, frm_.PageControl1);
  vinculos_.Paginas(eventos_, frm_.PagCont_Eventos);
  connect(paginas_, &QTabWidget::currentChanged, this,
          [this](int) { Acao([this] { frm_.PageControl1Change(); }); });
  connect(eventos_, &QTabWidget::currentChanged, this,
          [this](int) { Acao([this] { frm_.PagCont_EventosChange(); }); });

  // Status bar: copy, user, folder, version, environment.
  for (size_t i = 0; i < 5; ++i) {
    auto* painel = new QLabel;
    painel->setObjectName(QString("StatusBar%1").arg(i));
    statusBar()->addWidget(painel, i == 2 ? 1 : 0);
    vinculos_.Rotulo(painel, frm_.StatusBar[i]);
  }
  // Where an exported file went, when no program of this machine opens it:
  // a line of its own across the window, above the status bar, so that the
  // whole path is read (and copied) whatever its length.
  auto* arquivoSalvo = new TAvisoArquivo;
  arquivoSalvo->setObjectName("StatusArquivoSalvo");
  auto* centro = new QWidget;
  auto* colunas = new QVBoxLayout(centro);
  colunas->setContentsMargins(0, 0, 0, 0);
  colunas->setSpacing(0);
  colunas->addWidget(paginas_, 1);
  colunas->addWidget(arquivoSalvo);
  setCentralWidget(centro);
  pendencias_->AbreArquivo = [arquivoSalvo](const std::string& caminho) {
    AbreArquivoSalvo(caminho, arquivoSalvo);
  };

  aguarde_ = new TJanelaAguarde(frm_, this, [this] {
    // The close button works while a run is going: it only stops the query
    // loop, which polls the flag.
    DaTela();
    frm_.FechaAguarde();
    ParaTela(false);
  });
  InstalaGanchos();
  PreencheListaImpressoras(frm_.ComboBox1);
  inicio_.Relatorios().AbreImpressora = AbreImpressoraInstalada;
  inicio_.Relatorios().MostraRelatorio = [this](const TRelatorio& relatorio) {
    MostraRelatorio(relatorio, this, QtTexto(frm_.ComboBox1.Text()), frm_.Prompt());
  };
  resize(1280, 700);
  setMinimumSize(800, 560);
  // The widgets start from the core's state: the first handler (FormShow)
  // must not read back the widgets' own defaults (empty lists, unticked
  // boxes) into the core. The grids wait for the company to be open.
  vinculos_.ParaTela();
}

TJanelaPrincipal::~TJanelaPrincipal() {
  frm_.Ganchos().ProcessaMensagens = nullptr;
  frm_.Ganchos().Aguarda = nullptr;
  frm_.Ganchos().FechaJanela = nullptr;
  inicio_.Relatorios().MostraRelatorio = nullptr;
  inicio_.Relatorios().AbreImpressora = nullptr;
}

void TJanelaPrincipal::InstalaGanchos() {
  frm_.Ganchos().ProcessaMensagens = [this] {
    ParaTela(false);
    QApplication::processEvents();
  };
  frm_.Ganchos().Aguarda = [this](int ms) {
    ParaTela(false);
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
  };
  frm_.Ganchos().FechaJanela = [this] { QTimer::singleShot(0, this, [this] { close(); }); };
}

void TJanelaPrincipal::ParaTela(bool grades) {
  vinculos_.ParaTela();
  // The grids read the company's tables: none before the company is open,
  // nor after its open failed (the window is then closing).
  if (grades && ocupada_ == 0 && frm_.DM().EmpresaAberta()) {
    try {
      for (const auto& a : atualizacoes_) a();
    } catch (const std::exception& e) {
      // A table that cannot be read is reported; the program goes on.
      frm_.MostraErro(e);
    }
  }
  aguarde_->Sincroniza();
}

void TJanelaPrincipal::DaTela() {
  vinculos_.DaTela();
}

void TJanelaPrincipal::Acao(const std::function<void()>& handler) {
  if (ocupada_ > 0) return;
  ++ocupada_;
  DaTela();
  try {
    handler();
  } catch (const std::exception& e) {
    frm_.MostraErro(e);
  }
  --ocupada_;
  ParaTela();
  if (ocupada_ == 0 && fecharAoTerminar_) {
    fecharAoTerminar_ = false;
    QTimer::singleShot(0, this, [this] { close(); });
  }
}

void TJanelaPrincipal::closeEvent(QCloseEvent* e) {
  if (ocupada_ > 0) {
    // A handler is running (a run or a protocol-query loop pumps messages):
    // closing now would take the data from under it. A close the core asked
    // for happens once the handler returns; the user's is refused.
    if (frm_.Modo().bFecharSolicitado) fecharAoTerminar_ = true;
    e->ignore();
    return;
  }
  if (!fechada_) {
    fechada_ = true;
    aguarde_->hide();
    inicio_.FormClose();
  }
  e->accept();
}

void TJanelaPrincipal::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    Acao([this] { frm_.FormKeyDown(27); });
    return;
  }
  QMainWindow::keyPressEvent(e);
}

void TJanelaPrincipal::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (ativada_) return;
  ativada_ = true;
  // The first activation runs once the window is on screen.
  QTimer::singleShot(0, this, [this] { Acao([this] { inicio_.FormActivate(); }); });
}
