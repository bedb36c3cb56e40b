#pragma once
// A connection is a folder of DBF tables. File names resolve without regard
// to case (the payroll product's files come from Windows), backslashes in
// names and folders are accepted, and a table name opens "NAME", then
// "NAME.DBF" — so files without the usual extension ("ES_HINFC", "ES1210PA",
// "CONTROLE.KV") open as well.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace xbase {

class TRedoLog;
class TSqlEngine;
class TWriteUnit;

class TConnection {
 public:
  TConnection();
  explicit TConnection(const std::string& folder);
  ~TConnection();
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;

  // Points the connection at a folder (a relative one is taken from the current folder
  // now, and held absolute); raises EXBaseError when it does not exist.
  void Connect(const std::string& folder);
  void Disconnect();
  bool Connected() const { return connected_; }
  const std::filesystem::path& Folder() const { return folder_; }

  // The file of `name` inside the folder (case-insensitive; tries the name
  // as given, then with `default_ext`); empty when there is none.
  std::filesystem::path Resolve(std::string_view name, std::string_view default_ext = ".DBF") const;
  // Same, raising EXBaseError naming the file when missing.
  std::filesystem::path ResolveExisting(std::string_view name,
                                        std::string_view default_ext = ".DBF") const;
  // Where a new file of that name would go (an existing one of any case wins).
  std::filesystem::path PathFor(std::string_view name, std::string_view default_ext = ".DBF") const;

  // Index files that belong to a table besides its structural CDX. Opening a
  // table with index files records them here, so every later writer of the
  // table (and the SQL layer) maintains and uses the same set.
  void RegisterIndexFiles(std::string_view table, const std::vector<std::string>& files);
  std::vector<std::string> IndexFilesOf(std::string_view table) const;

  // Record locks held by the tables of this connection. A lock belongs to
  // the program that holds it, not to one table object: another table object
  // of the same connection may edit (and post) a row this connection has
  // locked, and the lock stays with its holder.
  bool HoldsRecordLock(const std::filesystem::path& file, uint32_t recno) const;
  void NoteRecordLock(const std::filesystem::path& file, uint32_t recno, bool held);

  // Writes flush to disk before they count as done (default). Turning it off
  // keeps every write atomic against a crash of the process, not of the
  // machine; bulk loads and tests use it.
  bool SyncWrites = true;
  // How long Append waits for the header lock and a write for the table's
  // write lock, in milliseconds.
  int LockTimeoutMs = 3000;

  // The write unit the table writes of this connection join (write_unit.h);
  // null when none is open. The unit sets and clears it.
  TWriteUnit* Unit() const { return unit_; }
  void SetUnit(TWriteUnit* unit) { unit_ = unit; }
  // The redo log of the units this connection is the first of (write_unit.h); emptied and
  // removed when the connection disconnects.
  TRedoLog& RedoLog();

  // The SQL engine of this connection (created on first use).
  TSqlEngine& Sql();

  static std::string NormalizePath(std::string_view path);

 private:
  // The folder's regular files by upper-case name, kept between lookups while the
  // folder's change time stays (one stat of the folder instead of reading it whole);
  // a listing taken in the same moment as a change is not trusted.
  const std::map<std::string, std::filesystem::path>& Listing() const;
  mutable std::map<std::string, std::filesystem::path> listing_;
  mutable int64_t listing_changed_ns_ = 0;
  mutable int64_t listing_taken_ns_ = 0;
  mutable bool listed_ = false;

  bool connected_ = false;
  std::filesystem::path folder_;
  std::map<std::string, std::vector<std::string>> index_files_;
  std::map<std::string, std::map<uint32_t, int>> record_locks_;  // file -> recno -> holders
  std::unique_ptr<TSqlEngine> sql_;
  std::unique_ptr<TRedoLog> log_;
  TWriteUnit* unit_ = nullptr;
};

}  // namespace xbase
