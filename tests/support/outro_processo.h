#pragma once
// Work done by another copy of the program: in a child process, so that it holds its own
// file locks and caches as a second program would.

#include <functional>

namespace kvtest {

// Runs `trabalho` in a child process and waits for it; the test fails when the work throws
// or returns false.
void EmOutroProcesso(const std::function<bool()>& trabalho);

// Runs `trabalho` in a child process that is killed the moment one of its writes takes a
// file past `limite` bytes (SIGXFSZ, without a core file): a program killed in the middle of
// writing a file. True when the child died so.
bool MorreGravando(const std::function<void()>& trabalho, long limite);

}  // namespace kvtest
