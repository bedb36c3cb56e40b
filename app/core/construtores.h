#pragma once
// The table of builders: how the core (the generation dispatcher, the
// exclusion rule of every builder) reaches the builders, which live in the
// unit above it (app/builders). The start-up object (TInicioPrograma) fills
// it, when it is made, from the builders' table (kTabelaConstrutores, by
// InstalaConstrutores, app/builders/tabela_construtores.h): a row per kind.
// The core calls a builder only through it, with the builders' context
// (contexto_construcao.h), so a builder that is not written yet is one
// missing row, reported when it is called.
//
//   construtores.Define(TConstrutor::S1005, [](TContextoConstrucao& c, const TChaveRegistro& r) {
//     ...;  // builds the record r names from c
//   });
//   construtores.Gera(c, {TConstrutor::S1005, "2"});  // raises when not defined
//
// Every builder takes the key of the record it builds (chave_registro.h)
// and finds its own rows by it.

#include <array>
#include <functional>
#include <string>
#include <string_view>

struct TChaveRegistro;
struct TContextoConstrucao;

// One value per builder operation (GeraS1000 ... GeraS3000).
enum class TConstrutor {
  S1000,
  S1005,
  S1010,
  S1020,
  S1030,
  S1050,
  S1070,
  S1200,
  S1200TSV,
  S1210,
  S1250,
  S1260,
  S1270,
  S1280,
  S1295,
  S1298,
  S1299,
  S1300,
  S2190,
  S2200,
  S2205,
  S2206,
  S2230,
  S2230TSV,
  S2250,
  S2260,
  S2298,
  S2299,
  S2300,
  S2306,
  S2399,
  S3000,
};
inline constexpr int kQuantidadeConstrutores = static_cast<int>(TConstrutor::S3000) + 1;

// The operation's name: "GeraS1000", "GeraS1200TSV".
std::string NomeConstrutor(TConstrutor construtor);
// The code of the event it builds, as the clerk reads it: "S-1000", "S-1200"
// (GeraS1200TSV too).
std::string CodigoEventoConstrutor(TConstrutor construtor);

// The lot group of the event it builds, as a group index (0 initial and
// table events, 1 non-periodic events, 2 periodic events): the service
// refuses a lot whose events are not all of its group.
int GrupoDoConstrutor(TConstrutor construtor);
// The group index's name as the clerk knows its page: "Tabelas", "Não
// Periódicos", "Periódicos".
std::string NomeGrupoLote(int grupo);

// A builder as the core calls it, with the key of the record it builds.
using TFuncaoConstrutor = std::function<void(TContextoConstrucao&, const TChaveRegistro& registro)>;

class TConstrutores {
 public:
  // Puts (or replaces) the builder of a row; tests replace rows with
  // stand-ins to drive the dispatcher.
  void Define(TConstrutor construtor, TFuncaoConstrutor funcao);
  bool Definido(TConstrutor construtor) const;
  // Runs the builder of the key's kind on the record it names; raises
  // std::logic_error naming the operation when the table has no builder for
  // it.
  void Gera(TContextoConstrucao& contexto, const TChaveRegistro& registro) const;
  // The builder `construtor` on a record of another kind: the S-3000 that
  // excludes it (GeraS3000 takes the excluded record's key).
  void Gera(TContextoConstrucao& contexto, TConstrutor construtor,
            const TChaveRegistro& registro) const;

 private:
  std::array<TFuncaoConstrutor, kQuantidadeConstrutores> funcoes_{};
};
