#pragma once
// TSaidaRodada: the run's output. A run writes its texts as it goes (who
// shows the run shows them as they grow) and tells what to show: the
// protocol and receipt, the wait window, the pages. The main window
// (TfrmeSocial) implements it over its memos and edits; a run without a
// window is given a plain one (tests/support/app/ambiente_sem_janela.h).
// What the caller reads afterwards travels in the run's result
// (TResultadoRodada, app/core/rodada_dados.h).

#include <exception>
#include <string>

#include "app/core/linhas.h"

// The texts a run writes as it goes.
enum class TTextoRodada {
  Aguarde,          // the wait window's progress lines
  Validacoes,       // the validation lines
  RetornoEnvio,     // the send's answer
  Status,           // the query's answer: its header and the totalizers
  RetornoConsulta,  // the query's answer: each event's return
  XmlEnviado,       // the last request sent
  XmlRetornado,     // the last answer received
  Avisos,           // the lines that warn the clerk, kept after the wait window closes
};

class TSaidaRodada;
class TTabelaEnvio;
// A line the clerk must read (a date the program took, a record refused, a
// step not run): in the wait window's lines and among the warnings kept
// after it closes.
void Avisa(TSaidaRodada& saida, const std::string& linha);

class TSaidaRodada {
 public:
  virtual TLinhas& Linhas(TTextoRodada texto) = 0;
  // The protocol being sent or queried, and the receipt of the last answer.
  virtual void MostraProtocolo(const std::string& protocolo) = 0;
  virtual void MostraRecibo(const std::string& recibo) = 0;
  // The send table of the run that just ended (its events, protocol and
  // history rows), which the "Conferência" page shows.
  virtual void MostraEnvio(const TTabelaEnvio& envio) = 0;
  // Before a lot is built: the last send's answer, protocol (with the
  // receipt of its answer) and clear box emptied.
  virtual void LimpaEnvioAnterior() = 0;
  // The result texts emptied before a run.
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
