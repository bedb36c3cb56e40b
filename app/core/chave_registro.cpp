// A record's key: its rows in the history and its name for the clerk.

#include "app/core/chave_registro.h"

#include "app/core/atalhos_registro.h"
#include "app/core/tipos_registro.h"
#include "foundation/util/text_utils.h"

TRegistroNoHistorico TChaveRegistro::Chave() const {
  const TAtalhoRegistro* a = AtalhoDoConstrutor(tipo);
  if (!a) return {};
  TRegistroNoHistorico chave;
  chave.tipoReg = Numero(a->tipoReg);
  chave.registro = codigo;
  if (const int trabalhador = TipoRegTrabalhador()) {
    chave.tipoReg = trabalhador;
    if (!PeriodoDoEvento().empty()) chave.periodo = PeriodoDoEvento();
  }
  return chave;
}

std::string TChaveRegistro::PeriodoDoEvento() const {
  const std::string mes = TrimText(periodo);
  return TrimText(indApuracao) == "2" ? mes.substr(0, 4) : mes;
}

int TChaveRegistro::TipoRegTrabalhador() const {
  using T = TTipoRegistro;
  const bool empregado = tipoTrabalhador == "F";
  if (tipo == TConstrutor::S1200)
    return Numero(empregado ? T::Remuneracao : T::RemuneracaoSemVinculo);
  if (tipo == TConstrutor::S1210)
    return Numero(empregado ? T::Pagamentos : T::PagamentosSemVinculo);
  return 0;
}

std::string TChaveRegistro::Nome() const {
  const TAtalhoRegistro* a = AtalhoDoConstrutor(tipo);
  return a ? ::NomeRegistro(Numero(a->codigo), codigo) : NomeConstrutor(tipo) + " " + codigo;
}
