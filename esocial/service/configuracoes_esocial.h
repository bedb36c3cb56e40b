#pragma once
// TConfiguracoeseSocial: the component configuration with the eSocial groups. Geral
// carries the layout version and the employer and transmitter identification; Arquivos
// the eSocial folder rule. The services INI is the built-in "VrexeSocialServicos" (or the
// file "VrexeSocialServicos.ini" beside the program, https addresses only).

#include <memory>
#include <string>

#include "esocial/core/event_types.h"
#include "foundation/config/configuracoes.h"

class TGeralConfeSocial : public TGeralConf {
 public:
  explicit TGeralConfeSocial(TConfiguracoes& AConfiguracoes) : TGeralConf(AConfiguracoes) {}

  // Layout version of the events.
  TVersaoeSocial VersaoDF() const { return FVersaoDF; }
  void SetVersaoDF(TVersaoeSocial value) { FVersaoDF = value; }
  // The employer's registration number (CNPJ or CPF digits).
  const std::string& IdEmpregador() const { return FIdEmpregador; }
  void SetIdEmpregador(const std::string& value) { FIdEmpregador = value; }
  // The transmitter's registration number.
  const std::string& IdTransmissor() const { return FIdTransmissor; }
  void SetIdTransmissor(const std::string& value) { FIdTransmissor = value; }
  TEmpregador TipoEmpregador() const { return FTipoEmpregador; }
  void SetTipoEmpregador(TEmpregador value) { FTipoEmpregador = value; }

 private:
  TVersaoeSocial FVersaoDF = TVersaoeSocial::ve02_04_01;
  std::string FIdEmpregador;
  std::string FIdTransmissor;
  TEmpregador FTipoEmpregador = TEmpregador::tePessoaJuridica;
};

class TArquivosConfeSocial : public TArquivosConf {
 public:
  explicit TArquivosConfeSocial(TConfiguracoes& AConfiguracoes) : TArquivosConf(AConfiguracoes) {}

  // Base folder of saved eSocial documents; PathSalvar when empty.
  const std::string& PatheSocial() const { return FPatheSocial; }
  void SetPatheSocial(const std::string& value) { FPatheSocial = value; }
  bool EmissaoPatheSocial() const { return FEmissaoPatheSocial; }
  void SetEmissaoPatheSocial(bool value) { FEmissaoPatheSocial = value; }

  // The folder for eSocial documents of an employer and a day: GetPath(PatheSocial,
  // "eSocial", CNPJ, Data, "eSocial"); created when missing.
  std::string GetPatheSocial(TDateTime Data, const std::string& CNPJ);

 private:
  std::string FPatheSocial;
  bool FEmissaoPatheSocial = false;
};

class TConfiguracoeseSocial : public TConfiguracoes {
 public:
  explicit TConfiguracoeseSocial(TVrexComponent* AOwner);

  TGeralConfeSocial& Geral() { return static_cast<TGeralConfeSocial&>(TConfiguracoes::Geral()); }
  TArquivosConfeSocial& Arquivos() {
    return static_cast<TArquivosConfeSocial&>(TConfiguracoes::Arquivos());
  }

 protected:
  std::unique_ptr<TGeralConf> CriarGeralConf() override;
  std::unique_ptr<TArquivosConf> CriarArquivosConf() override;
};
