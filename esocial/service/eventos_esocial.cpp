/*
 * Saves every event into one folder derived from the current time and the employer, and returns
 * that folder.
 */
#include "esocial/service/eventos_esocial.h"

#include "esocial/service/vrex_esocial.h"
#include "foundation/util/file_utils.h"

TEventoseSocial::TEventoseSocial(TVrexeSocial& AOwner) : TEventos(&AOwner), FOwner(AOwner) {}

std::string TEventoseSocial::SaveToFiles() {
  TConfiguracoeseSocial& cfg = FOwner.Configuracoes();
  // Computed once, so every file of the call lands in the same folder.
  const std::string pasta = EnsureTrailingBackslash(
      cfg.Arquivos().GetPatheSocial(FOwner.Agora(), cfg.Geral().IdEmpregador()));
  TEventos::SaveToFiles(pasta);
  return pasta;
}
