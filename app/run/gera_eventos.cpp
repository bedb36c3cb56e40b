// The generation dispatcher: which events one run builds. Three roads, tried
// in order, each alone: the direct exclusion, the single record a shortcut
// prepared, and the walk over the run's event kinds (TEntradaRodada). Builders
// are reached through the run in progress, each with the key of the record
// it builds: the input's record, or one a walk yields (the walks read their
// registers; the builders find their rows by the key). Each kind of the walk
// is one row of kTipos: a table walk (percurso_tabelas.cpp), a worker walk
// (percurso_trabalhadores.cpp), a record the input names
// (registro_indicado.cpp) or a kind built once for the month.

#include "app/run/gera_eventos.h"

#include <iterator>
#include <optional>
#include <string>

#include "app/core/contexto_construcao.h"
#include "app/run/partes_geracao.h"
#include "app/run/percurso_tabelas.h"
#include "app/run/percurso_trabalhadores.h"
#include "app/run/registro_indicado.h"
#include "app/run/saida_rodada.h"

// The walks and the roads the table names are the dispatcher's own.
using namespace geracao;

namespace {

// ---------------------------------------------------------------------------
// The walk over the input's kinds: one row per kind, in this order.

struct TTipoVarrido {
  TConstrutor tipo;
  void (*gera)(TGeracao&, const TEntradaRodada&);
  bool encerra;  // the walk ends after this kind
};

// A kind built once, without a record of its own (the periodic events'
// reopening, closing and contingency totals): its key names the payroll
// month.
template <TConstrutor C>
void UmaVez(TGeracao& amb, const TEntradaRodada& e) {
  amb.Constroi(TChaveRegistro{.tipo = C, .periodo = e.construcao.mesFolha});
}

const TTipoVarrido kTipos[] = {
    {TConstrutor::S1000, PercorreS1000, false},
    {TConstrutor::S1005, PercorreS1005, false},
    {TConstrutor::S1010, PercorreS1010, true},
    {TConstrutor::S1020, PercorreS1020, false},
    {TConstrutor::S1030, PercorreS1030, true},
    {TConstrutor::S1050, PercorreS1050, true},
    {TConstrutor::S1070, PercorreS1070, true},
    {TConstrutor::S1200, PercorreS1200, true},
    {TConstrutor::S1210, PercorreS1210, true},
    {TConstrutor::S1295, UmaVez<TConstrutor::S1295>, false},
    {TConstrutor::S1298, UmaVez<TConstrutor::S1298>, false},
    {TConstrutor::S1299, UmaVez<TConstrutor::S1299>, false},
    {TConstrutor::S2200, RegistroUmaVez<TConstrutor::S2200>, false},
    {TConstrutor::S2300, RegistroUmaVez<TConstrutor::S2300>, false},
    {TConstrutor::S2230, RegistroUmaVez<TConstrutor::S2230>, false},
};

// The kinds of the input a kind that ends the walk left out: each named,
// with why, so that no ticked box is passed over unsaid.
void NomeiaNaoAlcancados(TGeracao& amb, const TEntradaRodada& e, const TTipoVarrido* encerrou) {
  for (const TTipoVarrido* t = encerrou + 1; t != std::end(kTipos); ++t) {
    if (!e.Inclui(t->tipo)) continue;
    Avisa(amb.Saida(), CodigoEventoConstrutor(t->tipo) + ": não gerado neste envio (o " +
                           CodigoEventoConstrutor(encerrou->tipo) +
                           " encerra a geração); envie-o em outro envio.");
  }
}

}  // namespace

void GeraEventosSelecionados(TAmbienteRodada& ambiente, TRodadaEmCurso& rodada,
                             const TEntradaRodada& entrada) {
  TGeracao amb{ambiente, rodada};
  if (entrada.exclusaoDireta) {
    // S-3000 appends no send row of its own, and no builder appended one on
    // this road: the row is appended here (which also counts the event), so
    // the exclusion's receipt reaches the history like every sent event's.
    amb.ContextoConstrucao().estado.sEvento_Codigo = "S-3000";
    amb.ContextoConstrucao().RegistraEventoLote(TModoLancamento::mlExclusao, 0,
                                                "Exclusão " + entrada.construcao.EventoExclusao(),
                                                "S-3000", "");
    // The exclusion page names the excluded event; the key only its kind.
    amb.Constroi(TChaveRegistro{TConstrutor::S3000});
    return;
  }
  // A single record is sent alone, whatever kinds the pages have ticked: one
  // of them in its lot would go out under the record's group (a table kind
  // in a non-periodic lot is refused whole) or be sent without being asked.
  if (entrada.registroArmado) {
    GeraAtalho(amb, *entrada.registroArmado);
    return;
  }
  // The lot goes in the group of the kinds walked (the run refuses kinds of
  // two groups before it starts: TGeracaoEnvio); builders may change it.
  if (const std::optional<int> grupo = entrada.GrupoDosTipos())
    amb.ContextoConstrucao().grupo = *grupo;
  for (const TTipoVarrido& tipo : kTipos) {
    if (!entrada.Inclui(tipo.tipo)) continue;
    tipo.gera(amb, entrada);
    if (tipo.encerra) {
      NomeiaNaoAlcancados(amb, entrada, &tipo);
      break;
    }
  }
}
