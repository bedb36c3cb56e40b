#pragma once
// The byte offsets of the DBF locks (see the locking scheme in table.h).

#include <cstdint>

namespace xbase {

inline constexpr uint64_t kHeaderLockOffset = 0x7FFFFFFEull;
inline constexpr uint64_t kWriteLockOffset = 0x7FFFFFFFull;
inline constexpr uint64_t kTableLockStart = 0x3FFFFFFFull;
inline constexpr uint64_t kTableLockLength = 0x40000000ull;

inline uint64_t RecordLockOffset(uint32_t recno) {
  return kHeaderLockOffset - recno;
}

}  // namespace xbase
