/*
 * Maps table and file names to files inside one connected folder, comparing names without regard
 * to case. Connect fixes the folder, searching it part by part when the exact case does not match,
 * and keeps it absolute. Resolve, ResolveExisting and PathFor look names up either in a cached
 * listing of that folder or, for other folders, by scanning. The connection also keeps per-table
 * index file lists, counts of record locks and lazily created SQL and redo-log objects. Connect
 * and Disconnect drop the SQL engine and close the log, so both are built afresh for the next
 * folder.
 */
#include "platform/xbase/connection.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <system_error>

#include "platform/xbase/dbf_format.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/redo_log.h"
#include "platform/xbase/sql_engine.h"

namespace xbase {

TConnection::TConnection() = default;
TConnection::TConnection(const std::string& folder) {
  // Throws EXBaseError right from construction when the folder cannot be found.
  Connect(folder);
}
TConnection::~TConnection() {
  if (log_) log_->Close();
}

std::string TConnection::NormalizePath(std::string_view path) {
  std::string p(path);
  // Turns backslashes into slashes and drops trailing spaces, so "dados\\Empresa " becomes
  // "dados/Empresa".
  std::replace(p.begin(), p.end(), '\\', '/');
  while (!p.empty() && (p.back() == ' ')) p.pop_back();
  return p;
}

void TConnection::Connect(const std::string& folder) {
  std::filesystem::path p = NormalizePath(folder);
  std::error_code ec;
  if (!std::filesystem::is_directory(p, ec)) {
    // Windows paths keep their case only loosely: find each part by case.
    std::filesystem::path found = p.is_absolute() ? p.root_path() : std::filesystem::path(".");
    bool ok = true;
    // Each part is matched against the entries of the folder found so far; the first upper-case
    // match is used, and the search fails at the first part with no match.
    for (const auto& part : p.relative_path()) {
      if (part.empty() || part == ".") continue;
      std::filesystem::path next;
      std::string want = UpperAscii(part.string());
      for (const auto& e : std::filesystem::directory_iterator(found, ec)) {
        if (UpperAscii(e.path().filename().string()) == want) {
          next = e.path();
          break;
        }
      }
      if (next.empty()) {
        ok = false;
        break;
      }
      found = next;
    }
    if (!ok || !std::filesystem::is_directory(found, ec)) {
      throw EXBaseError("Pasta de dados não encontrada: " + std::string(folder));
    }
    p = found;
  }
  // Drops the SQL engine and closes the log before the folder changes, so neither keeps working
  // against the old folder.
  sql_.reset();
  if (log_) log_->Close();
  // Forces Listing to read the new folder instead of returning the old one's files.
  listed_ = false;
  // Held absolute: the paths of a table's files are built from it and resolved again
  // against it, which a relative folder would join twice.
  std::filesystem::path absolute = std::filesystem::absolute(p, ec).lexically_normal();
  // lexically_normal keeps a trailing separator ("/data/emp/"), which leaves no filename; taking
  // the parent gives "/data/emp", so comparisons against folder_ in Resolve match. The root stays
  // as it is.
  if (!absolute.has_filename() && absolute != absolute.root_path())
    absolute = absolute.parent_path();
  // If making the path absolute failed, the path that was found is kept as it is.
  folder_ = ec ? p : absolute;
  connected_ = true;
}

void TConnection::Disconnect() {
  sql_.reset();
  if (log_) log_->Close();
  connected_ = false;
}

TRedoLog& TConnection::RedoLog() {
  // Created on first use; Connect and Disconnect only close it and never reset it.
  if (!log_) log_ = std::make_unique<TRedoLog>();
  return *log_;
}

namespace {

int64_t ChangedNs(const std::filesystem::path& dir) {
  struct stat st {};
  // A failed stat returns -1, which Listing never trusts, so the folder is read on every call.
  if (::stat(dir.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

int64_t NowNs() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

const std::map<std::string, std::filesystem::path>& TConnection::Listing() const {
  // A folder changed within this long of its listing may have changed again unseen
  // (the file system's clock ticks coarsely).
  constexpr int64_t kRacyNs = 50000000;
  const int64_t changed = ChangedNs(folder_);
  // Example: the folder changed at time t and was listed at t+10 ms, so the listing is read again
  // next time. A later listing at t+60 ms differs by more than 50 ms and is then reused until the
  // folder's change time moves.
  if (listed_ && changed >= 0 && changed == listing_changed_ns_ &&
      listing_taken_ns_ - changed > kRacyNs)
    return listing_;
  listing_changed_ns_ = changed;
  listing_taken_ns_ = NowNs();
  listing_.clear();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder_, ec)) {
    // Only regular files are listed; subfolders never resolve as tables.
    if (e.is_regular_file(ec)) listing_[UpperAscii(e.path().filename().string())] = e.path();
  }
  listed_ = true;
  return listing_;
}

std::filesystem::path TConnection::Resolve(std::string_view name,
                                           std::string_view default_ext) const {
  if (!connected_) throw EXBaseError("Conexão não está aberta");
  std::filesystem::path rel = NormalizePath(name);
  std::filesystem::path dir = folder_;
  // A name with a folder part looks in that folder: an absolute folder is used as given, a
  // relative one is taken under folder_.
  if (rel.has_parent_path()) {
    if (rel.is_absolute()) {
      dir = rel.parent_path();
    } else {
      dir = folder_ / rel.parent_path();
    }
  }
  std::string base = UpperAscii(rel.filename().string());
  std::string with_ext = base + UpperAscii(std::string(default_ext));
  std::error_code ec;
  std::filesystem::path exact, extended;
  // Only the connection's own folder uses the cached listing; any other folder is scanned on every
  // call.
  if (dir == folder_) {
    // The connection's own folder: its listing, taken again when the folder changed.
    const std::map<std::string, std::filesystem::path>& listing = Listing();
    if (auto e = listing.find(base); e != listing.end()) exact = e->second;
    if (!default_ext.empty())
      if (auto x = listing.find(with_ext); x != listing.end()) extended = x->second;
  } else {
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
      if (!e.is_regular_file(ec)) continue;
      std::string up = UpperAscii(e.path().filename().string());
      if (up == base) exact = e.path();
      if (!default_ext.empty() && up == with_ext) extended = e.path();
    }
  }
  // The bare name wins when no extension is wanted, when no extended file exists, or when the name
  // already has a dot. With both CLIENTES and CLIENTES.DBF present, "CLIENTES" gives CLIENTES.DBF,
  // while "CONTROLE.KV" gives the exact file.
  if (!exact.empty() &&
      (default_ext.empty() || extended.empty() || base.find('.') != std::string::npos)) {
    return exact;
  }
  if (!extended.empty()) return extended;
  // Empty when neither form exists.
  return exact;
}

std::filesystem::path TConnection::ResolveExisting(std::string_view name,
                                                   std::string_view default_ext) const {
  auto p = Resolve(name, default_ext);
  if (p.empty()) {
    throw EXBaseError("Arquivo não encontrado: " + std::string(name) + " na pasta " +
                      folder_.string());
  }
  return p;
}

std::filesystem::path TConnection::PathFor(std::string_view name,
                                           std::string_view default_ext) const {
  auto p = Resolve(name, default_ext);
  if (!p.empty()) return p;
  std::filesystem::path rel = NormalizePath(name);
  std::string file = rel.filename().string();
  // The default extension is added only to a name without a dot, so "FOLHA" becomes FOLHA.DBF and
  // "CONTROLE.KV" stays as it is.
  if (file.find('.') == std::string::npos) file += std::string(default_ext);
  return (rel.has_parent_path() ? folder_ / rel.parent_path() : folder_) / file;
}

namespace {
std::string TableKey(std::string_view table) {
  std::string up =
      UpperAscii(std::filesystem::path(TConnection::NormalizePath(table)).filename().string());
  // Strips a folder and a trailing ".DBF", so "dados\\clientes.dbf" and "CLIENTES" share the key
  // CLIENTES; a name that is just ".DBF" is kept whole.
  if (up.size() > 4 && up.compare(up.size() - 4, 4, ".DBF") == 0) up.resize(up.size() - 4);
  return up;
}
}  // namespace

void TConnection::RegisterIndexFiles(std::string_view table,
                                     const std::vector<std::string>& files) {
  auto& list = index_files_[TableKey(table)];
  for (const auto& f : files) {
    std::string up = UpperAscii(NormalizePath(f));
    // Paths are stored normalised and upper-cased, without duplicates, in the order they were
    // first registered.
    if (std::find(list.begin(), list.end(), up) == list.end()) list.push_back(up);
  }
}

std::vector<std::string> TConnection::IndexFilesOf(std::string_view table) const {
  auto it = index_files_.find(TableKey(table));
  return it == index_files_.end() ? std::vector<std::string>{} : it->second;
}

bool TConnection::HoldsRecordLock(const std::filesystem::path& file, uint32_t recno) const {
  auto it = record_locks_.find(file.string());
  return it != record_locks_.end() && it->second.count(recno) != 0;
}

void TConnection::NoteRecordLock(const std::filesystem::path& file, uint32_t recno, bool held) {
  auto& locks = record_locks_[file.string()];
  if (held) {
    // Counts holders, so a record locked twice needs two releases.
    ++locks[recno];
  } else if (auto it = locks.find(recno); it != locks.end() && --it->second <= 0) {
    locks.erase(it);
  }
}

TSqlEngine& TConnection::Sql() {
  if (!connected_) throw EXBaseError("Conexão não está aberta");
  // The engine is built against this connection on first use after each Connect, because Connect
  // and Disconnect reset it.
  if (!sql_) sql_ = std::make_unique<TSqlEngine>(*this);
  return *sql_;
}

}  // namespace xbase
