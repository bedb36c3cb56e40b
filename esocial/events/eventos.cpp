#include "esocial/events/eventos.h"

#include <stdexcept>

#include "foundation/util/file_utils.h"

TEventos::TEventos(IComponenteeSocial* AOwner)
    : Iniciais(AOwner),
      Tabelas(AOwner),
      NaoPeriodicos(AOwner),
      Periodicos(AOwner),
      FOwner(AOwner) {}

void TEventos::Clear() {
  Iniciais.Clear();
  Tabelas.Clear();
  NaoPeriodicos.Clear();
  Periodicos.Clear();
  Gerados.Clear();
}

void TEventos::GerarXMLs() {
  if (FOwner != nullptr) TipoEmpregador = FOwner->TipoEmpregador();
  Iniciais.GerarXMLs();
  Tabelas.GerarXMLs();
  NaoPeriodicos.GerarXMLs();
  Periodicos.GerarXMLs();
}

void TEventos::SaveToFiles(const std::string& pasta) {
  Gerados.Clear();
  const std::string destino = EnsureTrailingBackslash(pasta);
  Iniciais.SaveToFiles(destino, Gerados);
  Tabelas.SaveToFiles(destino, Gerados);
  NaoPeriodicos.SaveToFiles(destino, Gerados);
  Periodicos.SaveToFiles(destino, Gerados);
}

std::string TEventos::SaveToFiles() {
  if (FOwner == nullptr)
    throw std::logic_error("TEventos::SaveToFiles: sem o componente eSocial, informe a pasta");
  const std::string pasta = EnsureTrailingBackslash(FOwner->PastaEventos());
  SaveToFiles(pasta);
  return pasta;
}

int TEventos::Count() const {
  return Iniciais.Count() + Tabelas.Count() + NaoPeriodicos.Count() + Periodicos.Count();
}
