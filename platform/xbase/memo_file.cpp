/*
 * Reads, creates and writes the memos of an FPT memo file held in one TFile. Open reads the block
 * size from the header, and Read finds a memo at block number times block size, reads its 8-byte
 * type and length header and then its bytes. Write does not touch the file. It stages the memo,
 * and when needed the header's next-free pointer, in a TWriteBatch. A memo reuses its old block
 * when that block has room; otherwise it takes blocks from `next_free`, which the caller carries
 * from one memo to the next within a batch.
 */
#include "platform/xbase/memo_file.h"

#include "platform/xbase/byte_order.h"
#include "platform/xbase/errors.h"

namespace xbase {
namespace {

// A memo up to this length is read at once, its read telling when it passes the file's end.
constexpr uint32_t kTrustedMemoLength = 1u << 20;

}  // namespace

void TMemoFile::Open(const std::filesystem::path& path, bool writable) {
  file_.Open(path, writable);
  unsigned char h[8];
  if (file_.ReadAt(0, h, 8) != 8) {
    throw ECorruptFile("Arquivo de memo " + path.filename().string() +
                       " corrompido: cabeçalho incompleto");
  }
  block_size_ = Be16(h + 6);
  // Without a nonzero size, BlocksFor and the offsets would divide or multiply by zero.
  if (block_size_ == 0) block_size_ = 512;  // FoxBase files leave it unset
}

void TMemoFile::Create(const std::filesystem::path& path, uint16_t block_size) {
  TFile f;
  f.Create(path);
  std::string h(512, '\0');
  // The first free block is the first whole block past the 512-byte header: at 64 it is (575)/64 =
  // 8 (offset 512), at 100 it is 611/100 = 6 (offset 600).
  uint32_t first = (512 + block_size - 1) / block_size;
  std::string nf = Be32Bytes(first);
  h.replace(0, 4, nf);
  h[6] = static_cast<char>(block_size >> 8);
  h[7] = static_cast<char>(block_size & 0xFF);
  f.WriteAt(0, h.data(), h.size());
}

uint32_t TMemoFile::BlocksFor(size_t bytes) const {
  // Counts the 8-byte type and length header as well as the bytes, rounded up: 100 bytes at block
  // size 64 take (108+63)/64 = 2 blocks.
  return static_cast<uint32_t>((bytes + 8 + block_size_ - 1) / block_size_);
}

std::string TMemoFile::Read(uint32_t block) const {
  if (block == 0) return "";
  // Widened to 64 bits so that block times block size cannot wrap at 4 GiB.
  uint64_t offset = static_cast<uint64_t>(block) * block_size_;
  unsigned char h[8];
  if (file_.ReadAt(offset, h, 8) != 8) {
    throw ECorruptFile("Arquivo de memo " + file_.Path().filename().string() +
                       " corrompido: bloco " + std::to_string(block) + " fora do arquivo");
  }
  uint32_t len = Be32(h + 4);
  auto past_the_end = [&] {
    return ECorruptFile("Arquivo de memo " + file_.Path().filename().string() +
                        " corrompido: memo do bloco " + std::to_string(block) +
                        " ultrapassa o fim do arquivo");
  };
  // The read itself tells a memo that runs past the file's end (it comes back short); only
  // a length too large to be taken on trust is checked against the file's size first.
  if (len > kTrustedMemoLength && offset + 8 + len > file_.Size()) throw past_the_end();
  std::string out(len, '\0');
  if (file_.ReadAt(offset + 8, out.data(), len) != len) throw past_the_end();
  return out;
}

uint32_t TMemoFile::Write(TWriteBatch& batch, uint32_t old_block, const std::string& bytes,
                          uint32_t& next_free) {
  if (bytes.empty()) return 0;
  // Zero means this is the batch's first memo. The pointer is read from the header and raised to
  // the file's end in blocks, so data past a stale header is not overwritten: at size 1000 and
  // block 64, end_blocks is 16, and a header of 12 becomes 16.
  if (next_free == 0) {
    unsigned char h[4];
    file_.ReadExact(0, h, 4, "cabeçalho do memo");
    next_free = Be32(h);
    uint64_t end_blocks = (file_.Size() + block_size_ - 1) / block_size_;
    if (next_free < end_blocks) next_free = static_cast<uint32_t>(end_blocks);
  }
  uint32_t block = 0;
  // The old place is reused when its stored length took at least as many blocks as the new memo. A
  // short header read leaves block 0, so the memo is appended.
  if (old_block != 0) {
    unsigned char h[8];
    if (file_.ReadAt(static_cast<uint64_t>(old_block) * block_size_, h, 8) == 8 &&
        BlocksFor(Be32(h + 4)) >= BlocksFor(bytes.size())) {
      block = old_block;
    }
  }
  if (block == 0) {
    block = next_free;
    next_free += BlocksFor(bytes.size());
    // The header's next-free pointer is staged each time a memo is appended to the end.
    batch.AddLatestOnly(file_, 0, Be32Bytes(next_free));
  }
  std::string data = Be32Bytes(1) + Be32Bytes(static_cast<uint32_t>(bytes.size())) + bytes;
  // Padded with zeros to whole blocks, so the tail of the last block does not keep an older memo's
  // bytes.
  data.resize(static_cast<size_t>(BlocksFor(bytes.size())) * block_size_, '\0');
  batch.Add(file_, static_cast<uint64_t>(block) * block_size_, std::move(data));
  return block;
}

}  // namespace xbase
