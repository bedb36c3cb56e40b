/*
 * Maps each TConstrutor to its operation name and its builder through arrays indexed by the enum's
 * numeric value. kNomes must list the names in the enum's order and hold exactly
 * kQuantidadeConstrutores entries. The event code is derived from the name, and the lot group from
 * the enum's order. Gera looks up the builder slot and raises when Define never filled it.
 */
#include "app/core/construtores.h"

#include <stdexcept>

#include "app/core/chave_registro.h"

namespace {

constexpr std::array<std::string_view, kQuantidadeConstrutores> kNomes = {
    "GeraS1000", "GeraS1005",    "GeraS1010",    "GeraS1020", "GeraS1030", "GeraS1050", "GeraS1070",
    "GeraS1200", "GeraS1200TSV", "GeraS1210",    "GeraS1250", "GeraS1260", "GeraS1270", "GeraS1280",
    "GeraS1295", "GeraS1298",    "GeraS1299",    "GeraS1300", "GeraS2190", "GeraS2200", "GeraS2205",
    "GeraS2206", "GeraS2230",    "GeraS2230TSV", "GeraS2250", "GeraS2260", "GeraS2298", "GeraS2299",
    "GeraS2300", "GeraS2306",    "GeraS2399",    "GeraS3000",
};

size_t Indice(TConstrutor c) {
  return static_cast<size_t>(c);
}

}  // namespace

std::string NomeConstrutor(TConstrutor construtor) {
  return std::string(kNomes[Indice(construtor)]);
}

std::string CodigoEventoConstrutor(TConstrutor construtor) {
  const std::string nome = NomeConstrutor(construtor);  // "GeraS1200TSV"
  const size_t s = nome.find('S');
  // Example: in "GeraS1200TSV" the first 'S' is at index 4, the next four characters are "1200",
  // giving "S-1200"; the suffix is dropped.
  return "S-" + nome.substr(s + 1, 4);
}

int GrupoDoConstrutor(TConstrutor construtor) {
  // The kinds are in event order: the tables, the periodic events, then the
  // non-periodic ones and the exclusion.
  if (construtor <= TConstrutor::S1070) return 0;
  // S1200 through S1300 give 2. Every later kind, S3000 included, gives 1; S2200, for instance,
  // gives 1.
  if (construtor <= TConstrutor::S1300) return 2;
  return 1;
}

std::string NomeGrupoLote(int grupo) {
  switch (grupo) {
    case 0:
      return "Tabelas";
    case 1:
      return "Não Periódicos";
    // Any index other than 0 or 1 is named as the periodic page.
    default:
      return "Periódicos";
  }
}

void TConstrutores::Define(TConstrutor construtor, TFuncaoConstrutor funcao) {
  funcoes_[Indice(construtor)] = std::move(funcao);
}

bool TConstrutores::Definido(TConstrutor construtor) const {
  // An empty std::function marks a row that Define never filled.
  return static_cast<bool>(funcoes_[Indice(construtor)]);
}

void TConstrutores::Gera(TContextoConstrucao& contexto, const TChaveRegistro& registro) const {
  Gera(contexto, registro.tipo, registro);
}

void TConstrutores::Gera(TContextoConstrucao& contexto, TConstrutor construtor,
                         const TChaveRegistro& registro) const {
  const TFuncaoConstrutor& f = funcoes_[Indice(construtor)];
  if (!f) {
    throw std::logic_error("O gerador " + NomeConstrutor(construtor) +
                           " não está disponível nesta versão do sistema");
  }
  // The key is passed as given, so an exclusion builder receives the excluded record's kind in
  // registro.tipo.
  f(contexto, registro);
}
