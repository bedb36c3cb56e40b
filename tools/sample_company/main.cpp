// sample-company: writes a sample payroll installation for tests and demos.

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "generator.h"

namespace {

// Prints the usage text to stderr. It is shown for help, after any argument error and when no root
// folder is given.
void Usage() {
  std::fprintf(
      stderr,
      "Uso: sample-company PASTA_RAIZ [--company N] [--employees N] [--payroll-items N]\n"
      "                    [--payroll-cases] [--parts-columns] [--dismissal-after-payroll]\n"
      "                    [--shared-cpf] [--annual-payroll]\n"
      "                    [--month MM/AAAA]\n"
      "                    [--seed N] [--copy XXXXX] [--cipher-key CHAVE] [--force]\n"
      "Cria PASTA_RAIZ/CONTROLE.KV, PASTA_RAIZ/FIRMA<N> (empresa) e PASTA_RAIZ/FIRMA0 (tabelas\n"
      "compartilhadas) com todas as tabelas e índices usados pelo KVeSocial.\n");
}

}  // namespace

// Parses argv into sample::TOptions and then calls sample::Generate once. The exit code is 0 on
// success or help, 2 on any argument error (after the usage text), and 1 when generation throws.
int main(int argc, char** argv) {
  sample::TOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Returns the argument after the current option and advances i so the loop skips it. It throws
    // when the option is the last argument, and the catch below reports that as a usage error.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error("falta o valor de " + a);
      return argv[++i];
    };
    // std::stoi and std::stoul throw on text that is not a number, so a bad number lands in the
    // same catch as an unknown option and exits with 2.
    try {
      if (a == "--company") {
        o.company = std::stoi(value());
      } else if (a == "--employees") {
        o.employees = std::stoi(value());
      } else if (a == "--payroll-items") {
        o.payrollItems = std::stoi(value());
      } else if (a == "--payroll-cases") {
        o.payrollCases = true;
      } else if (a == "--parts-columns") {
        o.partsColumns = true;
      } else if (a == "--dismissal-after-payroll") {
        o.dismissalAfterPayroll = true;
      } else if (a == "--shared-cpf") {
        o.sharedCpf = true;
      } else if (a == "--annual-payroll") {
        o.annualPayroll = true;
      } else if (a == "--month") {
        o.month = value();
      } else if (a == "--seed") {
        o.seed = static_cast<uint32_t>(std::stoul(value()));
      } else if (a == "--copy") {
        o.copyId = value();
      } else if (a == "--cipher-key") {
        o.cipherKey = value();
        // Only the length is checked here; the key's characters are not examined.
        if (o.cipherKey.size() != 50)
          throw std::runtime_error("a chave da cifra deve ter 50 caracteres");
      } else if (a == "--force") {
        o.force = true;
      } else if (a == "-h" || a == "--help") {
        Usage();
        return 0;
      } else if (!a.empty() && a[0] == '-') {
        throw std::runtime_error("opção desconhecida: " + a);
      } else if (o.root.empty()) {
        o.root = a;
      } else {
        throw std::runtime_error("argumento a mais: " + a);
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "sample-company: %s\n", e.what());
      Usage();
      return 2;
    }
  }
  // The root folder is the only required argument.
  if (o.root.empty()) {
    Usage();
    return 2;
  }
  try {
    sample::Generate(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sample-company: %s\n", e.what());
    return 1;
  }
  std::printf("Empresa de exemplo criada em %s (FIRMA%d, %d funcionários)\n",
              o.root.string().c_str(), o.company, o.employees);
  return 0;
}
