// The record kinds of the builders: event code, record-type code TIPO_REG,
// the send row's TIPO, and whether the exclusion page and rectification
// apply. The history reads TIPO_REG back: never renumber a kind.

#include <array>

#include "app/builders/construtor.h"
#include "app/core/tipos_registro.h"

namespace {

using T = TTipoRegistro;

struct TLinhaPerfil {
  TConstrutor construtor;
  TPerfilEvento perfil;
};

// Columns: event, TIPO_REG, TIPO, exclusion leads to S-3000, rectification,
// table event, shows progress, batch group index.
constexpr TLinhaPerfil kPerfis[] = {
    {TConstrutor::S1000, {"S-1000", T::Empregador, "Empresa", false, false, true, true, -1}},
    {TConstrutor::S1005,
     {"S-1005", T::Estabelecimento, "Estabelecimentos/CEI", false, false, true, false, -1}},
    {TConstrutor::S1010, {"S-1010", T::Rubrica, "Rubricas", false, false, true, false, -1}},
    {TConstrutor::S1020, {"S-1020", T::Lotacao, "S-1020", false, false, true, true, -1}},
    {TConstrutor::S1030, {"S-1030", T::Funcao, "Funções ", false, false, true, false, -1}},
    {TConstrutor::S1050, {"S-1050", T::Horario, "FOTABESC", false, false, true, false, -1}},
    {TConstrutor::S1070, {"S-1070", T::Processo, "Processos Jud", false, false, true, false, -1}},
    // S-1200 and S-1210: 52/53 for an employee, 65/66 for a worker without
    // bond, and the payroll month after the TIPO; the builders pass both.
    {TConstrutor::S1200, {"S-1200", T::Remuneracao, "Remuneração ", true, true, false, false, -1}},
    {TConstrutor::S1200TSV,
     {"S-1200", T::RemuneracaoSemVinculo, "Remuneração TSV", true, true, false, false, -1}},
    {TConstrutor::S1210, {"S-1210", T::Pagamentos, "Renum. Pgto ", true, true, false, false, -1}},
    {TConstrutor::S1250,
     {"S-1250", T::AquisicaoProducaoRural, "Aquis. Prod.Rural", true, true, false, false, -1}},
    {TConstrutor::S1260,
     {"S-1260", T::ComercializacaoProducaoRural, "Com. Prod.Rural Física", true, true, false, false,
      -1}},
    {TConstrutor::S1270, {"S-1270", T::Avulsos, "S-1270", true, true, false, false, -1}},
    {TConstrutor::S1280,
     {"S-1280", T::ComplementaresPeriodicos, "S-1280", true, true, false, false, -1}},
    {TConstrutor::S1295,
     {"S-1295", T::Nenhum, "Contigência S-1295", false, false, false, false, -1}},
    {TConstrutor::S1298,
     {"S-1298", T::Nenhum, "Reabertura Periódicos", false, false, false, false, 2}},
    {TConstrutor::S1299, {"S-1299", T::Nenhum, "Fechamento S-1299", false, false, false, false, 2}},
    {TConstrutor::S1300,
     {"S-1300", T::ContribuicaoSindical, "S-1300", true, true, false, false, -1}},
    {TConstrutor::S2190,
     {"S-2190", T::AdmissaoPreliminar, "Funcionário", true, false, false, false, -1}},
    {TConstrutor::S2200, {"S-2200", T::Admissao, "Funcionário", true, true, false, false, -1}},
    {TConstrutor::S2205,
     {"S-2205", T::AlteracaoCadastral, "Funcionário", true, true, false, false, -1}},
    {TConstrutor::S2206,
     {"S-2206", T::AlteracaoContratual, "Funcionário", true, true, false, false, -1}},
    {TConstrutor::S2230, {"S-2230", T::Afastamento, "Afastamento", true, true, false, false, -1}},
    {TConstrutor::S2230TSV,
     {"S-2230", T::AfastamentoSemVinculo, "TSV Afastamento", true, true, false, false, -1}},
    {TConstrutor::S2250, {"S-2250", T::AvisoPrevio, "Aviso Prévio", true, true, false, false, -1}},
    {TConstrutor::S2260, {"S-2260", T::Convocacao, "S-2260", true, true, false, false, 1}},
    {TConstrutor::S2298, {"S-2298", T::Reintegracao, "S-2298", true, true, false, false, 1}},
    {TConstrutor::S2299, {"S-2299", T::Desligamento, "Rescisão", true, true, false, false, 1}},
    {TConstrutor::S2300, {"S-2300", T::InicioSemVinculo, "Autonomo", true, true, false, false, 1}},
    {TConstrutor::S2306,
     {"S-2306", T::AlteracaoSemVinculo, "Autonomo", true, true, false, false, 1}},
    {TConstrutor::S2399, {"S-2399", T::TerminoSemVinculo, "Autonomo", true, true, false, false, 1}},
    // S-3000 keeps the send row of the builder that called it.
    {TConstrutor::S3000, {"S-3000", T::Nenhum, "", false, false, false, false, 1}},
};
static_assert(std::size(kPerfis) == kQuantidadeConstrutores, "one profile per builder");

constexpr bool EmOrdem() {
  for (size_t i = 0; i < std::size(kPerfis); ++i) {
    if (static_cast<size_t>(kPerfis[i].construtor) != i) return false;
  }
  return true;
}
static_assert(EmOrdem(), "the profiles follow the order of TConstrutor");

}  // namespace

const TPerfilEvento& PerfilEvento(TConstrutor construtor) {
  return kPerfis[static_cast<size_t>(construtor)].perfil;
}
