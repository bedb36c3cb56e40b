/*
 * Checks the shared collection and group types, first at compile time and then at run time. Static
 * asserts pin down each collection's element type, the base classes the events rely on, virtual
 * destructors, and that collections are random-access ranges. The TOwnedCollection tests use
 * Counted to check several things: items keep their address as the list grows, order is kept after
 * a Delete, Delete, Clear and destruction free items, bad indexes throw, and derived items are
 * held. The remaining tests check that optional groups appear only when read, and that new items
 * and groups start empty.
 */
#include "esocial/core/common.h"

#include <algorithm>
#include <memory>
#include <ranges>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Counts live instances, to see that a collection frees what it owns.
struct Counted {
  // Shared by all instances: the default constructor adds one and the destructor takes one away. A
  // test reads it before and after an operation to see how many objects that operation created or
  // destroyed.
  static inline int alive = 0;
  int value = 0;
  Counted() { ++alive; }
  ~Counted() { --alive; }
};

// True only when the collection's value_type is exactly Item, so pairing a collection with the
// wrong item type stops compilation at the assert that uses it.
template <class Collection, class Item>
constexpr bool Holds = std::is_same_v<typename Collection::value_type, Item>;

// Each pair below ties a collection to the item type its Add and indexing hand out.
static_assert(Holds<TDependenteCollection, TDependenteCollectionItem>);
static_assert(Holds<TDescAtividadeCollection, TDescAtividadeCollectionItem>);
static_assert(Holds<TEpiCollection, TEpiCollectionItem>);
static_assert(Holds<TFiliacaoSindical, TFiliacaoSindicalItem>);
static_assert(Holds<THorarioCollection, THorarioCollectionItem>);
static_assert(Holds<THorarioIntervaloCollection, THorarioIntervaloCollectionItem>);
static_assert(Holds<TIdeTrabSubstituidoCollection, TIdeTrabSubstituidoCollectionItem>);
static_assert(Holds<TRubricaCollection, TRubricaCollectionItem>);
static_assert(Holds<TideEstabLotCollection, TideEstabLotItem>);
static_assert(Holds<TInfoAmbCollection, TInfoAmbItem>);
static_assert(Holds<TEpcCollection, TEpcCollectionItem>);
static_assert(Holds<TFatRiscoCollection, TFatRiscoItem>);
static_assert(Holds<TProcJudTrabCollection, TProcJudTrabCollectionItem>);
static_assert(Holds<TInfoProcJudCollection, TInfoProcJudItem>);
static_assert(Holds<TPensaoAlimCollection, TPensaoAlimCollectionItem>);
static_assert(Holds<TDetPlanoCollection, TDetPlanoCollectionItem>);
static_assert(Holds<TDetOperCollection, TDetOperCollectionItem>);
static_assert(Holds<TNfsColecao, TNfsItem>);
static_assert(Holds<TRemunOutrEmprCollection, TRemunOutrEmprCollectionItem>);
static_assert(Holds<TObservacoesCollection, TObservacoesCollectionItem>);

// Bases the event classes rely on.
static_assert(std::is_base_of_v<TIdeEvento, TIdeEvento3>);
static_assert(std::is_base_of_v<TInscricao, TIdeTransmissor>);
static_assert(std::is_base_of_v<TideTrabalhador2, TideTrabSemVinc>);
static_assert(std::is_base_of_v<TProcesso, TProcAdmJudRat>);
// Deleting a derived object through a base pointer runs the derived destructor only if the base
// destructor is virtual. HoldsItemsOfADerivedClass stores a derived TRemunPerCollectionItem this
// way.
static_assert(std::has_virtual_destructor_v<TeSocial>);
static_assert(std::has_virtual_destructor_v<TRemunPerCollectionItem>);

// Collections work with the standard algorithms, const or not.
static_assert(std::ranges::random_access_range<TRubricaCollection>);
// The const form must also satisfy the concept, so a const reference to a collection can go
// straight into std::ranges algorithms.
static_assert(std::ranges::random_access_range<const TRubricaCollection>);

}  // namespace

// References are taken while 1000 items are added. If items lived inline in a buffer that
// reallocates on growth, the stored addresses would go stale, so the address checks show each item
// stays where it was created.
TEST(OwnedCollection, ItemsKeepTheirAddressAndOrder) {
  TOwnedCollection<Counted> list;
  // Add and New both append an item and return a reference to it. The first item is given the
  // value 7 and the rest are numbered 1 to 999.
  Counted& first = list.Add();
  first.value = 7;
  std::vector<const Counted*> addresses{&first};
  for (int i = 1; i < 1000; ++i) {
    Counted& item = list.New();
    item.value = i;
    addresses.push_back(&item);
  }
  EXPECT_EQ(list.Count(), 1000);
  EXPECT_EQ(&list.Items(0), &first);
  EXPECT_EQ(first.value, 7);

  // Removing index 1 shifts every later item down by one: the item first stored at index 999 is
  // now at 998, and the others keep their addresses.
  list.Delete(1);
  EXPECT_EQ(list.Count(), 999);
  EXPECT_EQ(&list[0], addresses[0]);
  EXPECT_EQ(&list[1], addresses[2]);
  EXPECT_EQ(&list[998], addresses[999]);

  int expected = 0;
  for (const Counted& item : list) {
    // After the deletion, position 0 still holds addresses[0] and each later position k holds
    // addresses[k + 1]. For example, position 1 is addresses[2], because addresses[1] was removed.
    EXPECT_EQ(&item, addresses[expected == 0 ? 0 : expected + 1]);
    ++expected;
  }
  EXPECT_EQ(expected, 999);

  const auto& view = list;
  // The remaining values are 7 and 2 to 999, since value 1 was deleted. The even ones are 2, 4,
  // ..., 998, which is 499 items, and 7 adds none.
  EXPECT_EQ(std::ranges::count_if(view, [](const Counted& c) { return c.value % 2 == 0; }), 499);
}

TEST(OwnedCollection, FreesItsItems) {
  // Earlier tests can leave the counter at any value, so it is zeroed to count only this test's
  // objects.
  Counted::alive = 0;
  {
    TOwnedCollection<Counted> list;
    for (int i = 0; i < 5; ++i) list.Add();
    EXPECT_EQ(Counted::alive, 5);
    // Delete must destroy the item, not just unlink it, so the live count falls from 5 to 4.
    list.Delete(4);
    EXPECT_EQ(Counted::alive, 4);
    list.Clear();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_TRUE(list.IsEmpty());
    // These two items are never removed by hand. The collection's destructor at the end of the
    // scope has to free them for the count to return to 0.
    list.Add();
    list.Add();
  }
  EXPECT_EQ(Counted::alive, 0);
}

// Items, operator[] and Delete all reject an index below 0 or at or above Count() with
// std::out_of_range. A failed Delete leaves the list unchanged, and adding a null pointer throws
// std::invalid_argument.
TEST(OwnedCollection, IndexOutsideTheListThrows) {
  TOwnedCollection<Counted> list;
  EXPECT_THROW(list.Items(0), std::out_of_range);
  list.Add();
  EXPECT_NO_THROW(list.Items(0));
  EXPECT_THROW(list[1], std::out_of_range);
  EXPECT_THROW(list.Items(-1), std::out_of_range);
  EXPECT_THROW(list.Delete(1), std::out_of_range);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_THROW(list.Add(nullptr), std::invalid_argument);
}

TEST(OwnedCollection, HoldsItemsOfADerivedClass) {
  // The derived type adds a member the base lacks. dynamic_cast to a reference throws
  // std::bad_cast if the stored object is not a TRemunPerDerivado, so the check shows Add keeps
  // the object's dynamic type instead of slicing it.
  struct TRemunPerDerivado : TRemunPerCollectionItem {
    std::string extra = "x";
  };
  TOwnedCollection<TRemunPerCollectionItem> list;
  auto& item = list.Add(std::make_unique<TRemunPerDerivado>());
  EXPECT_EQ(dynamic_cast<TRemunPerDerivado&>(item).extra, "x");
  EXPECT_EQ(list.Count(), 1);
}

// Each ...Inst() call only reports whether a group exists. The group accessor creates the group on
// its first call and returns that same object afterwards.
TEST(OptionalGroups, ExistOnlyOnceReadAndThePredicateNeverCreatesThem) {
  TVerbasResc verbas;
  EXPECT_FALSE(verbas.procJudTrabInst());
  EXPECT_FALSE(verbas.infoMVInst());
  EXPECT_FALSE(verbas.infoMVInst());  // asking twice still creates nothing

  TInfoMV& infoMV = verbas.infoMV();
  EXPECT_TRUE(verbas.infoMVInst());
  EXPECT_FALSE(verbas.procJudTrabInst());
  EXPECT_EQ(infoMV.remunOutrEmpr.Count(), 0);
  // Later reads return the same group, with what was put into it.
  infoMV.remunOutrEmpr.add().nrInsc = "12345678000195";
  // The second read returns the same object, so the item added through the first reference is
  // still there.
  EXPECT_EQ(&verbas.infoMV(), &infoMV);
  EXPECT_EQ(verbas.infoMV().remunOutrEmpr[0].nrInsc, "12345678000195");

  TEpcEpi epcEpi;
  // Two calls to epc() yield one object. Creating epc leaves epi absent.
  EXPECT_EQ(&epcEpi.epc(), &epcEpi.epc());
  EXPECT_TRUE(epcEpi.epcInst());
  EXPECT_FALSE(epcEpi.epiInst());

  TAliqGilRat aliq;
  // Writing through ProcAdmJudFap() creates only that group. The RAT group beside it stays absent.
  aliq.ProcAdmJudFap().nrProc = "123";
  EXPECT_TRUE(aliq.procAdmJudFapInst());
  EXPECT_FALSE(aliq.procAdmJudRatInst());
}

// An item made by Add comes with its nested collections present but empty, and its optional groups
// absent until read.
TEST(SharedGroups, AddedItemsComeWithTheirOwnParts) {
  TDetOperCollection operadoras;
  TDetOperCollectionItem& operadora = operadoras.Add();
  EXPECT_EQ(operadora.detPlano.Count(), 0);

  TideEstabLotCollection estabs;
  TideEstabLotItem& estab = estabs.Add();
  EXPECT_EQ(estab.detVerbas.Count(), 0);
  EXPECT_FALSE(estab.infoSaudeColetInst());
  EXPECT_FALSE(estab.infoAgNocivoInst());
  EXPECT_FALSE(estab.infoSimplesInst());
}

// Default construction gives false flags, the first enumerator, empty strings, a zero date and
// empty collections, down through nested groups.
TEST(SharedGroups, StartEmpty) {
  TIdeEmpregador empregador;
  EXPECT_FALSE(empregador.OrgaoPublico);
  EXPECT_EQ(empregador.TpInsc, tpTpInsc::tiCNPJ);
  EXPECT_TRUE(empregador.NrInsc.empty());

  TTrabalhador trabalhador;
  EXPECT_TRUE(trabalhador.Nascimento.dtNascto.IsZero());
  EXPECT_EQ(trabalhador.Endereco.Brasil.UF, tpuf::ufAC);
  EXPECT_EQ(trabalhador.Dependente.Count(), 0);
  EXPECT_FALSE(trabalhador.ExtrangeiroSN);

  TVinculo vinculo;
  EXPECT_EQ(vinculo.InfoRegimeTrab.InfoEstatutario.tpPlanRP,
            tpPlanRP::prpPlanoPrevidenciarioOuUnico);
  EXPECT_EQ(vinculo.InfoContrato.Remuneracao.VrSalFx, 0);
  EXPECT_EQ(vinculo.InfoContrato.HorContratual.horario.Count(), 0);

  TeSocial evento;
  EXPECT_TRUE(evento.Id.empty());
  EXPECT_EQ(evento.Sequencial, 0);
}
