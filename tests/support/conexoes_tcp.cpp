/*
 * Finds this process's socket inodes in /proc/self/fd, then reads the IPv4 TCP table and keeps the
 * rows that are established (state 01), whose remote port is the one asked for and whose inode
 * belongs to this process.
 */
#include "tests/support/conexoes_tcp.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace kvtest {

std::set<std::string> ConexoesCom(int porta) {
  namespace fs = std::filesystem;
  std::set<std::string> nossos;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const std::string alvo = fs::read_symlink(e.path(), ec).string();
    // A link like "socket:[12345]" yields "12345", which is the form of the table's inode column.
    if (!ec && alvo.rfind("socket:[", 0) == 0) nossos.insert(alvo.substr(8, alvo.size() - 9));
  }
  char remoto[16];
  // The table gives ports as four uppercase hex digits after the address, so port 8443 becomes
  // ":20FB".
  std::snprintf(remoto, sizeof remoto, ":%04X", porta);
  std::set<std::string> conexoes;
  std::ifstream tcp("/proc/self/net/tcp");
  std::string linha;
  std::getline(tcp, linha);  // headings
  while (std::getline(tcp, linha)) {
    std::istringstream campos(linha);
    std::string sl, local, remote, st, filas, tempo, tentativas, uid, timeout, inode;
    campos >> sl >> local >> remote >> st >> filas >> tempo >> tentativas >> uid >> timeout >>
        inode;
    if (st == "01" && remote.size() > 5 && remote.substr(remote.size() - 5) == remoto &&
        nossos.count(inode))
      conexoes.insert(inode);
  }
  return conexoes;
}

}  // namespace kvtest
