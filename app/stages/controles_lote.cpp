// The batch page's own controls: the range of the contract changes' step
// and the period kind of the remuneration step, editable only while their
// box is ticked.

#include <charconv>

#include "app/core/dm_esocial.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/prompt.h"
#include "app/stages/etapas_lote.h"
#include "foundation/util/text_utils.h"

namespace {

// Keeps the digits that SomenteNumeros returns and parses them. A blank edit, or a number too
// large for int, reads as 0, because from_chars then leaves the value untouched.
int Inteiro(std::string_view texto) {
  const std::string digitos = SomenteNumeros(texto);
  int v = 0;
  std::from_chars(digitos.data(), digitos.data() + digitos.size(), v);
  return v;
}

}  // namespace

TEtapasLote::TEtapasLote(const TContextoEtapas& etapas) : ctx_(etapas) {
  // The range and the period kind are editable only while their box is ticked.
  const TPaginaLote c = ctx_.PaginaLote();
  // The chained assignment gives both range edits the box's state.
  c.edtFunIni().Enabled = c.edtFunFim().Enabled = c.c_Lote_2206().Checked;
  c.cbbPerApurLote().Enabled = c.c_Lote_1200().Checked;
}

void TEtapasLote::c_Lote_1200Click() {
  const TPaginaLote c = ctx_.PaginaLote();
  c.cbbPerApurLote().Enabled = c.c_Lote_1200().Checked;
}

// Ticking or unticking the box refills both edits from the table's lowest and highest employee,
// discarding what was typed. fun_ini and fun_fim keep those bounds for the exit checks below.
void TEtapasLote::c_Lote_2206PropertiesChange() {
  const TPaginaLote c = ctx_.PaginaLote();
  c.edtFunIni().Enabled = c.c_Lote_2206().Checked;
  c.edtFunFim().Enabled = c.c_Lote_2206().Checked;
  buscaFuncionarioInicialFinal();
  c.edtFunIni().Text = std::to_string(fun_ini);
  c.edtFunFim().Text = std::to_string(fun_fim);
}

void TEtapasLote::buscaFuncionarioInicialFinal() {
  try {
    auto q = ctx_.DM().NovaConsultaDoCatalogo("adsq_MaiorMenorFuncionario");
    q->Open();
    // Reset only after Open succeeded: if the query raises, the previous bounds stay. An empty
    // result leaves both at 0.
    fun_ini = fun_fim = 0;
    if (!q->IsEmpty()) {
      fun_ini = Inteiro(q->FieldByName("MINIMO").AsString());
      fun_fim = Inteiro(q->FieldByName("MAIOR").AsString());
    }
  } catch (const std::exception& e) {
    ctx_.Prompt().Informa(std::string(" Falha ao buscar funcionário inicial e final! Erro: ") +
                          e.what());
  }
}

void TEtapasLote::edtFunIniExit() {
  const TPaginaLote c = ctx_.PaginaLote();
  const int ini = Inteiro(c.edtFunIni().Text), fim = Inteiro(c.edtFunFim().Text);
  // Cleared first, so that a focus request from an earlier exit does not survive a valid entry.
  FocoPedido.clear();
  // An inverted range resets both edits, e.g. 50 to 10 with bounds 3..80 becomes 3 to 80. Only a
  // range in order is checked against the lowest bound.
  if (ini > fim) {
    ctx_.Prompt().Informa(" Funcionário inicial não deve ser maior que funcionário final. ");
    c.edtFunIni().Text = std::to_string(fun_ini);
    c.edtFunFim().Text = std::to_string(fun_fim);
    FocoPedido = "edtFunIni";
  } else if (ini < fun_ini) {
    ctx_.Prompt().Informa(" Funcionário não cadastrado ou demitido. ");
    c.edtFunIni().Text = std::to_string(fun_ini);
    FocoPedido = "edtFunIni";
  }
}

void TEtapasLote::edtFunFimExit() {
  const TPaginaLote c = ctx_.PaginaLote();
  const int ini = Inteiro(c.edtFunIni().Text), fim = Inteiro(c.edtFunFim().Text);
  FocoPedido.clear();
  if (ini > fim) {
    ctx_.Prompt().Informa(" Funcionário final deve ser maior que funcionário inicial. ");
    c.edtFunIni().Text = std::to_string(fun_ini);
    c.edtFunFim().Text = std::to_string(fun_fim);
    FocoPedido = "edtFunFim";
  } else if (fim > fun_fim) {
    ctx_.Prompt().Informa(" Funcionário não cadastrado ou demitido ");
    c.edtFunFim().Text = std::to_string(fun_fim);
    FocoPedido = "edtFunFim";
  }
}
