// The settings page's buttons: save, the certificate's data and the PFX
// file chooser (the certificate chooser: escolha_certificado.cpp).

#include <cstdlib>

#include "app/core/ganchos.h"
#include "app/core/prompt.h"
#include "app/startup/configuracoes_empresa.h"
#include "app/window/estado_janela.h"
#include "app/window/servicos_configuracoes.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"

void TConfiguracoesEmpresa::Button1Click() {
  try {
    GravaConfiguracoes();
    LeConfiguracoes();
    AplicaConfiguracoes(componente_);
    prompt_.Informa(" Dados gravados com sucesso! ");
  } catch (const std::exception& e) {
    ganchos_.Log(std::string("Configurações não gravadas: ") + e.what());
    prompt_.Informa(" Falha ao gravar os dados do certificado. Contate um suporte! ");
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
void MostraDadosCertificado(TEstadoJanela& controles, TPrompt& prompt, TVrexeSocial& componente) {
  TDFeSSL& ssl = componente.SSL();
  controles.edt_IDTRANSMISSOR.Text = ssl.CertCNPJ();
  prompt.Informa(TextoDadosCertificado(ssl));
}

}  // namespace

void TConfiguracoesEmpresa::BitBtn2Click() {
  try {
    AplicaConfiguracoes(componente_);
    MostraDadosCertificado(controles_, prompt_, componente_);
  } catch (const std::exception& e) {
    servicos_.MostraErro(e);
  }
}

void TConfiguracoesEmpresa::BitBtn3Click() {
  try {
    TConfiguracoeseSocial& cfg = componente_.Configuracoes();
    cfg.Certificados().SetArquivoPFX("");
    cfg.Certificados().SetNumeroSerie(controles_.eCertificadoNoSerie.Text);
    cfg.Certificados().SetSenha("");
    MostraDadosCertificado(controles_, prompt_, componente_);
  } catch (const std::exception& e) {
    servicos_.MostraErro(e);
  }
}

void TConfiguracoesEmpresa::spPathSchemasClick() {
  TPedidoArquivo pedido;
  pedido.Titulo = "Selecione o Certificado";
  pedido.ExtensaoPadrao = "*.pfx";
  pedido.Filtro = "Arquivos PFX (*.pfx)|*.pfx|Todos os Arquivos (*.*)|*.*";
  pedido.PastaInicial = TrimView(controles_.edtCertificadoDiretorio.Text).empty()
                            ? PastaInicialArquivos()
                            : controles_.edtCertificadoDiretorio.Text;
  const std::string arquivo = prompt_.EscolheArquivo(pedido);
  if (arquivo.empty()) return;
  controles_.eCertificadoNoSerie.Text.clear();
  controles_.edtCertificadoDiretorio.Text = arquivo;
}
