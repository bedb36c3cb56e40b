/*
 * Forwards each operation to the eighteen event lists through the variadic helpers. The lists are
 * always passed in the same order, from S2190 to S3000.
 */
#include "esocial/events/nao_periodicos.h"

// Every list receives the same owner pointer.
TNaoPeriodicos::TNaoPeriodicos(IComponenteeSocial* AOwner)
    : S2190(AOwner),
      S2200(AOwner),
      S2205(AOwner),
      S2206(AOwner),
      S2210(AOwner),
      S2220(AOwner),
      S2230(AOwner),
      S2240(AOwner),
      S2241(AOwner),
      S2250(AOwner),
      S2260(AOwner),
      S2298(AOwner),
      S2299(AOwner),
      S2300(AOwner),
      S2306(AOwner),
      S2399(AOwner),
      S2400(AOwner),
      S3000(AOwner) {}

void TNaoPeriodicos::Clear() {
  LimparListas(S2190, S2200, S2205, S2206, S2210, S2220, S2230, S2240, S2241, S2250, S2260, S2298,
               S2299, S2300, S2306, S2399, S2400, S3000);
}

void TNaoPeriodicos::GerarXMLs() {
  GerarXMLsDasListas(S2190, S2200, S2205, S2206, S2210, S2220, S2230, S2240, S2241, S2250, S2260,
                     S2298, S2299, S2300, S2306, S2399, S2400, S3000);
}

void TNaoPeriodicos::SaveToFiles(const std::string& pasta, TGeradosCollection& gerados,
                                 TFileBatch* lote) {
  // The argument order fixes the order of the files in gerados. A list added to the class must
  // also be added to the constructor and to all four calls, or that operation skips it.
  SalvarListas(pasta, gerados, lote, S2190, S2200, S2205, S2206, S2210, S2220, S2230, S2240, S2241,
               S2250, S2260, S2298, S2299, S2300, S2306, S2399, S2400, S3000);
}

int TNaoPeriodicos::Count() const {
  return ContarListas(S2190, S2200, S2205, S2206, S2210, S2220, S2230, S2240, S2241, S2250, S2260,
                      S2298, S2299, S2300, S2306, S2399, S2400, S3000);
}
