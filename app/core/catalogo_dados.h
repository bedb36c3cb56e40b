#pragma once
// The payroll tables and queries of the data module: for each dataset its
// table, index files and active tag; for each query its text and the table
// whose folder it runs in (every query text of the application is here, the
// ones composed from pieces included); and the one rule that says in which
// folder (the company's or the shared FIRMA0) a table lives. Every reader and writer of
// the application reaches a table through TDMeSocial, which asks this rule.

#include <string>
#include <string_view>
#include <vector>

// The groups of tables a company may keep in the shared folder, each decided
// by a one-letter flag of its DADOS row ("S": shared).
enum class TGrupoTabelas { Proprio, Entidades, Eventos, Funcoes, Horarios, Sindicatos };

// The DADOS column that decides a group ("ARQ_EVE"); empty for Proprio.
std::string_view FlagDoGrupo(TGrupoTabelas grupo);
// The group of a table (by its name, without case); Proprio for a table that
// always lives in the company folder.
TGrupoTabelas GrupoDaTabela(std::string_view tabela);

struct TDefTabela {
  std::string dataset;  // "adst_FUNCIONARIOS"
  std::string tabela;   // "FUNCIONA"
  std::vector<std::string> indices;
  // Active tags in order of preference (the first the file has wins); empty
  // for record order.
  std::vector<std::string> tags;
};

struct TDefConsulta {
  std::string consulta;  // "adsq_FUNCIONARIOS"
  std::string tabela;    // the table whose folder the query runs in
  std::string sql;
};

const std::vector<TDefTabela>& TabelasDoModulo();
const std::vector<TDefConsulta>& ConsultasDoModulo();
// The definition of a dataset or query by name (without case); raises
// std::out_of_range naming it when there is none.
const TDefTabela& DefTabela(std::string_view dataset);
const TDefConsulta& DefConsulta(std::string_view consulta);
// The index files of a table as the module opens it (empty for a table
// without a dataset of its own).
std::vector<std::string> IndicesDaTabela(std::string_view tabela);

// ---- the stages' queries (catalogo_etapas.cpp) ----------------------------

// The pending list's pieces, one query per kind ("adsq_Pendentes_S1030"),
// each giving registro, descricao, cdes_reg, tipo, desc_tipo and etapa of
// its table's rows; DefConsulta finds them too.
const std::vector<TDefConsulta>& ConsultasDasPendencias();
// The pending list's statement on one folder: the unmarked rows of the
// pieces named in `pendentes` (a blank mark counts as none), then every row
// of the pieces named in `candidatos`, ordered by tipo and registro;
// `filtraTipo`: only the kind bound to :xTipo.
std::string ConsultaDePendencias(const std::vector<std::string_view>& pendentes,
                                 const std::vector<std::string_view>& candidatos, bool filtraTipo);
// The movement critique's query of one record of `tabela` (without case):
// its row number KV_RECNO and its columns, by its key bound to :registro.
// The text is made from the catalogue's own list of the tables the critique
// reads and their keys; any other table raises std::out_of_range.
TDefConsulta ConsultaDaCritica(std::string_view tabela);
