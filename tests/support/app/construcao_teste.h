#pragma once
// A build of its own over the window's input, as the "Gerar" button reads
// it: one builder run in a run in progress (TRodadaEmCurso) over the
// window's parts, on the record a key names (the builder finds its rows by
// it), and what the builder changed of the input shown on the controls when
// it ends, whatever it raised; the send rows of the builds so far are the
// window's last send table (frm.UltimoEnvio()):
//
//   kvtest::Constroi(frm, {TConstrutor::S1030, "00002"});
//   kvtest::Constroi(frm, {.tipo = TConstrutor::S1200, .codigo = "00012",
//                          .tipoTrabalhador = "F", .periodo = "2019-03"});
//   kvtest::ConstroiComInicio(frm, TDateTime::FromDate(2019, 1, 1), {TConstrutor::S2300, "00001"});

#include <string>

#include "app/core/chave_registro.h"
#include "app/core/construtores.h"
#include "app/run/rodada_em_curso.h"
#include "app/window/frm_esocial.h"

namespace kvtest {

inline void Constroi(TfrmeSocial& frm, const TEntradaRodada& entrada,
                     const TChaveRegistro& registro) {
  TRodadaEmCurso rodada(frm, entrada);
  struct TMostra {
    TfrmeSocial& frm;
    TRodadaEmCurso& rodada;
    ~TMostra() {
      TResultadoRodada r;
      rodada.Apura(r);
      frm.MostraConstrucao(r);
      // The builds of a test add up, one send row each, as a press's runs
      // show them one after another (LimpaEnvios starts afresh).
      TTabelaEnvio todas = frm.UltimoEnvio();
      for (const TLinhaEnvio& l : r.envio) todas.Append(l);
      frm.MostraEnvio(todas);
    }
  } mostra{frm, rodada};
  rodada.Constroi(registro);
}

// The builds after this one start a send table of their own.
inline void LimpaEnvios(TfrmeSocial& frm) {
  frm.MostraEnvio(TTabelaEnvio());
}

inline void Constroi(TfrmeSocial& frm, const TChaveRegistro& registro) {
  Constroi(frm, frm.EntradaDaJanela(), registro);
}

// With the start of the non-periodic events a press gives its runs (the
// company's DADOS.DT_INIES, as its check read it).
inline void ConstroiComInicio(TfrmeSocial& frm, TDateTime dDataInicio_eSocial_NaoPeriodicos,
                              const TChaveRegistro& registro) {
  TEntradaRodada entrada = frm.EntradaDaJanela();
  entrada.construcao.dDataInicio_eSocial_NaoPeriodicos = dDataInicio_eSocial_NaoPeriodicos;
  Constroi(frm, entrada, registro);
}

}  // namespace kvtest
