/*
 * Writes text into a character column of an xbase table, either whole after a width check or cut
 * to the column's width, taking the width from the field's definition.
 */
#include "app/core/texto_coluna.h"

#include "app/core/funcoes_esocial.h"
#include "app/core/tabela_envio.h"
#include "foundation/util/text_utils.h"

bool CabeNaColuna(std::string_view valor, int largura) {
  return Tamanho(TrimRightView(valor)) <= largura;
}

void GravaTextoInteiro(xbase::TTable& tabela, std::string_view coluna, const std::string& valor) {
  xbase::TField f = tabela.FieldByName(coluna);
  const int largura = f.Def().length;
  // The check comes before any write, so when it raises the field keeps its old value.
  if (!CabeNaColuna(valor, largura)) {
    throw EColunaCurta("O valor \"" + valor + "\" não cabe na coluna " + std::string(coluna) +
                       " de " + tabela.TableName() + " (" + std::to_string(largura) +
                       " caracteres); nada foi gravado.");
  }
  f.SetAsString(TrimRightView(valor));
}

void GravaTextoCortado(xbase::TTable& tabela, std::string_view coluna, const std::string& valor) {
  xbase::TField f = tabela.FieldByName(coluna);
  f.SetAsString(CortaTexto(valor, f.Def().length));
}
