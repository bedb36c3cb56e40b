#pragma once
// The union affiliation list of a worker contract, shared by the admission
// (S-2200) and the contract change (S-2206): the schema allows two.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "esocial/core/evento.h"

// Two more affiliations on a contract that holds one: all three are written and
// one alert tells of the excess.
inline void EsperarTresFiliacoesComUmAlerta(TeSocialEvento& evento, TFiliacaoSindical& filiacoes) {
  filiacoes.Add().CnpjSindTrab = "07526557000100";
  filiacoes.Add().CnpjSindTrab = "45997418000153";
  evento.GerarXML();
  EXPECT_THAT(evento.XML(), ::testing::HasSubstr("<cnpjSindTrab>45997418000153</cnpjSindTrab>"));
  ASSERT_EQ(evento.Gerador().ListaDeAlertas.size(), 1u);
  EXPECT_THAT(
      evento.Gerador().ListaDeAlertas[0],
      ::testing::EndsWith("<infoContrato> ID:/filiacaoSindical(Lista de Filiação Sindical) "
                          "- Número de ocorrências maior que o máximo permitido - Máximo 2."));
}
