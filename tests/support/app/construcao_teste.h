#pragma once
// A build of its own over the window's input, as the "Gerar" button reads
// it: one builder run in a run in progress (TRodadaEmCurso) over the
// window's parts, on the record a key names (the builder finds its rows by
// it), and what the builder changed of the input shown on the controls when
// it ends, whatever it raised:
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
    }
  } mostra{frm, rodada};
  rodada.Constroi(registro);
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
