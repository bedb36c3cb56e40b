#pragma once
// Command line of esocial-simulator.

#include <optional>
#include <string>

namespace esim {

struct Options {
  std::string cert_file;
  std::string key_file;
  std::string ca_file;
  std::string schemas;  // default: $ESOCIAL_SCHEMAS
  std::string script;
  std::string port_file;
  int port = 0;
  bool quiet = false;
  bool help = false;
  bool version = false;
};

extern const char* const kUsage;

// Parses argv; on a bad command line returns nullopt and fills error.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);

}  // namespace esim
