// The state of a run in progress and the builders' context over it.

#include "app/run/rodada_em_curso.h"

#include "app/core/coletor_validacoes.h"
#include "app/core/ganchos.h"
#include "app/run/ambiente_rodada.h"
#include "esocial/service/vrex_esocial.h"

// The context is initialised from entrada_, grupo_, estado_ and envio_, which the header declares
// before contexto_, so they are already built; the clock and close callbacks reach back into the
// environment each time they are called.
TRodadaEmCurso::TRodadaEmCurso(TAmbienteRodada& ambiente, const TEntradaRodada& entrada)
    : amb_(ambiente),
      entrada_(entrada.construcao),
      grupo_(entrada.grupo),
      contexto_{.dm = ambiente.DM(),
                .prompt = ambiente.Prompt(),
                .validacoes = ambiente.ColetorValidacoes(),
                .estado = estado_,
                .entrada = entrada_,
                .softwareHouse = ambiente.SoftwareHouse(),
                .construtores = ambiente.Construtores(),
                .eventos = ambiente.VrexeSocial1().Eventos(),
                .envio = envio_,
                .progresso = ambiente.Saida().Linhas(TTextoRodada::Aguarde),
                .avisos = ambiente.Saida().Linhas(TTextoRodada::Avisos),
                .grupo = grupo_,
                .idsEvento = ambiente.IdsEvento(),
                .agora = [&ganchos = ambiente.GanchosDoPrograma()] { return ganchos.Agora(); },
                .fechaComMensagem =
                    [&ambiente](const std::string& texto) { ambiente.FechaComMensagem(texto); }} {
  // While this run lives, the validation collector heads its lines with the code and description
  // of the event being built; the destructor releases it.
  amb_.ColetorValidacoes().Acompanha(estado_.sEvento_Codigo, estado_.sEvento_Descricao);
}

TRodadaEmCurso::~TRodadaEmCurso() {
  amb_.ColetorValidacoes().Solta();
}

bool TRodadaEmCurso::Constroi(const TChaveRegistro& registro) {
  // Cleared before each build: a builder that finds no record sets it, so the return value
  // reflects only this call.
  estado_.semRegistro = false;
  // The builder of the record's kind: its row of the builders' table
  // (kTabelaConstrutores, app/builders/tabela_construtores.cpp).
  amb_.Construtores().Gera(contexto_, registro);
  return !estado_.semRegistro;
}

void TRodadaEmCurso::Apura(TResultadoRodada& r) const {
  r.iniciada = true;
  r.construcao = entrada_;
  r.grupo = grupo_;
  r.paradaPercurso = paradaPercurso_;
  r.eventos = envio_.RecordCount();
  r.envio = envio_;
  // A refusal fills envioRepetido only when the result holds no reason yet, so a reason already
  // there is kept.
  if (recusa_ && r.envioRepetido.empty()) r.envioRepetido = recusa_->motivo;
}
