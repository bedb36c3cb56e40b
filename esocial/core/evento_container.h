#pragma once
// What the event containers (initial, table, non-periodic, periodic) share:
// the record of each saved event file, and the loops that generate and save
// the events of their lists in a fixed order.
//
// A container holds its lists as members and writes
//   void GerarXMLs() { GerarXMLsDasListas(S1000, S1005); }
//   void SaveToFiles(const std::string& pasta, TGeradosCollection& gerados,
//                    TFileBatch* lote = nullptr) {
//     SalvarListas(pasta, gerados, lote, S1000, S1005);
//   }
//   int Count() const { return ContarListas(S1000, S1005); }
//   void Clear() { LimparListas(S1000, S1005); }
// The root container chooses the event folder (employer and day) once per
// save and hands it to each container with its list of generated files.

#include <string>

#include "esocial/core/event_types.h"
#include "esocial/core/owned_collection.h"
#include "foundation/util/file_utils.h"
#include "foundation/util/text_utils.h"

// One event file written by the last save.
struct TGeradosCollectionItem {
  TTipoEvento TipoEvento{};
  std::string PathNome;  // folder + Id digits + "-" + event code + "-" + index, no ".xml"
  std::string XML;       // the event's signed XML
  std::string idEvento;  // the event Id reduced to its digits
};
using TGeradosCollection = TOwnedCollection<TGeradosCollectionItem>;

// Generates every event of each list, lists in the order given, events in
// list order. The first failure propagates and stops the rest.
template <class... Listas>
void GerarXMLsDasListas(Listas&... listas) {
  (
      [&] {
        for (auto& item : listas) item.Evento().GerarXML();
      }(),
      ...);
}

// Saves every event of each list into `pasta` (ending with a delimiter) as
// Id digits + "-" + event code + "-" + index within its list, and records
// each file in `gerados`. The files go into `lote` (committed by its owner),
// or, without one, into a batch of this call committed at its end. On a
// failure the files recorded before it are committed and the error
// propagates.
template <class... Listas>
void SalvarListas(const std::string& pasta, TGeradosCollection& gerados, TFileBatch* lote,
                  Listas&... listas) {
  TFileBatch proprio;
  TFileBatch& destino = lote ? *lote : proprio;
  try {
    (
        [&] {
          int indice = 0;
          for (auto& item : listas) {
            auto& evento = item.Evento();
            std::string digitos = OnlyDigits(evento.Id);
            std::string nome = pasta + digitos + "-" + TipoEventoToText(item.TipoEvento()) + "-" +
                               std::to_string(indice++);
            evento.SaveToFile(nome, destino);
            auto& gerado = gerados.Add();
            gerado.TipoEvento = item.TipoEvento();
            gerado.PathNome = nome;
            gerado.XML = evento.XML();
            gerado.idEvento = digitos;
          }
        }(),
        ...);
  } catch (...) {
    if (!lote) proprio.Commit();
    throw;
  }
  if (!lote) proprio.Commit();
}

template <class... Listas>
int ContarListas(const Listas&... listas) {
  return (0 + ... + listas.Count());
}

template <class... Listas>
void LimparListas(Listas&... listas) {
  (listas.Clear(), ...);
}
