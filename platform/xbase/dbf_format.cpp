/*
 * Reads, validates and writes the fixed header and field descriptors of DBF tables, and holds the
 * ASCII upper-casing used for field and file names. ReadDbfHeader decodes the first 32 bytes and
 * then each 32-byte descriptor up to the 0x0D terminator. It computes field offsets, checks that
 * they add up to the record length and that the file holds every counted record. BuildDbfHeader
 * does the reverse for a field list, recomputing offsets and lengths in the header it is given.
 */
#include "platform/xbase/dbf_format.h"

#include <cstring>
#include <ctime>

#include "platform/xbase/byte_order.h"
#include "platform/xbase/errors.h"

namespace xbase {
namespace {}  // namespace

std::string UpperAscii(std::string s) {
  for (char& c : s) {
    // Only a-z change; bytes 0x80 and above, such as accented letters, pass through untouched.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

TDbfHeader ReadDbfHeader(const TFile& file) {
  const std::string name = file.Path().filename().string();
  unsigned char fixed[32];
  if (file.ReadAt(0, fixed, 32) != 32) {
    throw ECorruptFile("Tabela " + name + " corrompida: cabeçalho incompleto");
  }
  TDbfHeader h;
  h.version = fixed[0];
  h.year = fixed[1];
  h.month = fixed[2];
  h.day = fixed[3];
  h.recordCount = Le32(fixed + 4);
  h.headerLength = Le16(fixed + 8);
  h.recordLength = Le16(fixed + 10);
  h.tableFlags = fixed[28];
  h.codePage = fixed[29];
  // The smallest header length, 33, is the 32 fixed bytes plus the terminator.
  if (h.headerLength < 33 || h.recordLength < 1) {
    throw ECorruptFile("Tabela " + name + " corrompida: cabeçalho com tamanho inválido");
  }
  std::string area(h.headerLength - 32, '\0');
  if (file.ReadAt(32, area.data(), area.size()) != area.size()) {
    throw ECorruptFile("Tabela " + name + " corrompida: cabeçalho incompleto");
  }
  uint32_t offset = 1;
  bool terminated = false;
  for (size_t pos = 0; pos < area.size(); pos += 32) {
    // The terminator is looked for only at the start of each 32-byte slot; the VFP back-link area
    // after it is never read.
    if (area[pos] == '\r') {
      terminated = true;
      break;
    }
    // A trailing part-descriptor stops the loop without a terminator, which then fails as an
    // unterminated list.
    if (pos + 32 > area.size()) break;
    const auto* d = reinterpret_cast<const unsigned char*>(area.data() + pos);
    TFieldDef f;
    size_t n = 0;
    while (n < 11 && d[n] != 0) ++n;
    f.name = UpperAscii(std::string(reinterpret_cast<const char*>(d), n));
    while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
    f.type = static_cast<char>(d[11]);
    f.length = d[16];
    f.decimals = d[17];
    f.flags = d[18];
    if (f.type == 'C' && f.decimals != 0 && !h.IsVisualFoxPro()) {
      // Clipper/FoxPro long character fields keep the high byte in decimals.
      f.length = static_cast<uint16_t>(f.length + 256 * f.decimals);
      f.decimals = 0;
    }
    if (f.name.empty() || f.length == 0) {
      throw ECorruptFile("Tabela " + name + " corrompida: descritor de campo inválido");
    }
    // Offsets start at 1 after the deletion flag: fields of length 10 and 8 sit at offsets 1 and
    // 11, and the record length must then be 19.
    f.offset = offset;
    offset += f.length;
    h.fields.push_back(std::move(f));
  }
  if (!terminated || h.fields.empty()) {
    throw ECorruptFile("Tabela " + name + " corrompida: lista de campos sem terminador");
  }
  if (offset != h.recordLength) {
    throw ECorruptFile("Tabela " + name + " corrompida: tamanho de registro " +
                       std::to_string(h.recordLength) + " difere da soma dos campos (" +
                       std::to_string(offset) + ")");
  }
  // Computed in 64 bits, so the largest count times the largest record length cannot overflow.
  uint64_t needed = h.headerLength + static_cast<uint64_t>(h.recordCount) * h.recordLength;
  if (file.Size() < needed) {
    throw ECorruptFile("Tabela " + name + " corrompida: o arquivo termina antes do registro " +
                       std::to_string(h.recordCount) + " indicado no cabeçalho");
  }
  return h;
}

void StampToday(TDbfHeader& header) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm_year counts from 1900; the remainder keeps the two digits the header's year byte holds.
  header.year = static_cast<uint8_t>(tm.tm_year % 100);
  header.month = static_cast<uint8_t>(tm.tm_mon + 1);
  header.day = static_cast<uint8_t>(tm.tm_mday);
}

std::string BuildDbfHeader(TDbfHeader& h) {
  uint32_t offset = 1;
  for (auto& f : h.fields) {
    f.offset = offset;
    offset += f.length;
  }
  h.recordLength = static_cast<uint16_t>(offset);
  // For 3 fields this gives 32 + 96 + 1 = 129 bytes, or 392 for VFP with the back-link area, which
  // stays zero.
  size_t length = 32 + 32 * h.fields.size() + 1 + (h.IsVisualFoxPro() ? 263 : 0);
  h.headerLength = static_cast<uint16_t>(length);
  std::string out(length, '\0');
  out[0] = static_cast<char>(h.version);
  out[1] = static_cast<char>(h.year);
  out[2] = static_cast<char>(h.month);
  out[3] = static_cast<char>(h.day);
  PutLe32(&out[4], h.recordCount);
  PutLe16(&out[8], h.headerLength);
  PutLe16(&out[10], h.recordLength);
  out[28] = static_cast<char>(h.tableFlags);
  out[29] = static_cast<char>(h.codePage);
  for (size_t i = 0; i < h.fields.size(); ++i) {
    const auto& f = h.fields[i];
    char* d = &out[32 + 32 * i];
    // At most 10 name bytes are copied, so byte 10 of the descriptor stays NUL.
    std::memcpy(d, f.name.data(), std::min<size_t>(f.name.size(), 10));
    d[11] = f.type;
    if (h.IsVisualFoxPro()) PutLe32(d + 12, f.offset);
    // Character fields over 255 store the high byte in the decimals slot; a 300-byte field writes
    // 44 and 1, which ReadDbfHeader joins again for tables that are not VFP.
    if (f.type == 'C' && f.length > 255) {
      d[16] = static_cast<char>(f.length & 0xFF);
      d[17] = static_cast<char>(f.length >> 8);
    } else {
      d[16] = static_cast<char>(f.length);
      d[17] = static_cast<char>(f.decimals);
    }
    d[18] = static_cast<char>(f.flags);
  }
  // No end-of-file 0x1A is written here; only header bytes are returned.
  out[32 + 32 * h.fields.size()] = '\r';
  return out;
}

}  // namespace xbase
