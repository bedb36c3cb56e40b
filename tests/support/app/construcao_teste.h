#pragma once
// A build of its own over the window's input, as the "Gerar" button reads
// it: one builder run in a run in progress (TRodadaEmCurso) over the
// window's parts, and what the builder changed of the input shown on the
// controls when it ends, whatever it raised:
//
//   kvtest::Constroi(frm, TConstrutor::S1030);
//   kvtest::Constroi(frm, TConstrutor::S1200, "00012");  // the worker code
//   kvtest::ConstroiComInicio(frm, TDateTime::FromDate(2019, 1, 1), TConstrutor::S2300);

#include <string>

#include "app/core/construtores.h"
#include "app/run/rodada_em_curso.h"
#include "app/window/frm_esocial.h"

namespace kvtest {

inline void Constroi(TfrmeSocial& frm, const TEntradaRodada& entrada, TConstrutor construtor,
                     const std::string& argumento = {}) {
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
  rodada.Constroi(construtor, argumento);
}

inline void Constroi(TfrmeSocial& frm, TConstrutor construtor, const std::string& argumento = {}) {
  Constroi(frm, frm.EntradaDaJanela(), construtor, argumento);
}

// With the start of the non-periodic events a press gives its runs (the
// company's DADOS.DT_INIES, as its check read it).
inline void ConstroiComInicio(TfrmeSocial& frm, TDateTime dDataInicio_eSocial_NaoPeriodicos,
                              TConstrutor construtor, const std::string& argumento = {}) {
  TEntradaRodada entrada = frm.EntradaDaJanela();
  entrada.construcao.dDataInicio_eSocial_NaoPeriodicos = dDataInicio_eSocial_NaoPeriodicos;
  Constroi(frm, entrada, construtor, argumento);
}

}  // namespace kvtest
