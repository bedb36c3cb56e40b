#include "tests/support/app/servico_simulado.h"

#include <algorithm>
#include <fstream>

#include "tests/support/test_certificates.h"

namespace fs = std::filesystem;

namespace kvtest {

TServicoSimulado::TServicoSimulado(const fs::path& pasta, const fs::path& captura)
    : pasta_(pasta), captura_(captura), enderecos_(pasta / "VrexeSocialServicos.ini") {
  fs::create_directories(pasta_);
  const TestCertificates& certs = TestCertificates::Get();
  processo_ = std::make_unique<SimulatorProcess>(
      SimulatorProcess::ServerFiles{certs.ServerCertPem(), certs.ServerKeyPem(), certs.CaPem()},
      SimulatorProcess::Options{pasta_ / "roteiro.txt", captura_});
  std::ofstream out(enderecos_, std::ios::binary | std::ios::trunc);
  for (const char* secao : {"eSocial_H", "eSocial_P"}) {
    out << "[" << secao << "]\r\nEnviarLoteEventos=" << processo_->SendUrl()
        << "\r\nConsultarLoteEventos=" << processo_->QueryUrl() << "\r\n";
  }
}

TServicoSimulado::~TServicoSimulado() = default;

void TServicoSimulado::Roteiro(const std::string& texto) {
  std::ofstream out(pasta_ / "roteiro.txt", std::ios::binary | std::ios::trunc);
  out << texto;
}

std::vector<fs::path> TServicoSimulado::Requisicoes(const std::string& tipo) const {
  std::vector<fs::path> arquivos;
  if (captura_.empty() || !fs::is_directory(captura_)) return arquivos;
  for (const auto& e : fs::directory_iterator(captura_)) {
    const std::string nome = e.path().filename().string();
    if (nome.size() > 5 && nome.find("-" + tipo + ".xml") != std::string::npos)
      arquivos.push_back(e.path());
  }
  std::sort(arquivos.begin(), arquivos.end());
  return arquivos;
}

}  // namespace kvtest
