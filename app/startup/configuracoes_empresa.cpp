// The company's settings: read and written through the settings file, and
// applied to the eSocial component before each use.

#include "app/startup/configuracoes_empresa.h"
#include "app/core/dados_inicio.h"
#include "app/core/dm_esocial.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/pastas_usuario.h"
#include "app/core/prompt.h"
#include "app/window/estado_janela.h"
#include "app/window/servicos_configuracoes.h"
#include "esocial/service/vrex_esocial.h"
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
  // "1" with two items gives 1; "2", "-3" or text give 0.
  int64_t n = 0;
  if (!TryTextToInt(valor, n) || n < 0 || n >= itens) return 0;
  return static_cast<int>(n);
}

}  // namespace

// Only references are kept, so each of these objects must outlive this one.
TConfiguracoesEmpresa::TConfiguracoesEmpresa(TEstadoJanela& controles,
                                             TServicosConfiguracoes& servicos, TDMeSocial& dm,
                                             TPrompt& prompt, const TGanchos& ganchos,
                                             const TDadosInicio& inicio, TVrexeSocial& componente)
    : controles_(controles),
      servicos_(servicos),
      dm_(dm),
      prompt_(prompt),
      ganchos_(ganchos),
      inicio_(inicio),
      componente_(componente) {}

// Each call rebuilds the settings object from arquivo_ and takes its cipher, which cripto_e,
// cripto_d and LeCopiaInstalada use.
TCifraKV TConfiguracoesEmpresa::Cifra() const {
  return TArquivoConfiguracoes(arquivo_).Cifra();
}

std::string TConfiguracoesEmpresa::cripto_e(const std::string& texto) const {
  return Cifra().Cifra(texto);
}

std::string TConfiguracoesEmpresa::cripto_d(const std::string& Dado) const {
  return Cifra().Decifra(Dado);
}

// The data module calls the cipher back to decipher the stored copy name, and its result is
// returned.
std::string TConfiguracoesEmpresa::LeCopiaInstalada() {
  const TCifraKV cifra = Cifra();
  return dm_.LeNomeCopia([&](const std::string& bytes) { return cifra.Decifra(bytes); });
}

// All keys come from the section named by the company folder, the one GravaConfiguracoes writes.
void TConfiguracoesEmpresa::LeConfiguracoes() {
  const TArquivoConfiguracoes ini(arquivo_);
  const std::string& empresa = inicio_.mDiretorio_Empresa;
  controles_.edtCertificadoDiretorio.Text = ini.Le(empresa, "DIRETORIO");
  controles_.eCertificadoSenha.Text = ini.Le(empresa, "SENHA");
  controles_.eCertificadoNoSerie.Text = ini.Le(empresa, "NOSERIE");
  controles_.edt_UF.Text = ini.Le(empresa, "UF");
  controles_.edt_IDTRANSMISSOR.Text = ini.Le(empresa, "IDTRANSMISSOR");
  // "0" and "1" are the layouts offered first; anything else reads as 0.
  const std::string versao = ini.Le(empresa, "VERSAO_WEBSERVICE");
  controles_.cVersaoWebService.ItemIndex = versao == "1" ? 1 : 0;
  controles_.cbSSLType.ItemIndex = IndiceGravado(
      ini.Le(empresa, "SSLTYPE"), static_cast<int>(controles_.cbSSLType.Items.size()));
}

// An unselected SSL list (index -1) is stored as 0, so the stored index is never negative.
void TConfiguracoesEmpresa::GravaConfiguracoes() {
  TArquivoConfiguracoes(arquivo_).Grava(
      inicio_.mDiretorio_Empresa,
      {{"DIRETORIO", controles_.edtCertificadoDiretorio.Text},
       {"SENHA", controles_.eCertificadoSenha.Text},
       {"NOSERIE", controles_.eCertificadoNoSerie.Text},
       {"UF", controles_.edt_UF.Text},
       {"IDTRANSMISSOR", controles_.edt_IDTRANSMISSOR.Text},
       {"VERSAO_WEBSERVICE", std::to_string(controles_.cVersaoWebService.ItemIndex)},
       {"SSLTYPE", std::to_string(std::max(controles_.cbSSLType.ItemIndex, 0))}});
}

// The save folder is only passed to the component, not kept: "/dados/emp" gives
// "/dados/emp/DocseSocial".
void TConfiguracoesEmpresa::ConfiguraComponenteVrex() {
  std::string pasta = inicio_.PastaEmpresa();
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  const std::string mPathSalvarArquivos = pasta + "DocseSocial";
  // The callback captures this, so the component must not fire it after this object is gone.
  componente_.OnTransmissaoEventos = [this](const std::string& xml, TeSocialEventos tipo) {
    servicos_.ExibeTransmissao(xml, tipo);
  };
  AplicaConfiguracoes(componente_);
  componente_.Configuracoes().Arquivos().SetPathSalvar(mPathSalvarArquivos);
}

void TConfiguracoesEmpresa::AplicaConfiguracoes(TVrexeSocial& componente) {
  TConfiguracoeseSocial& cfg = componente.Configuracoes();
  // Time comes from the hooks, the same clock ChecaValidadeCertificado compares the expiry with.
  componente.SetRelogio([this] { return ganchos_.Agora(); });
  // With no SSL item selected, the component keeps its SSL type.
  if (controles_.cbSSLType.ItemIndex >= 0)
    componente.SSL().SetSSLType(static_cast<TSSLType>(controles_.cbSSLType.ItemIndex));
  // The layout chosen shows in the window; the events are always 2.4.02.
  const TVersaoeSocial versoes[] = {TVersaoeSocial::ve02_04_01, TVersaoeSocial::ve02_04_02,
                                    TVersaoeSocial::ve02_05_00};
  // Button1Click saves before it applies, so the file keeps the clerk's layout pick while the
  // list, reset below, shows the layout applied.
  const int v = controles_.cVersaoWebService.ItemIndex;
  cfg.Geral().SetVersaoDF(v >= 0 && v < 3 ? versoes[v] : versoes[0]);
  cfg.Geral().SetVersaoDF(TVersaoeSocial::ve02_04_02);
  // The list says the layout the events go in (its items are the layouts in order).
  controles_.cVersaoWebService.ItemIndex = static_cast<int>(cfg.Geral().VersaoDF());

  const std::string schemas = PastaSchemas().string();
  cfg.Arquivos().SetPathSchemas(schemas);
  controles_.LabelSchemas.Caption = " Schemas na pasta: " + schemas;

  // Generated files are saved in one folder, not one per CNPJ.
  cfg.Arquivos().SetSalvar(true);
  cfg.Arquivos().SetSepararPorCNPJ(false);
  cfg.Geral().SetSalvar(true);
  cfg.Geral().SetFormaEmissao(TpcnTipoEmissao::teNormal);

  // The environment follows BuscaTpAmb on every apply, so a change there takes effect the next
  // time the settings are applied.
  cfg.WebServices().SetAmbiente(servicos_.BuscaTpAmb());
  cfg.WebServices().SetSalvar(false);
  cfg.WebServices().SetUF(controles_.edt_UF.Text);
  cfg.Certificados().SetVerificarValidade(true);
  // The component waits 5000 before querying a lot's return, then tries up to 10 times, 3000
  // apart.
  cfg.WebServices().SetAguardarConsultaRet(5000);
  cfg.WebServices().SetIntervaloTentativas(3000);
  cfg.WebServices().SetTentativas(10);
  cfg.WebServices().SetAjustaAguardaConsultaRet(true);

  cfg.Geral().SetSSLLib(libCustom);
  cfg.Geral().SetSSLHttpLib(httpWinHttp);
  cfg.Geral().SetSSLCryptLib(cryWinCrypt);
  cfg.Geral().SetSSLXmlSignLib(xsLibXml2);

  // A PFX file wins over a serial of the certificate folder.
  const std::string pfx = ReplaceAll(TrimText(controles_.edtCertificadoDiretorio.Text), "\\", "/");
  // A path typed "C:\cert\a.pfx" is used as "C:/cert/a.pfx". When it is blank, the serial is used
  // and the PFX file and password are cleared from the component.
  if (pfx.empty()) {
    cfg.Certificados().SetArquivoPFX("");
    cfg.Certificados().SetSenha("");
    cfg.Certificados().SetNumeroSerie(controles_.eCertificadoNoSerie.Text);
  } else {
    cfg.Certificados().SetArquivoPFX(pfx);
    cfg.Certificados().SetSenha(controles_.eCertificadoSenha.Text);
    cfg.Certificados().SetNumeroSerie("");
  }

  // The company's own services and their authorities, when its settings name them.
  const TArquivoConfiguracoes ini(arquivo_);
  // A blank key leaves the component's services file or CA file as set before.
  const std::string servicos = ini.Le(inicio_.mDiretorio_Empresa, "SERVICOS_INI");
  if (!servicos.empty()) cfg.Arquivos().SetIniServicos(servicos);
  const std::string ca = ini.Le(inicio_.mDiretorio_Empresa, "ARQUIVO_CA");
  if (!ca.empty()) componente.SSL().SetArquivoCA(ca);

  cfg.Geral().SetIdEmpregador(controles_.edt_IDEMPREGADO.Text);
  cfg.Geral().SetIdTransmissor(controles_.edt_IDTRANSMISSOR.Text);

  // Without a PFX file or a serial there is no certificate to load, so no expiry message can
  // appear.
  if (!cfg.Certificados().ArquivoPFX().empty() || !cfg.Certificados().NumeroSerie().empty())
    ChecaValidadeCertificado();
}

// Always returns true: an expired certificate only prompts with its date, and a load failure is
// only logged.
bool TConfiguracoesEmpresa::ChecaValidadeCertificado() {
  // A certificate that cannot be loaded is reported where it is used.
  try {
    const TDateTime vencimento = componente_.SSL().CertDataVenc();
    if (ganchos_.Agora() > vencimento) {
      prompt_.Informa("Validade do Certificado Vencida em:\r" +
                      FormatDateMask(vencimento, "dd/mm/yyyy"));
    }
  } catch (const std::exception& e) {
    ganchos_.Log(std::string("Certificado não carregado: ") + e.what());
  }
  return true;
}

// Reads SKIN_<user> from the SKIN section of orvalo.ini in the system folder, with the whole file
// converted from Windows-1252. A blank user or a missing file returns with skin_ untouched.
void TConfiguracoesEmpresa::ajustaSkin(const std::string& usuario) {
  if (TrimView(usuario).empty()) return;
  std::ifstream in(std::filesystem::path(inicio_.mPathSistema) / "orvalo.ini", std::ios::binary);
  if (!in) return;
  std::ostringstream texto;
  texto << in.rdbuf();
  const std::string skin =
      TMemIniFile(Win1252ToUTF8(texto.str())).ReadString("SKIN", "SKIN_" + TrimText(usuario));
  // An empty entry or "Blue" also leaves skin_ as it was.
  if (skin.empty() || skin == "Blue") return;
  // skin_ keeps the name only when aplicaSkin_ is set and reports success; otherwise skin_ is
  // cleared and the failure logged.
  if (aplicaSkin_ && aplicaSkin_(skin)) {
    skin_ = skin;
    return;
  }
  skin_.clear();
  ganchos_.Log("Aparência \"" + skin + "\" não encontrada; mantida a aparência padrão");
}
