// esocial-simulator: local stand-in for the eSocial send-lot and query-lot
// services, used by the tests and for trying the program without the government.

#include <libxml/parser.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "options.h"
#include "simulator.h"
#include "tls_server.h"

// Exits 2 on a bad command line, 0 after help or version, and 1 when setup or serving throws.
int main(int argc, char** argv) {
  std::string error;
  auto options = esim::ParseOptions(argc, argv, error);
  if (!options) {
    std::cerr << "esocial-simulator: " << error << "\n\n" << esim::kUsage;
    return 2;
  }
  if (options->help) {
    std::cout << esim::kUsage;
    return 0;
  }
  if (options->version) {
    std::cout << "esocial-simulator 1.0\n";
    return 0;
  }
  // A write to a peer that has closed would otherwise end the process with SIGPIPE; with the
  // signal ignored, the write fails with an error instead.
  std::signal(SIGPIPE, SIG_IGN);
  xmlInitParser();

  try {
    esim::SimulatorSettings settings;
    settings.schemas = options->schemas;
    settings.script = options->script;
    // An empty ESOCIAL_SIMULATOR_CAPTURE counts as unset.
    if (const char* capture = std::getenv("ESOCIAL_SIMULATOR_CAPTURE"); capture && *capture)
      settings.capture = capture;
    settings.ca_file = options->ca_file;
    settings.cert_file = options->cert_file;
    settings.key_file = options->key_file;
    settings.quiet = options->quiet;
    esim::Simulator simulator(settings);

    esim::TlsServerSettings server_settings{options->cert_file, options->key_file, options->ca_file,
                                            options->port, options->quiet};
    // The handler holds simulator by reference; the server is made after it in the same block, so
    // the server is destroyed first.
    esim::TlsServer server(server_settings, [&simulator](const esim::HttpRequest& request,
                                                         const esim::CertificateIdentity& client) {
      return simulator.Handle(request, client);
    });
    // The file is written after the server exists, so with --port 0 it gets the value of
    // server.port().
    if (!options->port_file.empty()) {
      std::ofstream out(options->port_file, std::ios::trunc);
      out << server.port() << "\n";
      if (!out) throw std::runtime_error("cannot write " + options->port_file);
    }
    std::cout << "listening on https://127.0.0.1:" << server.port() << std::endl;
    server.Run();
  } catch (const std::exception& e) {
    std::cerr << "esocial-simulator: " << e.what() << "\n";
    return 1;
  }
}
