// The company's settings: read and written through the settings file, and
// applied to the eSocial component before each use.

#include "app/startup/configuracoes_empresa.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/pastas_usuario.h"
#include "app/window/frm_esocial.h"
#include "foundation/config/certificados_conf.h"
#include "foundation/config/web_services_conf.h"
#include "foundation/util/code_page.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/ini_file.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

#include <fstream>
#include <sstream>

namespace {

// The list index a stored text names: `valor` read as a number, 0 when it
// is not one or is out of the list.
int IndiceGravado(const std::string& valor, int itens) {
  int64_t n = 0;
  if (!TryTextToInt(valor, n) || n < 0 || n >= itens) return 0;
  return static_cast<int>(n);
}

}  // namespace

TConfiguracoesEmpresa::TConfiguracoesEmpresa(TfrmeSocial& janela, TEstadoPrograma& estado,
                                             TVrexeSocial& componente)
    : janela_(janela), estado_(estado), componente_(componente) {}

TCifraKV TConfiguracoesEmpresa::Cifra() const {
  return TArquivoConfiguracoes(arquivo_).Cifra();
}

std::string TConfiguracoesEmpresa::cripto_e(const std::string& texto) const {
  return Cifra().Cifra(texto);
}

std::string TConfiguracoesEmpresa::cripto_d(const std::string& Dado) const {
  return Cifra().Decifra(Dado);
}

void TConfiguracoesEmpresa::LeCopiaInstalada() {
  const TCifraKV cifra = Cifra();
  janela_.DM().LeNomeCopia([&](const std::string& bytes) { return cifra.Decifra(bytes); });
}

void TConfiguracoesEmpresa::LeConfiguracoes() {
  const TArquivoConfiguracoes ini(arquivo_);
  const std::string& empresa = estado_.mDiretorio_Empresa;
  janela_.edtCertificadoDiretorio.Text = ini.Le(empresa, "DIRETORIO");
  janela_.eCertificadoSenha.Text = ini.Le(empresa, "SENHA");
  janela_.eCertificadoNoSerie.Text = ini.Le(empresa, "NOSERIE");
  janela_.edt_UF.Text = ini.Le(empresa, "UF");
  janela_.edt_IDTRANSMISSOR.Text = ini.Le(empresa, "IDTRANSMISSOR");
  // "0" and "1" are the layouts offered first; anything else reads as 0.
  const std::string versao = ini.Le(empresa, "VERSAO_WEBSERVICE");
  janela_.cVersaoWebService.ItemIndex = versao == "1" ? 1 : 0;
  janela_.cbSSLType.ItemIndex =
      IndiceGravado(ini.Le(empresa, "SSLTYPE"), static_cast<int>(janela_.cbSSLType.Items.size()));
}

void TConfiguracoesEmpresa::GravaConfiguracoes() {
  TArquivoConfiguracoes(arquivo_).Grava(
      estado_.mDiretorio_Empresa,
      {{"DIRETORIO", janela_.edtCertificadoDiretorio.Text},
       {"SENHA", janela_.eCertificadoSenha.Text},
       {"NOSERIE", janela_.eCertificadoNoSerie.Text},
       {"UF", janela_.edt_UF.Text},
       {"IDTRANSMISSOR", janela_.edt_IDTRANSMISSOR.Text},
       {"VERSAO_WEBSERVICE", std::to_string(janela_.cVersaoWebService.ItemIndex)},
       {"SSLTYPE", std::to_string(std::max(janela_.cbSSLType.ItemIndex, 0))}});
}

void TConfiguracoesEmpresa::ConfiguraComponenteVrex() {
  std::string pasta = janela_.PastaEmpresa();
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  estado_.mPathSalvarArquivos = pasta + "DocseSocial";
  componente_.OnTransmissaoEventos = [this](const std::string& xml, TeSocialEventos tipo) {
    janela_.ExibeTransmissao(xml, tipo);
  };
  AplicaConfiguracoes(componente_);
  componente_.Configuracoes().Arquivos().SetPathSalvar(estado_.mPathSalvarArquivos);
}

void TConfiguracoesEmpresa::AplicaConfiguracoes(TVrexeSocial& componente) {
  TConfiguracoeseSocial& cfg = componente.Configuracoes();
  componente.SetRelogio([this] { return janela_.Ganchos().Agora(); });
  if (janela_.cbSSLType.ItemIndex >= 0)
    componente.SSL().SetSSLType(static_cast<TSSLType>(janela_.cbSSLType.ItemIndex));
  // The layout chosen shows in the window; the events are always 2.4.02.
  const TVersaoeSocial versoes[] = {TVersaoeSocial::ve02_04_01, TVersaoeSocial::ve02_04_02,
                                    TVersaoeSocial::ve02_05_00};
  const int v = janela_.cVersaoWebService.ItemIndex;
  cfg.Geral().SetVersaoDF(v >= 0 && v < 3 ? versoes[v] : versoes[0]);
  cfg.Geral().SetVersaoDF(TVersaoeSocial::ve02_04_02);

  const std::string schemas = PastaSchemas().string();
  cfg.Arquivos().SetPathSchemas(schemas);
  janela_.LabelSchemas.Caption = " Schemas na pasta: " + schemas;

  cfg.Arquivos().SetSalvar(true);
  cfg.Arquivos().SetSepararPorCNPJ(false);
  cfg.Geral().SetSalvar(true);
  cfg.Geral().SetFormaEmissao(TpcnTipoEmissao::teNormal);

  cfg.WebServices().SetAmbiente(janela_.BuscaTpAmb());
  cfg.WebServices().SetSalvar(false);
  cfg.WebServices().SetUF(janela_.edt_UF.Text);
  cfg.Certificados().SetVerificarValidade(true);
  cfg.WebServices().SetAguardarConsultaRet(5000);
  cfg.WebServices().SetIntervaloTentativas(3000);
  cfg.WebServices().SetTentativas(10);
  cfg.WebServices().SetAjustaAguardaConsultaRet(true);

  cfg.Geral().SetSSLLib(libCustom);
  cfg.Geral().SetSSLHttpLib(httpWinHttp);
  cfg.Geral().SetSSLCryptLib(cryWinCrypt);
  cfg.Geral().SetSSLXmlSignLib(xsLibXml2);

  // A PFX file wins over a serial of the certificate folder.
  const std::string pfx = ReplaceAll(TrimText(janela_.edtCertificadoDiretorio.Text), "\\", "/");
  if (pfx.empty()) {
    cfg.Certificados().SetArquivoPFX("");
    cfg.Certificados().SetSenha("");
    cfg.Certificados().SetNumeroSerie(janela_.eCertificadoNoSerie.Text);
  } else {
    cfg.Certificados().SetArquivoPFX(pfx);
    cfg.Certificados().SetSenha(janela_.eCertificadoSenha.Text);
    cfg.Certificados().SetNumeroSerie("");
  }

  // The company's own services and their authorities, when its settings name them.
  const TArquivoConfiguracoes ini(arquivo_);
  const std::string servicos = ini.Le(estado_.mDiretorio_Empresa, "SERVICOS_INI");
  if (!servicos.empty()) cfg.Arquivos().SetIniServicos(servicos);
  const std::string ca = ini.Le(estado_.mDiretorio_Empresa, "ARQUIVO_CA");
  if (!ca.empty()) componente.SSL().SetArquivoCA(ca);

  cfg.Geral().SetIdEmpregador(janela_.edt_IDEMPREGADO.Text);
  cfg.Geral().SetIdTransmissor(janela_.edt_IDTRANSMISSOR.Text);

  if (!cfg.Certificados().ArquivoPFX().empty() || !cfg.Certificados().NumeroSerie().empty())
    ChecaValidadeCertificado();
}

bool TConfiguracoesEmpresa::ChecaValidadeCertificado() {
  // A certificate that cannot be loaded is reported where it is used.
  try {
    const TDateTime vencimento = componente_.SSL().CertDataVenc();
    if (janela_.Ganchos().Agora() > vencimento) {
      janela_.Prompt().Informa("Validade do Certificado Vencida em:\r" +
                               FormatDateMask(vencimento, "dd/mm/yyyy"));
    }
  } catch (const std::exception& e) {
    janela_.Ganchos().Log(std::string("Certificado não carregado: ") + e.what());
  }
  return true;
}

void TConfiguracoesEmpresa::ajustaSkin(const std::string& usuario) {
  if (TrimView(usuario).empty()) return;
  std::ifstream in(std::filesystem::path(estado_.mPathSistema) / "orvalo.ini", std::ios::binary);
  if (!in) return;
  std::ostringstream texto;
  texto << in.rdbuf();
  const std::string skin =
      TMemIniFile(Win1252ToUTF8(texto.str())).ReadString("SKIN", "SKIN_" + TrimText(usuario));
  if (skin.empty() || skin == "Blue") return;
  if (!janela_.DM().Lerskins(skin)) {
    janela_.Ganchos().Log("Aparência \"" + skin + "\" não encontrada; mantida a aparência padrão");
  }
}
