#include "esocial/core/evento_collection.h"

#include <gtest/gtest.h>

#include "tests/esocial/evento_teste.h"

namespace {

class TEventoLista : public TEventoTeste {
 public:
  explicit TEventoLista(TVrexeSocial* owner) : owner_seen(owner) {}
  TVrexeSocial* owner_seen;
};

class TListaItem : public TEventoCollectionItem<TEventoLista, TTipoEvento::teS1005> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEventoLista& evtLista() { return Evento(); }
};

}  // namespace

TEST(TEventoCollection, AddCreatesTheEventWithTheListOwner) {
  auto* owner = reinterpret_cast<TVrexeSocial*>(0x1000);
  TEventoCollection<TListaItem> lista(owner);
  TListaItem& item = lista.Add();
  EXPECT_EQ(item.TipoEvento(), TTipoEvento::teS1005);
  EXPECT_EQ(item.evtLista().owner_seen, owner);
  lista.Add();
  EXPECT_EQ(&lista.Items(0), &item);
  EXPECT_EQ(lista.Count(), 2);
}

TEST(TEventoCollection, SetEventoTakesOwnership) {
  TEventoCollection<TListaItem> lista;
  TListaItem& item = lista.Add();
  auto proprio = std::make_unique<TEventoLista>(nullptr);
  TEventoLista* endereco = proprio.get();
  item.SetEvento(std::move(proprio));
  EXPECT_EQ(&item.evtLista(), endereco);
  EXPECT_THROW(item.SetEvento(nullptr), std::invalid_argument);
}
