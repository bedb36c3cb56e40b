#pragma once
// Byte order of the xBase files: DBF headers, memo pointers and binary fields are little-endian;
// CDX record numbers and FPT block headers are big-endian. Every reader and writer of those
// files takes its numbers from here.

#include <endian.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace xbase {

// Reads `size` bytes at `p` as an unsigned number, least significant byte first.
template <typename T>
inline T ReadLe(const void* p, size_t size = sizeof(T)) {
  const auto* b = static_cast<const unsigned char*>(p);
  T v = 0;
  for (size_t i = 0; i < size; ++i) v |= static_cast<T>(static_cast<T>(b[i]) << (8 * i));
  return v;
}

// Reads `size` bytes at `p` as an unsigned number, most significant byte first.
template <typename T>
inline T ReadBe(const void* p, size_t size = sizeof(T)) {
  const auto* b = static_cast<const unsigned char*>(p);
  T v = 0;
  for (size_t i = 0; i < size; ++i) v = static_cast<T>((v << 8) | b[i]);
  return v;
}

// The fixed widths are one load each (the byte loops above are not always folded into one).
inline uint16_t Le16(const void* p) {
  uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return le16toh(v);
}
inline uint32_t Le32(const void* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return le32toh(v);
}
inline uint64_t Le64(const void* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return le64toh(v);
}
inline uint16_t Be16(const void* p) {
  uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return be16toh(v);
}
inline uint32_t Be32(const void* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return be32toh(v);
}

// Writes `v` as sizeof(T) bytes at `p`, least significant first.
template <typename T>
inline void PutLe(char* p, T v) {
  for (size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Writes `v` as sizeof(T) bytes at `p`, most significant first.
template <typename T>
inline void PutBe(char* p, T v) {
  for (size_t i = 0; i < sizeof(T); ++i)
    p[i] = static_cast<char>((v >> (8 * (sizeof(T) - 1 - i))) & 0xFF);
}

inline void PutLe16(char* p, uint16_t v) {
  PutLe(p, v);
}
inline void PutLe32(char* p, uint32_t v) {
  PutLe(p, v);
}
inline void PutLe64(char* p, uint64_t v) {
  PutLe(p, v);
}
inline void PutBe32(char* p, uint32_t v) {
  PutBe(p, v);
}

// Appends a number as little-endian bytes.
inline void AppendLe32(std::string& out, uint32_t v) {
  char b[4];
  PutLe32(b, v);
  out.append(b, 4);
}
inline void AppendLe64(std::string& out, uint64_t v) {
  char b[8];
  PutLe64(b, v);
  out.append(b, 8);
}

// A 32-bit number as 4 little-endian bytes.
inline std::string Le32Bytes(uint32_t v) {
  std::string s(4, '\0');
  PutLe32(s.data(), v);
  return s;
}

// A 32-bit number as 4 big-endian bytes.
inline std::string Be32Bytes(uint32_t v) {
  std::string s(4, '\0');
  PutBe32(s.data(), v);
  return s;
}

}  // namespace xbase
