// Mappers of notice, dismissal, reinstatement and harmful-agent exposure.

#include "app/builders/mapeador.h"

namespace {

// The notice-fulfilment indicator accepts "0" to "4" only; any other code is left to Mapeia's
// handling of unlisted codes.
const auto kCumprimentoAviso = TabelaIdentidade<tpCumprParcialAviso>({"0", "1", "2", "3", "4"});
// Each of the four alimony codes has its own value, from "0" for none to "3" for percentage and
// value together.
constexpr TParCodigo<tpPensaoAlim> kPensAlim[] = {
    {"0", tpPensaoAlim::paNaoExistePensaoAlimenticia},
    {"1", tpPensaoAlim::paPercentualDePensaoAlimenticia},
    {"2", tpPensaoAlim::paValorDePensaoAlimenticia},
    {"3", tpPensaoAlim::paPercentualeValordePensaoAlimenticia}};
// Reinstatement types "1" to "5" and "9"; a "6", "7" or "8" is not listed.
const auto kReintegracao = TabelaIdentidade<tpTpReint>({"1", "2", "3", "4", "5", "9"});
// "6" (agreement between the parties) is not a notice the payroll product
// sends.
const auto kTipoDesligamento = TabelaIdentidade<tpTpAvPrevio>({"1", "2", "4", "5"});
// Cancellation reasons "1" to "3" and "9" only.
const auto kCancelaDesligamento = TabelaIdentidade<tpMtvCancAvPrevio>({"1", "2", "3", "9"});
// Nine exposure codes fold onto four grades: "01" to "04" give ge1 to ge4, "05" to "08" give the
// same four again, and "00" gives ge1.
constexpr TParCodigo<tpGrauExp> kGrauExp[] = {
    {"00", tpGrauExp::ge1}, {"01", tpGrauExp::ge1}, {"02", tpGrauExp::ge2},
    {"03", tpGrauExp::ge3}, {"04", tpGrauExp::ge4}, {"05", tpGrauExp::ge1},
    {"06", tpGrauExp::ge2}, {"07", tpGrauExp::ge3}, {"08", tpGrauExp::ge4}};

}  // namespace

tpCumprParcialAviso TApoioConstrucao::BuscaTipoIndicadorCumprimentoAviso(
    const std::string& codigo) {
  return Mapeia(
      *this,
      TTabelaCodigos<tpCumprParcialAviso>{"BuscaTipoIndicadorCumprimentoAviso", kCumprimentoAviso},
      codigo);
}

tpPensaoAlim TApoioConstrucao::BuscaPensAlim(const std::string& codigo) {
  // The one mapper here naming TSemCodigo::Silencioso, with no fallback value given; the others
  // keep the TTabelaCodigos defaults.
  return Mapeia(*this,
                TTabelaCodigos<tpPensaoAlim>{"BuscaPensAlim", kPensAlim, TSemCodigo::Silencioso},
                codigo);
}

tpTpReint TApoioConstrucao::BuscaTipoReintegracao(const std::string& codigo) {
  return Mapeia(*this, TTabelaCodigos<tpTpReint>{"BuscaTipoReintegracao", kReintegracao}, codigo);
}

tpTpAvPrevio TApoioConstrucao::Busca_TipoDesligamento(const std::string& codigo) {
  return Mapeia(*this, TTabelaCodigos<tpTpAvPrevio>{"Busca_TipoDesligamento", kTipoDesligamento},
                codigo);
}

tpMtvCancAvPrevio TApoioConstrucao::Busca_Cancela_TipoDesligamento(const std::string& codigo) {
  return Mapeia(
      *this,
      TTabelaCodigos<tpMtvCancAvPrevio>{"Busca_Cancela_TipoDesligamento", kCancelaDesligamento},
      codigo);
}

tpGrauExp TApoioConstrucao::BuscaGrauExpAgNocivo(const std::string& codigo) {
  return Mapeia(*this, TTabelaCodigos<tpGrauExp>{"BuscaGrauExpAgNocivo", kGrauExp}, codigo);
}
