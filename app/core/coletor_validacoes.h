#pragma once
// TColetorValidacoes: every missing or unusable value found while a run is
// prepared becomes one validation line, shown in the validations memo and
// kept in the run's validation text; a run with any line generates nothing.
//
//   TColetorValidacoes v(memo.Lines, sMsgErro, sEvento_Codigo, sEvento_Descricao);
//   v.ChecaCampoObrigatorio("NmCargo", cargo, "");  // a line only when cargo is blank
//
// A line starts with the header of the event being built ("Evento:S-2200
// Funcionário: ANA "); the event's further lines are indented under it. The
// run owns the memo, the text and the event being built; the collector only
// writes to them.

#include <string>

class TLinhas;

class TColetorValidacoes {
 public:
  TColetorValidacoes(TLinhas& linhas, std::string& texto, const std::string& eventoCodigo,
                     const std::string& eventoDescricao)
      : linhas_(linhas), texto_(texto), codigo_(eventoCodigo), descricao_(eventoDescricao) {}

  // Records the line "label message" (" não informado" without a message)
  // when `valor` is blank: in the memo after an empty line, and in the text
  // followed by a carriage return.
  void ChecaCampoObrigatorio(const std::string& rotulo, const std::string& valor,
                             const std::string& mensagem);
  // True when a line of the memo contains the text (never for "").
  bool ChecaValidacaoExiste(const std::string& texto) const;

 private:
  TLinhas& linhas_;
  std::string& texto_;
  const std::string& codigo_;
  const std::string& descricao_;
};
