#pragma once
// On-disk structure of DBF tables (dBase III / FoxPro 2 / Visual FoxPro).
//
// Header: version byte, last-update date (YY MM DD), record count (LE32),
// header length (LE16), record length (LE16), table flags at byte 28 (0x01
// structural CDX, 0x02 memo), language-driver (code page) byte at 29, then one
// 32-byte descriptor per field and the terminator 0x0D; Visual FoxPro tables
// (version 0x30-0x32) add a 263-byte back-link area. Each record starts with
// the deletion flag ('*' deleted, ' ' live); 0x1A follows the last record.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/xbase/byte_order.h"
#include "platform/xbase/file_io.h"

namespace xbase {

struct TFieldDef {
  std::string name;  // upper case, at most 10 characters
  char type = 'C';   // C N F D L I M Y T B G P V Q 0 ...
  uint16_t length = 0;
  uint8_t decimals = 0;
  uint32_t offset = 0;  // inside the record (the deletion flag is byte 0)
  uint8_t flags = 0;    // VFP field flags (0x01 system, 0x02 nullable, ...)

  bool IsMemo() const {
    return type == 'M' || type == 'G' || type == 'P' || (type == 'B' && length == 10);
  }
  bool IsHidden() const { return type == '0' || (flags & 0x01) != 0; }
};

struct TDbfHeader {
  uint8_t version = 0x03;
  uint8_t year = 0, month = 1, day = 1;  // last update (year - 1900, wraps at 100)
  uint32_t recordCount = 0;
  uint16_t headerLength = 0;
  uint16_t recordLength = 0;
  uint8_t tableFlags = 0;
  uint8_t codePage = 0;
  std::vector<TFieldDef> fields;

  bool IsVisualFoxPro() const { return version == 0x30 || version == 0x31 || version == 0x32; }
  // Memo pointers of VFP tables are 4-byte binary; others 10 ASCII digits.
  bool BinaryMemoPointers(const TFieldDef& f) const { return f.length == 4; }
  uint64_t RecordOffset(uint32_t recno) const {
    return headerLength + static_cast<uint64_t>(recno - 1) * recordLength;
  }
};

// Reads and validates the header; raises ECorruptFile with a clear message
// for a short header, a record length that disagrees with the fields, a
// field running past the record, or a file shorter than its record count.
TDbfHeader ReadDbfHeader(const TFile& file);

// Field list → a complete header (offsets, lengths, terminator and, for VFP
// versions, the back-link area). Fills headerLength, recordLength and the
// offsets of `header`.
std::string BuildDbfHeader(TDbfHeader& header);

// Last-update bytes for today.
void StampToday(TDbfHeader& header);

// Upper-cases an ASCII name.
std::string UpperAscii(std::string s);

}  // namespace xbase
