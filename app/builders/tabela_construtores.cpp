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
      Linha<&TfrmeSocial::GeraS1010>(TConstrutor::S1010),
      Linha<&TfrmeSocial::GeraS1020>(TConstrutor::S1020),
      Linha<&TfrmeSocial::GeraS1030>(TConstrutor::S1030),
      Linha<&TfrmeSocial::GeraS1050>(TConstrutor::S1050),
      Linha<&TfrmeSocial::GeraS1070>(TConstrutor::S1070),

      // Remuneration and payments (S-1200, S-1210); GeraS1200 takes the
      // worker code.
      {TConstrutor::S1200, [](TfrmeSocial& f, const std::string& cod) { f.GeraS1200(cod); }},
      Linha<&TfrmeSocial::GeraS1200TSV>(TConstrutor::S1200TSV),
      Linha<&TfrmeSocial::GeraS1210>(TConstrutor::S1210),

      // Other periodic events (S-1250 .. S-1300).
      Linha<&TfrmeSocial::GeraS1250>(TConstrutor::S1250),
      Linha<&TfrmeSocial::GeraS1260>(TConstrutor::S1260),
      Linha<&TfrmeSocial::GeraS1270>(TConstrutor::S1270),
      Linha<&TfrmeSocial::GeraS1280>(TConstrutor::S1280),
      Linha<&TfrmeSocial::GeraS1295>(TConstrutor::S1295),
      Linha<&TfrmeSocial::GeraS1298>(TConstrutor::S1298),
      Linha<&TfrmeSocial::GeraS1299>(TConstrutor::S1299),
      Linha<&TfrmeSocial::GeraS1300>(TConstrutor::S1300),

      // Worker events (S-2190 .. S-2399).
      Linha<&TfrmeSocial::GeraS2190>(TConstrutor::S2190),
      Linha<&TfrmeSocial::GeraS2200>(TConstrutor::S2200),
      Linha<&TfrmeSocial::GeraS2205>(TConstrutor::S2205),
      Linha<&TfrmeSocial::GeraS2206>(TConstrutor::S2206),
      // Leave, notice, intermittent call, reinstatement and dismissal.
      Linha<&TfrmeSocial::GeraS2230>(TConstrutor::S2230),
      Linha<&TfrmeSocial::GeraS2230TSV>(TConstrutor::S2230TSV),
      Linha<&TfrmeSocial::GeraS2250>(TConstrutor::S2250),
      Linha<&TfrmeSocial::GeraS2260>(TConstrutor::S2260),
      Linha<&TfrmeSocial::GeraS2298>(TConstrutor::S2298),
      Linha<&TfrmeSocial::GeraS2299>(TConstrutor::S2299),
      // Workers without employment bond.
      Linha<&TfrmeSocial::GeraS2300>(TConstrutor::S2300),
      Linha<&TfrmeSocial::GeraS2306>(TConstrutor::S2306),
      Linha<&TfrmeSocial::GeraS2399>(TConstrutor::S2399),

      // Exclusion (S-3000).
      Linha<&TfrmeSocial::GeraS3000>(TConstrutor::S3000),

  };
  for (const TLinha& linha : linhas) frm.Construtores.Define(linha.first, linha.second);
}
