#pragma once
// TRodadaEmCurso: the state of a run in progress, which the run owns: the
// builders' input as the run goes (they may change the operation, the
// exclusion page's fields and the progress switch), the lot's group, the
// builder state (the event being built, its record type, the worker type)
// and the builders' context over them and the environment's parts. Its
// progress lines go to the environment's output, and the validation
// collector heads its lines with the event being built while the run lives.
// What the builders changed is read from it when the run ends (the run's
// result), never written back by it.
//
//   TRodadaEmCurso rodada(ambiente, entrada);  // TRodada holds one
//   rodada.Constroi({TConstrutor::S1030, "00002"});  // the record's key
//   rodada.Contexto().entrada.operacao;        // 2: exclusion
//
// A build outside a TRodada is a run of its own the same way (a test over
// the window's input: TRodadaEmCurso rodada(frm, frm.EntradaDaJanela())).

#include <optional>
#include <string>

#include "app/core/construtores.h"
#include "app/core/contexto_construcao.h"
#include "app/core/envio_devido.h"
#include "app/core/rodada_dados.h"
#include "app/core/tabela_envio.h"

class TAmbienteRodada;

class TRodadaEmCurso {
 public:
  TRodadaEmCurso(TAmbienteRodada& ambiente, const TEntradaRodada& entrada);
  ~TRodadaEmCurso();
  TRodadaEmCurso(const TRodadaEmCurso&) = delete;
  TRodadaEmCurso& operator=(const TRodadaEmCurso&) = delete;

  // The builders' context: the run's input and state, the environment's
  // parts.
  TContextoConstrucao& Contexto() { return contexto_; }
  const TContextoConstrucao& Contexto() const { return contexto_; }
  TEstadoConstrucao& Estado() { return estado_; }
  // The run's send table: one row per event its builders built.
  TTabelaEnvio& Envio() { return envio_; }
  // The register's row a walk that goes on over several runs stopped on
  // (none: it reached the end, or none walked).
  std::optional<TParadaPercurso>& ParadaPercurso() { return paradaPercurso_; }
  // Why the record the run was given is not built (none: it was, or the run
  // was given none): its event has a receipt or waits for an answer.
  std::optional<TRecusaEnvio>& Recusa() { return recusa_; }
  // Runs the builder of the key's kind on the record it names, in this run:
  // false when the builder found no such record (and built nothing).
  bool Constroi(const TChaveRegistro& registro);
  // What the run's builders left, into its result: the input as they
  // changed it, the group, where a walk stopped, the send table.
  void Apura(TResultadoRodada& resultado) const;

 private:
  TAmbienteRodada& amb_;
  TEntradaConstrucao entrada_;
  int grupo_;
  TEstadoConstrucao estado_;
  TTabelaEnvio envio_;
  TContextoConstrucao contexto_;
  std::optional<TParadaPercurso> paradaPercurso_;
  std::optional<TRecusaEnvio> recusa_;
};
