#pragma once
// The parts of a run the dispatcher's roads share (gera_eventos.cpp, the
// table walks, the worker walks, the records the input names): the run's
// environment and its state in progress, as the walks use them.

#include "app/core/contexto_construcao.h"
#include "app/run/ambiente_rodada.h"
#include "app/run/rodada_em_curso.h"

namespace geracao {

// The run's parts and its state in progress, as the walks use them.
struct TGeracao {
  TAmbienteRodada& amb;
  TRodadaEmCurso& rodada;
  TDMeSocial& DM() { return amb.DM(); }
  THistorico& Historico() { return amb.Historico(); }
  TRegistroLote& RegistroLote() { return amb.RegistroLote(); }
  TSaidaRodada& Saida() { return amb.Saida(); }
  TColetorValidacoes& ColetorValidacoes() { return amb.ColetorValidacoes(); }
  TContextoConstrucao& ContextoConstrucao() { return rodada.Contexto(); }
  // The progress switch of the run's input, which the walks set.
  bool& MostraProgresso() { return rodada.Contexto().entrada.eMostraMsgAguarde; }
  // The builder of the key's kind on its record: false when it found none.
  bool Constroi(const TChaveRegistro& registro) { return rodada.Constroi(registro); }
};

}  // namespace geracao
