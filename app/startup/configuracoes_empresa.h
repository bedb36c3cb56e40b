#pragma once
// TConfiguracoesEmpresa: the company's settings as the program reads,
// writes and applies them: the seven settings of the settings page (read
// into its edit boxes, written back from them), the eSocial component set
// up from them, the installation's cipher and copy identifier, the user's
// skin, and the settings page's buttons. The start-up object
// (TInicioPrograma) owns it; it works on the window's view state and three
// of its services (TServicosConfiguracoes), the program's parts and the
// component it is lent, never on the window itself.
//
//   TConfiguracoesEmpresa& cfg = inicio.Configuracoes();
//   cfg.DefineArquivoConfiguracoes(pasta / "KVeSocial.ini");  // tests
//   cfg.LeConfiguracoes();          // settings -> edit boxes
//   cfg.ConfiguraComponenteVrex();  // edit boxes -> component

#include <filesystem>
#include <functional>
#include <string>

#include "app/core/cifra_kv.h"
#include "app/core/configuracoes_app.h"

class TDMeSocial;
class TPrompt;
class TServicosConfiguracoes;
class TVrexeSocial;
struct TEstadoJanela;
struct TDadosInicio;
struct TGanchos;

class TConfiguracoesEmpresa {
 public:
  // `controles`: the view state the settings are read into (the edit boxes,
  // the schemas' label); `servicos`: the displays (environment on the status
  // bar, the transmissions' memos, errors); `dm`: the installation's copy and
  // skins; `prompt`: messages and choosers; `ganchos`: clock and log;
  // `inicio`: the company and its folders; `componente`: the eSocial
  // component set up. All outlive this object.
  TConfiguracoesEmpresa(TEstadoJanela& controles, TServicosConfiguracoes& servicos, TDMeSocial& dm,
                        TPrompt& prompt, const TGanchos& ganchos, const TDadosInicio& inicio,
                        TVrexeSocial& componente);

  // The settings file (KVeSocial.ini in the per-user settings folder).
  const std::filesystem::path& ArquivoConfiguracoes() const { return arquivo_; }
  void DefineArquivoConfiguracoes(const std::filesystem::path& arquivo) { arquivo_ = arquivo; }

  // Reads the company's seven settings into the edit boxes (the password
  // deciphered), and writes them back from the boxes.
  void LeConfiguracoes();
  void GravaConfiguracoes();
  // The running-key cipher with the installation's key.
  std::string cripto_e(const std::string& texto) const;
  std::string cripto_d(const std::string& Dado) const;
  TCifraKV Cifra() const;
  // Work folder, transmission handler and every setting, in this order.
  void ConfiguraComponenteVrex();
  void AplicaConfiguracoes(TVrexeSocial& componente);
  // Shows "Validade do Certificado Vencida em:" when the certificate has
  // expired; always true (an expired certificate is refused when sending).
  bool ChecaValidadeCertificado();
  // The installation copy identifier, read from the root folder's
  // CONTROLE.KV with the installation's cipher key.
  std::string LeCopiaInstalada();
  // Applies the user's skin from orvalo.ini in the root folder, through the
  // window's look (DefineAplicaSkin); a skin the window lacks is logged and
  // the default look kept.
  void ajustaSkin(const std::string& usuario);
  // How the window applies a named look (false: it has none of that name).
  void DefineAplicaSkin(std::function<bool(const std::string&)> aplica) {
    aplicaSkin_ = std::move(aplica);
  }
  // What the program learnt as it started (the copy, the folders).
  const TDadosInicio& DadosInicio() const { return inicio_; }
  // The look applied (empty: the default one).
  const std::string& Skin() const { return skin_; }

  // ---- the settings page's buttons (configuracoes_botoes.cpp)
  // "Salvar": write, read back and apply the settings.
  void Button1Click();
  // "Dados Cert." (the configured certificate / the chosen serial).
  void BitBtn2Click();
  void BitBtn3Click();
  // The certificate chooser: a certificate of the user's certificate folder, by serial.
  void SpeedButton1Click();
  // The PFX file chooser: it picks the certificate's PFX file, not a schemas folder, whatever
  // its name (the window's own, which the button keeps) suggests.
  void spPathSchemasClick();

 private:
  TEstadoJanela& controles_;
  TServicosConfiguracoes& servicos_;
  TDMeSocial& dm_;
  TPrompt& prompt_;
  const TGanchos& ganchos_;
  const TDadosInicio& inicio_;
  TVrexeSocial& componente_;
  std::filesystem::path arquivo_ = TArquivoConfiguracoes::CaminhoPadrao();
  std::function<bool(const std::string&)> aplicaSkin_;
  std::string skin_;
};
