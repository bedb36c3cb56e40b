// The builders of the event kinds: one row per builder. A new builder is one
// row here, in its family's place (the method is declared in
// construtores_eventos.h and defined in its family's file). Each call makes
// the builders over the context the core gives and puts them on the rows of
// the record it names before the builder reads any (EncontraRegistro): a key
// that names no record builds nothing.

#include "app/builders/tabela_construtores.h"

#include "app/builders/construtores_eventos.h"
#include "app/builders/localiza_registro.h"
#include "app/core/chave_registro.h"
#include "app/core/construtores.h"

namespace {

// A row of the builders' table: the kind and the builder that makes it.
struct TLinhaConstrutor {
  TConstrutor construtor;
  void (TConstrutoresEventos::*gera)(const TChaveRegistro& registro);
};

using B = TConstrutoresEventos;

constexpr TLinhaConstrutor kTabelaConstrutores[] = {
    // Employer and establishments.
    {TConstrutor::S1000, &B::GeraS1000},
    {TConstrutor::S1005, &B::GeraS1005},
    // Table events (S-1010 .. S-1070).
    {TConstrutor::S1010, &B::GeraS1010},
    {TConstrutor::S1020, &B::GeraS1020},
    {TConstrutor::S1030, &B::GeraS1030},
    {TConstrutor::S1050, &B::GeraS1050},
    {TConstrutor::S1070, &B::GeraS1070},

    // Remuneration and payments (S-1200, S-1210).
    {TConstrutor::S1200, &B::GeraS1200},
    {TConstrutor::S1200TSV, &B::GeraS1200TSV},
    {TConstrutor::S1210, &B::GeraS1210},

    // Other periodic events (S-1250 .. S-1300).
    {TConstrutor::S1250, &B::GeraS1250},
    {TConstrutor::S1260, &B::GeraS1260},
    {TConstrutor::S1270, &B::GeraS1270},
    {TConstrutor::S1280, &B::GeraS1280},
    {TConstrutor::S1295, &B::GeraS1295},
    {TConstrutor::S1298, &B::GeraS1298},
    {TConstrutor::S1299, &B::GeraS1299},
    {TConstrutor::S1300, &B::GeraS1300},

    // Worker events (S-2190 .. S-2399).
    {TConstrutor::S2190, &B::GeraS2190},
    {TConstrutor::S2200, &B::GeraS2200},
    {TConstrutor::S2205, &B::GeraS2205},
    {TConstrutor::S2206, &B::GeraS2206},
    // Leave, notice, intermittent call, reinstatement and dismissal.
    {TConstrutor::S2230, &B::GeraS2230},
    {TConstrutor::S2230TSV, &B::GeraS2230TSV},
    {TConstrutor::S2250, &B::GeraS2250},
    {TConstrutor::S2260, &B::GeraS2260},
    {TConstrutor::S2298, &B::GeraS2298},
    {TConstrutor::S2299, &B::GeraS2299},
    // Workers without employment bond.
    {TConstrutor::S2300, &B::GeraS2300},
    {TConstrutor::S2306, &B::GeraS2306},
    {TConstrutor::S2399, &B::GeraS2399},

    // Exclusion (S-3000).
    {TConstrutor::S3000, &B::GeraS3000},
};
static_assert(std::size(kTabelaConstrutores) == kQuantidadeConstrutores, "one row per builder");

// Runs the row's builder on the record `registro` names, over the builders
// made on the core's context. A record of the builder's own kind is found
// first; the S-3000 that excludes another kind's record reads the rows that
// kind's builder found.
void ConstroiPelaTabela(const TLinhaConstrutor& linha, TContextoConstrucao& contexto,
                        const TChaveRegistro& registro) {
  TConstrutoresEventos construtor(contexto);
  if (registro.tipo == linha.construtor && !EncontraRegistro(construtor, registro)) return;
  (construtor.*linha.gera)(registro);
}

}  // namespace

void InstalaConstrutores(TConstrutores& construtores) {
  for (const TLinhaConstrutor& linha : kTabelaConstrutores) {
    construtores.Define(linha.construtor,
                        [&linha](TContextoConstrucao& contexto, const TChaveRegistro& registro) {
                          ConstroiPelaTabela(linha, contexto, registro);
                        });
  }
}
