#pragma once
// An eSocial component talking to the local service simulator over HTTPS, for the service
// and end-to-end tests.
//
//   KV_REQUIRE_SCHEMAS();
//   kvtest::eSocialSimulado sim;                  // simulator + component, scratch folders
//   sim.Roteiro("[default]\nquery = 101, final\n");
//   ... fill sim.componente->Eventos() ..., GerarXMLs ...
//   sim.componente->Enviar(TeSocialGrupo::Periodicos);
//
// The simulator presents the test server certificate for 127.0.0.1 and trusts the test CA
// of TestCertificates, which issued the component's client certificate (e-CNPJ
// 11222333000181, the employer and transmitter of TestComponent) and so also the
// certificate of every event signature. The component reads a services INI naming the
// simulator (restricted production, section eSocial_H) and saves its files in Docs().
// Header-only: the shared support library does not link the esocial library.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/esocial_component.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/simulator_harness.h"
#include "tests/support/test_certificates.h"

namespace kvtest {

class eSocialSimulado {
 public:
  // capture: ESOCIAL_SIMULATOR_CAPTURE of the simulator when not empty.
  explicit eSocialSimulado(TVersaoeSocial versao = TVersaoeSocial::ve02_05_00,
                           const std::filesystem::path& capture = {}) {
    const TestCertificates& certs = TestCertificates::Get();
    simulador = std::make_unique<SimulatorProcess>(
        SimulatorProcess::ServerFiles{certs.ServerCertPem(), certs.ServerKeyPem(), certs.CaPem()},
        SimulatorProcess::Options{Script(), capture});
    componente = TestComponent(versao);
    EscreverIni(simulador->SendUrl(), simulador->QueryUrl());
    TConfiguracoeseSocial& cfg = componente->Configuracoes();
    cfg.Arquivos().SetIniServicos(Ini().string());
    cfg.WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
    cfg.Arquivos().SetPathSalvar(Docs().string());
    std::filesystem::create_directories(Docs());
  }

  // Replaces the simulator's answer script (read again on every request).
  void Roteiro(const std::string& texto) {
    std::ofstream out(Script(), std::ios::binary | std::ios::trunc);
    out << texto;
  }

  // Writes the services INI; empty addresses leave their key out.
  void EscreverIni(const std::string& envio, const std::string& consulta) {
    std::ofstream out(Ini(), std::ios::binary | std::ios::trunc);
    out << "; local eSocial simulator\r\n[eSocial_H]\r\n";
    if (!envio.empty()) out << "EnviarLoteEventos=" << envio << "\r\n";
    if (!consulta.empty()) out << "ConsultarLoteEventos=" << consulta << "\r\n";
  }

  std::filesystem::path Script() const { return pasta / "roteiro.txt"; }
  std::filesystem::path Ini() const { return pasta / "VrexeSocialServicos.ini"; }
  // Arquivos.PathSalvar: request, answer and totalizer files.
  std::filesystem::path Docs() const { return pasta / "Docs"; }

  ScratchDir pasta{"kv-esocial-simulado"};
  std::unique_ptr<SimulatorProcess> simulador;
  std::unique_ptr<TVrexeSocial> componente;
};

}  // namespace kvtest
