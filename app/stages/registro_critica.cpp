// The movement critique's record reads and shared checks (registro_critica.h).

#include "app/stages/registro_critica.h"

#include "app/core/catalogo_dados.h"

namespace critica {
namespace {

// Each query: the catalogue's query of one record of the table, its key
// bound; null when the record does not exist.
std::unique_ptr<TRegistroCritica> Le(TDMeSocial& dm, TLinhas& linhas, const std::string& codigo,
                                     const std::string& tabela, const xbase::TValue& chave,
                                     const std::string& chaveTexto) {
  const TDefConsulta consulta = ConsultaDaCritica(tabela);
  auto q = dm.NovaConsulta(consulta.tabela, consulta.sql);
  q->ParamByName("registro") = chave;
  q->Open();
  if (q->IsEmpty()) return nullptr;
  // The query only finds the row; the record is read from the table itself, reopened at this row
  // number, and its constructor throws if that row cannot be reached.
  const auto recno = static_cast<uint32_t>(q->FieldByName("KV_RECNO").AsInteger());
  return std::make_unique<TRegistroCritica>(dm, linhas, codigo, chaveTexto, consulta.tabela, recno);
}

}  // namespace

// True when `texto` equals one of `valores` exactly, with no trimming or case folding; an empty
// list gives false.
bool Um(const std::string& texto, std::initializer_list<const char*> valores) {
  for (const char* v : valores)
    if (texto == v) return true;
  return false;
}

std::unique_ptr<TRegistroCritica> LeInteiro(TDMeSocial& dm, TLinhas& linhas,
                                            const std::string& codigo, const std::string& tabela,
                                            int64_t chave) {
  // The key's decimal text heads each line, so key 42 with code "X" gives lines starting "X:
  // Registro: 42".
  return Le(dm, linhas, codigo, tabela, xbase::TValue(chave), std::to_string(chave));
}

std::unique_ptr<TRegistroCritica> LeTexto(TDMeSocial& dm, TLinhas& linhas,
                                          const std::string& codigo, const std::string& tabela,
                                          const std::string& chave) {
  // The key is bound and shown exactly as given, untrimmed.
  return Le(dm, linhas, codigo, tabela, xbase::TValue(chave), chave);
}

void ChecaVazios(TRegistroCritica& r, TListaVazios campos) {
  // Fields are checked in list order, and each empty one adds its own line.
  for (const auto& [campo, problema] : campos) r.SeVazio(campo, problema);
}

}  // namespace critica
