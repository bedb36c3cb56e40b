// The certificate chooser of the settings page: the certificates of the
// user's certificate folder that name a company, one of which becomes the
// configured serial and the transmitter.

#include "app/core/prompt.h"
#include "app/startup/configuracoes_empresa.h"
#include "app/window/estado_janela.h"
#include "app/window/servicos_configuracoes.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/date_utils.h"

void TConfiguracoesEmpresa::SpeedButton1Click() {
  try {
    AplicaConfiguracoes(componente_);
    TConfiguracoeseSocial& cfg = componente_.Configuracoes();
    cfg.Certificados().SetArquivoPFX("");
    cfg.Certificados().SetSenha("");
    cfg.Certificados().SetNumeroSerie("");
    TDFeSSL& ssl = componente_.SSL();
    ssl.LerCertificadosStore();
    std::vector<TCertificadoLista> linhas;
    std::vector<int> origem;
    const TListaCertificados& lista = ssl.ListaCertificados();
    // A personal certificate (no company number, or a holder's 11-digit CPF)
    // is not offered.
    for (int i = 0; i < lista.Count(); ++i) {
      const TDadosCertificado& c = lista[i];
      if (c.CNPJ.size() != 14) continue;
      linhas.push_back({c.NumeroSerie, c.RazaoSocial, c.CNPJ,
                        FormatDateMask(c.DataVenc, "dd/mm/yyyy"), c.Certificadora});
      origem.push_back(i);
    }
    const int escolha = prompt_.EscolheCertificado(linhas);
    if (escolha < 0 || escolha >= static_cast<int>(linhas.size())) return;
    controles_.eCertificadoNoSerie.Text = linhas[static_cast<size_t>(escolha)].NumeroSerie;
    controles_.edtCertificadoDiretorio.Text.clear();
    cfg.Certificados().SetNumeroSerie(controles_.eCertificadoNoSerie.Text);
    controles_.edt_IDTRANSMISSOR.Text = linhas[static_cast<size_t>(escolha)].CNPJ;
  } catch (const std::exception& e) {
    servicos_.MostraErro(e);
  }
}
