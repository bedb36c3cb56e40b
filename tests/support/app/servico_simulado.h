#pragma once
// The local eSocial simulator as a company's settings reach it: the
// simulator process (tools/esocial_simulator) with the test CA's server
// certificate, its answer script and the endpoints file that names it for
// both environments.
//
//   kvtest::TServicoSimulado servico(pasta, pasta / "captura");
//   servico.Roteiro("query = 101, final\n");
//   servico.Enderecos()                   // VrexeSocialServicos.ini naming it
//   servico.Requisicoes("envio")          // the send requests it received
//   servico.Inacessivel(true)             // the file names a closed port (no network)
//
// The folder holds the script and the endpoints file; requests are saved in
// `captura` (none when empty).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/simulator_harness.h"

namespace kvtest {

class TServicoSimulado {
 public:
  TServicoSimulado(const std::filesystem::path& pasta, const std::filesystem::path& captura);
  ~TServicoSimulado();

  // Replaces the answer script.
  void Roteiro(const std::string& texto);
  // The requests received of a kind ("envio", "consulta"), in arrival order.
  std::vector<std::filesystem::path> Requisicoes(const std::string& tipo) const;
  // The endpoints file naming the simulator (sections of both environments).
  const std::filesystem::path& Enderecos() const { return enderecos_; }
  // Makes the endpoints file name a port where nothing listens (a program
  // started then cannot connect: the network or the VPN is down), or the
  // simulator again.
  void Inacessivel(bool inacessivel);
  const std::filesystem::path& Captura() const { return captura_; }
  SimulatorProcess& Processo() { return *processo_; }

 private:
  std::filesystem::path pasta_, captura_, enderecos_;
  std::unique_ptr<SimulatorProcess> processo_;

  void EscreveEnderecos(const std::string& envio, const std::string& consulta);
};

}  // namespace kvtest
