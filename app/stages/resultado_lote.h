#pragma once
// What one press of "Envia Lote" did, step by step, as a plain value: the
// stages (TEtapasLote::EnviaLote) fill it as they go, and the report
// (RelatorioLote, below) turns it into the closing lines the window shows.
// Nothing here reads or writes the window.
//
//   const TResultadoLote r = lote.EnviaLote(entrada);
//   for (const TLinhaRelatorio& l : RelatorioLote(r)) ...;

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/core/construtores.h"
#include "app/core/rodada_dados.h"

// The line of a step of the payroll month whose month has no movement.
inline constexpr const char* kSemMovimento = "Sem Movimento de Funcionários ou TSV";
// The line of a step that found nothing due.
inline constexpr const char* kNadaDevido = "nenhum evento pendente, nada a enviar";

// One ticked step of the press.
struct TPassoLote {
  TConstrutor tipo;
  // The step ran (a step after one that stopped the stages did not).
  bool executado = false;
  // A step of the payroll month whose month had no movement.
  bool semMovimento = false;
  // The step found nothing due: every record of its kind was sent before.
  bool nadaDevido = false;
  // Events of the step that went in lots the service answered.
  int eventosEnviados = 0;
  // The records the step tried and did not send, each with why
  // ("Funcionário S-2200 00004: validações pendentes").
  std::vector<std::string> recusados;
  // The records the step would have sent next when it stopped (a record's
  // validation lines, an error, the clerk closing the wait window): named,
  // so that no record is left behind unsaid.
  std::vector<std::string> naoAlcancados;
};

struct TResultadoLote {
  // Every ticked step, in the stages' order.
  std::vector<TPassoLote> passos;
  // The company's fields were complete and the stages started.
  bool etapasIniciadas = false;
  // A lot went out in the press and the service answered it.
  bool loteEnviado = false;
  // The last query's answer was final (the service processed the lot).
  bool respostaFinal = false;
  bool loteSemResposta = false;
  bool interrompido = false;
  // The press found "Validar sem Enviar" ticked and no stage ran (the
  // stages always send).
  bool somenteValidar = false;
  // Validation lines stand (the validations page has them).
  bool validacoes = false;
  // Events the service refused one by one, in the order answered.
  std::vector<TResultadoConsulta::TRecibo> rejeitados;
  // The last run's result: what its builders left of their input, which the
  // window shows (none: no run).
  std::optional<TResultadoRodada> ultimaRodada;
  // The error that ended the press (none: it ended on its own).
  std::exception_ptr erro;

  // The step of a kind (nullptr: not ticked).
  TPassoLote* Passo(TConstrutor tipo);
  const TPassoLote* Passo(TConstrutor tipo) const;
  // Whether every record the steps tried went.
  bool Completo() const;
};

// Records named in one closing line: the first ones, then how many more
// ("A, B, C e mais 70").
std::string ListaNomes(const std::vector<std::string>& nomes);

// One closing line; a warning also stays where the clerk can read it after
// the wait window closes.
struct TLinhaRelatorio {
  std::string texto;
  bool aviso = false;
};

// The closing lines of a press, in order: "Lote enviado" when a lot went;
// every step that ran, with its lack of movement or of due records, sent
// count, refused records and records not reached; the validations note; the
// events refused one by one; the steps not run; why a press sent nothing
// (no step ticked, nothing due); the final state line.
std::vector<TLinhaRelatorio> RelatorioLote(const TResultadoLote& resultado);
