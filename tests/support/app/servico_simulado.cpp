/*
 * Starts the eSocial simulator for a test and keeps an endpoints file that names it. The
 * constructor creates the folder, starts a SimulatorProcess with the test certificates,
 * pasta_/roteiro.txt and the capture folder, then points the endpoints file at it. Inacessivel
 * rewrites that file, Roteiro rewrites the script and Requisicoes reads the capture folder.
 */
#include "tests/support/app/servico_simulado.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "tests/support/test_certificates.h"

namespace fs = std::filesystem;

namespace kvtest {

namespace {

// A port of 127.0.0.1 where nothing listens: one the system just gave and
// took back.
int PortaFechada() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) throw std::runtime_error("socket");
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t tamanho = sizeof endereco;
  // Binding to port 0 (sin_port is left zero) makes the system pick a free loopback port, and
  // getsockname reads it back; closing the socket leaves nothing listening there.
  const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0 &&
                  ::getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0;
  ::close(s);
  if (!ok) throw std::runtime_error("bind");
  return ntohs(endereco.sin_port);
}

}  // namespace

TServicoSimulado::TServicoSimulado(const fs::path& pasta, const fs::path& captura)
    : pasta_(pasta), captura_(captura), enderecos_(pasta / "VrexeSocialServicos.ini") {
  fs::create_directories(pasta_);
  const TestCertificates& certs = TestCertificates::Get();
  processo_ = std::make_unique<SimulatorProcess>(
      SimulatorProcess::ServerFiles{certs.ServerCertPem(), certs.ServerKeyPem(), certs.CaPem()},
      SimulatorProcess::Options{pasta_ / "roteiro.txt", captura_});
  Inacessivel(false);
}

void TServicoSimulado::Inacessivel(bool inacessivel) {
  // The URLs come from the running process, so the file names the port it actually uses.
  if (!inacessivel) return EscreveEnderecos(processo_->SendUrl(), processo_->QueryUrl());
  const std::string url = "https://127.0.0.1:" + std::to_string(PortaFechada());
  EscreveEnderecos(url + "/servicos/empregador/enviarloteeventos/WsEnviarLoteEventos.svc",
                   url + "/servicos/empregador/consultarloteeventos/WsConsultarLoteEventos.svc");
}

void TServicoSimulado::EscreveEnderecos(const std::string& envio, const std::string& consulta) {
  std::ofstream out(enderecos_, std::ios::binary | std::ios::trunc);
  // Both environment sections get the same two keys, so either section a component reads gives the
  // same endpoints.
  for (const char* secao : {"eSocial_H", "eSocial_P"}) {
    out << "[" << secao << "]\r\nEnviarLoteEventos=" << envio
        << "\r\nConsultarLoteEventos=" << consulta << "\r\n";
  }
}

TServicoSimulado::~TServicoSimulado() = default;

void TServicoSimulado::Roteiro(const std::string& texto) {
  // This is the script path the process was given in the constructor.
  std::ofstream out(pasta_ / "roteiro.txt", std::ios::binary | std::ios::trunc);
  out << texto;
}

std::vector<fs::path> TServicoSimulado::Requisicoes(const std::string& tipo) const {
  std::vector<fs::path> arquivos;
  // An empty or missing capture folder gives an empty list instead of a directory_iterator error.
  if (captura_.empty() || !fs::is_directory(captura_)) return arquivos;
  for (const auto& e : fs::directory_iterator(captura_)) {
    const std::string nome = e.path().filename().string();
    // The match can fall anywhere in the name: "0003-envio.xml" matches "envio", and
    // "0003-consulta.xml" does not.
    if (nome.size() > 5 && nome.find("-" + tipo + ".xml") != std::string::npos)
      arquivos.push_back(e.path());
  }
  // Directory iteration has no fixed order, so the paths are sorted by name.
  std::sort(arquivos.begin(), arquivos.end());
  return arquivos;
}

}  // namespace kvtest
