// The folders of a run's documents as this window's settings put them: the
// company's work folder and the component's event folder (the run empties
// and archives them: app/run/arquivos_rodada.h).

#include "app/window/frm_esocial.h"
#include "foundation/util/file_utils.h"

std::string TfrmeSocial::PastaTrabalho() const {
  return EnsureTrailingBackslash(PastaEmpresa()) + "DocseSocial";
}

std::string TfrmeSocial::PastaEventos() {
  TConfiguracoeseSocial& cfg = VrexeSocial1().Configuracoes();
  return cfg.Arquivos().GetPatheSocial(VrexeSocial1().Agora(), cfg.Geral().IdEmpregador());
}
