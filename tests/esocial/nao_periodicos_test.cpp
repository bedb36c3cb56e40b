/*
 * Tests the non-periodic container. Events added to its lists in any order are generated and saved
 * in the container's fixed list order. Each file is named from its event's Id digits, its type and
 * its position within the list. Clear and an empty save add nothing to a caller's records, and the
 * component given at construction reaches both the lists and their events. `Adicionar` fixes each
 * event's clock and sequence so the Ids can be predicted, and `Digitos` rebuilds them for the
 * expected names.
 */
#include "esocial/events/nao_periodicos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

// A single emission time for every event, so every Id carries the same date digits,
// 20210615093045, and only the sequence part tells the events apart.
const TDateTime kEmissao = TDateTime::FromDateTime(2021, 6, 15, 9, 30, 45);

// Adds one event whose Id ends in `sequencial`.
template <class Lista>
void Adicionar(Lista& lista, int sequencial) {
  auto& evento = lista.Add().Evento();
  // The event's clock is replaced so its Id takes this fixed time instead of the current one.
  evento.Relogio = [] { return kEmissao; };
  evento.Sequencial = sequencial;
}

// The Id digits of an employer-less event: marker 2, zero root, date, sequence.
std::string Digitos(int sequencial) {
  // For example, Digitos(19) is 15 digits of marker and root, 14 of date and time, then 00019.
  // That makes 34 characters, which is why the test takes substr(0, 34) as the Id.
  return "200000000000000" + std::string("20210615093045") + FormatIntZeros(sequencial, 5);
}

}  // namespace

TEST(TNaoPeriodicos, GeneratesAndSavesEveryListInItsFixedOrder) {
  kvtest::ScratchDir pasta;
  const std::string base = pasta.path().string() + "/";
  TNaoPeriodicos eventos(nullptr);
  // Filled last list first: the saving order is the lists' order, not the
  // filling order.
  Adicionar(eventos.S3000, 18);
  Adicionar(eventos.S2400, 17);
  Adicionar(eventos.S2399, 16);
  Adicionar(eventos.S2306, 15);
  Adicionar(eventos.S2300, 14);
  Adicionar(eventos.S2299, 13);
  // A second event in the same list is saved right after the first one with suffix -1, its index
  // in the list, whatever its sequence number.
  Adicionar(eventos.S2299, 19);
  Adicionar(eventos.S2298, 12);
  Adicionar(eventos.S2260, 11);
  Adicionar(eventos.S2250, 10);
  Adicionar(eventos.S2241, 9);
  Adicionar(eventos.S2240, 8);
  Adicionar(eventos.S2230, 7);
  Adicionar(eventos.S2220, 6);
  Adicionar(eventos.S2210, 5);
  Adicionar(eventos.S2206, 4);
  Adicionar(eventos.S2205, 3);
  Adicionar(eventos.S2200, 2);
  Adicionar(eventos.S2190, 1);
  EXPECT_EQ(eventos.Count(), 19);

  eventos.GerarXMLs();
  TGeradosCollection gerados;
  // Records are appended to the collection the caller passes in, one per saved event, in saving
  // order.
  eventos.SaveToFiles(base, gerados);

  const std::vector<std::string> nomes = {
      Digitos(1) + "-S-2190-0",  Digitos(2) + "-S-2200-0",  Digitos(3) + "-S-2205-0",
      Digitos(4) + "-S-2206-0",  Digitos(5) + "-S-2210-0",  Digitos(6) + "-S-2220-0",
      Digitos(7) + "-S-2230-0",  Digitos(8) + "-S-2240-0",  Digitos(9) + "-S-2241-0",
      Digitos(10) + "-S-2250-0", Digitos(11) + "-S-2260-0", Digitos(12) + "-S-2298-0",
      Digitos(13) + "-S-2299-0", Digitos(19) + "-S-2299-1", Digitos(14) + "-S-2300-0",
      Digitos(15) + "-S-2306-0", Digitos(16) + "-S-2399-0", Digitos(17) + "-S-2400-0",
      Digitos(18) + "-S-3000-0"};
  ASSERT_EQ(gerados.Count(), static_cast<int>(nomes.size()));
  for (int i = 0; i < gerados.Count(); ++i) {
    const TGeradosCollectionItem& gerado = gerados[i];
    EXPECT_EQ(gerado.PathNome, base + nomes[i]);
    // Position 35 skips the 34 Id digits and the dash, and six characters give the type text, such
    // as S-2190.
    EXPECT_EQ(TipoEventoToText(gerado.TipoEvento), nomes[i].substr(35, 6));
    EXPECT_EQ(gerado.idEvento, nomes[i].substr(0, 34));
    EXPECT_FALSE(gerado.XML.empty());
    EXPECT_TRUE(std::filesystem::exists(gerado.PathNome + ".xml")) << gerado.PathNome;
  }
  // Record 13 is the second S-2299 event, so each record carries the XML of the event at its own
  // list position.
  EXPECT_EQ(gerados[13].XML, eventos.S2299[1].EvtDeslig().XML());
}

TEST(TNaoPeriodicos, ClearAndAnEmptySaveAppendNothing) {
  kvtest::ScratchDir pasta;
  TNaoPeriodicos eventos(nullptr);
  Adicionar(eventos.S2299, 1);
  Adicionar(eventos.S3000, 2);
  EXPECT_EQ(eventos.Count(), 2);
  eventos.Clear();
  EXPECT_EQ(eventos.Count(), 0);

  // The root empties the records; a container only appends.
  TGeradosCollection gerados;
  // A record that already exists shows that saving appends to the collection rather than replacing
  // its contents.
  gerados.Add().PathNome = "anterior";
  eventos.GerarXMLs();
  eventos.SaveToFiles(pasta.path().string() + "/", gerados);
  ASSERT_EQ(gerados.Count(), 1);
  EXPECT_EQ(gerados[0].PathNome, "anterior");
  EXPECT_TRUE(std::filesystem::is_empty(pasta.path()));
}

TEST(TNaoPeriodicos, ListsHandTheOwnerToTheirEvents) {
  // Any distinct non-null pointer works here, since the test only compares it by identity.
  auto* componente = reinterpret_cast<IComponenteeSocial*>(0x1000);
  TNaoPeriodicos eventos(componente);
  EXPECT_EQ(eventos.S2210.Owner(), componente);
  EXPECT_EQ(eventos.S3000.Add().EvtExclusao().VrexeSocial(), componente);
}
