// Mappers of the employer and table events: tax classification, incidences
// of the payroll items, suspension of a process, inscription type.

#include "app/builders/mapeador.h"

namespace {

using C = TpClassTrib;
// The payroll product's "05" stands for the eSocial "06"; its "06" means
// nothing.
constexpr TParCodigo<C> kClassTrib[] = {
    {"00", C::ct00}, {"01", C::ct01}, {"02", C::ct02}, {"03", C::ct03}, {"04", C::ct04},
    {"05", C::ct06}, {"07", C::ct07}, {"08", C::ct08}, {"09", C::ct09}, {"10", C::ct10},
    {"11", C::ct11}, {"13", C::ct13}, {"14", C::ct14}, {"21", C::ct21}, {"22", C::ct22},
    {"60", C::ct60}, {"70", C::ct70}, {"80", C::ct80}, {"85", C::ct85}, {"99", C::ct99},
};

// The 28 social-security incidences accepted; codes between them, such as "02" or "33", are not
// listed.
const auto kCodIncCP = TabelaIdentidade<tpCodIncCP>(
    {"00", "01", "11", "12", "13", "14", "15", "16", "21", "22", "23", "24", "25", "26",
     "31", "32", "34", "35", "51", "61", "91", "92", "93", "94", "95", "96", "97", "98"});
// Only five FGTS incidences, so an item coded "31", valid for social security, is not in this
// list.
const auto kCodIncFGTS = TabelaIdentidade<tpCodIncFGTS>({"00", "11", "12", "21", "91"});
const auto kCodIncSIND = TabelaIdentidade<tpCodIncSIND>({"00", "11", "31", "91"});
// Suspension indicators "01" to "14" without "06" and "07", plus "90" and "92".
const auto kIndSusp = TabelaIdentidade<tpIndSusp>(
    {"01", "02", "03", "04", "05", "08", "09", "10", "11", "12", "13", "14", "90", "92"});

// Inscription types "1" to "4" in order: CNPJ, CPF, CAEPF, CNO.
constexpr TParCodigo<tpTpInsc> kTpInsc[] = {{"1", tpTpInsc::tiCNPJ},
                                            {"2", tpTpInsc::tiCPF},
                                            {"3", tpTpInsc::tiCAEPF},
                                            {"4", tpTpInsc::tiCNO}};

}  // namespace

// Shared with the payment builder's earlier-period incidence.
const std::vector<TParCodigo<tpCodIncIRRF>>& CodigosIncidenciaIRRF() {
  // A function-local static, built on the first call and kept for the program's life, so the
  // returned reference stays valid and a caller in another file gets it filled whenever it runs.
  static const auto tabela = TabelaIdentidade<tpCodIncIRRF>(
      {"00", "01", "09", "11", "12", "13", "14", "15", "31", "32", "33", "34",
       "35", "41", "42", "43", "44", "46", "47", "51", "52", "53", "54", "55",
       "61", "62", "63", "64", "70", "71", "72", "73", "74", "75", "76", "77",
       "78", "79", "81", "82", "83", "91", "92", "93", "94", "95"});
  return tabela;
}

// Input "05" returns ct06, so ct05 never comes out of this mapper; codes absent from kClassTrib,
// such as "12", are not mapped by the table.
TpClassTrib TApoioConstrucao::BuscaClassTrib(const std::string& codigo) {
  return Mapeia(*this, TTabelaCodigos<TpClassTrib>{"BuscaClassTrib", kClassTrib}, codigo);
}

tpCodIncCP TApoioConstrucao::CodIncCp(const std::string& codigo) {
  return Mapeia(*this, TTabelaCodigos<tpCodIncCP>{"CodIncCp", kCodIncCP}, codigo);
}

tpCodIncFGTS TApoioConstrucao::codIncFGTS(const std::string& codigo) {
  return Mapeia(*this, TTabelaCodigos<tpCodIncFGTS>{"codIncFGTS", kCodIncFGTS}, codigo);
}

tpCodIncIRRF TApoioConstrucao::codIncIRRF(const std::string& codigo) {
  // Shares its table with BuscaTp1200iaPagAnt, so a code added to CodigosIncidenciaIRRF is
  // accepted by both.
  return Mapeia(*this, TTabelaCodigos<tpCodIncIRRF>{"codIncIRRF", CodigosIncidenciaIRRF()}, codigo);
}

tpCodIncSIND TApoioConstrucao::codIncSIND(const std::string& codigo) {
  return Mapeia(*this, TTabelaCodigos<tpCodIncSIND>{"codIncSIND", kCodIncSIND}, codigo);
}

tpIndSusp TApoioConstrucao::BuscacodSupessaoProcessoJudicial(const std::string& codigo) {
  return Mapeia(*this, TTabelaCodigos<tpIndSusp>{"BuscacodSupessaoProcessoJudicial", kIndSusp},
                codigo);
}

tpTpInsc TApoioConstrucao::BuscaTpInsc(const std::string& codigo) {
  // An unlisted code yields tiCNPJ, the same value as "1", so it cannot be told apart from a real
  // CNPJ afterwards.
  return Mapeia(
      *this,
      TTabelaCodigos<tpTpInsc>{"BuscaTpInsc", kTpInsc, TSemCodigo::Silencioso, tpTpInsc::tiCNPJ},
      codigo);
}
