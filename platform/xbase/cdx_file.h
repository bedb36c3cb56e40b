#pragma once
// FoxPro compound index files (CDX).
//
// Layout: a 1024-byte header at 0 whose tree (key length 10) is the tag
// directory: each leaf entry holds a tag name and, in place of a record
// number, the offset of that tag's own 1024-byte header. A tag header holds
// the root page offset (LE32 at 0), the key length (LE16 at 12), options at
// 14 (1 unique, 8 FOR clause, 0x20 compact, 0x40 compound), the descending
// flag (LE16 at 502), the FOR and key expression lengths (LE16 at 506, 510)
// and the expressions from 512 (key, NUL, FOR, NUL). Bytes 490-501 hold the
// collation name (empty = MACHINE); only MACHINE order is written and sought.
//
// Pages are 512 bytes. Leaves (attribute bit 2) hold compressed entries:
// per entry a little-endian bit field of record number, duplicate count
// (leading bytes shared with the previous key) and trailing count (blanks
// for character keys, NULs for numeric ones), stored from byte 24 on, with
// the remaining key bytes packed from the end of the page backwards.
// Interior pages hold full keys, each followed by the record number and the
// child page offset (both big-endian); each key is the last key of its
// child. Leaves and interior pages of one level are chained left/right.
// Keys are compared as bytes (MACHINE collation), equal keys by record
// number, so rows with one key stay in append order. Numeric and date keys
// are big-endian IEEE doubles (dates as Julian day numbers) with the sign
// bit flipped for positive values and all bits inverted for negative ones.
//
// Concurrency and freshness: the header's LE32 at offset 8 is an update
// counter. A writer (holding the table's write lock) makes it odd before
// touching pages and even again after, inside the journaled batch; readers
// drop their page cache whenever it changed and retry an operation when it
// moved under them. An odd counter while no writer holds the table's write or
// header lock was left by a writer that died between its two updates (before
// the journal existed, or another xBase program): it is never waited on, the
// table checks the index on open (rebuilding it when it disagrees) and its
// full check reports it. Bytes 16-23 of the file header hold "KVX1" and the DBF
// record count at the last write; a table whose count differs (someone else
// wrote it, or a crash left the index behind) checks its indexes on open.
// Freed pages are not reused; Reindex() rewrites the file compactly. The
// pages' bytes are read through the process's block cache (file_share.h),
// which keeps them between operations while the counter stays the same; a
// seek searches them as they are, and the pages a walk or a write decodes
// are kept up to a bound, dropped whole between operations.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/xbase/expression.h"
#include "platform/xbase/file_io.h"
#include "platform/xbase/write_batch.h"

namespace xbase {

struct TTagDef {
  std::string name;  // at most 10 characters, upper case
  std::string keyExpression;
  std::string forExpression;  // empty: every record
  std::string collation;      // empty or "MACHINE"
  bool unique = false;
  bool descending = false;
};

class TCdxTag {
 public:
  TTagDef def;
  uint32_t headerOffset = 0;
  uint32_t root = 0;
  uint16_t keyLength = 0;
  uint8_t options = 0;
  char keyType = 'C';  // C, N (numbers and dates as doubles), L
  bool dateKey = false;
  std::shared_ptr<TExpression> key;     // null when the expression is not supported
  std::shared_ptr<TExpression> filter;  // null when there is no FOR (or unsupported)
  std::string unsupported;              // why key/filter could not be parsed
  std::vector<int> fieldsMentioned;     // superset of fields the tag depends on

  bool Computable() const { return unsupported.empty(); }
  char TrailByte() const { return keyType == 'C' || keyType == 'L' ? ' ' : '\0'; }
};

struct TIndexEntry {
  std::string key;
  uint32_t recno = 0;
};

class TCdxFile {
 public:
  struct TCursor {
    uint32_t page = 0;
    int index = -1;
    std::string key;
    uint32_t recno = 0;
    uint32_t counter = 0;
    bool valid = false;
  };

  // Parses header, directory and tag headers; compiles the expressions
  // against the table's fields. Raises ECorruptFile for a broken structure.
  void Open(const std::filesystem::path& path, bool writable, const std::vector<TFieldDef>& fields,
            const TCodePage& page);
  const std::filesystem::path& Path() const { return file_.Path(); }
  TFile& File() { return file_; }
  std::vector<TCdxTag>& Tags() { return tags_; }
  TCdxTag* FindTag(const std::string& name);

  // Key bytes of a value for this tag (padded/cut to the key length).
  static std::string EncodeKey(const TCdxTag& tag, const TExprValue& v);
  static std::string EncodeNumber(double v);
  // Key of a record; raises EIndexError when the tag cannot compute it.
  static std::string RecordKey(const TCdxTag& tag, const char* record, uint32_t recno);
  static bool RecordIncluded(const TCdxTag& tag, const char* record, uint32_t recno);

  // Navigation in ascending key order (descending tags are reversed by the
  // table). Each returns false at the end (cursor.valid false).
  bool Seek(TCdxTag& tag, const std::string& key, uint32_t recno,
            TCursor& c);  // first >= (key, recno)
  bool First(TCdxTag& tag, TCursor& c);
  bool Last(TCdxTag& tag, TCursor& c);
  bool Next(TCdxTag& tag, TCursor& c);
  bool Prior(TCdxTag& tag, TCursor& c);

  // All entries of a tag in order (checks and tests).
  std::vector<TIndexEntry> Entries(TCdxTag& tag);

  // Writing, inside one journaled batch under the table's write lock.
  void BeginWrite(TWriteBatch& batch);
  void Insert(TCdxTag& tag, const std::string& key, uint32_t recno);
  void Remove(TCdxTag& tag, const std::string& key, uint32_t recno);
  void EndWrite(TWriteBatch& batch, uint32_t dbf_record_count);
  void AbortWrite();

  // Record count stamped by the last writer of this engine (-1: none).
  int64_t StampedRecordCount();

  // Writes a complete file image for tags with their sorted entries.
  static std::string BuildImage(const std::vector<std::pair<TTagDef, uint16_t>>& tags,
                                const std::vector<char>& key_types,
                                const std::vector<std::vector<TIndexEntry>>& entries,
                                uint32_t counter, uint32_t dbf_record_count);

  // The counter as this process sees it (a write unit's pending writes included).
  uint32_t ReadCounter();

  // Tells whether a writer is at work on the table (holds its write or header lock).
  void SetWriterCheck(std::function<bool()> check) { writer_active_ = std::move(check); }
  // The counter is odd and no writer is at work: a write was abandoned.
  bool AbandonedWrite();
  // Makes an abandoned odd counter even again, under the table's write lock, once the
  // index was found to agree with the table.
  void SettleCounter(bool sync);

 private:
  struct TEntry {
    std::string key;
    uint32_t recno = 0;
    uint32_t child = 0;
  };
  struct TPage {
    uint32_t offset = 0;
    uint16_t attr = 0;
    uint32_t left = 0xFFFFFFFF;
    uint32_t right = 0xFFFFFFFF;
    std::vector<TEntry> entries;
    bool Leaf() const { return (attr & 2) != 0; }
  };

  void Refresh();
  // The counter the file holds (what other processes see).
  uint32_t CleanCounter();
  // The page's 512 bytes (through the block cache); ECorruptFile when out of the file.
  void ReadPage(uint32_t offset, unsigned char* d, const std::string& tag_name);
  // The first entry >= (key, recno) found on the pages' bytes, without decoding them:
  // interior pages by binary search, the leaf by reading its entries up to it.
  bool SeekInPages(TCdxTag& tag, const std::string& key, uint32_t recno, TCursor& c);
  TPage& Load(uint32_t offset, uint16_t key_length, char trail, const std::string& tag_name);
  TPage& LoadTag(const TCdxTag& tag, uint32_t offset) {
    return Load(offset, tag.keyLength, tag.TrailByte(), tag.def.name);
  }
  void MarkDirty(const TCdxTag& tag, TPage& page) { dirty_[page.offset] = &tag; }
  uint32_t Allocate();
  std::vector<std::pair<uint32_t, int>> Descend(TCdxTag& tag, const std::string& key,
                                                uint32_t recno);
  void FixParentKeys(TCdxTag& tag, std::vector<std::pair<uint32_t, int>>& path, size_t level);
  void SplitIfNeeded(TCdxTag& tag, std::vector<std::pair<uint32_t, int>>& path, size_t level,
                     bool append_hint);
  void RemoveFromParent(TCdxTag& tag, std::vector<std::pair<uint32_t, int>>& path, size_t level);
  bool Fits(const TPage& page, uint16_t key_length, char trail) const;
  template <typename F>
  auto WithRetry(F&& f) -> decltype(f());

  // Decoded pages kept between operations (a few kB each). A seek needs the
  // few pages of its path; every open index file may keep this many, so the
  // bound is what a large company's run holds per file.
  static constexpr size_t kCachedPages = 64;

  TFile file_;
  const unsigned char* header_map_ = nullptr;
  std::vector<TCdxTag> tags_;
  std::unordered_map<uint32_t, TPage> cache_;
  std::map<uint32_t, const TCdxTag*> dirty_;
  uint32_t counter_ = 0;
  bool counter_known_ = false;
  uint32_t abandoned_counter_ = 0;  // odd value found with no writer (0: none)
  std::function<bool()> writer_active_;
  bool disk_read_ = false;
  bool writing_ = false;
  uint64_t next_page_ = 0;  // where the batch's next new page goes (0: not asked yet)
  std::map<uint32_t, uint32_t> root_changes_;  // tag header offset → new root
};

// Encoding of a single page (exposed for tests of the format).
std::string EncodeLeafForTests(const std::vector<TIndexEntry>& entries, uint16_t key_length,
                               char trail);

}  // namespace xbase
