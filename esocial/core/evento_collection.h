#pragma once
// Event lists. Every event type has a list (TS1000Collection, ...) whose items
// each own one event object, created with the list's owner, the eSocial
// component, as the event's owning component:
//
//   class TS1000CollectionItem
//       : public TEventoCollectionItem<TevtInfoEmpregador, TTipoEvento::teS1000> {
//    public:
//     using TEventoCollectionItem::TEventoCollectionItem;
//     TevtInfoEmpregador& evtInfoEmpregador() { return Evento(); }
//   };
//   using TS1000Collection = TEventoCollection<TS1000CollectionItem>;
//
//   TS1000CollectionItem& item = lista.Add();  // creates the event
//   item.evtInfoEmpregador().ideEmpregador.NrInsc = "...";

#include <memory>
#include <stdexcept>

#include "esocial/core/event_types.h"
#include "esocial/core/owned_collection.h"

class IComponenteeSocial;

// One list item: the event type and the event object it owns.
template <class TEvento, TTipoEvento Tipo>
class TEventoCollectionItem {
 public:
  using Evento_t = TEvento;

  explicit TEventoCollectionItem(IComponenteeSocial* owner)
      : FEvento(std::make_unique<TEvento>(owner)) {}
  virtual ~TEventoCollectionItem() = default;
  TEventoCollectionItem(const TEventoCollectionItem&) = delete;
  TEventoCollectionItem& operator=(const TEventoCollectionItem&) = delete;

  TTipoEvento TipoEvento() const { return Tipo; }
  TEvento& Evento() { return *FEvento; }
  const TEvento& Evento() const { return *FEvento; }
  // Puts an event object built elsewhere in place of the item's own; the
  // item takes ownership and frees the one it held.
  void SetEvento(std::unique_ptr<TEvento> evento) {
    if (!evento) throw std::invalid_argument("TEventoCollectionItem::SetEvento: no event");
    FEvento = std::move(evento);
  }

 private:
  std::unique_ptr<TEvento> FEvento;
};

// A list of event items whose Add creates the item and its event.
template <class TItem>
class TEventoCollection : public TOwnedCollection<TItem> {
 public:
  explicit TEventoCollection(IComponenteeSocial* owner = nullptr) : FOwner(owner) {}

  TItem& Add() { return TOwnedCollection<TItem>::Add(std::make_unique<TItem>(FOwner)); }
  TItem& New() { return Add(); }
  IComponenteeSocial* Owner() const { return FOwner; }

 private:
  IComponenteeSocial* FOwner;
};
