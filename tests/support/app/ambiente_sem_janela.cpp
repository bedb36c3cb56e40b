/*
 * Resolves the run's folders: a fixed work folder under the company, and the events folder the
 * component's file settings derive from its clock and employer Id.
 */
#include "tests/support/app/ambiente_sem_janela.h"

#include "esocial/service/vrex_esocial.h"

namespace kvtest {

std::string TAmbienteSemJanela::PastaTrabalho() const {
  return (empresa_.Empresa() / "DocseSocial").string();
}

std::string TAmbienteSemJanela::PastaEventos() {
  TConfiguracoeseSocial& cfg = VrexeSocial1().Configuracoes();
  return cfg.Arquivos().GetPatheSocial(VrexeSocial1().Agora(), cfg.Geral().IdEmpregador());
}

}  // namespace kvtest
