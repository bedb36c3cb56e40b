#pragma once
// Reading what the code under test wrote: the bytes of a file, the entries of a
// folder. Plain standard-library reads, independent of the file helpers under
// test.

#include <filesystem>
#include <string>

namespace kvtest {

// The whole content of a file, byte for byte; empty when it is missing or
// cannot be read (a test may expect that nothing was written).
std::string FileText(const std::filesystem::path& file);

// How many entries (files and folders) a folder holds, not counting deeper ones.
int EntriesIn(const std::filesystem::path& folder);

}  // namespace kvtest
