#pragma once
// What a run (app/run) sees of the program: the parts it works with
// (TAmbienteRodada), where its lines go while it runs and what the window
// shows of it (TSaidaRodada), and, for the window's own buttons, the
// controls they read (TJanelaRodada). The main window (TfrmeSocial)
// implements the three; a run step holds only the one it needs:
//
//   TRodada rodada(ambiente, entrada);          // the parts, never a control
//   ambiente.Saida().Linhas(TTextoRodada::Aguarde).Add("...");  // live in the window
//   TGeracaoEnvio(janela).btnGerarClick();      // a button reads its controls
//
// The texts are written while the run goes (the window shows them as they
// grow); what the caller reads afterwards travels in the run's result
// (TResultadoRodada, rodada_dados.h).

#include <exception>
#include <string>

#include "app/core/construtores.h"
#include "app/core/rodada_dados.h"
#include "app/window/partes_programa.h"
#include "foundation/util/date_time.h"

class TColetorValidacoes;
class TJanelaAtalho;
class TLinhas;
class TVrexeSocial;
struct TContextoConstrucao;
struct TEstadoJanela;

// The texts a run writes as it goes.
enum class TTextoRodada {
  Aguarde,          // the wait window's progress lines
  Validacoes,       // the validation lines
  RetornoEnvio,     // the send's answer
  Status,           // the query's answer: its header and the totalizers
  RetornoConsulta,  // the query's answer: each event's return
  XmlEnviado,       // the last request sent
  XmlRetornado,     // the last answer received
};

// The window as a run drives it: its texts, the protocol and receipt it
// shows, the wait window, and the pages it takes the user to.
class TSaidaRodada {
 public:
  virtual TLinhas& Linhas(TTextoRodada texto) = 0;
  // The protocol being sent or queried, and the receipt of the last answer.
  virtual void MostraProtocolo(const std::string& protocolo) = 0;
  virtual void MostraRecibo(const std::string& recibo) = 0;
  // Before a lot is built: the last send's answer, protocol and clear box
  // emptied.
  virtual void LimpaEnvioAnterior() = 0;
  // The result texts emptied (and the event count) before a run.
  virtual void Limpamemos() = 0;
  virtual void HabilitaGerar(bool habilitado) = 0;

  // The wait window: shown (its stop flag cleared), to the front, hidden,
  // closed as by its close button; its close button enabled; whether the
  // user closed it (a query loop ends before its next query).
  virtual void MostraAguarde(bool fecharHabilitado) = 0;
  virtual void TrazAguardeFrente() = 0;
  virtual void EscondeAguarde() = 0;
  virtual void FechaAguarde() = 0;
  virtual void HabilitaFecharAguarde() = 0;
  virtual bool AguardeFechado() const = 0;

  // The validations page with the wait window's lines; the query-status
  // page; the viewers of the last XML sent and returned.
  virtual void ExibeValidacoes() = 0;
  virtual void MostraPaginaConsulta() = 0;
  virtual void ExibeXMLs() = 0;
  // An error in a box (and the log); the "Situação Atípica" box.
  virtual void MostraErro(const std::exception& e) = 0;
  virtual void MostraSituacaoAtipica(const std::exception& e) = 0;

 protected:
  ~TSaidaRodada() = default;
};

// The parts a run works with, lent by the program that runs it (besides
// the common ones: data module, prompt, hooks, program state).
class TAmbienteRodada : public TPartesPrograma {
 public:
  // The eSocial component (events, signing, the services).
  virtual TVrexeSocial& VrexeSocial1() = 0;
  virtual TColetorValidacoes& ColetorValidacoes() = 0;
  virtual TSaidaRodada& Saida() = 0;

  // The builders: the context of the run in progress (its input, group and
  // builder state) and one builder run over it.
  virtual TContextoConstrucao& ContextoConstrucao() = 0;
  virtual void Constroi(TConstrutor construtor, const std::string& argumento = {}) = 0;
  // A run in progress: the builders read its input; when it ends, what they
  // changed of it goes back to the window. Only TRodadaEmCurso calls these
  // (a TRodada holds one).
  virtual void ComecaRodada(const TEntradaRodada& entrada) = 0;
  virtual void TerminaRodada() = 0;
  // The start of the non-periodic events (DADOS.DT_INIES) the run checked.
  virtual void DefineInicioNaoPeriodicos(TDateTime inicio) = 0;

  // The run's documents: the work folder, emptied before each run and query,
  // and archived under a protocol.
  virtual std::string PastaTrabalho() const = 0;
  virtual void ApagaXMLs() = 0;
  virtual void ArquivaXMLsProtocolo(const std::string& protocolo) = 0;

 protected:
  ~TAmbienteRodada() = default;
};

// The window's side of the run buttons: their controls, and the run's input
// read from them once.
class TJanelaRodada : public TAmbienteRodada {
 public:
  virtual TEstadoJanela& Controles() = 0;
  // The single-record preparation's side of the window (TAtalhoEvento runs
  // on it): a single record's press prepares its record again when it
  // settled lots first.
  virtual TJanelaAtalho& PreparacaoRegistro() = 0;
  // The one-table-kind rule shown on the boxes, then the controls read into
  // a run's input.
  virtual void ChecaSelecionados() = 0;
  virtual TEntradaRodada EntradaDaJanela(bool comAfastamentoDoLote = true) = 0;
  // The company's and settings' fields as the controls stand.
  virtual TCamposEmpresa CamposEmpresa() const = 0;
  // The boxes and group as an input leaves them (a walk of single records
  // shows each record's run as the "Gerar" button would).
  virtual void MostraSelecao(const TEntradaRodada& entrada) = 0;

 protected:
  ~TJanelaRodada() = default;
};
