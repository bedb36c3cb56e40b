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
  // One batch for the whole save: one flush for every file.
  TFileBatch lote;
  try {
    Iniciais.SaveToFiles(destino, Gerados, &lote);
    Tabelas.SaveToFiles(destino, Gerados, &lote);
    NaoPeriodicos.SaveToFiles(destino, Gerados, &lote);
    Periodicos.SaveToFiles(destino, Gerados, &lote);
  } catch (...) {
    lote.Commit();
    throw;
  }
  lote.Commit();
}

std::string TEventos::SaveToFiles() {
  if (FOwner == nullptr)
    throw std::logic_error("TEventos::SaveToFiles: sem o componente eSocial, informe a pasta");
  std::string pasta = EnsureTrailingBackslash(FOwner->PastaEventos());
  SaveToFiles(pasta);
  return pasta;
}

int TEventos::Count() const {
  return Iniciais.Count() + Tabelas.Count() + NaoPeriodicos.Count() + Periodicos.Count();
}
