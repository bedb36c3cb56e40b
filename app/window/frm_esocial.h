#pragma once
// TfrmeSocial: the main window's core without widgets: the view state
// (TEstadoJanela, which the Qt window in app/ui binds to) and the window's
// handlers under their long-standing names, wired to the parts it is given. The
// start-up facts (TDadosInicio), the window's mode (TModoJanela), the hooks
// (TGanchos) and the eSocial component are the start-up object's
// (TInicioPrograma, app/startup/inicio_programa.h), which builds the window
// on them. What a run does is TRodada's and its steps' (app/run), over the
// run's environment the window implements (TAmbienteRodada: the program's
// parts and the window's memos as the run's output); the builders see only
// their context (contexto_construcao.h).
//
//   TPromptRoteiro prompt;                 // or the window's dialogs
//   TDMeSocial dm(prompt);
//   TInicioPrograma inicio(dm, prompt);    // owns state, hooks, component
//   TfrmeSocial& frm = inicio.frm();
//
// Everything that asks or tells the user goes through Prompt(); waits and
// message pumping go through Ganchos(). Add a member at the end of its
// section.
//
// The run (app/run) sits below the window and sees none of it. The
// shortcuts and the stages (app/shortcuts, app/stages) see the window only
// through what it lends them (ambiente_atalho.h, janela_rodada.h,
// app/stages/contexto_etapas.h): their units are built with
// KV_JANELA_SO_POR_INTERFACES, which makes an include of this header there
// fail the build.
#ifdef KV_JANELA_SO_POR_INTERFACES
#error "app/shortcuts and app/stages reach the window through its interfaces only"
#endif

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/core/codigos_atalho.h"
#include "app/core/coletor_validacoes.h"
#include "app/core/configuracoes_app.h"
#include "app/core/construtores.h"
#include "app/core/contexto_construcao.h"
#include "app/core/dados_inicio.h"
#include "app/core/dm_esocial.h"
#include "app/core/fonte_ids_evento.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/historico.h"
#include "app/core/impressora.h"
#include "app/core/prompt.h"
#include "app/core/registro_lote.h"
#include "app/core/rodada_dados.h"
#include "app/core/tabela_envio.h"
#include "app/reports/relatorios_movimento.h"
#include "app/reports/saida_relatorios.h"
#include "app/window/ambiente_atalho.h"
#include "app/window/estado_janela.h"
#include "app/window/janela_rodada.h"
#include "app/window/modo_janela.h"
#include "app/window/servicos_configuracoes.h"
#include "esocial/core/event_types.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/code_tables.h"
#include "foundation/util/date_time.h"

class TeSocialEvento;
class TRetConsultaLote;
class TS5001;
struct TtotCollectionItem;

class TfrmeSocial final : public TEstadoJanela,
                          public TJanelaRodada,
                          public TSaidaRodada,
                          public TJanelaAtalho,
                          public TServicosConfiguracoes {
 private:
  // The parts the window is wired to (first: the members below refer to
  // them).
  TDMeSocial& dm_;
  THistorico& historico_;
  TRegistroLote& registroLote_;
  TPrompt& prompt_;
  const TDadosInicio& inicio_;
  TModoJanela& modo_;
  TGanchos& ganchos_;
  TVrexeSocial& vrexeSocial1_;
  const TConstrutores& construtores_;
  const TSoftwareHouse& softwareHouse_;
  TSaidaRelatorios& relatorios_;
  TFonteIdsEvento& idsEvento_;

 public:
  // `inicio` (the start-up facts), `modo` (the window's mode), `ganchos`,
  // `componente`, `construtores` (the builders as the dispatcher and the
  // exclusion rule call them), `softwareHouse` and `relatorios` (the print
  // preview and the printers) and `idsEvento` (the run's Id source) are the
  // start-up object's; they outlive the window.
  TfrmeSocial(TDMeSocial& dm, THistorico& historico, TRegistroLote& registroLote, TPrompt& prompt,
              const TDadosInicio& inicio, TModoJanela& modo, TGanchos& ganchos,
              TVrexeSocial& componente, const TConstrutores& construtores,
              const TSoftwareHouse& softwareHouse, TSaidaRelatorios& relatorios,
              TFonteIdsEvento& idsEvento);
  ~TfrmeSocial();
  TfrmeSocial(const TfrmeSocial&) = delete;
  TfrmeSocial& operator=(const TfrmeSocial&) = delete;

  TDMeSocial& DM() override { return dm_; }
  THistorico& Historico() override { return historico_; }
  TRegistroLote& RegistroLote() override { return registroLote_; }
  TAtalho Atalho() const { return static_cast<TAtalho>(modo_.iAtalho); }
  TPrompt& Prompt() override { return prompt_; }
  const TDadosInicio& DadosInicio() const { return inicio_; }
  TModoJanela& Modo() override { return modo_; }
  const TModoJanela& Modo() const { return modo_; }
  TGanchos& Ganchos() { return ganchos_; }

  // ======================================================================
  // Window shell. The start-up life cycle (FormCreate, FormShow,
  // FormActivate, FormClose), the company's settings and the history mirror
  // are the start-up object's (TInicioPrograma, TConfiguracoesEmpresa,
  // TMirrorMysql in app/startup), which the Qt window calls.
  // ======================================================================
  // Escape (27) asks the window to close.
  void FormKeyDown(int tecla);

  // The shortcut single-record selection is TAtalhoEvento's
  // (app/shortcuts/atalho_evento.h), over what the window lends it
  // (TJanelaAtalho, ambiente_atalho.h).
  void MostraRelatorio(const TRelatorio& relatorio) override {
    if (relatorios_.MostraRelatorio) relatorios_.MostraRelatorio(relatorio);
  }

  // ======================================================================
  // Small handlers of the main window (controles_janela.cpp)
  // ======================================================================
  void PageControl1Change();
  void PagCont_EventosChange();
  void rdgOperacaoClick();
  void chb_RetificacaoClick();
  // The bottom panel's " Mês:" as the payroll month and period kind stand:
  // the month a press sends and keeps, never only the one the company
  // opened with.
  void MostraMesFolha();
  void cbS1000Click();
  void cbS1298Click();
  void cbS1299Click();
  void cVersaoWebServicePropertiesChange();

  // ======================================================================
  // Helpers (used everywhere)
  // ======================================================================
  // The core's FormataValor (funcoes_esocial.h): the value with the number
  // mask of `seletor`, "," decimal and "." thousands.
  std::string FormataValor(int seletor, double valor) override;
  // The core's BuscaTpAmb (ambiente_envio.h) with the window's shortcut,
  // also shown on the status bar.
  TpcnTipoAmbiente BuscaTpAmb() override;
  // Shows the text (when not empty) and asks the window to close.
  void FechaComMensagem(const std::string& texto) override;
  // The "Situação Atípica encontrado no Sistema" box for an error.
  void MostraSituacaoAtipica(const std::exception& e) override;
  // True when the text is empty after dropping punctuation and blanks.
  bool ChecaVazio(const std::string& texto) const;
  // The start-up facts' PastaEmpresa: the company folder as given (its case
  // kept, for file access); the upper-cased mDiretorio_Empresa when none was
  // given.
  std::string PastaEmpresa() const;

  // ======================================================================
  // The component's transmission display. A record's last receipt is the
  // history store's look-up (app/core/ultimo_recibo.h); the builders' send row, event Id,
  // demonstrative id and progress line are their context's
  // (TContextoConstrucao, the run's: app/run/rodada_em_curso.h).
  // ======================================================================
  // Handler of the component's raw requests and answers: the last request
  // goes to Memo_Envio, the last answer to Memo_Retorno.
  void ExibeTransmissao(const std::string& AXML, TeSocialEventos ATipo) override;

  // ======================================================================
  // The window's side of a run: its input read from the controls, what it
  // changed shown on them, the work folders (contexto_janela.cpp,
  // arquivos_lote.cpp). The run's steps are app/run's: TGeracaoEnvio,
  // TRodada, TRemessaLote, TConsultaProtocolo, TRetornoConsulta.
  // ======================================================================
  // TEntradaRodada::MantemPrimeiraTabela on the boxes and the group;
  // nothing while the batch stages run.
  void ChecaSelecionados() override;
  // The boxes and group as an input leaves them (the table boxes of kinds it
  // dropped unticked, the batch page's S-2200 and S-2300 too).
  void MostraSelecao(const TEntradaRodada& entrada) override;
  // Clears the result memos and the last press's warnings.
  void Limpamemos() override;
  // The run's input as the controls stand: the ticked kinds (the batch
  // page's absence box too, with `comAfastamentoDoLote`), the shortcut's
  // record or the direct exclusion, the builders' input, group, company.
  TEntradaRodada EntradaDaJanela(bool comAfastamentoDoLote = true) override;
  std::vector<TConstrutor> TiposMarcados(bool comAfastamentoDoLote) const;
  // The records the kinds of `tipos` built once for a record (S-2200,
  // S-2300, S-2230) stand for on the "Gerar" page, one per kind: the row
  // its register stands on at the press (none: no such kind ticked, or no
  // company open).
  std::vector<TChaveRegistro> RegistrosDasCaixas(const std::vector<TConstrutor>& tipos);
  TCamposEmpresa CamposEmpresa() const override;
  // What a run's builders changed of its input, on the controls.
  void MostraConstrucao(const TResultadoRodada& resultado) override;
  // The work folder: the company folder + "DocseSocial".
  std::string PastaTrabalho() const override;
  // The folder where the event containers save the documents.
  std::string PastaEventos() override;
  // The wait window: shown (its stop flag cleared), to the front, hidden,
  // and the close button's action (stop flag set, window closed).
  void MostraAguarde(bool fecharHabilitado) override;
  void TrazAguardeFrente() override;
  void EscondeAguarde() override;
  void FechaAguarde() override;
  // Takes the user to the validations page with the wait window's lines.
  void ExibeValidacoes() override;
  // Shows the query-status page.
  void MostraPaginaConsulta() override;
  // Refreshes the viewers of the last XML sent and returned: the files in
  // the run folder and the trees; a text that is not XML keeps the trees.
  void ExibeXMLs() override;
  // The application's error display: the error's message in a box (and the
  // log).
  void MostraErro(const std::exception& e) override;
  // What a run sees of the window and of the program (app/run/ambiente_rodada.h;
  // janela_aguarde.cpp): the parts it works with, its texts (the memos,
  // written live), the protocol and receipt edits, the wait window's flags.
  const TGanchos& GanchosDoPrograma() override { return ganchos_; }
  // The eSocial component the window's runs send through.
  TVrexeSocial& VrexeSocial1() override { return vrexeSocial1_; }
  TColetorValidacoes& ColetorValidacoes() override { return validacoes_; }
  const TColetorValidacoes& ColetorValidacoes() const { return validacoes_; }
  const TConstrutores& Construtores() override { return construtores_; }
  const TSoftwareHouse& SoftwareHouse() override { return softwareHouse_; }
  TFonteIdsEvento& IdsEvento() override { return idsEvento_; }
  TSaidaRodada& Saida() override { return *this; }
  TPaginaLote PaginaLote() override { return TPaginaLote(*this); }
  TPaginaPendencias PaginaPendencias() override { return TPaginaPendencias(*this); }
  TPaginaConsulta PaginaConsulta() override { return TPaginaConsulta(*this); }
  TPaginaIndividual PaginaIndividual() override { return TPaginaIndividual(*this); }
  TJanelaAtalho& PreparacaoRegistro() override { return *this; }
  TLinhas& Linhas(TTextoRodada texto) override;
  // The protocol and receipt fields name one lot: another lot's protocol
  // empties the receipt, which its query shows.
  void MostraProtocolo(const std::string& protocolo) override;
  void MostraRecibo(const std::string& recibo) override { edRecibo.Text = recibo; }
  void MostraEnvio(const TTabelaEnvio& envio) override { ultimoEnvio_ = envio; }
  // The send table of the last run ("Conferência").
  const TTabelaEnvio& UltimoEnvio() const { return ultimoEnvio_; }
  void LimpaEnvioAnterior() override;
  void HabilitaGerar(bool habilitado) override { btnGerar.Enabled = habilitado; }
  void HabilitaFecharAguarde() override { frmAguarde.btnFechar.Enabled = true; }
  bool AguardeFechado() const override { return frmAguarde.bSairConsulta; }

  // The lot road (TRemessaLote), the protocol query loop and the return
  // storage are the run's (app/run/remessa_lote.h, consulta_protocolo.h,
  // retorno_consulta.h).

  // ======================================================================
  // Builder framework and the dispatcher
  // ======================================================================
  // The builders (app/builders/) see only their context
  // (contexto_construcao.h), which the run in progress owns
  // (app/run/rodada_em_curso.h): the data module, the validation collector,
  // the Id source, the prompt and the run's input, state and output. How a
  // builder is written, read and registered: app/builders/construtor.h. The
  // core reaches the builders only through the start-up object's
  // TConstrutores (TInicioPrograma::Construtores()).

  // ======================================================================
  // XML viewers and the validations printing (visualizadores_xml.cpp)
  // ======================================================================
  // The folder of the viewers' files (xmlcons.xml, xmlret.xml, envio.xml,
  // retorno.xml): the user's run folder of this company.
  std::filesystem::path PastaArquivosXml();
  // "Imprimir": "Não há impressoras instaladas." without printers, "Lista
  // de impressoras não disponível." without one chosen, else the validation
  // lines printed on the chosen one (TImpressaoValidacoes,
  // app/reports/impressao_validacoes.h), its outcome on lb_Impressao;
  // Memo_Retorno is left alone.
  void Button2Click();

 private:
  // The builders' input as the controls stand (read once into a run's
  // input, by EntradaDaJanela).
  TEntradaConstrucao EntradaConstrucaoDaJanela();

  // The validation collector: lines into memo_Validacoes (the run's output
  // Linhas(TTextoRodada::Validacoes)) and its own text (ColetorValidacoes()).
  TColetorValidacoes validacoes_{memo_Validacoes.Lines};
  TTabelaEnvio ultimoEnvio_;
};
