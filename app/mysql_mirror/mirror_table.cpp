/*
 * Defines the mirror table's columns in kColumns and brings a server's table in line with them.
 * Cria_Tabela_BD_Mysql creates the table if it is absent. It then adds missing columns, widens
 * short text columns, makes DATA nullable and adds the (CNPJ_CPF, COD_REG) unique key when it is
 * lacking, and finally creates LOGHISTORICO. Each step checks the schema first, so on a table
 * already up to date only the CREATE statements run. MirrorTableName accepts a copy identifier
 * only if it can form a table name.
 */
#include "app/mysql_mirror/mirror_table.h"

#include <map>
#include <stdexcept>

namespace mirror {

namespace {

using Source = TMirrorSource;
using Kind = TMirrorKind;

// Text columns take any xBase character column (254 characters at most) and
// DESCRICAO a memo, so nothing is cut; a row without a date keeps DATA empty.
constexpr unsigned long long kVarchar = 254;
// MEDIUMTEXT's maximum length. An existing TEXT column for DESCRICAO reports 65535, which is
// lower, so UpgradeColumns widens it.
constexpr unsigned long long kMediumText = 16777215;

// This order sets the CREATE's column order. Filtered to History columns, it also sets the order
// of TPendingRow's values and of TRowWriter's placeholders. Integer and date columns leave
// textLength at 0, so they are never widened.
constexpr TMirrorColumn kColumns[] = {
    {"NO_REG", "MEDIUMINT NOT NULL AUTO_INCREMENT", Source::None, Kind::Integer},
    {"NO_COPIA", "VARCHAR(6) NOT NULL", Source::CopyId, Kind::Text, 6},
    {"CNPJ_CPF", "VARCHAR(254) NOT NULL", Source::Registration, Kind::Text, kVarchar},
    {"COD_REG", "INT NOT NULL", Source::History, Kind::Integer},
    {"EMPRESA", "VARCHAR(254) NOT NULL", Source::CompanyName, Kind::Text, kVarchar},
    {"EVENTO", "VARCHAR(254) NOT NULL DEFAULT ''", Source::History, Kind::Text, kVarchar},
    {"TIPO", "VARCHAR(254) NOT NULL DEFAULT ''", Source::History, Kind::Text, kVarchar},
    {"TIPO_REG", "INT NOT NULL DEFAULT 0", Source::History, Kind::Integer},
    {"REGISTRO", "VARCHAR(254) NOT NULL DEFAULT ''", Source::History, Kind::Text, kVarchar},
    {"OPCAO", "VARCHAR(254) NOT NULL DEFAULT ''", Source::History, Kind::Text, kVarchar},
    {"DATA", "DATE NULL", Source::History, Kind::Date},
    {"HORA", "VARCHAR(254) NOT NULL DEFAULT ''", Source::History, Kind::Text, kVarchar},
    {"MES_REF", "VARCHAR(254)", Source::History, Kind::Text, kVarchar},
    {"PROTOCOLO", "VARCHAR(254)", Source::History, Kind::Text, kVarchar},
    {"COD_RET", "VARCHAR(254)", Source::History, Kind::Text, kVarchar},
    {"NR_RECIBO", "VARCHAR(254)", Source::History, Kind::Text, kVarchar},
    {"NR_ID", "VARCHAR(254)", Source::History, Kind::Text, kVarchar},
    {"VERS_LOTE", "VARCHAR(254)", Source::History, Kind::Text, kVarchar},
    {"DESCRICAO", "MEDIUMTEXT", Source::History, Kind::Text, kMediumText},
    {"STATUS", "CHAR(1)", Source::History, Kind::Text, 1},
};

constexpr std::string_view kUniqueKey = "UK_EMPRESA_COD_REG";

constexpr std::string_view kLogTable =
    "CREATE TABLE IF NOT EXISTS LOGHISTORICO ("
    "NO_REG MEDIUMINT NOT NULL AUTO_INCREMENT, "
    "CNPJ_EMP VARCHAR(18) NOT NULL, "
    "COPIA VARCHAR(06) NOT NULL, "
    "RAZAO VARCHAR(100) NOT NULL, "
    "COMPUTADOR VARCHAR(20) NOT NULL, "
    "USUARIO VARCHAR(20) NOT NULL, "
    "TOT_EDOCS DOUBLE NOT NULL, "
    "TOT_ENVIADOS INTEGER NOT NULL, "
    "HISTORICO VARCHAR(200), "
    "DTHRENVIO TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP, "
    "STATUS CHAR(1), "
    "PRIMARY KEY (NO_REG)) DEFAULT CHARSET=utf8mb4";

// MySQL's duplicate-entry error number.
constexpr unsigned kDuplicateEntry = 1062;

bool IsAsciiAlnum(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string ColumnLine(const TMirrorColumn& column) {
  return std::string(column.name) + " " + std::string(column.definition);
}

// The mirror's own statements run on the MySQL server, never on the payroll
// tables: they are kept here, beside the table they shape, and not in the
// data module's catalogue (app/core/catalogo_dados.h).

struct TExistingColumn {
  unsigned long long length = 0;  // characters of a text column
  bool nullable = false;
};

std::map<std::string, TExistingColumn> ExistingColumns(mysqldb::TConnection& db,
                                                       const std::string& table) {
  std::map<std::string, TExistingColumn> columns;
  for (const auto& row : db.Query(
           "SELECT UPPER(COLUMN_NAME), CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE "
           "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?",
           {table})) {
    // Names are upper-cased so they match kColumns' names whatever case the server keeps. Non-text
    // columns report no length and store 0.
    TExistingColumn& column = columns[row[0].value_or("")];
    column.length = row[1] ? std::stoull(*row[1]) : 0;
    column.nullable = row[2].value_or("") == "YES";
  }
  return columns;
}

// Columns added or widened so the table takes what this version writes.
void UpgradeColumns(mysqldb::TConnection& db, const std::string& table) {
  const auto existing = ExistingColumns(db, table);
  std::string changes;
  for (const TMirrorColumn& column : kColumns) {
    const auto found = existing.find(std::string(column.name));
    std::string change;
    if (found == existing.end()) {
      change = "ADD COLUMN " + ColumnLine(column);
    } else if (column.textLength > found->second.length ||
               (column.kind == Kind::Date && !found->second.nullable)) {
      // For example, an existing EVENTO declared VARCHAR(100) gets MODIFY, since 254 > 100. A NOT
      // NULL date column is made nullable so rows without a date can keep DATA empty.
      change = "MODIFY COLUMN " + ColumnLine(column);
    }
    if (change.empty()) continue;
    // Every change goes into one ALTER, for example " ADD COLUMN STATUS CHAR(1), MODIFY COLUMN
    // EVENTO ...".
    changes += (changes.empty() ? " " : ", ") + change;
  }
  if (!changes.empty())
    db.Execute("ALTER TABLE " + mysqldb::TConnection::QuoteIdentifier(table) + changes);
}

void AddUniqueKey(mysqldb::TConnection& db, const std::string& table) {
  const auto keys = db.Query(
      "SELECT 1 FROM information_schema.STATISTICS "
      "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND INDEX_NAME = ?",
      {table, std::string(kUniqueKey)});
  if (!keys.empty()) return;
  try {
    db.Execute("ALTER TABLE " + mysqldb::TConnection::QuoteIdentifier(table) + " ADD UNIQUE KEY " +
               std::string(kUniqueKey) + " (CNPJ_CPF, COD_REG)");
  } catch (const mysqldb::EMySqlError& error) {
    // A duplicate entry means stored rows already repeat a (CNPJ_CPF, COD_REG) pair, so the key
    // cannot be added; the export goes on without it. Any other error propagates.
    if (error.Code() != kDuplicateEntry) throw;
  }
}

}  // namespace

std::span<const TMirrorColumn> MirrorColumns() {
  return kColumns;
}

bool ValidCopyId(std::string_view copyId) {
  // At most 6 characters, matching NO_COPIA's VARCHAR(6). ASCII letters and digits only, so the
  // table name holds nothing but letters, digits and underscores.
  if (copyId.empty() || copyId.size() > 6) return false;
  for (char c : copyId) {
    if (!IsAsciiAlnum(c)) return false;
  }
  return true;
}

std::string MirrorTableName(std::string_view copyId) {
  if (!ValidCopyId(copyId)) {
    throw std::invalid_argument("Identificador da cópia inválido para a tabela do espelho: \"" +
                                std::string(copyId) + "\" (só letras e dígitos, até 6)");
  }
  // For example, "A1" gives "ES_HIST_A1".
  return "ES_HIST_" + std::string(copyId);
}

void Cria_Tabela_BD_Mysql(mysqldb::TConnection& db, const std::string& table) {
  std::string create =
      "CREATE TABLE IF NOT EXISTS " + mysqldb::TConnection::QuoteIdentifier(table) + " (";
  for (const TMirrorColumn& column : kColumns) create += ColumnLine(column) + ", ";
  // The key is declared here only for a new table; an existing table gets it through AddUniqueKey
  // below.
  create += "PRIMARY KEY (NO_REG), UNIQUE KEY " + std::string(kUniqueKey) +
            " (CNPJ_CPF, COD_REG)) DEFAULT CHARSET=utf8mb4";
  db.Execute(create);
  UpgradeColumns(db, table);
  AddUniqueKey(db, table);
  // Runs on every call; IF NOT EXISTS leaves an existing log table as it is.
  db.Execute(kLogTable);
}

}  // namespace mirror
