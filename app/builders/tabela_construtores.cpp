// The builders of the event kinds: one row per builder. A new builder is one
// row here, in its family's place (the method is declared in
// construtores_eventos.h and defined in its family's file). Each call makes
// the builders over the context the core gives.

#include "app/builders/tabela_construtores.h"

#include "app/builders/construtores_eventos.h"
#include "app/core/construtores.h"

namespace {

struct TLinha {
  TConstrutor construtor;
  void (*gera)(TConstrutoresEventos& b, const std::string& argumento);
};

using B = TConstrutoresEventos;
using S = const std::string&;

constexpr TLinha kLinhas[] = {
    // Employer and establishments.
    {TConstrutor::S1000, [](B& b, S) { b.GeraS1000(); }},
    {TConstrutor::S1005, [](B& b, S) { b.GeraS1005(); }},
    // Table events (S-1010 .. S-1070).
    {TConstrutor::S1010, [](B& b, S) { b.GeraS1010(); }},
    {TConstrutor::S1020, [](B& b, S) { b.GeraS1020(); }},
    {TConstrutor::S1030, [](B& b, S) { b.GeraS1030(); }},
    {TConstrutor::S1050, [](B& b, S) { b.GeraS1050(); }},
    {TConstrutor::S1070, [](B& b, S) { b.GeraS1070(); }},

    // Remuneration and payments (S-1200, S-1210); GeraS1200 takes the
    // worker code.
    {TConstrutor::S1200, [](B& b, S codTrab) { b.GeraS1200(codTrab); }},
    {TConstrutor::S1200TSV, [](B& b, S) { b.GeraS1200TSV(); }},
    {TConstrutor::S1210, [](B& b, S) { b.GeraS1210(); }},

    // Other periodic events (S-1250 .. S-1300).
    {TConstrutor::S1250, [](B& b, S) { b.GeraS1250(); }},
    {TConstrutor::S1260, [](B& b, S) { b.GeraS1260(); }},
    {TConstrutor::S1270, [](B& b, S) { b.GeraS1270(); }},
    {TConstrutor::S1280, [](B& b, S) { b.GeraS1280(); }},
    {TConstrutor::S1295, [](B& b, S) { b.GeraS1295(); }},
    {TConstrutor::S1298, [](B& b, S) { b.GeraS1298(); }},
    {TConstrutor::S1299, [](B& b, S) { b.GeraS1299(); }},
    {TConstrutor::S1300, [](B& b, S) { b.GeraS1300(); }},

    // Worker events (S-2190 .. S-2399).
    {TConstrutor::S2190, [](B& b, S) { b.GeraS2190(); }},
    {TConstrutor::S2200, [](B& b, S) { b.GeraS2200(); }},
    {TConstrutor::S2205, [](B& b, S) { b.GeraS2205(); }},
    {TConstrutor::S2206, [](B& b, S) { b.GeraS2206(); }},
    // Leave, notice, intermittent call, reinstatement and dismissal.
    {TConstrutor::S2230, [](B& b, S) { b.GeraS2230(); }},
    {TConstrutor::S2230TSV, [](B& b, S) { b.GeraS2230TSV(); }},
    {TConstrutor::S2250, [](B& b, S) { b.GeraS2250(); }},
    {TConstrutor::S2260, [](B& b, S) { b.GeraS2260(); }},
    {TConstrutor::S2298, [](B& b, S) { b.GeraS2298(); }},
    {TConstrutor::S2299, [](B& b, S) { b.GeraS2299(); }},
    // Workers without employment bond.
    {TConstrutor::S2300, [](B& b, S) { b.GeraS2300(); }},
    {TConstrutor::S2306, [](B& b, S) { b.GeraS2306(); }},
    {TConstrutor::S2399, [](B& b, S) { b.GeraS2399(); }},

    // Exclusion (S-3000).
    {TConstrutor::S3000, [](B& b, S) { b.GeraS3000(); }},
};
static_assert(std::size(kLinhas) == kQuantidadeConstrutores, "one row per builder");

}  // namespace

void InstalaConstrutores(TConstrutores& construtores) {
  for (const TLinha& linha : kLinhas) {
    construtores.Define(linha.construtor, [gera = linha.gera](TContextoConstrucao& contexto,
                                                              const std::string& argumento) {
      TConstrutoresEventos construtor(contexto);
      gera(construtor, argumento);
    });
  }
}
