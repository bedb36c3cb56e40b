/*
 * Parses the command line into an Options value and keeps the usage text printed for help and
 * after errors. ESOCIAL_SCHEMAS is read before the arguments, so a --schemas on the line overrides
 * it. Any error leaves a message in the out parameter and yields nullopt.
 */
#include "options.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace esim {

const char* const kUsage =
    R"(Usage: esocial-simulator --cert FILE --key FILE --ca FILE [options]

Local simulator of the eSocial send-lot and query-lot services over HTTPS on
127.0.0.1. Every connection must present a client certificate issued by a CA of
--ca. Requests are checked as the government's service checks them and answered
with documents that follow the official WSDLs and response schemas.

Required:
  --cert FILE       server certificate, PEM (may hold the chain); it also signs
                    the event receipts and the totalizers
  --key FILE        private key of --cert, PEM, unencrypted
  --ca FILE         PEM CA certificates that issue accepted client certificates
                    and event signers

Options:
  --port N          TCP port on 127.0.0.1; 0 (default) picks a free one
  --schemas DIR     folder of the official XSD files (default: $ESOCIAL_SCHEMAS)
  --script FILE     answer script, re-read on every request (format in
                    tools/esocial_simulator/README.md); absent file: defaults
  --port-file FILE  also write the port number to FILE
  --quiet           no request log on standard error
  -h, --help        show this text
  --version         show the version

Services:
  POST /servicos/empregador/enviarloteeventos/WsEnviarLoteEventos.svc
       SOAPAction http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0/ServicoEnviarLoteEventos/EnviarLoteEventos
  POST /servicos/empregador/consultarloteeventos/WsConsultarLoteEventos.svc
       SOAPAction http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/consulta/retornoProcessamento/v1_1_0/ServicoConsultarLoteEventos/ConsultarLoteEventos

Environment:
  ESOCIAL_SCHEMAS            default for --schemas
  ESOCIAL_SIMULATOR_CAPTURE  folder where every request body is saved, one file
                             per request in arrival order (0001-envio.xml,
                             0002-consulta.xml, 0003-outro.xml, ...)

Once listening it prints one line on standard output:
  listening on https://127.0.0.1:PORT
and serves until it is stopped (SIGTERM or SIGINT). Exit status 2: bad command
line; 1: the keys, schemas or port could not be used.
)";

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options options;
  if (const char* schemas = std::getenv("ESOCIAL_SCHEMAS")) options.schemas = schemas;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next argument as the flag's value and moves i past it; at the end of the list it
    // sets an error such as "--cert needs a value". A value that looks like a flag is still taken:
    // "--cert --key" uses "--key" as the file.
    auto value = [&](std::string& target) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      target = argv[++i];
      return true;
    };
    if (arg == "-h" || arg == "--help") {
      // Help and version only set flags; the remaining arguments are still parsed, so an unknown
      // one after -h is still an error.
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--cert") {
      if (!value(options.cert_file)) return std::nullopt;
    } else if (arg == "--key") {
      if (!value(options.key_file)) return std::nullopt;
    } else if (arg == "--ca") {
      if (!value(options.ca_file)) return std::nullopt;
    } else if (arg == "--schemas") {
      if (!value(options.schemas)) return std::nullopt;
    } else if (arg == "--script") {
      if (!value(options.script)) return std::nullopt;
    } else if (arg == "--port-file") {
      if (!value(options.port_file)) return std::nullopt;
    } else if (arg == "--port") {
      std::string text;
      if (!value(text)) return std::nullopt;
      // from_chars must use up the whole text and the result must lie from 0 to 65535. "80x" stops
      // early, "-1" and "70000" fail the range, and a number too big for the type sets ec.
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), options.port);
      if (ec != std::errc{} || end != text.data() + text.size() || options.port < 0 ||
          options.port > 65535) {
        error = "--port takes a number from 0 to 65535";
        return std::nullopt;
      }
    } else {
      error = "unknown argument " + arg;
      return std::nullopt;
    }
  }
  // Help and version return before the required checks, so they work without certificates.
  if (options.help || options.version) return options;
  // A repeated flag keeps its last value, and an empty value such as --cert "" counts as missing.
  if (options.cert_file.empty() || options.key_file.empty() || options.ca_file.empty()) {
    error = "--cert, --key and --ca are required";
    return std::nullopt;
  }
  // Only a value left empty after both the environment and the arguments is an error.
  if (options.schemas.empty()) {
    error = "no schema folder: give --schemas or set ESOCIAL_SCHEMAS";
    return std::nullopt;
  }
  return options;
}

}  // namespace esim
