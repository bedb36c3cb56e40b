// The company's settings as the clerk meets them: found however the company
// folder is written on the command line, and the second "Dados Cert."
// button, which switches to a certificate of the user's certificate folder
// only when there is one to switch to. The program is started as
// `kvesocial` starts it (TProgramaKV on the offscreen platform) on a sample
// company whose settings name the local eSocial simulator's PFX, transmitter
// and services; each case ends with a send.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/schemas.h"
#include "tests/support/test_certificates.h"
#include "tests/ui/e2e/programa_simulado.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace fs = std::filesystem;

namespace {

using e2e::Clica;
using kvtest::TestCertificates;

std::string Texto(TProgramaKV& programa, const char* campo) {
  programa.janela().ParaTela(false);
  auto* edit = kvtest::Controle<QLineEdit>(programa.janela(), campo);
  return edit ? edit->text().toStdString() : std::string();
}

class ConfiguracoesDaEmpresa : public testing::Test {
 protected:
  void SetUp() override {
    KV_REQUIRE_SCHEMAS();
    inst_ = std::make_unique<e2e::TInstalacaoSimulada>("--employees 6");
  }
  e2e::TInstalacaoSimulada& inst() { return *inst_; }
  std::vector<std::string>& Mensagens() { return inst_->prompt.Mensagens; }
  size_t Envios() { return inst_->Servico().Requisicoes("envio").size(); }
  fs::path ArquivoConfiguracoes() { return inst().Raiz() / "config" / "KVeSocial.ini"; }

  // "Gerar Arquivos e Enviar" of the employer's S-1000: sent, told nothing.
  void EnviaEmpregador(TProgramaKV& programa) {
    const size_t envios = Envios();
    Mensagens().clear();
    Clica(programa.janela(), "cbS1000");
    Clica(programa.janela(), "btnGerar");
    Clica(programa.janela(), "cbS1000");
    EXPECT_EQ(Envios(), envios + 1) << ::testing::PrintToString(Mensagens());
    EXPECT_TRUE(Mensagens().empty()) << ::testing::PrintToString(Mensagens());
  }

 private:
  std::unique_ptr<e2e::TInstalacaoSimulada> inst_;
};

// One folder, one section, however the command line writes it: with a
// trailing separator (as shell completion adds), doubled separators, "."
// and ".." steps; and the sections a start with a trailing separator wrote
// before keep being found.
TEST_F(ConfiguracoesDaEmpresa, PastaEscritaDeOutroJeitoAchaAsConfiguracoes) {
  struct TCaso {
    const char* nome;
    std::function<std::string(const e2e::TInstalacaoSimulada&)> pasta;
    bool secaoComBarra;  // the settings written under the folder with "/"
  };
  const TCaso casos[] = {
      {"barra no fim", [](auto& i) { return i.Empresa().string() + "/"; }, false},
      {"barras dobradas", [](auto& i) { return i.Raiz().string() + "//FIRMA1//"; }, false},
      {"ponto", [](auto& i) { return (i.Raiz() / "." / "FIRMA1").string(); }, false},
      {"ponto ponto", [](auto& i) { return (i.Raiz() / "FIRMA0" / ".." / "FIRMA1").string(); },
       false},
      {"seção gravada com a barra", [](auto& i) { return i.Empresa().string(); }, true},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (&c != casos) SetUp();
    if (c.secaoComBarra) {
      std::string ini = kvtest::FileText(ArquivoConfiguracoes());
      for (const char* secao : {"[CERTIFICADO_", "[DADOS_"}) {
        const size_t p = ini.find(secao);
        ASSERT_NE(p, std::string::npos) << ini;
        ini.insert(ini.find(']', p), "/");
      }
      std::ofstream(ArquivoConfiguracoes(), std::ios::binary | std::ios::trunc) << ini;
    }
    inst().pastaNaLinhaDeComando = c.pasta(inst());
    auto programa = inst().Abre();
    ASSERT_TRUE(programa);
    const TestCertificates& certs = TestCertificates::Get();
    EXPECT_EQ(Texto(*programa, "edtCertificadoDiretorio"), certs.ClientPfx().string());
    EXPECT_EQ(Texto(*programa, "eCertificadoSenha"), certs.Password());
    EXPECT_EQ(Texto(*programa, "edt_IDTRANSMISSOR"), TestCertificates::kCnpj);
    EnviaEmpregador(*programa);
  }
}

// The second "Dados Cert." (the certificate folder's, by its serial): with no
// serial, or one the folder lacks, it says so and the PFX set up stays, in
// the component and on the page, for the next send; with the serial of a
// certificate of the folder, the page shows the switch, and the next send
// goes with that certificate.
TEST_F(ConfiguracoesDaEmpresa, DadosCertDaPastaSoTrocaOCertificadoQueExiste) {
  struct TCaso {
    const char* nome;
    bool pasta;            // the user's certificate folder holds the client's certificate
    std::string mensagem;  // part of the message told
    bool trocaParaAPasta;  // the page shows the folder's certificate afterwards
  };
  const TCaso casos[] = {
      {"sem Nº Série", false, "Nenhum Nº Série informado", false},
      {"Nº Série que a pasta não tem", false, "", false},
      {"Nº Série da pasta", true, "Validade:", true},
  };
  const TestCertificates& certs = TestCertificates::Get();
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (&c != casos) SetUp();
    const fs::path dados = inst().Raiz() / "dados";
    const fs::path pasta = dados / "kvesocial" / "certificados" / "My";
    fs::create_directories(pasta);
    fs::permissions(pasta, fs::perms::owner_all);
    if (c.pasta) {
      fs::copy_file(certs.ClientCertPem(), pasta / "empresa.pem");
      fs::copy_file(certs.ClientKeyPem(), pasta / "empresa.key");
      for (const char* f : {"empresa.pem", "empresa.key"})
        fs::permissions(pasta / f, fs::perms::owner_read | fs::perms::owner_write);
    }
    setenv("XDG_DATA_HOME", dados.c_str(), 1);
    auto programa = inst().Abre();
    ASSERT_TRUE(programa);
    TJanelaPrincipal& j = programa->janela();
    if (&c != casos) {
      auto* serie = kvtest::Controle<QLineEdit>(j, "eCertificadoNoSerie");
      ASSERT_TRUE(serie);
      serie->setText(QString::fromStdString(c.pasta ? certs.ClientSerial() : "0A1B2C3D"));
    }
    Mensagens().clear();
    Clica(j, "BitBtn3");
    ASSERT_EQ(Mensagens().size(), 1u) << ::testing::PrintToString(Mensagens());
    EXPECT_NE(Mensagens()[0].find(c.mensagem), std::string::npos) << Mensagens()[0];
    EXPECT_EQ(Mensagens()[0].find("não especificados"), std::string::npos) << Mensagens()[0];
    if (c.trocaParaAPasta) {
      EXPECT_EQ(Texto(*programa, "edtCertificadoDiretorio"), "");
      EXPECT_EQ(Texto(*programa, "eCertificadoSenha"), "");
      EXPECT_EQ(Texto(*programa, "eCertificadoNoSerie"), certs.ClientSerial());
    } else {
      EXPECT_EQ(Texto(*programa, "edtCertificadoDiretorio"), certs.ClientPfx().string());
      EXPECT_EQ(Texto(*programa, "eCertificadoSenha"), certs.Password());
    }
    EnviaEmpregador(*programa);
    programa.reset();
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
