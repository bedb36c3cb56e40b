// The builders of the event kinds: one row per builder. A new builder is one
// row here, in its family's place (the method is declared in
// app/frm_esocial.h and defined in its family's file).

#include "app/builders/tabela_construtores.h"

#include <initializer_list>
#include <utility>

#include "app/frm_esocial.h"

namespace {

using TLinha = std::pair<TConstrutor, TFuncaoConstrutor>;

template <void (TfrmeSocial::*Metodo)()>
TLinha Linha(TConstrutor construtor) {
  return {construtor, [](TfrmeSocial& frm, const std::string&) { (frm.*Metodo)(); }};
}

}  // namespace

void InstalaConstrutores(TfrmeSocial& frm) {
  const std::initializer_list<TLinha> linhas = {
      // Employer and establishments.
      Linha<&TfrmeSocial::GeraS1000>(TConstrutor::S1000),
      Linha<&TfrmeSocial::GeraS1005>(TConstrutor::S1005),
      // Table events (S-1010 .. S-1070).

      // Remuneration and payments (S-1200, S-1210; GeraS1200 takes the
      // worker code: {TConstrutor::S1200, [](TfrmeSocial& f, const
      // std::string& cod) { f.GeraS1200(cod); }}).

      // Other periodic events (S-1250 .. S-1300).

      // Worker events (S-2190 .. S-2399).

      // Exclusion (S-3000).

  };
  for (const TLinha& linha : linhas) frm.Construtores.Define(linha.first, linha.second);
}
