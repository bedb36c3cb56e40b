#pragma once
// The pages of the main window, one builder per page, each in its own file
// (pagina_<name>.cpp). A builder makes the page's widgets, names each one
// after its control (objectName "cbS1000", ...), binds it to the core's
// state and connects its clicks to the core's handlers through Acao, which
// syncs the widgets around the handler.
//
//   QWidget* CriaPaginaTabelas(TContextoPagina& ctx);
//
// The helpers below make the common widgets already bound and named.

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "app/core/controles.h"
#include "app/startup/configuracoes_empresa.h"
#include "app/window/frm_esocial.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TContextoEtapas;
class TListaPendencias;
class TVinculos;

struct TContextoPagina {
  TfrmeSocial& frm;
  // The company's settings, for the settings page's buttons.
  TConfiguracoesEmpresa& configuracoes;
  // The stages' context, for the pages whose buttons run a stage.
  const TContextoEtapas& etapas;
  TVinculos& vinculos;
  // Runs a handler of the core: widgets -> core, the handler, core -> widgets.
  std::function<void(std::function<void()>)> Acao;
  // Called whenever a page must refresh views that are not bound (grids).
  std::vector<std::function<void()>>* atualizacoes = nullptr;

  QCheckBox* Check(QBoxLayout* layout, const char* nome, const QString& titulo, TCheckBox& c,
                   std::function<void()> aoClicar = {});
  // A check box of a kind sent only through the single-record road: shown
  // disabled, never ticked.
  QCheckBox* CheckInativo(QBoxLayout* layout, const QString& titulo);
  QLineEdit* Edit(QGridLayout* grade, int linha, const char* nome, const QString& rotulo, TEdit& c);
  QComboBox* Combo(QGridLayout* grade, int linha, const char* nome, const QString& rotulo,
                   TComboBox& c, std::function<void()> aoMudar = {});
  QPlainTextEdit* Memo(QBoxLayout* layout, const char* nome, TMemo& c);
  QPushButton* Botao(QBoxLayout* layout, const char* nome, const QString& titulo, TButton* c,
                     std::function<void()> aoClicar);
  QGroupBox* Grupo(QBoxLayout* layout, const QString& titulo, QBoxLayout* interno);
};

// Runs `acao` each time `pagina` is shown, once the show has been handled
// (the tab change's own handler runs first).
void AoMostrar(QWidget* pagina, std::function<void()> acao);

// Pages of the events page control.
QWidget* CriaPaginaTabelas(TContextoPagina& ctx);
QWidget* CriaPaginaNaoPeriodicos(TContextoPagina& ctx);
QWidget* CriaPaginaPeriodicos(TContextoPagina& ctx);
QWidget* CriaPaginaIndividual(TContextoPagina& ctx);
QWidget* CriaPaginaConsultaProtocolo(TContextoPagina& ctx);
QWidget* CriaPaginaExclusao(TContextoPagina& ctx);
QWidget* CriaPaginaEnvioLote(TContextoPagina& ctx);
// The panel under the events page control.
QWidget* CriaPainelDadosAdicionais(TContextoPagina& ctx);
// Pages of the main page control (after "  Eventos   ").
QWidget* CriaPaginaRetornoEnvio(TContextoPagina& ctx);
QWidget* CriaPaginaXmlEnvio(TContextoPagina& ctx);
QWidget* CriaPaginaXmlRetorno(TContextoPagina& ctx);
QWidget* CriaPaginaConsultaStatus(TContextoPagina& ctx);
QWidget* CriaPaginaValidacoes(TContextoPagina& ctx);
QWidget* CriaPaginaConferencia(TContextoPagina& ctx);
QWidget* CriaPaginaPendencias(TContextoPagina& ctx, std::shared_ptr<TListaPendencias> pagina);
QWidget* CriaPaginaDadosEmpresa(TContextoPagina& ctx);
