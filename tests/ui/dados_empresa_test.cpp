// The settings page: "Salvar" writes the settings and they come back in the
// next session; the certificate chooser lists the user's certificate folder.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>

#include "tests/support/files.h"
#include "tests/support/sample_install.h"
#include "tests/support/test_certificates.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace fs = std::filesystem;

namespace kvtest {
namespace {

TEST(DadosEmpresa, SalvarGravaEAProximaSessaoLeDeVolta) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  TJanelaPrincipal& j = t.janela();
  Controle<QLineEdit>(j, "edt_UF")->setText("SP");
  Controle<QLineEdit>(j, "edt_IDTRANSMISSOR")->setText("11222333000181");
  Controle<QLineEdit>(j, "eCertificadoSenha")->setText("s3nh@ forte");
  Controle<QComboBox>(j, "cVersaoWebService")->setCurrentIndex(1);
  Controle<QComboBox>(j, "cbSSLType")->setCurrentIndex(5);
  Controle<QPushButton>(j, "Button1")->click();
  EXPECT_TRUE(t.prompt.Mostrou(" Dados gravados com sucesso! "));

  const std::string ini = FileText(t.Configuracoes());
  EXPECT_NE(ini.find("UF=SP"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("s3nh@ forte"), std::string::npos) << "the password is kept enciphered";
  EXPECT_EQ(fs::status(t.Configuracoes()).permissions() & fs::perms::group_all, fs::perms::none);

  j.close();  // the session ends: the company is free again
  TPromptRoteiro prompt2;
  auto segundo = t.NovoPrograma(prompt2);
  ASSERT_TRUE(TProgramaTeste::Inicia(*segundo, t.Empresa()));
  TJanelaPrincipal& j2 = segundo->janela();
  EXPECT_EQ(Controle<QLineEdit>(j2, "edt_UF")->text().toStdString(), "SP");
  EXPECT_EQ(Controle<QLineEdit>(j2, "edt_IDTRANSMISSOR")->text().toStdString(), "11222333000181");
  EXPECT_EQ(Controle<QLineEdit>(j2, "eCertificadoSenha")->text().toStdString(), "s3nh@ forte");
  EXPECT_EQ(Controle<QComboBox>(j2, "cVersaoWebService")->currentIndex(), 1);
  EXPECT_EQ(Controle<QComboBox>(j2, "cbSSLType")->currentIndex(), 5);
}

// A value the settings file cannot keep as typed (a character Windows-1252
// lacks: the file and the password's cipher work in it) is refused with a
// message naming the setting and the character, never saved changed and
// reported as saved; the file stays as it was. A secret is not repeated.
TEST(DadosEmpresa, CaractereQueOArquivoNaoGuardaERecusado) {
  struct TCaso {
    const char* campo;
    const char* chave;
    const char* valor;
    bool segredo;
  };
  const TCaso casos[] = {
      {"eCertificadoSenha", "SENHA", "Senhaő2024", true},
      {"edt_UF", "UF", "M€G\u0151", false},
  };
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  TJanelaPrincipal& j = t.janela();
  Controle<QLineEdit>(j, "eCertificadoSenha")->setText("antiga");
  Controle<QPushButton>(j, "Button1")->click();
  ASSERT_TRUE(t.prompt.Mostrou(" Dados gravados com sucesso! "));
  const std::string gravado = FileText(t.Configuracoes());
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.chave);
    t.prompt.Mensagens.clear();
    auto* campo = Controle<QLineEdit>(j, c.campo);
    const QString antes = campo->text();
    campo->setText(QString::fromUtf8(c.valor));
    Controle<QPushButton>(j, "Button1")->click();
    ASSERT_EQ(t.prompt.Mensagens.size(), 1u) << ::testing::PrintToString(t.prompt.Mensagens);
    const std::string& m = t.prompt.Mensagens[0];
    EXPECT_EQ(m.find("gravados com sucesso"), std::string::npos) << m;
    EXPECT_NE(m.find(c.chave), std::string::npos) << m;
    EXPECT_NE(m.find("ő"), std::string::npos) << m;
    EXPECT_EQ(m.find(c.valor) != std::string::npos, !c.segredo) << m;
    EXPECT_EQ(FileText(t.Configuracoes()), gravado) << "the file was changed";
    campo->setText(antes);
  }
}

// The layout list says the layout the events go in (2.4.02), whatever the
// settings hold or the user picks; picking 2.5.00 still warns.
TEST(DadosEmpresa, VersaoMostraOLeiauteDosEventos) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());  // no settings saved: the list's first item stored
  TJanelaPrincipal& j = t.janela();
  auto* versao = Controle<QComboBox>(j, "cVersaoWebService");
  ASSERT_TRUE(versao);
  EXPECT_EQ(t.frm().VrexeSocial1().Configuracoes().Geral().VersaoDF(), TVersaoeSocial::ve02_04_02);
  EXPECT_EQ(versao->currentText().toStdString(), "Versão 2.4.02");
  const struct {
    int escolha;
    std::vector<std::string> mensagens;
  } casos[] = {{0, {}}, {2, {" Versão em testes! Liberação prevista para 21/01/2019 "}}, {1, {}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.escolha);
    t.prompt.Mensagens.clear();
    versao->setCurrentIndex(c.escolha);
    emit versao->activated(c.escolha);
    EXPECT_EQ(t.prompt.Mensagens, c.mensagens);
    EXPECT_EQ(versao->currentText().toStdString(), "Versão 2.4.02");
    EXPECT_EQ(t.frm().VrexeSocial1().Configuracoes().Geral().VersaoDF(),
              TVersaoeSocial::ve02_04_02);
  }
}

TEST(DadosEmpresa, EscolhaDeCertificadoListaAPastaDoUsuarioSemOsPessoais) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  const TestCertificates& certs = TestCertificates::Get();
  const fs::path dados = t.Raiz() / "dados";
  const fs::path pasta = dados / "kvesocial" / "certificados" / "My";
  fs::create_directories(pasta);
  fs::permissions(pasta, fs::perms::owner_all);
  fs::copy_file(certs.ClientCertPem(), pasta / "empresa.pem");
  fs::copy_file(certs.ClientKeyPem(), pasta / "empresa.key");
  // A personal e-CPF certificate, which the chooser leaves out.
  int status = 0;
  kvtest::Run("openssl pkcs12 -in " + ShellQuote(certs.SanCpfPfx().string()) + " -passin " +
                  ShellQuote("pass:" + certs.Password()) + " -nodes -out " +
                  ShellQuote((pasta / "pessoa.pem").string()) + " 2>&1",
              &status);
  ASSERT_EQ(status, 0);
  for (const char* f : {"empresa.pem", "empresa.key", "pessoa.pem"})
    fs::permissions(pasta / f, fs::perms::owner_read | fs::perms::owner_write);
  setenv("XDG_DATA_HOME", dados.c_str(), 1);

  t.prompt.EscolhasCertificado.push_back(0);
  TJanelaPrincipal& j = t.janela();
  Controle<QPushButton>(j, "SpeedButton1")->click();
  unsetenv("XDG_DATA_HOME");

  ASSERT_EQ(t.prompt.CertificadosOferecidos.size(), 1u)
      << (t.prompt.Mensagens.empty() ? "" : t.prompt.Mensagens.back());
  const auto& lista = t.prompt.CertificadosOferecidos[0];
  ASSERT_EQ(lista.size(), 1u) << "only the company certificate is offered";
  EXPECT_EQ(lista[0].CNPJ, TestCertificates::kCnpj);
  EXPECT_EQ(lista[0].Validade.size(), 10u);
  EXPECT_EQ(Controle<QLineEdit>(j, "eCertificadoNoSerie")->text().toStdString(),
            lista[0].NumeroSerie);
  EXPECT_TRUE(Controle<QLineEdit>(j, "edtCertificadoDiretorio")->text().isEmpty());
  EXPECT_EQ(t.frm().edt_IDTRANSMISSOR.Text, TestCertificates::kCnpj);
}

}  // namespace
}  // namespace kvtest
