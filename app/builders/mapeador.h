#pragma once
// Code mappers as tables: a payroll code on the left, the eSocial value on
// the right. A mapper compares its input, as stored (trimmed only where the
// table says so), with each listed code in order; the first equal code gives
// the value. An unlisted code records the validation line labelled with the
// mapper's name (the input as the message) and gives the table's default,
// or, for a silent table, only the default.
//
//   constexpr TParCodigo<tpIndSimples> kIndSimples[] = {
//       {"1", tpIndSimples::idsIntegralmente}, {"2", tpIndSimples::idsNaosubstituida}};
//   constexpr TTabelaCodigos<tpIndSimples> kTabIndSimples{"BuscatpIndSimples", kIndSimples};
//   tpIndSimples v = Mapeia(ap, kTabIndSimples, codigo);            // line when unlisted
//   std::optional<tpIndSimples> o = Procura(kTabIndSimples, codigo);  // no line
//
// Identity tables (the payroll code already is the eSocial code) list their
// codes and take the enumeration's value of the same code: TabelaIdentidade.

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/builders/apoio_construcao.h"
#include "esocial/core/code_enum_mapping.h"
#include "foundation/util/text_utils.h"

template <class T>
struct TParCodigo {
  std::string_view codigo;
  T valor;
};

// What a mapper does with a code its table does not list.
enum class TSemCodigo {
  Linha,      // records the validation line and gives the default
  Silencioso  // gives the default without a word
};

template <class T>
struct TTabelaCodigos {
  std::string_view nome;  // the mapper's name: the label of its line
  std::span<const TParCodigo<T>> codigos;
  TSemCodigo semCodigo = TSemCodigo::Linha;
  T padrao{};                 // the value of an unlisted code
  bool aparaEntrada = false;  // compare the input trimmed (and show it trimmed)
};

template <class T>
std::string_view EntradaComparada(const TTabelaCodigos<T>& tabela, std::string_view entrada) {
  return tabela.aparaEntrada ? TrimView(entrada) : entrada;
}

// The value of a listed code; nullopt for an unlisted one. Records nothing.
template <class T>
std::optional<T> Procura(const TTabelaCodigos<T>& tabela, std::string_view entrada) {
  const std::string_view chave = EntradaComparada(tabela, entrada);
  for (const TParCodigo<T>& par : tabela.codigos) {
    if (par.codigo == chave) return par.valor;
  }
  return std::nullopt;
}

// The value of the code; an unlisted code gives the table's default and,
// unless the table is silent, the line with `mensagem` (default: the input).
template <class T>
T Mapeia(TApoioConstrucao& ap, const TTabelaCodigos<T>& tabela, std::string_view entrada,
         const std::string& mensagem = {}) {
  if (std::optional<T> valor = Procura(tabela, entrada)) return *valor;
  if (tabela.semCodigo == TSemCodigo::Linha) {
    ap.ChecaCampoObrigatorio(
        std::string(tabela.nome), "",
        mensagem.empty() ? std::string(EntradaComparada(tabela, entrada)) : mensagem);
  }
  return tabela.padrao;
}

// The pairs of an identity table: each code with the enumeration value that
// carries the same eSocial code. A code the enumeration lacks is a mistake
// of the table and raises std::logic_error when the table is first built.
template <CodeEnumeration E>
std::vector<TParCodigo<E>> TabelaIdentidade(std::initializer_list<std::string_view> codigos) {
  std::vector<TParCodigo<E>> pares;
  for (std::string_view codigo : codigos) {
    bool ok = false;
    E valor = CodeToEnum<E>(ok, codigo);
    if (!ok) throw std::logic_error("código " + std::string(codigo) + " fora da enumeração");
    pares.push_back({codigo, valor});
  }
  return pares;
}

// The 46 income-tax incidence codes (codIncIRRF and BuscaTp1200iaPagAnt).
const std::vector<TParCodigo<tpCodIncIRRF>>& CodigosIncidenciaIRRF();
