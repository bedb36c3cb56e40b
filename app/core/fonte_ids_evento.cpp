#include "app/core/fonte_ids_evento.h"

#include "app/core/dm_esocial.h"
#include "app/core/ganchos.h"
#include "esocial/core/evento.h"

std::string TFonteIdsEvento::AtribuiIdEvento(TeSocialEvento& evento,
                                             const std::string& idEmpregador, int sequencial) {
  evento.Id.clear();
  // The installation's root folder holds the employers' Ids; a company open
  // without one keeps them beside its folder.
  ids_.Pasta(dm_.adsc_RAIZ().Connected() ? dm_.adsc_RAIZ().Folder()
                                         : dm_.adsceSocial_EMPRESA().Folder().parent_path());
  const std::string id =
      ids_.Reserva(evento.GerarChaveEsocial(ganchos_.Agora(), idEmpregador, sequencial));
  evento.Id = id;
  evento.Sequencial = std::stoi(id.substr(id.size() - 5));
  return id;
}
