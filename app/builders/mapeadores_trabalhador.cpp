// Mappers of the worker's registration and contract: personal data,
// documents, address, admission, working time and salary.

#include "app/builders/mapeador.h"
#include "app/core/funcoes_esocial.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/value.h"

namespace {

// Product colour codes to eSocial numbers: "1" gives 5, "2" gives 1, "4" gives 2, "6" gives 4, "8"
// gives 3, "9" gives 6; "3", "5" and "7" are not listed.
constexpr TParCodigo<int> kRacaCor[] = {{"1", 5}, {"2", 1}, {"4", 2}, {"6", 4}, {"8", 3}, {"9", 6}};
// Marital status is reordered, not copied: "1" gives 2, "2" gives 1, "3" gives 5, "4" gives 3, "5"
// gives 4.
constexpr TParCodigo<int> kEstadoCivil[] = {{"1", 2}, {"2", 1}, {"3", 5}, {"4", 3}, {"5", 4}};
// Digits "1" to "9" gain a leading zero; the letters map out of alphabetical order, "C" to "10",
// "A" to "11", "B" to "12".
constexpr TParCodigo<std::string_view> kGrauInstrucao[] = {
    {"1", "01"}, {"2", "02"}, {"3", "03"}, {"4", "04"}, {"5", "05"}, {"6", "06"},
    {"7", "07"}, {"8", "08"}, {"9", "09"}, {"C", "10"}, {"A", "11"}, {"B", "12"}};

using E = tpClassTrabEstrang;
// Product codes "1" to "12", without leading zeros, in order onto the foreign-worker
// classifications.
constexpr TParCodigo<E> kClassTrabEstrang[] = {
    {"1", E::ctVistoPermanente},
    {"2", E::ctVistoTemporario},
    {"3", E::ctAsilado},
    {"4", E::ctRefugiado},
    {"5", E::ctSolicitanteRefugio},
    {"6", E::ctResidentePaisFrontBrasil},
    {"7", E::ctDefFisicoMais51Anos},
    {"8", E::ctComResidenciaProvAnistiadoSituacaoIrregular},
    {"9", E::ctPermanenciaBrasilRazaoFilhosOuConjugeBras},
    {"10", E::ctBeneficiadoAcordoPaisesMercosul},
    {"11", E::ctDependenteAgenteDiplomaticoOuConsular},
    {"12", E::ctBeneficiadoTratadoAmizade},
};

// Dependent types skip "05" and "08"; "99" is the last listed.
const auto kTipoDependente =
    TabelaIdentidade<tpTpDep>({"01", "02", "03", "04", "06", "07", "09", "10", "11", "12", "99"});
// License categories: the five single letters and the four pairs that begin with "A".
const auto kCnh = TabelaIdentidade<tpCnh>({"A", "B", "C", "D", "E", "AB", "AC", "AD", "AE"});
// The 27 federative units, each accepted as written.
const auto kUF = TabelaIdentidade<tpuf>({"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                         "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                                         "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"});
const auto kTipoAdmissao = TabelaIdentidade<tpTpAdmissao>({"1", "2", "3", "4", "5"});
constexpr TParCodigo<tpNatAtividade> kNatAtividade[] = {{"1", tpNatAtividade::navUrbano},
                                                        {"2", tpNatAtividade::navRural}};
const auto kTemporarioTipoContrato = TabelaIdentidade<tpInclContr>({"1", "2", "3"});
const auto kTpJornada = TabelaIdentidade<tpTpJornada>({"1", "2", "3", "9"});
const auto kTpRegJor = TabelaIdentidade<tpTpRegJor>({"1", "2", "3", "4"});
// The day, written with two digits, against the eSocial days "1" to "8".
constexpr TParCodigo<tpTpDia> kDia[] = {
    {"01", tpTpDia::diSegundaFeira}, {"02", tpTpDia::diTercaFeira}, {"03", tpTpDia::diQuartaFeira},
    {"04", tpTpDia::diQuintaFeira},  {"05", tpTpDia::diSextaFeira}, {"06", tpTpDia::diSabado},
    {"07", tpTpDia::diDomingo},      {"08", tpTpDia::diDiaVariavel}};
// Shared by both salary-unit mappers below, which differ only in what happens to a code outside
// "1" to "7".
const auto kSalarioFixo = TabelaIdentidade<tpUndSalFixo>({"1", "2", "3", "4", "5", "6", "7"});
// Leave reasons: 30 codes, without "02", "04", "09" and "32".
const auto kMotivoAfastamento = TabelaIdentidade<tpMotivosAfastamento>(
    {"01", "03", "05", "06", "07", "08", "10", "11", "12", "13", "14", "15", "16", "17", "18",
     "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "33", "34"});

}  // namespace

int TApoioConstrucao::BuscaRacaCor(const std::string& codigo) {
  // An unlisted code yields 6, the same number "9" maps to.
  return Mapeia(*this, TTabelaCodigos<int>{"BuscaRacaCor", kRacaCor, TSemCodigo::Silencioso, 6},
                codigo);
}

int TApoioConstrucao::BuscaEstadoCivil(const std::string& codigo) {
  return Mapeia(*this, TTabelaCodigos<int>{"BuscaEstadoCivil", kEstadoCivil}, codigo);
}

std::string TApoioConstrucao::BuscaGrauInstrucao(const std::string& codigo) {
  // The table holds views of string literals; copying into std::string hands the caller an owned
  // value.
  return std::string(Mapeia(
      *this, TTabelaCodigos<std::string_view>{"BuscaGrauInstrucao", kGrauInstrucao}, codigo));
}

tpClassTrabEstrang TApoioConstrucao::BuscaClassTrabEstrang(const std::string& codigo) {
  TTabelaCodigos<E> tabela{"BuscaClassTrabEstrang", kClassTrabEstrang};
  tabela.aparaEntrada = true;
  return Mapeia(*this, tabela, codigo);
}

tpTpDep TApoioConstrucao::BuscaTipoDependente(const std::string& codigo) {
  return Mapeia(*this, TTabelaCodigos<tpTpDep>{"BuscaTipoDependente", kTipoDependente}, codigo);
}

tpCnh TApoioConstrucao::Busca_Categoria_Cnh(const std::string& codigo) {
  TTabelaCodigos<tpCnh> tabela{"Busca_Categoria_Cnh", kCnh};
  tabela.aparaEntrada = true;
  // The code itself goes as Mapeia's extra text, where Busca_UF passes a request to add the state.
  return Mapeia(*this, tabela, codigo, codigo);
}

tpuf TApoioConstrucao::Busca_UF(const std::string& uf) {
  // An unlisted state yields ufMG under TSemCodigo::Linha, with the extra text naming the state as
  // read.
  return Mapeia(*this, TTabelaCodigos<tpuf>{"Busca_UF", kUF, TSemCodigo::Linha, tpuf::ufMG}, uf,
                "Solicitar ao Desenvolvedor acrecentar a UF:" + uf);
}

std::string TApoioConstrucao::BuscaUfOC(const std::string& uf) {
  // Returns the state as given, without checking it against kUF.
  return uf;
}

tpTpAdmissao TApoioConstrucao::Busca_Tipo_Admissao(const std::string& codigo) {
  // An empty code counts as a plain admission (taAdmissao) and never reaches the table.
  if (ChecaVazio(codigo)) return tpTpAdmissao::taAdmissao;
  return Mapeia(*this, TTabelaCodigos<tpTpAdmissao>{"Busca_Tipo_Admissao", kTipoAdmissao}, codigo);
}

tpNatAtividade TApoioConstrucao::BuscaNatAtividade(const std::string& codigo) {
  // An unlisted nature falls back to navUrbano, the same value as "1".
  return Mapeia(*this,
                TTabelaCodigos<tpNatAtividade>{"BuscaNatAtividade", kNatAtividade,
                                               TSemCodigo::Silencioso, tpNatAtividade::navUrbano},
                codigo);
}

tpInclContr TApoioConstrucao::Busca_TemporarioTipoContrato(const std::string& codigo) {
  return Mapeia(
      *this, TTabelaCodigos<tpInclContr>{"Busca_TemporarioTipoContrato", kTemporarioTipoContrato},
      codigo);
}

tpTpJornada TApoioConstrucao::BuscaTpJornada(const std::string& codigo) {
  return Mapeia(*this,
                TTabelaCodigos<tpTpJornada>{"BuscaTpJornada", kTpJornada, TSemCodigo::Silencioso},
                codigo);
}

tpTpRegJor TApoioConstrucao::BuscaTpRegJor(const std::string& codigo) {
  return Mapeia(*this,
                TTabelaCodigos<tpTpRegJor>{"BuscaTpRegJor", kTpRegJor, TSemCodigo::Silencioso},
                codigo);
}

tpTpDia TApoioConstrucao::BuscaHorarioDia(const std::string& dia) {
  if (ChecaVazio(dia)) {
    // An empty day records a line and returns the zero value of tpTpDia instead of a weekday.
    ChecaCampoObrigatorio("BuscaHorarioDia, Horario Turno/Dia  ", "", "");
    return {};
  }
  // The day is a number ("1", "01", "001" are Monday); a text that is not
  // one records its line instead of ending the run.
  int64_t numero = 0;
  try {
    numero = xbase::ParseInteger(dia);
  } catch (const xbase::EConversionError&) {
    ChecaCampoObrigatorio("BuscaHorarioDia", "", "DIA_ESC \"" + dia + "\" não é um número");
    return {};
  }
  // Example: "8" becomes "08" and maps to diDiaVariavel; "9" becomes "09", which kDia lacks, so it
  // goes to Mapeia's handling of unlisted codes.
  const std::string dois = FormataNumeroZeros(static_cast<double>(numero), 2, 0);
  return Mapeia(*this, TTabelaCodigos<tpTpDia>{"BuscaHorarioDia", kDia}, dois);
}

tpUndSalFixo TApoioConstrucao::BuscaTipoSalarioFixo(const std::string& codigo) {
  // Uses the default mode, so a unit outside 1..7 is treated as unlisted here, unlike
  // BuscaUndSalFixoTSV, which substitutes 7.
  return Mapeia(*this, TTabelaCodigos<tpUndSalFixo>{"BuscaTipoSalarioFixo", kSalarioFixo}, codigo);
}

tpUndSalFixo TApoioConstrucao::BuscaUndSalFixoTSV(int64_t codigo) {
  // A unit outside 1..7 is "not applicable" (7): the event always holds a
  // unit the schema accepts.
  return Mapeia(*this,
                TTabelaCodigos<tpUndSalFixo>{"BuscaUndSalFixoTSV", kSalarioFixo,
                                             TSemCodigo::Silencioso, tpUndSalFixo::sfNaoaplicavel},
                std::to_string(codigo));
}

tpMotivosAfastamento TApoioConstrucao::Busca_MotivoAfastamento(const std::string& codigo) {
  return Mapeia(*this,
                TTabelaCodigos<tpMotivosAfastamento>{"Busca_MotivoAfastamento", kMotivoAfastamento},
                codigo);
}
