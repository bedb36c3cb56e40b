#pragma once
// The history's last row while its protocol waits for an answer: the one
// start-up asks the clerk to query (" Favor Consulta Retorno "), and whose
// answer lets "Gerar" send again. It is looked up by the history's own
// numbering (COD_REG), never taken from the row another read left current
// (a shortcut's preparation leaves the history on its record's rows), and
// the history table is left where it was.
//
//   if (const auto linha = UltimaLinhaSemResposta(historico)) linha->protocolo;

#include <cstdint>
#include <optional>
#include <string>

class THistorico;

struct TLinhaSemResposta {
  int64_t codReg = 0;
  std::string protocolo, evento, tipo, registro;  // trimmed
};

// The last history row, when it holds a protocol and no answer (COD_RET);
// none for an empty history or one whose last row is answered.
std::optional<TLinhaSemResposta> UltimaLinhaSemResposta(THistorico& historico);
