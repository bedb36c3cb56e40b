#pragma once
// A record the movement critique reads (TRegistroCritica): its row found by
// its key, its fields read from the table itself, and the lines it adds to
// the critique's list; and the checks the critiques of every kind share.

#include <charconv>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/core/dm_esocial.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/linhas.h"
#include "foundation/util/text_utils.h"

namespace critica {

// The first row of a critique's record query, read field by field. The
// query finds the row (its key bound); the fields are read from the table
// itself, where a blank number is told from a zero.
class TRegistroCritica {
 public:
  TRegistroCritica(TDMeSocial& dm, TLinhas& linhas, const std::string& codigo,
                   const std::string& chave, const std::string& tabela, uint32_t recno)
      : linhas_(linhas),
        prefixo_(codigo + ": Registro: " + chave),
        t_(dm.ConexaoDaTabela(tabela), tabela, LeituraApenas()) {
    t_.Open();
    if (!t_.GoTo(recno)) throw std::runtime_error("Registro não encontrado em " + tabela);
  }

  // The field's text, trailing blanks removed; "" for a blank field and for
  // a column the table does not have.
  std::string Texto(const std::string& campo) {
    const int i = Indice(campo);
    if (i < 0 || t_.Fields(i).IsEmpty()) return {};
    return TrimText(t_.Fields(i).AsString());
  }
  bool Vazio(const std::string& campo) { return Texto(campo).empty(); }
  // The field's integer value; nullopt when it is not a whole number.
  std::optional<long long> Inteiro(const std::string& campo) {
    const std::string t = Texto(campo);
    long long valor = 0;
    const char* fim = t.data() + t.size();
    auto [p, erro] = std::from_chars(t.data(), fim, valor);
    if (t.empty() || erro != std::errc() || p != fim) return std::nullopt;
    return valor;
  }
  // Adds the record's line with a problem text.
  void Linha(const std::string& problema) { linhas_.Add(prefixo_ + problema); }
  // The line when the field is empty.
  void SeVazio(const std::string& campo, const std::string& problema) {
    if (Vazio(campo)) Linha(problema);
  }

 private:
  static xbase::TTableOptions LeituraApenas() {
    xbase::TTableOptions o;
    o.readOnly = true;
    return o;
  }
  int Indice(const std::string& campo) const {
    const std::string procurado = Maiusculas(campo);
    const auto& defs = t_.FieldDefs();
    for (size_t i = 0; i < defs.size(); ++i)
      if (Maiusculas(defs[i].name) == procurado) return static_cast<int>(i);
    return -1;
  }

  TLinhas& linhas_;
  std::string prefixo_;
  xbase::TTable t_;
};

bool Um(const std::string& texto, std::initializer_list<const char*> valores);

// The record of `codigo` whose key (the table's key column in the
// catalogue's query of one record) holds `chave` in `tabela`; null when the
// record does not exist.
std::unique_ptr<TRegistroCritica> LeInteiro(TDMeSocial& dm, TLinhas& linhas,
                                            const std::string& codigo, const std::string& tabela,
                                            int64_t chave);
std::unique_ptr<TRegistroCritica> LeTexto(TDMeSocial& dm, TLinhas& linhas,
                                          const std::string& codigo, const std::string& tabela,
                                          const std::string& chave);

// The problem text of each field checked only for being empty, in order.
using TListaVazios = std::initializer_list<std::pair<const char*, const char*>>;

void ChecaVazios(TRegistroCritica& r, TListaVazios campos);

}  // namespace critica
