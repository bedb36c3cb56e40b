#pragma once
// Whether the tests run under CI, where a missing schema package, server,
// reader or tool fails the test instead of skipping it.

namespace kvtest {

// True when CI=true.
bool UnderCi();

}  // namespace kvtest
