#pragma once
// The dispatcher's table walks (S-1000 .. S-1070): each walks its register's
// rows and builds the record of every row that is due, by its key; the
// walks of S-1010 and S-1030 go on over several runs, from the row the
// input names to their cap.

#include "app/core/rodada_dados.h"

namespace geracao {

struct TGeracao;

void PercorreS1000(TGeracao& amb, const TEntradaRodada& e);
void PercorreS1005(TGeracao& amb, const TEntradaRodada& e);
void PercorreS1010(TGeracao& amb, const TEntradaRodada& e);
void PercorreS1020(TGeracao& amb, const TEntradaRodada& e);
void PercorreS1030(TGeracao& amb, const TEntradaRodada& e);
void PercorreS1050(TGeracao& amb, const TEntradaRodada& e);
void PercorreS1070(TGeracao& amb, const TEntradaRodada& e);

}  // namespace geracao
