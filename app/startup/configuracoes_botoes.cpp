// The settings page's buttons: save, the certificate's data and the PFX
// file chooser (the certificate chooser: escolha_certificado.cpp).

#include <cstdlib>

#include "app/startup/configuracoes_empresa.h"
#include "app/window/frm_esocial.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"

void TConfiguracoesEmpresa::Button1Click() {
  try {
    GravaConfiguracoes();
    LeConfiguracoes();
    AplicaConfiguracoes(componente_);
    janela_.Prompt().Informa(" Dados gravados com sucesso! ");
  } catch (const std::exception& e) {
    janela_.Ganchos().Log(std::string("Configurações não gravadas: ") + e.what());
    janela_.Prompt().Informa(" Falha ao gravar os dados do certificado. Contate um suporte! ");
  }
}

namespace {

std::string PastaInicialArquivos() {
  const char* home = std::getenv("HOME");
  return home ? home : "/";
}

std::string TextoDadosCertificado(TDFeSSL& ssl) {
  return "Validade:" + FormatDateMask(ssl.CertDataVenc(), "dd/mm/yyyy") + "\r\r" +
         "CNPJ:" + ssl.CertCNPJ() + "\r" + "\r\n" + "Razão Social: " + ssl.CertRazaoSocial() +
         "\r" + "\r\n" + "CertSubjectName:" + ssl.CertSubjectName() + "\r\n\r\n" +
         "CertIssuerName:" + ssl.CertIssuerName() + "\r\n\r\n" +
         "Certificadora: " + ssl.CertCertificadora();
}

// The certificate now configured: its CNPJ as the transmitter, its data told.
void MostraDadosCertificado(TfrmeSocial& janela, TVrexeSocial& componente) {
  TDFeSSL& ssl = componente.SSL();
  janela.edt_IDTRANSMISSOR.Text = ssl.CertCNPJ();
  janela.Prompt().Informa(TextoDadosCertificado(ssl));
}

}  // namespace

void TConfiguracoesEmpresa::BitBtn2Click() {
  try {
    AplicaConfiguracoes(componente_);
    MostraDadosCertificado(janela_, componente_);
  } catch (const std::exception& e) {
    janela_.MostraErro(e);
  }
}

void TConfiguracoesEmpresa::BitBtn3Click() {
  try {
    TConfiguracoeseSocial& cfg = componente_.Configuracoes();
    cfg.Certificados().SetArquivoPFX("");
    cfg.Certificados().SetNumeroSerie(janela_.eCertificadoNoSerie.Text);
    cfg.Certificados().SetSenha("");
    MostraDadosCertificado(janela_, componente_);
  } catch (const std::exception& e) {
    janela_.MostraErro(e);
  }
}

void TConfiguracoesEmpresa::spPathSchemasClick() {
  TPedidoArquivo pedido;
  pedido.Titulo = "Selecione o Certificado";
  pedido.ExtensaoPadrao = "*.pfx";
  pedido.Filtro = "Arquivos PFX (*.pfx)|*.pfx|Todos os Arquivos (*.*)|*.*";
  pedido.PastaInicial = TrimView(janela_.edtCertificadoDiretorio.Text).empty()
                            ? PastaInicialArquivos()
                            : janela_.edtCertificadoDiretorio.Text;
  const std::string arquivo = janela_.Prompt().EscolheArquivo(pedido);
  if (arquivo.empty()) return;
  janela_.eCertificadoNoSerie.Text.clear();
  janela_.edtCertificadoDiretorio.Text = arquivo;
}
