#pragma once
// TJanelaPrincipal: the main window. It builds the pages (paginas.h), binds
// their widgets to the core's state and forwards clicks; it installs the
// core's hooks (message pumping, waits, close requests) and owns the wait
// window.
//
//   TJanelaPrincipal janela(inicio);   // the start-up object and its window core
//   inicio.FormShow(); janela.ParaTela(); janela.show();
//
// Handlers run through Acao: the widgets' values go to the core, the handler
// runs, the core's state comes back to the widgets. While a handler runs
// (a run pumps messages), other clicks are ignored; the wait window's close
// button still works, and the window itself does not close (a close the core
// asks for, FechaComMensagem, waits for the handler's end).
//
// The window also gives the program its printers (ComboBox1,
// TSaidaRelatorios::AbreImpressora) and shows its reports in a print
// preview (TSaidaRelatorios::MostraRelatorio).

#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

#include "app/ui/vinculos.h"
#include "app/window/frm_esocial.h"

class TInicioPrograma;

class QLabel;
class QTabWidget;
class TJanelaAguarde;
class TListaPendencias;
struct TContextoPagina;

class TJanelaPrincipal : public QMainWindow {
 public:
  // The window binds to the start-up object's window core and calls its
  // life cycle (FormActivate, FormClose) and its settings' buttons.
  explicit TJanelaPrincipal(TInicioPrograma& inicio, QWidget* pai = nullptr);
  ~TJanelaPrincipal() override;

  TfrmeSocial& frm() { return frm_; }
  TJanelaAguarde& Aguarde() { return *aguarde_; }
  // The "Pendências" page's list, handlers and critique.
  TListaPendencias& Pendencias() { return *pendencias_; }
  QTabWidget* PageControl1() const { return paginas_; }
  QTabWidget* PagCont_Eventos() const { return eventos_; }

  // Core -> widgets (also the wait window, and with `grades` the views read
  // from tables, which move the tables' cursors and so are never refreshed
  // in the middle of a handler); widgets -> core.
  void ParaTela(bool grades = true);
  void DaTela();
  // Runs a handler of the core with the widgets synced around it; ignored
  // while another handler runs.
  void Acao(const std::function<void()>& handler);
  bool Ocupada() const { return ocupada_ > 0; }
  // Whether the close (FormClose) already ran.
  bool Fechada() const { return fechada_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void InstalaGanchos();

  TInicioPrograma& inicio_;
  TfrmeSocial& frm_;
  TVinculos vinculos_;
  std::unique_ptr<TContextoPagina> ctx_;
  std::shared_ptr<TListaPendencias> pendencias_;
  std::vector<std::function<void()>> atualizacoes_;
  QTabWidget* paginas_ = nullptr;
  QTabWidget* eventos_ = nullptr;
  TJanelaAguarde* aguarde_ = nullptr;
  int ocupada_ = 0;
  bool fechada_ = false;
  bool fecharAoTerminar_ = false;  // a close asked for while a handler ran
  bool ativada_ = false;
};
