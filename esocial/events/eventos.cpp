/*
 * Fans every TEventos operation out to its four containers in a fixed order: initial, tables,
 * non-periodic, periodic. A save shares one TFileBatch and one Gerados list across all four, so
 * Gerados lists files in container order. The no-folder overloads take the folder from the owning
 * component and return it.
 */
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
  // Without an owner, TipoEmpregador keeps its previous value.
  if (FOwner != nullptr) TipoEmpregador = FOwner->TipoEmpregador();
  Iniciais.GerarXMLs();
  Tabelas.GerarXMLs();
  NaoPeriodicos.GerarXMLs();
  Periodicos.GerarXMLs();
}

void TEventos::SaveToFiles(const std::string& pasta) {
  // One batch for the whole save.
  TFileBatch lote;
  // The batch is committed even when a container throws, so whatever was queued before the failure
  // is still committed. The exception is then rethrown.
  try {
    SaveToFiles(pasta, lote);
  } catch (...) {
    lote.Commit();
    throw;
  }
  lote.Commit();
}

void TEventos::SaveToFiles(const std::string& pasta, TFileBatch& lote) {
  // Gerados is emptied at the start of each save, so it only ever describes this save.
  Gerados.Clear();
  // The trailing delimiter lets the containers append file names directly.
  const std::string destino = EnsureTrailingBackslash(pasta);
  Iniciais.SaveToFiles(destino, Gerados, &lote);
  Tabelas.SaveToFiles(destino, Gerados, &lote);
  NaoPeriodicos.SaveToFiles(destino, Gerados, &lote);
  Periodicos.SaveToFiles(destino, Gerados, &lote);
}

std::string TEventos::PastaDoComponente() const {
  // The folder-less overloads need the component; without it they throw before anything is
  // written.
  if (FOwner == nullptr)
    throw std::logic_error("TEventos::SaveToFiles: sem o componente eSocial, informe a pasta");
  return EnsureTrailingBackslash(FOwner->PastaEventos());
}

std::string TEventos::SaveToFiles() {
  std::string pasta = PastaDoComponente();
  SaveToFiles(pasta);
  return pasta;
}

std::string TEventos::SaveToFiles(TFileBatch& lote) {
  std::string pasta = PastaDoComponente();
  SaveToFiles(pasta, lote);
  return pasta;
}

int TEventos::Count() const {
  return Iniciais.Count() + Tabelas.Count() + NaoPeriodicos.Count() + Periodicos.Count();
}
