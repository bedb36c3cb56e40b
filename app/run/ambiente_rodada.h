#pragma once
// TAmbienteRodada: the parts of the running program a run (app/run) works
// with, and its output (TSaidaRodada, saida_rodada.h). The run's input and
// its state in progress are the run's own (TEntradaRodada, TRodadaEmCurso):
// the environment lends parts, never a control nor a run's state.
//
//   TRodada rodada(ambiente, entrada);   // the program's parts and an input
//   ambiente.Saida().Linhas(TTextoRodada::Aguarde).Add("...");  // shown live
//
// The main window (TfrmeSocial) implements it over the start-up object's
// parts; a run without a window is given the same parts and a plain output
// (tests/support/app/ambiente_sem_janela.h).

#include <string>

#include "app/run/saida_rodada.h"

class TColetorValidacoes;
class TConstrutores;
class TDMeSocial;
class TFonteIdsEvento;
class THistorico;
class TPrompt;
class TRegistroLote;
class TVrexeSocial;
struct TGanchos;
struct TSoftwareHouse;

class TAmbienteRodada {
 public:
  // The payroll product's datasets, the history of sent events and the
  // record of the lots sent (each its own owner).
  virtual TDMeSocial& DM() = 0;
  virtual THistorico& Historico() = 0;
  virtual TRegistroLote& RegistroLote() = 0;
  virtual TPrompt& Prompt() = 0;
  virtual const TGanchos& GanchosDoPrograma() = 0;
  // The eSocial component (events, signing, the services).
  virtual TVrexeSocial& VrexeSocial1() = 0;
  // Where the run writes as it goes.
  virtual TSaidaRodada& Saida() = 0;
  // The validation collector over the output's validation lines: a press
  // and its runs add to one text.
  virtual TColetorValidacoes& ColetorValidacoes() = 0;

  // What the builders are given besides the run's input and state: the
  // builders' table, the software house, the run's Id source; and the
  // request to close the window (a table the payroll product must update
  // first).
  virtual const TConstrutores& Construtores() = 0;
  virtual const TSoftwareHouse& SoftwareHouse() = 0;
  virtual TFonteIdsEvento& IdsEvento() = 0;
  virtual void FechaComMensagem(const std::string& texto) = 0;

  // The run's documents: the work folder, emptied before each run and query
  // (app/core/documentos_rodada.h), and the folder the component saves the events in.
  virtual std::string PastaTrabalho() const = 0;
  virtual std::string PastaEventos() = 0;

 protected:
  ~TAmbienteRodada() = default;
};
