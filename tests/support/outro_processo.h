#pragma once
// Work done by another copy of the program: in a child process, so that it holds its own
// file locks and caches as a second program would.

#include <functional>

namespace kvtest {

// Runs `trabalho` in a child process and waits for it; the test fails when the work throws
// or returns false.
void EmOutroProcesso(const std::function<bool()>& trabalho);

}  // namespace kvtest
