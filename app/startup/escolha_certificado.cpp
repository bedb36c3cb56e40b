// The certificate chooser of the settings page: the certificates of the
// user's certificate folder that name a company, one of which becomes the
// configured serial and the transmitter.

#include "app/window/frm_esocial.h"
#include "foundation/util/date_utils.h"

void TfrmeSocial::SpeedButton1Click() {
  try {
    AplicaConfiguracoes(VrexeSocial1());
    TConfiguracoeseSocial& cfg = VrexeSocial1().Configuracoes();
    cfg.Certificados().SetArquivoPFX("");
    cfg.Certificados().SetSenha("");
    cfg.Certificados().SetNumeroSerie("");
    TDFeSSL& ssl = VrexeSocial1().SSL();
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
    eCertificadoNoSerie.Text = linhas[static_cast<size_t>(escolha)].NumeroSerie;
    edtCertificadoDiretorio.Text.clear();
    cfg.Certificados().SetNumeroSerie(eCertificadoNoSerie.Text);
    edt_IDTRANSMISSOR.Text = linhas[static_cast<size_t>(escolha)].CNPJ;
  } catch (const std::exception& e) {
    MostraErro(e);
  }
}
