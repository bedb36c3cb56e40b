#include "esocial/events/s2205_alt_cadastral.h"

namespace {

// Kind of the worker writer for the registration change: no cpfTrab (it is in
// ideTrabalhador), no indPriEmpr, birth data from layout 2.4.02 on.
constexpr int kAlteracaoCadastral = 1;

}  // namespace

bool TEvtAltCadastral::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS2205, IdeEmpregador, [&] {
    GerarIdeEvento2(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarIdeTrabalhador(IdeTrabalhador);
    AbrirGrupoModoLancamento(TModoLancamento::mlAlteracao);
    FGerador.wCampo(tcDat, "", "dtAlteracao", 10, 10, 1, dtAlteracao);
    GerarTrabalhador(Trabalhador, "dadosTrabalhador", 0, kAlteracaoCadastral);
    FecharGrupoModoLancamento(TModoLancamento::mlAlteracao);
  });
}
