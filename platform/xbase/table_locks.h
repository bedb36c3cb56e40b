#pragma once
// The byte offsets of the DBF locks (see the locking scheme in table.h).

#include <cstdint>

namespace xbase {

inline constexpr uint64_t kHeaderLockOffset = 0x7FFFFFFEull;
inline constexpr uint64_t kWriteLockOffset = 0x7FFFFFFFull;
inline constexpr uint64_t kTableLockStart = 0x3FFFFFFFull;
inline constexpr uint64_t kTableLockLength = 0x40000000ull;

// The block in which the table file is kept in the process's block cache.
inline constexpr uint32_t kTableBlock = 4096;

inline uint64_t RecordLockOffset(uint32_t recno) {
  return kHeaderLockOffset - recno;
}

}  // namespace xbase
