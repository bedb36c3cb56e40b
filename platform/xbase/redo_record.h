#pragma once
// The commit records of a redo log (redo_log.h): how one committed unit is
// written into the log, read back, and replayed over files that other
// programs may have written since.
//
// A record holds, for every place the unit wrote, the bytes the unit found
// there (what the file held before it) and the unit's writes to it in order
// (its last bytes win). The writes to one file are grouped where they
// overlap and cut at a table's row boundaries, so each place is one row of a
// table, or a run of other bytes (a table's header, an index page, memo
// blocks). A replay writes a place only where the file still holds, byte by
// byte, what the unit found there or bytes the unit wrote there (the unit's
// in-place writes that reached the disk before it died, or in part before a
// power loss); a row another program changed since is left as that program
// wrote it, and named (TakeRowsNotReplayed). An index the unit wrote is then
// marked as left by an interrupted write (an odd update counter,
// cdx_file.h), so the next open checks it against its table in full and
// rebuilds it when they disagree.
//
// Records of the first format (logs of earlier versions) hold only the new
// bytes: they are read and replayed as those versions did, whole.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/xbase/file_io.h"
#include "platform/xbase/file_share.h"
#include "platform/xbase/redo_log.h"

namespace xbase {

// The magics of a log's header: the current format and the first one.
extern const char kRedoMagic[8];
extern const char kRedoMagicV1[8];
constexpr size_t kRedoHeader = 16;
// Whether the bytes begin with a log header of either format.
bool HasRedoMagic(const std::string& bytes);

struct TRedoFile {
  std::string path;
  TFileShare::TLayout layout;
};
// One place of a record: the bytes found there and the unit's writes to it.
struct TRedoPlace {
  struct TPart {
    uint32_t at;  // from the place's first byte
    std::string bytes;
  };
  uint32_t file = 0;
  uint64_t offset = 0;
  uint32_t length = 0;
  uint32_t row = 0;          // the table row it is (1-based), 0 for other bytes
  std::string before;        // what the file held there (shorter where it ended)
  std::vector<TPart> parts;  // the unit's writes, in order, covering the place
  // The place's bytes once every write is in.
  std::string Final() const;
};
struct TRedoRecord {
  std::vector<TRedoFile> files;
  std::vector<TRedoPlace> places;
  bool conditional = true;  // false: a record of the first format (replayed whole)
};

// A unit's record: its writes grouped into places, cut at rows, each with the
// bytes `file(path)` holds there now (the unit's pending writes are not on
// disk).
std::string EncodeRecord(const std::vector<TStagedWrite>& writes, uint64_t salt,
                         const std::function<TFile&(const std::string&)>& file);
// The log's whole records, in order; the first torn or foreign one ends them.
std::vector<TRedoRecord> ReadRecords(const std::string& log);
// Every file the records name, opened for writing (a file gone since is skipped).
std::map<std::string, TFile> FilesOf(const std::vector<TRedoRecord>& records);
// Replays the records in order, as above, and flushes the files; what was not
// put back is kept for TakeRowsNotReplayed.
void ReplayRecords(const std::vector<TRedoRecord>& records);

}  // namespace xbase
