// Mappers of the periodic events: payment type, earlier-period incidence,
// simple-taxation indicator, multiple bonds, rubric code, tax allocation of
// a section, and the event type an exclusion names.

#include "app/builders/mapeador.h"
#include "foundation/util/text_utils.h"

namespace {

const auto kTpPgto = TabelaIdentidade<tpTpPgto>({"1", "2", "3", "5", "6", "7", "9"});
constexpr TParCodigo<tpIndSimples> kIndSimples[] = {{"1", tpIndSimples::idsIntegralmente},
                                                    {"2", tpIndSimples::idsNaosubstituida},
                                                    {"3", tpIndSimples::idsConcomitante}};
const auto kIndMV = TabelaIdentidade<tpIndMV>({"1", "2", "3"});

using T = TTipoEvento;
// The exclusion page's items that name an event eSocial lets an S-3000
// exclude: every periodic and non-periodic kind the page offers (S-1260,
// S-1270, S-1280, S-2210, S-2220, S-2399 and S-2400 included). The table
// kinds are excluded by their own event, and the reopening and closing of a
// period, the totals request and the exclusion itself are not excludable.
constexpr TParCodigo<TTipoEvento> kEventoExclusao[] = {
    {"S1200", T::teS1200}, {"S1202", T::teS1202}, {"S1207", T::teS1207}, {"S1210", T::teS1210},
    {"S1220", T::teS1220}, {"S1250", T::teS1250}, {"S1260", T::teS1260}, {"S1270", T::teS1270},
    {"S1280", T::teS1280}, {"S1300", T::teS1300}, {"S2190", T::teS2190}, {"S2200", T::teS2200},
    {"S2205", T::teS2205}, {"S2206", T::teS2206}, {"S2210", T::teS2210}, {"S2220", T::teS2220},
    {"S2230", T::teS2230}, {"S2240", T::teS2240}, {"S2241", T::teS2241}, {"S2250", T::teS2250},
    {"S2260", T::teS2260}, {"S2298", T::teS2298}, {"S2299", T::teS2299}, {"S2300", T::teS2300},
    {"S2305", T::teS2305}, {"S2306", T::teS2306}, {"S2399", T::teS2399}, {"S2400", T::teS2400}};

}  // namespace

tpTpPgto TApoioConstrucao::BuscaTpPgto1210(int64_t tpPgto) {
  return Mapeia(*this, TTabelaCodigos<tpTpPgto>{"BuscaTpPgto1210", kTpPgto},
                std::to_string(tpPgto));
}

tpCodIncIRRF TApoioConstrucao::BuscaTp1200iaPagAnt(const std::string& codigo) {
  return Mapeia(*this, TTabelaCodigos<tpCodIncIRRF>{"BuscaTp1200iaPagAnt", CodigosIncidenciaIRRF()},
                codigo);
}

tpIndSimples TApoioConstrucao::BuscatpIndSimples(const std::string& codigo) {
  return Mapeia(*this, TTabelaCodigos<tpIndSimples>{"BuscatpIndSimples", kIndSimples}, codigo);
}

tpIndMV TApoioConstrucao::BuscaINdMultiploVinculos(const std::string& codigo) {
  return Mapeia(*this, TTabelaCodigos<tpIndMV>{"BuscaINdMultiploVinculos", kIndMV}, codigo);
}

std::optional<TTipoEvento> TApoioConstrucao::BuscaTipoEventoExclusao(int item) {
  const std::vector<std::string>& itens = Entrada().eventosExclusao;
  const std::string texto =
      item >= 0 && item < static_cast<int>(itens.size()) ? itens[static_cast<size_t>(item)] : "";
  TTabelaCodigos<TTipoEvento> tabela{"BuscaTipoEventoExclusao", kEventoExclusao};
  if (std::optional<TTipoEvento> tipo = Procura(tabela, texto)) return tipo;
  ChecaCampoObrigatorio("BuscaTipoEventoExclusao", "", texto + " Não Configurado");
  return std::nullopt;
}

std::string TApoioConstrucao::Busca_CodRubr(const std::string& codigoEvento) {
  xbase::TTable& eventos = DM().adst_EVENTOS();
  if (!eventos.Locate({"CODIGO_EVE"}, {xbase::TValue(codigoEvento)})) {
    ChecaCampoObrigatorio("Busca_CodRubr", "", codigoEvento);
    return {};
  }
  // An item without its eSocial code cannot be sent: every event that
  // carries items stops on the line rather than send an empty codRubr.
  std::string codigo = TrimText(eventos.FieldByName("CD_ESOCIAL").AsString());
  if (codigo.empty()) ChecaCampoObrigatorio("codRubr incorreta ", "", codigoEvento);
  return codigo;
}

std::string TApoioConstrucao::BuscaLotacaoSecao(const std::string& secao) {
  xbase::TTable& secoes = DM().adst_SECAO();
  if (!secoes.Locate({"CODIGO_SEC"}, {xbase::TValue(secao)})) return secao;
  auto sefip = [&] { return secoes.FieldByName("SEFIP").AsString() == "S"; };
  if (sefip()) return secoes.FieldByName("CD_ESOCIAL").AsString();
  // A section outside the SEFIP takes the allocation of the first SEFIP
  // section (the last section when there is none).
  secoes.First();
  while (!sefip()) {
    secoes.Next();
    if (secoes.Eof()) {
      secoes.Last();
      break;
    }
  }
  return secoes.FieldByName("CD_ESOCIAL").AsString();
}
