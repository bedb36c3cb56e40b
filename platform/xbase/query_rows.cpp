/*
 * Stores result rows as tagged byte runs packed back to back into large blocks, and reads them
 * back as TValues. A row is built in pending_ by BeginRow, the Add calls and EndRow. EndRow copies
 * it into the last block, or into a new block when it does not fit, and records its start in
 * starts_. Decode and Cell find a row through starts_ and walk it value by value with Read.
 */
#include "platform/xbase/query_rows.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace xbase {
namespace {

// Every tag is below kShortText, so a kind byte with the high bit clear is one of these and one
// with it set is a short text.
enum TTag : unsigned char { kNull, kInteger, kFloat, kDate, kText, kTrue, kFalse };
// A kind byte with this bit set is a text without trailing blanks whose
// length (below 128) is the byte's other bits.
constexpr unsigned kShortText = 0x80;

constexpr int kOffsetBits = 40;
constexpr uint64_t kOffsetMask = (uint64_t{1} << kOffsetBits) - 1;

// Seven bits per byte, lowest first, with the high bit set on every byte but the last: 300 is
// written as 0xAC 0x02.
void PutVarint(std::vector<unsigned char>& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<unsigned char>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<unsigned char>(v));
}

uint64_t GetVarint(const unsigned char*& p) {
  uint64_t v = 0;
  for (int shift = 0;; shift += 7) {
    const unsigned char b = *p++;
    v |= static_cast<uint64_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) return v;
  }
}

void PutDouble(std::vector<unsigned char>& out, double v) {
  unsigned char b[sizeof v];
  std::memcpy(b, &v, sizeof v);
  out.insert(out.end(), b, b + sizeof v);
}

// memcpy because a value's bytes need not be aligned inside the block.
double GetDouble(const unsigned char*& p) {
  double v;
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
  return v;
}

// Reads the value at `p` and moves past it; `skip` only moves.
TValue Read(const unsigned char*& p, bool skip) {
  const unsigned char tag = *p++;
  if (tag & kShortText) {
    // The mask keeps the low seven bits, so the kind byte 0x83 is a three-byte text.
    const size_t length = tag & ~kShortText & 0xFF;
    const char* text = reinterpret_cast<const char*>(p);
    p += length;
    return skip ? TValue() : TValue(std::string(text, length));
  }
  switch (tag) {
    case kInteger: {
      const uint64_t z = GetVarint(p);
      // Undoes AddInteger's zigzag mapping: 5 has its low bit set, so 5 >> 1 = 2 is XORed with all
      // ones, giving -3.
      return TValue(static_cast<int64_t>((z >> 1) ^ (~(z & 1) + 1)));
    }
    case kFloat:
      return TValue(GetDouble(p));
    case kDate:
      return TValue(TDateTime(GetDouble(p)));
    case kText: {
      const size_t length = GetVarint(p);
      const char* text = reinterpret_cast<const char*>(p);
      p += length;
      // The blank count is read even when skipping, so p still lands on the next value.
      const size_t blanks = GetVarint(p);
      if (skip) return TValue();
      std::string s;
      s.reserve(length + blanks);
      s.append(text, length).append(blanks, ' ');
      return TValue(std::move(s));
    }
    case kTrue:
      return TValue::Bool(true);
    case kFalse:
      return TValue::Bool(false);
    // kNull has no case of its own and reads back as Null here.
    default:
      return TValue();
  }
}

}  // namespace

void TQueryRows::Clear() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  starts_.clear();
  starts_.shrink_to_fit();
  pending_.clear();
}

void TQueryRows::BeginRow() {
  pending_.clear();
}

void TQueryRows::AddNull() {
  pending_.push_back(kNull);
}

void TQueryRows::AddInteger(int64_t v) {
  pending_.push_back(kInteger);
  // Zigzag mapping: a small negative number becomes a small unsigned one (-3 becomes 5), so it
  // takes one varint byte instead of ten.
  PutVarint(pending_, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

void TQueryRows::AddFloat(double v) {
  pending_.push_back(kFloat);
  PutDouble(pending_, v);
}

void TQueryRows::AddDate(TDateTime v) {
  pending_.push_back(kDate);
  PutDouble(pending_, v.value);
}

void TQueryRows::AddText(std::string_view v) {
  // For "ANA  ", kept is 3, and the text is stored as kText, varint 3, "ANA", varint 2; "ANA"
  // alone is the kind byte 0x83 and its three bytes.
  const size_t kept = v.find_last_not_of(' ') + 1;  // npos + 1 == 0: all blanks
  const auto bytes = v.begin() + static_cast<std::ptrdiff_t>(kept);
  // An empty text also lands here and is stored as the single byte 0x80.
  if (kept == v.size() && kept < kShortText) {
    // The usual text (the tables' texts come trimmed): its length in the kind byte.
    pending_.push_back(static_cast<unsigned char>(kShortText | kept));
    pending_.insert(pending_.end(), v.begin(), bytes);
    return;
  }
  pending_.push_back(kText);
  PutVarint(pending_, kept);
  pending_.insert(pending_.end(), v.begin(), bytes);
  PutVarint(pending_, v.size() - kept);
}

void TQueryRows::Add(const TValue& v) {
  switch (v.Kind()) {
    case TValueKind::Null:
      return AddNull();
    case TValueKind::Integer:
      return AddInteger(v.AsInteger());
    case TValueKind::Float:
      return AddFloat(v.AsFloat());
    case TValueKind::Date:
      return AddDate(v.AsDateTime());
    case TValueKind::Text:
      return AddText(v.AsString());
    case TValueKind::Boolean:
      pending_.push_back(v.AsBoolean() ? kTrue : kFalse);
      return;
  }
}

void TQueryRows::EndRow() {
  const size_t size = pending_.size();
  // A row that does not fit in the space left in the last block starts a new block, so a row never
  // spans two blocks; the old block's leftover bytes stay unused.
  if (blocks_.empty() || blocks_.back().size - blocks_.back().used < size) {
    TBlock b;
    b.size = std::max(kBlock, size);
    b.bytes = std::make_unique<unsigned char[]>(b.size);
    blocks_.push_back(std::move(b));
  }
  TBlock& b = blocks_.back();
  if (size > 0) std::memcpy(b.bytes.get() + b.used, pending_.data(), size);
  // The start is taken before used grows, so the next row in the block begins where this one ends,
  // which RowEnd relies on.
  starts_.push_back((static_cast<uint64_t>(blocks_.size() - 1) << kOffsetBits) | b.used);
  b.used += size;
  pending_.clear();
}

const unsigned char* TQueryRows::RowBytes(size_t row) const {
  if (row >= starts_.size()) throw std::out_of_range("linha inexistente no resultado");
  const uint64_t s = starts_[row];
  return blocks_[s >> kOffsetBits].bytes.get() + (s & kOffsetMask);
}

// Rows of a block lie one after another: a row ends where the next one of
// its block starts, or where the block's used bytes end.
const unsigned char* TQueryRows::RowEnd(size_t row) const {
  const uint64_t s = starts_[row];
  const TBlock& b = blocks_[s >> kOffsetBits];
  if (row + 1 < starts_.size() && (starts_[row + 1] >> kOffsetBits) == (s >> kOffsetBits))
    return b.bytes.get() + (starts_[row + 1] & kOffsetMask);
  return b.bytes.get() + b.used;
}

void TQueryRows::Decode(size_t row, std::vector<TValue>& out) const {
  out.clear();
  const unsigned char* p = RowBytes(row);
  const unsigned char* end = RowEnd(row);
  while (p < end) out.push_back(Read(p, false));
}

TValue TQueryRows::Cell(size_t row, int column) const {
  const unsigned char* p = RowBytes(row);
  const unsigned char* end = RowEnd(row);
  // Each column before `column` is read with skip, which moves past it without building its value.
  for (int c = 0; p < end; ++c) {
    if (c == column) return Read(p, false);
    Read(p, true);
  }
  return TValue();
}

}  // namespace xbase
