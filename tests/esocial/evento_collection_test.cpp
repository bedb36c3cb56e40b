/*
 * Tests the typed event lists and the helpers that handle several lists at once. Each item type is
 * bound by template arguments to an event class and an event type. Add creates the item's event
 * and passes it the list's owner, and SetEvento replaces that event with one the item then owns.
 * The container test generates, counts, saves and clears two lists, checking file names numbered
 * per list in argument order.
 */
#include "esocial/core/evento_collection.h"

#include <gtest/gtest.h>

#include "tests/esocial/evento_teste.h"

namespace {

class TEventoLista : public TEventoTeste {
 public:
  // Records the owner it receives, so the test can see what the collection passed.
  explicit TEventoLista(IComponenteeSocial* owner) : owner_seen(owner) {}
  IComponenteeSocial* owner_seen;
};

class TListaItem : public TEventoCollectionItem<TEventoLista, TTipoEvento::teS1005> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEventoLista& evtLista() { return Evento(); }
};

}  // namespace

TEST(TEventoCollection, AddCreatesTheEventWithTheListOwner) {
  // The pointer is never dereferenced, only compared.
  auto* owner = reinterpret_cast<IComponenteeSocial*>(0x1000);
  TEventoCollection<TListaItem> lista(owner);
  TListaItem& item = lista.Add();
  EXPECT_EQ(item.TipoEvento(), TTipoEvento::teS1005);
  EXPECT_EQ(item.evtLista().owner_seen, owner);
  lista.Add();
  // The first item keeps its address after a second Add.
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
  // A null event is refused with std::invalid_argument.
  EXPECT_THROW(item.SetEvento(nullptr), std::invalid_argument);
}

#include "esocial/core/evento_container.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace {

class TEventoFixo : public TEventoTeste {
 public:
  explicit TEventoFixo(IComponenteeSocial*) {}
  bool GerarXML() override {
    Id = "ID1123456780000002019030514070900001";
    FXML = "<eSocial>\n<a>é</a></eSocial>";  // stored as generated, no signing
    return true;
  }
};
class TItemA : public TEventoCollectionItem<TEventoFixo, TTipoEvento::teS1200> {
  using TEventoCollectionItem::TEventoCollectionItem;
};
class TItemB : public TEventoCollectionItem<TEventoFixo, TTipoEvento::teS1210> {
  using TEventoCollectionItem::TEventoCollectionItem;
};

}  // namespace

TEST(EventoContainer, GeneratesAndSavesListsInOrderWithIndexesPerList) {
  kvtest::ScratchDir pasta;
  TEventoCollection<TItemA> s1200;
  TEventoCollection<TItemB> s1210;
  s1210.Add();
  s1210.Add();
  s1200.Add();
  // Counts the items across all lists: 1 + 2 = 3.
  EXPECT_EQ(ContarListas(s1200, s1210), 3);
  GerarXMLsDasListas(s1200, s1210);
  TGeradosCollection gerados;
  // Entries follow argument order (S-1200 before S-1210), not creation order. The index restarts
  // per list, and each name is the Id without "ID", then the code and the index.
  SalvarListas(pasta.path().string() + "/", gerados, nullptr, s1200, s1210);
  ASSERT_EQ(gerados.Count(), 3);
  const std::string digitos = "1123456780000002019030514070900001";
  EXPECT_EQ(gerados[0].PathNome, pasta.path().string() + "/" + digitos + "-S-1200-0");
  EXPECT_EQ(gerados[1].PathNome, pasta.path().string() + "/" + digitos + "-S-1210-0");
  EXPECT_EQ(gerados[2].PathNome, pasta.path().string() + "/" + digitos + "-S-1210-1");
  EXPECT_EQ(gerados[2].TipoEvento, TTipoEvento::teS1210);
  EXPECT_EQ(gerados[0].idEvento, digitos);
  // The saved file turns "\n" into "\r\n", ends with "\r\n" and keeps the é unchanged.
  EXPECT_EQ(kvtest::FileText(gerados[1].PathNome + ".xml"), "<eSocial>\r\n<a>é</a></eSocial>\r\n");
  LimparListas(s1200, s1210);
  EXPECT_EQ(ContarListas(s1200, s1210), 0);
}
