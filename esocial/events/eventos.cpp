#include "esocial/events/eventos.h"

#include "foundation/util/file_utils.h"

TEventos::TEventos(TVrexeSocial* AOwner)
    : Iniciais(AOwner), Tabelas(AOwner), NaoPeriodicos(AOwner), Periodicos(AOwner) {}

void TEventos::Clear() {
  Iniciais.Clear();
  Tabelas.Clear();
  NaoPeriodicos.Clear();
  Periodicos.Clear();
  Gerados.Clear();
}

void TEventos::GerarXMLs() {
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

int TEventos::Count() const {
  return Iniciais.Count() + Tabelas.Count() + NaoPeriodicos.Count() + Periodicos.Count();
}
