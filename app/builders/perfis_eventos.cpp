// The record kinds of the builders: event code, record-type code TIPO_REG,
// the send row's TIPO, and whether the exclusion page and rectification
// apply. The history reads TIPO_REG back: never renumber a kind.

#include <array>

#include "app/builders/construtor.h"

namespace {

struct TLinhaPerfil {
  TConstrutor construtor;
  TPerfilEvento perfil;
};

// Columns: event, TIPO_REG, TIPO, exclusion leads to S-3000, rectification,
// table event, shows progress, batch group index.
constexpr TLinhaPerfil kPerfis[] = {
    {TConstrutor::S1000, {"S-1000", 56, "Empresa", false, false, true, true, -1}},
    {TConstrutor::S1005, {"S-1005", 57, "Estabelecimentos/CEI", false, false, true, false, -1}},
    {TConstrutor::S1010, {"S-1010", 49, "Rubricas", false, false, true, false, -1}},
    {TConstrutor::S1020, {"S-1020", 47, "S-1020", false, false, true, true, -1}},
    {TConstrutor::S1030, {"S-1030", 48, "Funções ", false, false, true, false, -1}},
    {TConstrutor::S1050, {"S-1050", 50, "FOTABESC", false, false, true, false, -1}},
    {TConstrutor::S1070, {"S-1070", 55, "Processos Jud", false, false, true, false, -1}},
    // S-1200 and S-1210: 52/53 for an employee, 65/66 for a worker without
    // bond, and the payroll month after the TIPO; the builders pass both.
    {TConstrutor::S1200, {"S-1200", 52, "Remuneração ", true, true, false, false, -1}},
    {TConstrutor::S1200TSV, {"S-1200", 65, "Remuneração TSV", true, true, false, false, -1}},
    {TConstrutor::S1210, {"S-1210", 53, "Renum. Pgto ", true, true, false, false, -1}},
    {TConstrutor::S1250, {"S-1250", 76, "Aquis. Prod.Rural", true, true, false, false, -1}},
    {TConstrutor::S1260, {"S-1260", 77, "Com. Prod.Rural Física", true, true, false, false, -1}},
    {TConstrutor::S1270, {"S-1270", 73, "S-1270", true, true, false, false, -1}},
    {TConstrutor::S1280, {"S-1280", 74, "S-1280", true, true, false, false, -1}},
    {TConstrutor::S1295, {"S-1295", 0, "Contigência S-1295", false, false, false, false, -1}},
    {TConstrutor::S1298, {"S-1298", 0, "Reabertura Periódicos", false, false, false, false, 2}},
    {TConstrutor::S1299, {"S-1299", 0, "Fechamento S-1299", false, false, false, false, 2}},
    {TConstrutor::S1300, {"S-1300", 75, "S-1300", true, true, false, false, -1}},
    {TConstrutor::S2190, {"S-2190", 78, "Funcionário", true, false, false, false, -1}},
    {TConstrutor::S2200, {"S-2200", 51, "Funcionário", true, true, false, false, -1}},
    {TConstrutor::S2205, {"S-2205", 58, "Funcionário", true, true, false, false, -1}},
    {TConstrutor::S2206, {"S-2206", 59, "Funcionário", true, true, false, false, -1}},
    {TConstrutor::S2230, {"S-2230", 64, "Afastamento", true, true, false, false, -1}},
    {TConstrutor::S2230TSV, {"S-2230", 72, "TSV Afastamento", true, true, false, false, -1}},
    {TConstrutor::S2250, {"S-2250", 62, "Aviso Prévio", true, true, false, false, -1}},
    {TConstrutor::S2260, {"S-2260", 67, "S-2260", true, true, false, false, 1}},
    {TConstrutor::S2298, {"S-2298", 68, "S-2298", true, true, false, false, 1}},
    {TConstrutor::S2299, {"S-2299", 63, "Rescisão", true, true, false, false, 1}},
    {TConstrutor::S2300, {"S-2300", 61, "Autonomo", true, true, false, false, 1}},
    {TConstrutor::S2306, {"S-2306", 79, "Autonomo", true, true, false, false, 1}},
    {TConstrutor::S2399, {"S-2399", 80, "Autonomo", true, true, false, false, 1}},
    // S-3000 keeps the send row of the builder that called it.
    {TConstrutor::S3000, {"S-3000", 0, "", false, false, false, false, 1}},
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
