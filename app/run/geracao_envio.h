#pragma once
// TGeracaoEnvio: the "Gerar Arquivos e Enviar" run of an input, as the
// button, a pending row and a shortcut take it (one press: TAcionamento,
// lent to its run and the lots it settles): the last run cleared, the
// company and settings checked, the lots left unsettled settled (a single
// record prepared before them is prepared again, and never sent twice), the
// input run (TRodada, whose builder finds a single record's rows by the key
// in the input) with the run's protocol query, and the closing report in the
// wait window.
//
//   const TResultadoRodada r = TGeracaoEnvio(ambiente).ExecutaRodada(entrada);
//
// The button that reads the window is its page's (TPaginaGeracao,
// app/stages/pagina_geracao.h).

#include <functional>
#include <optional>

#include <string>

#include "app/core/envio_devido.h"
#include "app/core/rodada_dados.h"
#include "app/run/rodada.h"
#include "foundation/util/date_time.h"

class TAmbienteRodada;
class THistorico;

// Whether the single record of `entrada` may go as it stands: not when its
// event waits for the service's answer in a lot already sent, nor when the
// service has its event by now and the input would include it again or
// alter a receipt another one followed. An input without a single record
// may go.
TRecusaEnvio EnvioRepetido(THistorico& historico, TRegistroLote& registroLote,
                           const TEntradaRodada& entrada);

class TGeracaoEnvio {
 public:
  // Prepares the single record of an input again once the lots left
  // unsettled were settled (its rows found again as the history now
  // stands): whether it was found; nothing when it cannot be prepared here
  // (then, as without a preparation, the record is not sent and the user is
  // told to prepare it again).
  using TPreparaDeNovo = std::function<std::optional<bool>(const TEntradaRodada&)>;

  explicit TGeracaoEnvio(TAmbienteRodada& ambiente, TPreparaDeNovo preparaDeNovo = {})
      : amb_(ambiente), preparaDeNovo_(std::move(preparaDeNovo)) {}

  // The run of an input, a press of its own, or of `acionamento` (started
  // afresh: a walk of single records lends the press it belongs to, which
  // then reads what each record's run left). An error ends the run after
  // the report and is shown. The run's result.
  TResultadoRodada ExecutaRodada(const TEntradaRodada& entrada,
                                 TAcionamento* acionamento = nullptr);
  // Validation lines for the company and settings fields; the start of the
  // non-periodic events the company gives (DADOS.DT_INIES; none when blank),
  // which the press's runs take in their input.
  TDateTime Valida_Campos_Iniciais(const TCamposEmpresa& campos);

 private:
  // The single record of `entrada` prepared again by the caller's
  // preparation (nothing its earlier preparation told the clerk is told
  // again); false without one.
  bool PreparaRegistroDeNovo(const TEntradaRodada& entrada);
  // A single record whose event the history has by now, which the press
  // would repeat: an inclusion of a record receipted (and not excluded)
  // since, an alteration of a receipt another one followed, or any event of
  // a record whose event waits for its answer. Nothing is built; the wait
  // window names the record and why, and so does a box, once per press
  // (`acionamento`). Why (empty: the record may go).
  std::string RecusaEnvioRepetido(const TEntradaRodada& entrada, TAcionamento& acionamento);
  // The closing lines of a run in the wait window, from what its press did.
  void RelatorioFinal(const TEntradaRodada& entrada, const TAcionamento& acionamento);

  TAmbienteRodada& amb_;
  TPreparaDeNovo preparaDeNovo_;
};
