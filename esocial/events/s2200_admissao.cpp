#include "esocial/events/s2200_admissao.h"

namespace {

// Kind of the worker and bond writers for the admission.
constexpr int kAdmissao = 2;

}  // namespace

bool TEvtAdmissao::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS2200, IdeEmpregador, [&] {
    GerarIdeEvento2(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarTrabalhador(Trabalhador, "trabalhador", 0, kAdmissao);
    GerarVinculo(Vinculo, kAdmissao);
  });
}
