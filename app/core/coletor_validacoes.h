#pragma once
// TColetorValidacoes: every missing or unusable value found while a run is
// prepared becomes one validation line, shown in the validations memo and
// kept in the run's validation text, which the collector owns; a run with
// any line generates nothing, and its result carries the text
// (TResultadoRodada::msgErro).
//
//   TColetorValidacoes v(memo.Lines, sEvento_Codigo, sEvento_Descricao);
//   v.ChecaCampoObrigatorio("NmCargo", cargo, "");  // a line only when cargo is blank
//   v.Texto();                                      // "NmCargo não informado\r"
//
// A line starts with the header of the event being built ("Evento:S-2200
// Funcionário: ANA "); the event's further lines are indented under it. The
// window owns the memo and the event being built (the builder state); the
// collector writes the memo and keeps the text.

#include <string>
#include <utility>

class TLinhas;

class TColetorValidacoes {
 public:
  TColetorValidacoes(TLinhas& linhas, const std::string& eventoCodigo,
                     const std::string& eventoDescricao)
      : linhas_(linhas), codigo_(eventoCodigo), descricao_(eventoDescricao) {}

  // Records the line "label message" (" não informado" without a message)
  // when `valor` is blank: in the memo after an empty line, and in the text
  // followed by a carriage return.
  void ChecaCampoObrigatorio(const std::string& rotulo, const std::string& valor,
                             const std::string& mensagem);
  // True when a line of the memo contains the text (never for "").
  bool ChecaValidacaoExiste(const std::string& texto) const;

  // The validation text: each line followed by a carriage return ("" when
  // there is none).
  const std::string& Texto() const { return texto_; }
  // Whether the text holds a line (blanks do not count).
  bool HaValidacoes() const;
  // A press starts the text afresh; a walk of runs (each started afresh)
  // puts back the text of all of them when it ends.
  void Limpa() { texto_.clear(); }
  void DefineTexto(std::string texto) { texto_ = std::move(texto); }

 private:
  TLinhas& linhas_;
  std::string texto_;
  const std::string& codigo_;
  const std::string& descricao_;
};
