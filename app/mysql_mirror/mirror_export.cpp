/*
 * ExportaBDMysql collects ES_HIST's pending rows and derives the mirror table's name from the copy
 * identifier. It hands both to TExport, which connects, creates or upgrades the table, and writes
 * the rows batch by batch through TRowWriter. TWaitWindow keeps the wait line shown only for the
 * connection and the copy, and closes it on any exit. Each failure becomes a TMirrorOutcome plus a
 * message sent to the observer, and the counters in TMirrorResult show how far the export got.
 */
#include "app/mysql_mirror/mirror_export.h"

#include <algorithm>
#include <exception>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/mysql_mirror/history_rows.h"
#include "app/mysql_mirror/mirror_table.h"

namespace mirror {

namespace {

constexpr const char* kAtypical = "Situação Atípica encontrado no Sistema\r\r\r";
constexpr const char* kUnreachable =
    "Não foi possível conectar ao servidor MySQL do espelho de históricos; os registros serão "
    "exportados na próxima abertura ou saída.\r";

// Nothing the server would cut: a value too long for its column is an error.
constexpr const char* kStrictSession =
    "SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION'";

class TWaitWindow {
 public:
  explicit TWaitWindow(TMirrorObserver& observer) : observer_(observer) {
    observer_.ShowWait(kExportWaitLine);
  }
  ~TWaitWindow() { observer_.CloseWait(); }
  TWaitWindow(const TWaitWindow&) = delete;
  TWaitWindow& operator=(const TWaitWindow&) = delete;

 private:
  TMirrorObserver& observer_;
};

// The upsert of one history row: an UPDATE on the row's key first, an INSERT
// when the mirror has no such row yet.
class TRowWriter {
 public:
  TRowWriter(const TMirrorRequest& request, const std::string& table,
             const std::vector<THistoryColumn>& history)
      : request_(request) {
    const std::string quoted = mysqldb::TConnection::QuoteIdentifier(table);
    std::string names, marks, sets;
    // Builds three lists at once: column names for the INSERT, one placeholder each, and "name =
    // ?" for every non-key column. With history columns COD_REG and EVENTO, the SET list is
    // "NO_COPIA = ?, EMPRESA = ?, EVENTO = ?".
    auto add = [&](std::string_view name, bool is_key) {
      names += (names.empty() ? "" : ", ") + std::string(name);
      marks += marks.empty() ? "?" : ", ?";
      if (!is_key) sets += (sets.empty() ? "" : ", ") + std::string(name) + " = ?";
    };
    add("NO_COPIA", false);
    add("CNPJ_CPF", true);
    add("EMPRESA", false);
    for (size_t i = 0; i < history.size(); ++i) {
      // COD_REG belongs to the WHERE clause, so its index is left out of updated_.
      const bool is_key = history[i].mirror->name == "COD_REG";
      add(history[i].mirror->name, is_key);
      if (!is_key) updated_.push_back(i);
    }
    insert_ = "INSERT INTO " + quoted + " (" + names + ") VALUES (" + marks + ")";
    update_ = "UPDATE " + quoted + " SET " + sets + " WHERE CNPJ_CPF = ? AND COD_REG = ?";
  }

  void Write(mysqldb::TConnection& db, const TPendingRow& row) const {
    // Parameters follow the SET list and then the WHERE clause: copyId, companyName, the non-key
    // history values in order, then registration and COD_REG.
    std::vector<mysqldb::TParam> update{request_.copyId, request_.companyName};
    for (size_t i : updated_) update.push_back(row.values[i]);
    update.push_back(request_.registration);
    update.push_back(row.codReg);
    // Any affected row ends the write; zero affected rows leads to the INSERT.
    if (db.Execute(update_, update) > 0) return;

    // Same order as the INSERT's column list: NO_COPIA, CNPJ_CPF, EMPRESA, then every history
    // value, COD_REG included.
    std::vector<mysqldb::TParam> insert{request_.copyId, request_.registration,
                                        request_.companyName};
    insert.insert(insert.end(), row.values.begin(), row.values.end());
    db.Execute(insert_, insert);
  }

 private:
  const TMirrorRequest& request_;
  std::vector<size_t> updated_;  // history values besides COD_REG
  std::string insert_;
  std::string update_;
};

class TExport {
 public:
  TExport(const TMirrorRequest& request, TMirrorObserver& observer, TMirrorResult& result)
      : request_(request), observer_(observer), result_(result) {}

  // Connects, prepares the tables and copies the rows; true when rows were marked.
  bool Exporta_Es_Hist_Web(THistoryRows& history, const std::vector<TPendingRow>& rows,
                           const std::string& table) {
    mysqldb::TConnection db;
    if (!AbreTabelasBD(db, table)) return false;
    if (!ExportaDadosWeb(db, history, rows, table)) return false;
    result_.outcome = TMirrorOutcome::Copied;
    // The outcome is Copied even when no row could be marked, but then the return value is false.
    return result_.marked > 0;
  }

 private:
  void Report(TMirrorOutcome outcome, const std::string& message) {
    result_.outcome = outcome;
    result_.message = message;
    observer_.ShowMessage(message);
  }

  bool AbreTabelasBD(mysqldb::TConnection& db, const std::string& table) {
    try {
      // Only a connection error counts as Unreachable; any error after connecting is reported as
      // Failed.
      db.Connect(request_.settings.ConnectOptions());
    } catch (const mysqldb::EMySqlError& error) {
      Report(TMirrorOutcome::Unreachable, kUnreachable + std::string(error.what()));
      return false;
    }
    try {
      db.Execute(kStrictSession);
      Cria_Tabela_BD_Mysql(db, table);
    } catch (const std::exception& error) {
      Report(TMirrorOutcome::Failed, kAtypical + std::string("ExportaDadosWeb\r") + error.what());
      return false;
    }
    return true;
  }

  bool ExportaDadosWeb(mysqldb::TConnection& db, THistoryRows& history,
                       const std::vector<TPendingRow>& rows, const std::string& table) {
    const TRowWriter writer(request_, table, history.Columns());
    // At least 1, so a rowsPerTransaction of 0 cannot stall the loop. With 250 rows and 100 per
    // batch, the parts hold 100, 100 and 50 rows.
    const size_t batch = std::max<size_t>(1, request_.rowsPerTransaction);
    try {
      for (size_t first = 0; first < rows.size(); first += batch) {
        const auto part = std::span(rows).subspan(first, std::min(batch, rows.size() - first));
        mysqldb::TTransaction transaction(db);
        for (const TPendingRow& row : part) writer.Write(db, row);
        // Counting and marking come only after Commit returns. A throw inside a batch leaves the
        // earlier batches counted and marked, and this one pending.
        transaction.Commit();
        result_.copied += part.size();
        // MarkCopied can mark fewer rows than were committed, so marked may trail copied.
        result_.marked += history.MarkCopied(part);
        observer_.RowsCommitted(result_.copied);
      }
    } catch (const std::exception& error) {
      Report(TMirrorOutcome::Failed, kAtypical + std::string("ExportaDadosWeb\r") + error.what());
      return false;
    }
    return true;
  }

  const TMirrorRequest& request_;
  TMirrorObserver& observer_;
  TMirrorResult& result_;
};

}  // namespace

TMirrorResult ExportaBDMysql(const TMirrorRequest& request, TMirrorObserver& observer) {
  TMirrorResult result;
  // Returns a Skipped result with zero counts and no message, without reading the table or
  // contacting the server.
  if (!request.history || !request.production || !request.settings.Configured()) return result;
  auto fail = [&](TMirrorOutcome outcome, const char* what) {
    result.outcome = outcome;
    result.message = kAtypical + std::string(" =>>ExportaBDMysql \r") + what;
    observer.ShowMessage(result.message);
  };
  try {
    THistoryRows history(*request.history);
    const std::vector<TPendingRow> rows = history.Pending();
    result.pending = rows.size();
    // Nothing pending still yields Skipped, with pending 0.
    if (rows.empty()) return result;
    std::string table;
    try {
      // A bad copy identifier is caught before any wait window or connection.
      table = MirrorTableName(request.copyId);
    } catch (const std::invalid_argument& error) {
      fail(TMirrorOutcome::InvalidCopyId, error.what());
      return result;
    }
    TWaitWindow wait(observer);
    TExport(request, observer, result).Exporta_Es_Hist_Web(history, rows, table);
  } catch (const std::exception& error) {
    // Catches errors from the constructor (a required column missing) and from reading the rows in
    // Pending.
    fail(TMirrorOutcome::Failed, error.what());
  }
  return result;
}

}  // namespace mirror
