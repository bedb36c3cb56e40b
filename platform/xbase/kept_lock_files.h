#pragma once
// The files a write unit holds its tables' write locks through (write_unit.h), kept open
// and unlocked between units: a unit per lot opened, stat'ed and closed one for each table
// it wrote. A kept file serves again only for the file the table has open now (the same
// share: the same device and inode); a child of fork() keeps none of its parent's, which
// share their open file descriptions (and so their locks) with it. The few most recently
// used are kept.

#include <filesystem>
#include <memory>

#include "platform/xbase/file_io.h"

namespace xbase {

// A writable file of `dbf`, not locked: the kept one when it is the file of `share`, else
// one opened now (a kept one of another file is closed).
std::unique_ptr<TFile> TakeLockFile(const std::filesystem::path& dbf, const TFileShare* share);
// `file` let go of every lock: kept for the next unit of `dbf` (the oldest kept is closed
// when too many are).
void KeepLockFile(const std::filesystem::path& dbf, std::unique_ptr<TFile> file) noexcept;

}  // namespace xbase
