#pragma once
// The TCP connections this process holds open to a port on loopback, as the kernel lists
// them (/proc/self/net/tcp): a test tells by them whether a request went over the
// connection the one before it left open.

#include <set>
#include <string>

namespace kvtest {

// The socket inodes of this process's established connections to `porta`.
std::set<std::string> ConexoesCom(int porta);

}  // namespace kvtest
