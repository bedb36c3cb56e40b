#pragma once
// Where the history mirror lives: the installation's MySQL (or MariaDB)
// server, read from the settings file. Nothing is built in: with no server
// set the mirror is off.

#include <string>

#include "platform/mysql/mysql_connection.h"

namespace mirror {

struct TMirrorSettings {
  std::string host;  // empty: no mirror
  unsigned port = 3306;
  std::string database;
  std::string user;
  std::string password;  // plain here; the settings file keeps it enciphered
  // PEM authorities of the server's certificate; set: TLS with the server verified.
  std::string caFile;
  // Seconds a start or a close may wait for an unreachable or silent server.
  unsigned connectTimeoutSeconds = 5;

  bool Configured() const { return !host.empty(); }

  mysqldb::TConnectOptions ConnectOptions() const {
    mysqldb::TConnectOptions options;
    options.host = host;
    options.port = port;
    options.user = user;
    options.password = password;
    options.database = database;
    options.caFile = caFile;
    options.timeoutSeconds = connectTimeoutSeconds;
    options.compress = true;
    return options;
  }
};

}  // namespace mirror
