#pragma once
// The mirror's tables on the server: "ES_HIST_" + the installation copy
// identifier, one row per answered history row of every company of the copy
// (unique on the company's registration and COD_REG), and "LOGHISTORICO".

#include <span>
#include <string>
#include <string_view>

#include "platform/mysql/mysql_connection.h"

namespace mirror {

// Where a mirror column's value comes from.
enum class TMirrorSource { None, CopyId, Registration, CompanyName, History };
enum class TMirrorKind { Integer, Date, Text };

struct TMirrorColumn {
  std::string_view name;
  std::string_view definition;
  TMirrorSource source;
  TMirrorKind kind;
  // Characters a text column holds at least; an older, narrower table is widened.
  unsigned long long textLength = 0;
};

// Every column of the mirror table, in the table's order.
std::span<const TMirrorColumn> MirrorColumns();

// The copy identifier becomes part of a table name: only ASCII letters and
// digits, 1 to 6 of them (the width of NO_COPIA).
bool ValidCopyId(std::string_view copyId);
// "ES_HIST_" + copy identifier; raises std::invalid_argument for an invalid one.
std::string MirrorTableName(std::string_view copyId);

// Creates the mirror table and LOGHISTORICO when missing, and brings a mirror
// table made by an older version up to date: columns added or widened, the
// date made optional and the unique key added (kept off when older rows
// repeat a key; the export matches rows by key before inserting either way).
void Cria_Tabela_BD_Mysql(mysqldb::TConnection& db, const std::string& table);

}  // namespace mirror
