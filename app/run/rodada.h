#pragma once
// TRodada: one run toward the service. Its input says what to build (the
// event kinds to walk, the record a shortcut prepared, or the direct
// exclusion) and how (the builders' input: operation, receipt and
// rectification, period, the exclusion page's fields; the lot's group);
// its steps build the events, generate, save and send them as one lot
// (recorded before it leaves), and query the lot's protocol, which stores
// the answers; its result says what came of it.
//
//   TEntradaRodada entrada = janela.EntradaDaJanela();  // the controls, read once
//   entrada.tipos = {TConstrutor::S1005};
//   entrada.grupo = 0;
//   TRodada rodada(ambiente, entrada);                // the program's parts
//   const TResultadoRodada& r = rodada.Executa();     // r.protocolo, r.consulta.Recibos...
//
// Nothing here reads a control: the "Gerar" button, the batch stages, the
// pending rows and the shortcuts each fill the input and read the result.
// Progress lines and the answers' texts go to the environment's output as
// the run goes (TSaidaRodada, app/run/ambiente_rodada.h). A step that
// raises leaves the result of what was done readable (Resultado()).

#include <string>

#include "app/core/rodada_dados.h"
#include "app/run/rodada_em_curso.h"

class TAmbienteRodada;
class TFileBatch;
struct TRecusaEnvio;

// Tells the clerk that a record's event is not sent again (`recusa`): a line
// in the wait window every time, and a box once per press.
void AvisaRecusa(TAmbienteRodada& ambiente, TAcionamento& acionamento, const TRecusaEnvio& recusa);

class TRodada {
 public:
  // `acionamento`: the press the run belongs to (what its lots and queries
  // leave is recorded there, and read back into the result); none: a press
  // of its own.
  TRodada(TAmbienteRodada& ambiente, TEntradaRodada entrada, TAcionamento* acionamento = nullptr);
  TRodada(const TRodada&) = delete;
  TRodada& operator=(const TRodada&) = delete;

  // Builds, generates, saves, sends and records one lot, then queries its
  // protocol when the input asks; raises what those steps raise.
  const TResultadoRodada& Executa();
  const TResultadoRodada& Resultado() const { return resultado_; }
  // The run's send table so far: one row per event its builders built.
  const TTabelaEnvio& Envio() { return emCurso_.Envio(); }

  // Builds, generates, saves, sends and records one lot: nothing goes out
  // while there are validation lines, in a validate-only run, or when a key
  // does not fit its history column or a table the answers go to is
  // damaged.
  void GeraEnviaLote();
  // Its first step alone: the input's events built through the dispatcher
  // (the send rows and the component's event lists), nothing generated. A
  // single record is its key in the input, which its builder finds its rows
  // by: one it cannot find is not built (a line in the wait window says so).
  void ConstroiEventos();

 private:
  void Prepara();
  // The events of the input, through the dispatcher, their files put in
  // `arquivos`; false when nothing is to be sent.
  bool Gera(TFileBatch& arquivos);
  void Envia(TFileBatch& arquivos);
  void Consulta();
  void Apura();

  TAmbienteRodada& amb_;
  TEntradaRodada entrada_;
  TResultadoRodada resultado_;
  TAcionamento proprio_;
  TAcionamento& acionamento_;
  // The run is in progress while the object lives: its builders read its
  // input and state, and what they changed is read into the result.
  TRodadaEmCurso emCurso_;
  bool consultou_ = false;
  // The receipt of the last event the run's query answered.
  std::string reciboConsulta_;
};
