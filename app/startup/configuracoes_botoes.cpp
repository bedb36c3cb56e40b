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
#include "foundation/util/secure_wipe.h"
#include "foundation/util/text_utils.h"

void TConfiguracoesEmpresa::Button1Click() {
  try {
    GravaConfiguracoes();
    LeConfiguracoes();
    AplicaConfiguracoes(componente_);
    prompt_.Informa(" Dados gravados com sucesso! ");
  } catch (const EValorConfiguracao& e) {
    // What the clerk typed: said, and nothing saved.
    prompt_.Informa(std::string(" Dados não gravados. ") + e.what() + ".");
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
  // Without a serial there is no certificate of the folder to switch to:
  // the one configured stays, and so does the page.
  if (TrimView(controles_.eCertificadoNoSerie.Text).empty()) {
    prompt_.Informa(
        " Nenhum Nº Série informado: escolha o certificado da pasta de certificados (botão ao "
        "lado do Nº Série) para ver os seus dados. O certificado configurado não foi trocado. ");
    return;
  }
  // The switch to the folder's certificate shows on the page (the PFX file
  // and its password are no longer the ones used); a certificate that cannot
  // be read leaves both as they were.
  TConfiguracoeseSocial& cfg = componente_.Configuracoes();
  const std::string pfx = cfg.Certificados().ArquivoPFX();
  const TSecret senha(cfg.Certificados().Senha());
  const std::string serie = cfg.Certificados().NumeroSerie();
  const TEdit arquivoAntes = controles_.edtCertificadoDiretorio;
  const TEdit senhaAntes = controles_.eCertificadoSenha;
  try {
    cfg.Certificados().SetArquivoPFX("");
    cfg.Certificados().SetNumeroSerie(controles_.eCertificadoNoSerie.Text);
    cfg.Certificados().SetSenha("");
    controles_.edtCertificadoDiretorio.Text.clear();
    controles_.eCertificadoSenha.Text.clear();
    MostraDadosCertificado(controles_, prompt_, componente_);
  } catch (const std::exception& e) {
    cfg.Certificados().SetArquivoPFX(pfx);
    cfg.Certificados().SetSenha(senha.Value());
    cfg.Certificados().SetNumeroSerie(serie);
    controles_.edtCertificadoDiretorio = arquivoAntes;
    controles_.eCertificadoSenha = senhaAntes;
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
