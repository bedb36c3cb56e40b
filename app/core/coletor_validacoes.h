#pragma once
// TColetorValidacoes: every missing or unusable value found while a run is
// prepared becomes one validation line, shown in the validations memo and
// kept in the run's validation text, which the collector owns; a run with
// any line generates nothing, and its result carries the text
// (TResultadoRodada::msgErro).
//
//   TColetorValidacoes v(saida.Linhas(TTextoRodada::Validacoes));
//   v.ChecaCampoObrigatorio("NmCargo", cargo, "");  // a line only when cargo is blank
//   v.Texto();                                      // "NmCargo não informado\r"
//
// A line starts with the header of the event being built ("Evento:S-2200
// Funcionário: ANA "); the event's further lines are indented under it.
// Whoever shows the run owns the lines (the run's output); the collector
// writes them and keeps the text. The event being built is the builder
// state of the run in progress, which the run lends the collector while it
// lives (Acompanha); outside a run the header is the collector's own: the
// last event a run built, or one given (DefineEvento).

#include <string>
#include <utility>

class TLinhas;

class TColetorValidacoes {
 public:
  explicit TColetorValidacoes(TLinhas& linhas) : linhas_(linhas) {}
  TColetorValidacoes(const TColetorValidacoes&) = delete;
  TColetorValidacoes& operator=(const TColetorValidacoes&) = delete;

  // The header of the lines: the event code ("S-2200") and the record
  // described, held by the collector itself.
  void DefineEvento(std::string codigo, std::string descricao);
  // The header follows the event a run builds (its builder state) while the
  // run lives: the run calls this at its start, and Solta at its end, which
  // keeps the last event it built as the collector's own header.
  void Acompanha(const std::string& codigo, const std::string& descricao) {
    codigo_ = &codigo;
    descricao_ = &descricao;
  }
  void Solta() { DefineEvento(*codigo_, *descricao_); }
  // The header's event code and record.
  const std::string& EventoCodigo() const { return *codigo_; }
  const std::string& EventoDescricao() const { return *descricao_; }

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
  std::string codigoProprio_, descricaoProprio_;
  const std::string* codigo_ = &codigoProprio_;
  const std::string* descricao_ = &descricaoProprio_;
};
