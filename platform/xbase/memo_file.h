#pragma once
// FoxPro FPT memo files. Header (512 bytes): next free block (BE32) at 0,
// block size (BE16) at 6. Each memo starts at a block boundary with its type
// (BE32, 1 = text) and length (BE32), followed by the bytes.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/xbase/file_io.h"
#include "platform/xbase/write_batch.h"

namespace xbase {

class TMemoFile {
 public:
  void Open(const std::filesystem::path& path, bool writable);
  static void Create(const std::filesystem::path& path, uint16_t block_size = 64);
  bool IsOpen() const { return file_.IsOpen(); }
  TFile& File() { return file_; }

  // Raw bytes of the memo at `block` (0 = empty memo).
  std::string Read(uint32_t block) const;

  // Stores `bytes` (type 1, text) and returns the block to point at. A memo
  // that fits where the old one was is rewritten in place; otherwise it goes
  // to the end of the file. `next_free` carries the end pointer between
  // several memos of one batch (start with 0: read from the header).
  uint32_t Write(TWriteBatch& batch, uint32_t old_block, const std::string& bytes,
                 uint32_t& next_free);

 private:
  uint32_t BlocksFor(size_t bytes) const;
  TFile file_;
  uint16_t block_size_ = 64;
};

}  // namespace xbase
