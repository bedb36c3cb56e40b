// The code mappers, each as a table: every listed code, an unlisted code
// with its line (label: the mapper's name; message: the input), and empty
// input. Identity tables are checked by the eSocial code of the value.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "esocial/core/code_enum_mapping.h"
#include "tests/app/builders/construtor_teste.h"
#include "tests/support/app/empresa_teste.h"

namespace {

// Fixture over a sample company with two employees; each test feeds inputs to a mapper through the
// form and reads back both the returned value and the line it records in the validation collector.
class Mapeadores : public ::testing::Test {
 protected:
  // Opening the company before each test gives the mappers the company's tables, which
  // Busca_CodRubr and BuscaLotacaoSecao read.
  void SetUp() override { e.Abre(); }
  // Both the memo and the collector are emptied before each input, so Linha sees only that input's
  // line; without this, an earlier input's line would stay in the text and every later comparison
  // would fail.
  void Limpa() {
    frm.memo_Validacoes.Lines.Clear();
    frm.ColetorValidacoes().Limpa();
  }
  // The line recorded by the last call ("" when none), without the CR.
  std::string Linha() {
    // The empty check comes first because size() - 1 on an empty string would wrap around;
    // otherwise the last character is cut, e.g. "BuscaClassTrib 06" plus CR gives "BuscaClassTrib
    // 06", which assumes at most one line per call.
    return frm.ColetorValidacoes().Texto().empty()
               ? ""
               : frm.ColetorValidacoes().Texto().substr(0,
                                                        frm.ColetorValidacoes().Texto().size() - 1);
  }

  // Pairs input → value, each without a line; then inputs that record the
  // line `nome` + " " + message.
  template <class T>
  void Confere(const std::function<T(const std::string&)>& mapeia,
               const std::vector<std::pair<std::string, T>>& listados,
               const std::vector<std::pair<std::string, std::string>>& comLinha) {
    // Each listed input gets a fresh collector, must return exactly its paired value and must
    // record nothing.
    for (const auto& [entrada, valor] : listados) {
      Limpa();
      EXPECT_EQ(mapeia(entrada), valor) << "'" << entrada << "'";
      EXPECT_EQ(Linha(), "") << "'" << entrada << "'";
    }
    // For inputs that must record a line, only the line is compared; the value the mapper returns
    // is not checked.
    for (const auto& [entrada, linha] : comLinha) {
      Limpa();
      mapeia(entrada);
      EXPECT_EQ(Linha(), linha) << "'" << entrada << "'";
    }
  }
  // An identity table: each code gives the value carrying the same code; an
  // unlisted code and the empty input record the mapper's line.
  template <class E>
  void ConfereIdentidade(const std::function<E(const std::string&)>& mapeia, const char* nome,
                         std::initializer_list<const char*> codigos, const char* fora = "X9") {
    // The check is a round trip: EnumToCode must give back the same text as the input, e.g. "01"
    // must map to the value whose code is "01".
    for (const char* c : codigos) {
      Limpa();
      EXPECT_EQ(EnumToCode(mapeia(c)), c) << nome;
      EXPECT_EQ(Linha(), "") << nome << " " << c;
    }
    // The unlisted code defaults to "X9"; callers pass a code that sits inside the mapper's own
    // range but is absent from its list, such as "33" for CodIncCp.
    Limpa();
    mapeia(fora);
    EXPECT_EQ(Linha(), std::string(nome) + " " + fora);
    // Empty input records "não informado" after the mapper's name instead of echoing the input.
    Limpa();
    mapeia("");
    EXPECT_EQ(Linha(), std::string(nome) + " não informado");
  }
  // A silent table: pairs, then inputs that give `padrao` without a line.
  template <class T>
  void ConfereSilencioso(const std::function<T(const std::string&)>& mapeia,
                         const std::vector<std::pair<std::string, T>>& listados, T padrao,
                         std::initializer_list<const char*> fora) {
    // The listed pairs must map without a line, and no input is expected to record one; each input
    // in `fora` must then fall back to `padrao`, still with no line.
    Confere<T>(mapeia, listados, {});
    for (const char* f : fora) {
      Limpa();
      EXPECT_EQ(mapeia(f), padrao) << "'" << f << "'";
      EXPECT_EQ(Linha(), "");
    }
  }

  // `e` is declared before `frm` because members are initialized in declaration order, and `frm`
  // binds to the form that `e` owns.
  kvtest::TEmpresaTeste e{"--employees 2"};
  TfrmeSocial& frm = e.frm();
};

// Wraps a mapper method of kvtest::Apoio(frm) in a lambda that captures the fixture, so it
// converts to the std::function the helpers take; the helpers' T must be given explicitly at each
// call.
#define MAPA(metodo) [this](const std::string& s) { return kvtest::Apoio(frm).metodo(s); }

TEST_F(Mapeadores, ClassificacaoTributaria) {
  using C = TpClassTrib;
  // The table is not positional: "05" maps to ct06 while "06" records a line, and "5" is not
  // padded to "05".
  Confere<C>(MAPA(BuscaClassTrib),
             {{"00", C::ct00}, {"01", C::ct01}, {"02", C::ct02}, {"03", C::ct03}, {"04", C::ct04},
              {"05", C::ct06}, {"07", C::ct07}, {"08", C::ct08}, {"09", C::ct09}, {"10", C::ct10},
              {"11", C::ct11}, {"13", C::ct13}, {"14", C::ct14}, {"21", C::ct21}, {"22", C::ct22},
              {"60", C::ct60}, {"70", C::ct70}, {"80", C::ct80}, {"85", C::ct85}, {"99", C::ct99}},
             {{"06", "BuscaClassTrib 06"},
              {"5", "BuscaClassTrib 5"},
              {"", "BuscaClassTrib não informado"}});
}

TEST_F(Mapeadores, IncidenciasDasRubricas) {
  // Each mapper takes its own unlisted code as the last argument, always a code missing from its
  // list.
  ConfereIdentidade<tpCodIncCP>(
      MAPA(CodIncCp), "CodIncCp",
      {"00", "01", "11", "12", "13", "14", "15", "16", "21", "22", "23", "24", "25", "26",
       "31", "32", "34", "35", "51", "61", "91", "92", "93", "94", "95", "96", "97", "98"},
      "33");
  ConfereIdentidade<tpCodIncFGTS>(MAPA(codIncFGTS), "codIncFGTS", {"00", "11", "12", "21", "91"},
                                  "01");
  const auto irrf = {"00", "01", "09", "11", "12", "13", "14", "15", "31", "32", "33", "34",
                     "35", "41", "42", "43", "44", "46", "47", "51", "52", "53", "54", "55",
                     "61", "62", "63", "64", "70", "71", "72", "73", "74", "75", "76", "77",
                     "78", "79", "81", "82", "83", "91", "92", "93", "94", "95"};
  ConfereIdentidade<tpCodIncIRRF>(MAPA(codIncIRRF), "codIncIRRF", irrf, "45");
  // BuscaTp1200iaPagAnt shares codIncIRRF's list but records lines under its own name, with "10"
  // as its unlisted code.
  ConfereIdentidade<tpCodIncIRRF>(MAPA(BuscaTp1200iaPagAnt), "BuscaTp1200iaPagAnt", irrf, "10");
  ConfereIdentidade<tpCodIncSIND>(MAPA(codIncSIND), "codIncSIND", {"00", "11", "31", "91"}, "21");
  ConfereIdentidade<tpIndSusp>(
      MAPA(BuscacodSupessaoProcessoJudicial), "BuscacodSupessaoProcessoJudicial",
      {"01", "02", "03", "04", "05", "08", "09", "10", "11", "12", "13", "14", "90", "92"}, "1");
}

TEST_F(Mapeadores, TrabalhadorComLinha) {
  // Codes are renumbered, not passed through: "1" gives 2, "2" gives 1, "3" gives 5.
  Confere<int>(MAPA(BuscaEstadoCivil), {{"1", 2}, {"2", 1}, {"3", 5}, {"4", 3}, {"5", 4}},
               {{"6", "BuscaEstadoCivil 6"}, {"", "BuscaEstadoCivil não informado"}});
  // Digits 1–9 are zero-padded and the letters C, A, B give "10", "11", "12"; lower case "c" and
  // the text "10" each record a line.
  Confere<std::string>(MAPA(BuscaGrauInstrucao),
                       {{"1", "01"},
                        {"2", "02"},
                        {"3", "03"},
                        {"4", "04"},
                        {"5", "05"},
                        {"6", "06"},
                        {"7", "07"},
                        {"8", "08"},
                        {"9", "09"},
                        {"C", "10"},
                        {"A", "11"},
                        {"B", "12"}},
                       {{"c", "BuscaGrauInstrucao c"}, {"10", "BuscaGrauInstrucao 10"}});
  // "Z" returns an empty string; whether it records a line is not checked here.
  EXPECT_EQ(kvtest::Apoio(frm).BuscaGrauInstrucao("Z"), "");
  using E = tpClassTrabEstrang;
  // Surrounding spaces are accepted (" 7 "), but a leading zero is not ("01"), and blanks alone
  // count as not informed.
  Confere<E>(MAPA(BuscaClassTrabEstrang),
             {{"1", E::ctVistoPermanente},
              {" 7 ", E::ctDefFisicoMais51Anos},
              {"12", E::ctBeneficiadoTratadoAmizade}},
             {{"13", "BuscaClassTrabEstrang 13"},
              {"99", "BuscaClassTrabEstrang 99"},
              {"01", "BuscaClassTrabEstrang 01"},
              {"  ", "BuscaClassTrabEstrang não informado"}});
  ConfereIdentidade<tpTpDep>(MAPA(BuscaTipoDependente), "BuscaTipoDependente",
                             {"01", "02", "03", "04", "06", "07", "09", "10", "11", "12", "99"},
                             "05");
  ConfereIdentidade<tpCnh>(MAPA(Busca_Categoria_Cnh), "Busca_Categoria_Cnh",
                           {"A", "B", "C", "D", "E", "AB", "AC", "AD", "AE"}, "F");
  // After the identity check, this pins that " B " is trimmed while lower case "ab" records a
  // line.
  Confere<tpCnh>(MAPA(Busca_Categoria_Cnh), {{" B ", tpCnh::cnB}},
                 {{"ab", "Busca_Categoria_Cnh ab"}});
  ConfereIdentidade<tpInclContr>(MAPA(Busca_TemporarioTipoContrato), "Busca_TemporarioTipoContrato",
                                 {"1", "2", "3"}, "4");
  ConfereIdentidade<tpUndSalFixo>(MAPA(BuscaTipoSalarioFixo), "BuscaTipoSalarioFixo",
                                  {"1", "2", "3", "4", "5", "6", "7"}, "8");
  ConfereIdentidade<tpMotivosAfastamento>(
      MAPA(Busca_MotivoAfastamento), "Busca_MotivoAfastamento",
      {"01", "03", "05", "06", "07", "08", "10", "11", "12", "13", "14", "15", "16", "17", "18",
       "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "33", "34"},
      "02");
}

TEST_F(Mapeadores, UnidadeDaFederacao) {
  // Every one of the 27 codes must round-trip to itself without a line.
  for (const char* uf :
       {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
        "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"}) {
    Limpa();
    EXPECT_EQ(EnumToCode(kvtest::Apoio(frm).Busca_UF(uf)), uf);
    EXPECT_EQ(Linha(), "");
  }
  Limpa();
  // An unlisted code still returns ufMG and records a line naming the input after the colon.
  EXPECT_EQ(kvtest::Apoio(frm).Busca_UF("mg"),
            tpuf::ufMG);  // not listed in lower case: line and MG
  EXPECT_EQ(Linha(), "Busca_UF Solicitar ao Desenvolvedor acrecentar a UF:mg");
  Limpa();
  // Empty input takes the same path: ufMG, with nothing after the colon.
  EXPECT_EQ(kvtest::Apoio(frm).Busca_UF(""), tpuf::ufMG);
  EXPECT_EQ(Linha(), "Busca_UF Solicitar ao Desenvolvedor acrecentar a UF:");
  // BuscaUfOC returns its input unchanged, leading space included.
  EXPECT_EQ(kvtest::Apoio(frm).BuscaUfOC(" sp"), " sp");
}

TEST_F(Mapeadores, TipoDeAdmissao) {
  using A = tpTpAdmissao;
  // Empty input and the punctuation "./-" both give taAdmissao silently; only "6" records a line.
  Confere<A>(MAPA(Busca_Tipo_Admissao),
             {{"", A::taAdmissao},
              {"./-", A::taAdmissao},
              {"1", A::taAdmissao},
              {"2", A::taTransfEmpresaMesmoGrupoEconomico},
              {"5", A::taTransfEmpregadoDomesticoParaOutroRepresentanteMesmaFamiliar}},
             {{"6", "Busca_Tipo_Admissao 6"}});
}

TEST_F(Mapeadores, DiaDoHorario) {
  // The input is read as a number: "1", "01" and "001" all give Monday. The line for an unlisted
  // number shows it zero-padded to two digits ("9" becomes "09").
  Confere<tpTpDia>(MAPA(BuscaHorarioDia),
                   {{"1", tpTpDia::diSegundaFeira},
                    {"01", tpTpDia::diSegundaFeira},
                    {"001", tpTpDia::diSegundaFeira},
                    {"7", tpTpDia::diDomingo},
                    {"08", tpTpDia::diDiaVariavel}},
                   {{"", "BuscaHorarioDia, Horario Turno/Dia   não informado"},
                    {"9", "BuscaHorarioDia 09"},
                    {"0", "BuscaHorarioDia 00"},
                    // Not a number: a line, not an error that ends the run.
                    {"Seg", "BuscaHorarioDia DIA_ESC \"Seg\" não é um número"}});
}

TEST_F(Mapeadores, Silenciosos) {
  // Silent mappers never record a line: "3", "" and "x" all give 6, the same value "9" gives.
  ConfereSilencioso<int>(MAPA(BuscaRacaCor),
                         {{"1", 5}, {"2", 1}, {"4", 2}, {"6", 4}, {"8", 3}, {"9", 6}}, 6,
                         {"3", "", "x"});
  using J = tpTpJornada;
  ConfereSilencioso<J>(MAPA(BuscaTpJornada),
                       {{"1", J::tjJornadaComHorarioDiarioFolgaFixos},
                        {"2", J::tjJornada12x36},
                        {"3", J::tjJornadaComHorarioDiarioFixoFolgaVariavel},
                        {"9", J::tjDemaisTiposJornada}},
                       J::tjJornadaComHorarioDiarioFolgaFixos, {"4", ""});
  using P = tpPensaoAlim;
  ConfereSilencioso<P>(MAPA(BuscaPensAlim),
                       {{"0", P::paNaoExistePensaoAlimenticia},
                        {"1", P::paPercentualDePensaoAlimenticia},
                        {"2", P::paValorDePensaoAlimenticia},
                        {"3", P::paPercentualeValordePensaoAlimenticia}},
                       P::paNaoExistePensaoAlimenticia, {"4", ""});
  using R = tpTpRegJor;
  ConfereSilencioso<R>(
      MAPA(BuscaTpRegJor),
      {{"1", R::rjSubmetidosHorarioTrabalho}, {"4", R::rjTeletrabalhoPrevistoIncisoIIIArt62CLT}},
      R::rjSubmetidosHorarioTrabalho, {"5", ""});
  ConfereSilencioso<tpNatAtividade>(
      MAPA(BuscaNatAtividade), {{"1", tpNatAtividade::navUrbano}, {"2", tpNatAtividade::navRural}},
      tpNatAtividade::navUrbano, {"0", "3", ""});
  ConfereSilencioso<tpTpInsc>(MAPA(BuscaTpInsc),
                              {{"1", tpTpInsc::tiCNPJ},
                               {"2", tpTpInsc::tiCPF},
                               {"3", tpTpInsc::tiCAEPF},
                               {"4", tpTpInsc::tiCNO}},
                              tpTpInsc::tiCNPJ, {"5", ""});
  // BuscaUndSalFixoTSV takes a number; 1 to 7 must give the value with that code, and 0 and 9 give
  // sfNaoaplicavel.
  for (int i = 1; i <= 7; ++i)
    EXPECT_EQ(EnumToCode(kvtest::Apoio(frm).BuscaUndSalFixoTSV(i)), std::to_string(i));
  EXPECT_EQ(kvtest::Apoio(frm).BuscaUndSalFixoTSV(0), tpUndSalFixo::sfNaoaplicavel);
  EXPECT_EQ(kvtest::Apoio(frm).BuscaUndSalFixoTSV(9), tpUndSalFixo::sfNaoaplicavel);
  // Checked without a Limpa after the loop above, so the BuscaUndSalFixoTSV calls must not have
  // recorded any line.
  EXPECT_TRUE(frm.ColetorValidacoes().Texto().empty());
}

TEST_F(Mapeadores, DesligamentoEReintegracao) {
  ConfereIdentidade<tpCumprParcialAviso>(MAPA(BuscaTipoIndicadorCumprimentoAviso),
                                         "BuscaTipoIndicadorCumprimentoAviso",
                                         {"0", "1", "2", "3", "4"}, "5");
  ConfereIdentidade<tpTpReint>(MAPA(BuscaTipoReintegracao), "BuscaTipoReintegracao",
                               {"1", "2", "3", "4", "5", "9"}, "6");
  ConfereIdentidade<tpTpAvPrevio>(MAPA(Busca_TipoDesligamento), "Busca_TipoDesligamento",
                                  {"1", "2", "4", "5"}, "6");
  ConfereIdentidade<tpMtvCancAvPrevio>(MAPA(Busca_Cancela_TipoDesligamento),
                                       "Busca_Cancela_TipoDesligamento", {"1", "2", "3", "9"}, "4");
  // The nine codes fold onto four grades: 00 and 05 give ge1, 04 and 08 give ge4. The unpadded "1"
  // records a line.
  Confere<tpGrauExp>(MAPA(BuscaGrauExpAgNocivo),
                     {{"00", tpGrauExp::ge1},
                      {"01", tpGrauExp::ge1},
                      {"02", tpGrauExp::ge2},
                      {"03", tpGrauExp::ge3},
                      {"04", tpGrauExp::ge4},
                      {"05", tpGrauExp::ge1},
                      {"06", tpGrauExp::ge2},
                      {"07", tpGrauExp::ge3},
                      {"08", tpGrauExp::ge4}},
                     {{"09", "BuscaGrauExpAgNocivo 09"},
                      {"1", "BuscaGrauExpAgNocivo 1"},
                      {"", "BuscaGrauExpAgNocivo não informado"}});
}

TEST_F(Mapeadores, Periodicos) {
  // BuscaTpPgto1210 takes a number, so the expected code is its decimal text; 4 is the gap in the
  // list and records a line.
  for (int64_t c : {1, 2, 3, 5, 6, 7, 9}) {
    Limpa();
    EXPECT_EQ(EnumToCode(kvtest::Apoio(frm).BuscaTpPgto1210(c)), std::to_string(c));
    EXPECT_EQ(Linha(), "");
  }
  Limpa();
  kvtest::Apoio(frm).BuscaTpPgto1210(4);
  EXPECT_EQ(Linha(), "BuscaTpPgto1210 4");
  using S = tpIndSimples;
  Confere<S>(MAPA(BuscatpIndSimples),
             {{"1", S::idsIntegralmente}, {"2", S::idsNaosubstituida}, {"3", S::idsConcomitante}},
             {{"0", "BuscatpIndSimples 0"}, {"", "BuscatpIndSimples não informado"}});
  ConfereIdentidade<tpIndMV>(MAPA(BuscaINdMultiploVinculos), "BuscaINdMultiploVinculos",
                             {"1", "2", "3"}, "0");
}

TEST_F(Mapeadores, EventoDaExclusao) {
  // Gives the position of the text in the combo box's items, which is what BuscaTipoEventoExclusao
  // receives; a text not in the combo would give the item count.
  auto item = [&](const char* texto) {
    const auto& itens = frm.cbEvento.Items;
    return static_cast<int>(std::find(itens.begin(), itens.end(), texto) - itens.begin());
  };
  const std::pair<const char*, TTipoEvento> casos[] = {
      {"S1200", TTipoEvento::teS1200}, {"S1210", TTipoEvento::teS1210},
      {"S2200", TTipoEvento::teS2200}, {"S2299", TTipoEvento::teS2299},
      {"S2306", TTipoEvento::teS2306}, {"S2399", TTipoEvento::teS2399},
      {"S2400", TTipoEvento::teS2400}, {"S1260", TTipoEvento::teS1260},
      {"S1270", TTipoEvento::teS1270}, {"S1280", TTipoEvento::teS1280},
      {"S2210", TTipoEvento::teS2210}};
  for (const auto& [texto, tipo] : casos) {
    Limpa();
    EXPECT_EQ(kvtest::Apoio(frm).BuscaTipoEventoExclusao(item(texto)), tipo) << texto;
    EXPECT_EQ(Linha(), "");
  }
  // Events present in the combo but without an exclusion type give std::nullopt and a "Não
  // Configurado" line naming the event.
  for (const char* texto : {"S1000", "S1010", "S1298", "S1299", "S3000", "S4999"}) {
    Limpa();
    EXPECT_EQ(kvtest::Apoio(frm).BuscaTipoEventoExclusao(item(texto)), std::nullopt);
    EXPECT_EQ(Linha(), std::string("BuscaTipoEventoExclusao ") + texto + " Não Configurado");
  }
}

TEST_F(Mapeadores, RubricaELotacaoPelasTabelas) {
  Limpa();
  // The item code is looked up in the company's tables: "001" gives "RUB001", while the unknown
  // "777" gives an empty code and a line.
  EXPECT_EQ(kvtest::Apoio(frm).Busca_CodRubr("001"), "RUB001");
  EXPECT_EQ(Linha(), "");
  EXPECT_EQ(kvtest::Apoio(frm).Busca_CodRubr("777"), "");
  EXPECT_EQ(Linha(), "Busca_CodRubr 777");
  // SECAO of the sample: 00001 and 00002 are SEFIP sections, 00003 is not.
  EXPECT_EQ(kvtest::Apoio(frm).BuscaLotacaoSecao("00002"), "LOT00002");
  // A section that is not a SEFIP section takes the first SEFIP section's allocation, and an
  // unknown section returns its own code.
  EXPECT_EQ(kvtest::Apoio(frm).BuscaLotacaoSecao("00003"), "LOT00001");  // the first SEFIP section
  EXPECT_EQ(kvtest::Apoio(frm).BuscaLotacaoSecao("00099"), "00099");     // no such section
}

// Marks every SECAO row as not SEFIP, then section 00001 is expected to yield LOT00003 with no
// SEFIP section left to choose.
TEST_F(Mapeadores, LotacaoSemSecaoSefipTomaAUltima) {
  xbase::TTable& secao = e.dm().adst_SECAO();
  for (secao.First(); !secao.Eof(); secao.Next()) {
    secao.Edit();
    secao.FieldByName("SEFIP").SetAsString("N");
    secao.Post();
  }
  EXPECT_EQ(kvtest::Apoio(frm).BuscaLotacaoSecao("00001"), "LOT00003");
}

}  // namespace
