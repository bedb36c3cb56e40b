#pragma once
// Running the tools the mirror tests stand on (the sample-company writer, the
// MariaDB test-server script).

#include <filesystem>
#include <string>
#include <vector>

namespace kvtest {

// Runs `args` (program first) with its output in `log`; raises
// std::runtime_error with that output when it does not exit with 0.
void RunTool(const std::vector<std::string>& args, const std::filesystem::path& log);

}  // namespace kvtest
