/*
 * Chooses production or restricted production from the shortcut or from the ESOCIAL flag of the
 * current DADOS row.
 */
#include "app/core/ambiente_envio.h"

#include "app/core/dm_esocial.h"
#include "foundation/util/text_utils.h"

TpcnTipoAmbiente BuscaTpAmb(TDMeSocial& dm, TAtalho atalho) {
  xbase::TTable& dados = dm.adst_DADOS();
  // At Eof the flag is not read, so only the shortcut can choose production.
  const bool producao = atalho == TAtalho::ConsultaProtocoloProducao ||
                        (!dados.Eof() && TrimText(dados.FieldByName("ESOCIAL").AsString()) == "P");
  return producao ? TpcnTipoAmbiente::taProducao : TpcnTipoAmbiente::taHomologacao;
}
