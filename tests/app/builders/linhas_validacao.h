#pragma once
// The validation lines a builder recorded, without the event header that
// starts the first line of an event and the blanks that indent the others:
// {"natRubr não informado", "CodIncCp 77"}.

#include <string>
#include <vector>

#include "app/window/frm_esocial.h"
#include "foundation/util/text_utils.h"

namespace kvtest {

inline std::vector<std::string> LinhasDeValidacao(const TfrmeSocial& frm) {
  const TColetorValidacoes& coletor = frm.ColetorValidacoes();
  const std::string cabecalho =
      "Evento:" + coletor.EventoCodigo() + " " + TrimText(coletor.EventoDescricao()) + " ";
  const std::string& texto = frm.ColetorValidacoes().Texto();
  std::vector<std::string> linhas;
  size_t inicio = 0;
  for (size_t fim; (fim = texto.find('\r', inicio)) != std::string::npos; inicio = fim + 1) {
    std::string linha = texto.substr(inicio, fim - inicio);
    if (linha.rfind(cabecalho, 0) == 0) linha.erase(0, cabecalho.size());
    linhas.push_back(TrimText(linha));
  }
  return linhas;
}

}  // namespace kvtest
