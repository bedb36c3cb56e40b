// The company's settings: read and written through the settings file, and
// applied to the eSocial component before each use.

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
  // "2" with three items gives 2; "3", "-1" or "abc" give 0.
  int64_t n = 0;
  if (!TryTextToInt(valor, n) || n < 0 || n >= itens) return 0;
  return static_cast<int>(n);
}

}  // namespace

// Each call builds the settings object anew from ArquivoConfiguracoes and takes its cipher;
// cripto_e and cripto_d go through it.
TCifraKV TfrmeSocial::Cifra() const {
  return TArquivoConfiguracoes(ArquivoConfiguracoes).Cifra();
}

std::string TfrmeSocial::cripto_e(const std::string& texto) const {
  return Cifra().Cifra(texto);
}

std::string TfrmeSocial::cripto_d(const std::string& Dado) const {
  return Cifra().Decifra(Dado);
}

// The cipher is taken once, and the data module calls it back to decipher the stored copy name.
void TfrmeSocial::LeCopiaInstalada() {
  const TCifraKV cifra = Cifra();
  dm_.LeNomeCopia([&](const std::string& bytes) { return cifra.Decifra(bytes); });
}

// Every key is read from the section named by the company folder, the same section
// GravaConfiguracoes writes.
void TfrmeSocial::LeConfiguracoes() {
  const TArquivoConfiguracoes ini(ArquivoConfiguracoes);
  const std::string& empresa = estado_.mDiretorio_Empresa;
  edtCertificadoDiretorio.Text = ini.Le(empresa, "DIRETORIO");
  eCertificadoSenha.Text = ini.Le(empresa, "SENHA");
  eCertificadoNoSerie.Text = ini.Le(empresa, "NOSERIE");
  edt_UF.Text = ini.Le(empresa, "UF");
  edt_IDTRANSMISSOR.Text = ini.Le(empresa, "IDTRANSMISSOR");
  // "0" and "1" are the layouts offered first; anything else reads as 0.
  const std::string versao = ini.Le(empresa, "VERSAO_WEBSERVICE");
  cVersaoWebService.ItemIndex = versao == "1" ? 1 : 0;
  cbSSLType.ItemIndex =
      IndiceGravado(ini.Le(empresa, "SSLTYPE"), static_cast<int>(cbSSLType.Items.size()));
}

// SSLTYPE is written as 0 when no item is selected (index -1), so the stored value is never
// negative.
void TfrmeSocial::GravaConfiguracoes() {
  TArquivoConfiguracoes(ArquivoConfiguracoes)
      .Grava(estado_.mDiretorio_Empresa,
             {{"DIRETORIO", edtCertificadoDiretorio.Text},
              {"SENHA", eCertificadoSenha.Text},
              {"NOSERIE", eCertificadoNoSerie.Text},
              {"UF", edt_UF.Text},
              {"IDTRANSMISSOR", edt_IDTRANSMISSOR.Text},
              {"VERSAO_WEBSERVICE", std::to_string(cVersaoWebService.ItemIndex)},
              {"SSLTYPE", std::to_string(std::max(cbSSLType.ItemIndex, 0))}});
}

// For a company folder "/dados/emp" or "/dados/emp/", the saved files go to
// "/dados/emp/DocseSocial".
void TfrmeSocial::ConfiguraComponenteVrex() {
  std::string pasta = PastaEmpresa();
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  estado_.mPathSalvarArquivos = pasta + "DocseSocial";
  // The XML and event kind of each transmission reach the window through ExibeTransmissao.
  VrexeSocial1().OnTransmissaoEventos = [this](const std::string& xml, TeSocialEventos tipo) {
    ExibeTransmissao(xml, tipo);
  };
  AplicaConfiguracoes(VrexeSocial1());
  VrexeSocial1().Configuracoes().Arquivos().SetPathSalvar(estado_.mPathSalvarArquivos);
}

void TfrmeSocial::AplicaConfiguracoes(TVrexeSocial& componente) {
  TConfiguracoeseSocial& cfg = componente.Configuracoes();
  // The component reads the time from the same hooks the expiry check uses.
  componente.SetRelogio([this] { return Ganchos().Agora(); });
  // With no SSL item selected, the component keeps its current SSL type.
  if (cbSSLType.ItemIndex >= 0)
    componente.SSL().SetSSLType(static_cast<TSSLType>(cbSSLType.ItemIndex));
  // The layout chosen shows in the window; the events are always 2.4.02.
  const TVersaoeSocial versoes[] = {TVersaoeSocial::ve02_04_01, TVersaoeSocial::ve02_04_02,
                                    TVersaoeSocial::ve02_05_00};
  const int v = cVersaoWebService.ItemIndex;
  cfg.Geral().SetVersaoDF(v >= 0 && v < 3 ? versoes[v] : versoes[0]);
  cfg.Geral().SetVersaoDF(TVersaoeSocial::ve02_04_02);

  const std::string schemas = PastaSchemas().string();
  cfg.Arquivos().SetPathSchemas(schemas);
  LabelSchemas.Caption = " Schemas na pasta: " + schemas;

  // Generated files are saved, all in one folder rather than one per CNPJ.
  cfg.Arquivos().SetSalvar(true);
  cfg.Arquivos().SetSepararPorCNPJ(false);
  cfg.Geral().SetSalvar(true);
  cfg.Geral().SetFormaEmissao(TpcnTipoEmissao::teNormal);

  cfg.WebServices().SetAmbiente(BuscaTpAmb());
  cfg.WebServices().SetSalvar(false);
  cfg.WebServices().SetUF(edt_UF.Text);
  cfg.Certificados().SetVerificarValidade(true);
  // Before a lot's return is queried, the component waits 5000, then tries up to 10 times, 3000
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
  const std::string pfx = ReplaceAll(TrimText(edtCertificadoDiretorio.Text), "\\", "/");
  // A path typed as "C:\cert\a.pfx" is used as "C:/cert/a.pfx". A blank one switches to the serial
  // and clears the PFX file and password.
  if (pfx.empty()) {
    cfg.Certificados().SetArquivoPFX("");
    cfg.Certificados().SetSenha("");
    cfg.Certificados().SetNumeroSerie(eCertificadoNoSerie.Text);
  } else {
    cfg.Certificados().SetArquivoPFX(pfx);
    cfg.Certificados().SetSenha(eCertificadoSenha.Text);
    cfg.Certificados().SetNumeroSerie("");
  }

  // The company's own services and their authorities, when its settings name them.
  const TArquivoConfiguracoes ini(ArquivoConfiguracoes);
  // Blank keys leave the component's services file and CA file as they were.
  const std::string servicos = ini.Le(estado_.mDiretorio_Empresa, "SERVICOS_INI");
  if (!servicos.empty()) cfg.Arquivos().SetIniServicos(servicos);
  const std::string ca = ini.Le(estado_.mDiretorio_Empresa, "ARQUIVO_CA");
  if (!ca.empty()) componente.SSL().SetArquivoCA(ca);

  cfg.Geral().SetIdEmpregador(edt_IDEMPREGADO.Text);
  cfg.Geral().SetIdTransmissor(edt_IDTRANSMISSOR.Text);

  // With neither a PFX file nor a serial there is no certificate to check, so no expiry message is
  // shown.
  if (!cfg.Certificados().ArquivoPFX().empty() || !cfg.Certificados().NumeroSerie().empty())
    ChecaValidadeCertificado();
}

// Always returns true: an expired certificate only prompts with its date, and a load failure is
// only logged.
bool TfrmeSocial::ChecaValidadeCertificado() {
  // A certificate that cannot be loaded is reported where it is used.
  try {
    const TDateTime vencimento = VrexeSocial1().SSL().CertDataVenc();
    if (Ganchos().Agora() > vencimento) {
      prompt_.Informa("Validade do Certificado Vencida em:\r" +
                      FormatDateMask(vencimento, "dd/mm/yyyy"));
    }
  } catch (const std::exception& e) {
    Ganchos().Log(std::string("Certificado não carregado: ") + e.what());
  }
  return true;
}

void TfrmeSocial::ajustaSkin(const std::string& usuario) {
  if (TrimView(usuario).empty()) return;
  // The skin is looked up as SKIN_<user> in the SKIN section of orvalo.ini in the system folder,
  // which is read whole and converted from Windows-1252. A blank user or a missing file keeps the
  // current look.
  std::ifstream in(std::filesystem::path(estado_.mPathSistema) / "orvalo.ini", std::ios::binary);
  if (!in) return;
  std::ostringstream texto;
  texto << in.rdbuf();
  const std::string skin =
      TMemIniFile(Win1252ToUTF8(texto.str())).ReadString("SKIN", "SKIN_" + TrimText(usuario));
  // An empty entry or "Blue" keeps the default skin; a name the data module cannot load is logged,
  // not shown.
  if (skin.empty() || skin == "Blue") return;
  if (!dm_.Lerskins(skin)) {
    Ganchos().Log("Aparência \"" + skin + "\" não encontrada; mantida a aparência padrão");
  }
}
