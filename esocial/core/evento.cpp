/*
 * Builds the event base around its owner, which may be null, and records the alert for an
 * over-long repeated group.
 */
#include "esocial/core/evento.h"

TeSocialEvento::TeSocialEvento(IComponenteeSocial* AVrexeSocial) : FVrexeSocial(AVrexeSocial) {
  FGerador.ArquivoFormatoXML.clear();
}

TeSocialEvento::~TeSocialEvento() = default;

void TeSocialEvento::AlertarOcorrencias(int quantidade, std::string_view grupo, int maximo,
                                        std::string_view descricao) {
  // Equal counts pass: 3 items with maximo 2 alert.
  if (quantidade <= maximo) return;
  FGerador.wAlerta(
      "", grupo, descricao,
      "Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(maximo));
}
