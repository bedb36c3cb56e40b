#pragma once
// The run's environment without a window: the start-up object's parts (the
// data module, the prompt, the hooks, the eSocial component, the builders,
// the software house, the Id source, the company's folder) and a plain
// output that keeps what a run writes and what it asks to show:
//
//   kvtest::TRodadaTeste r;                      // company, simulator, settings
//   kvtest::TAmbienteSemJanela ambiente(r.empresa);
//   TEntradaRodada entrada;                      // no control read
//   entrada.tipos = {TConstrutor::S1010};
//   const TResultadoRodada& res = TRodada(ambiente, entrada).Executa();
//   ambiente.Texto(TTextoRodada::Aguarde)        // the progress lines
//   ambiente.protocolos                          // every protocol shown
//
// Nothing of it reaches the window the start-up object holds.

#include <exception>
#include <string>
#include <vector>

#include "app/core/coletor_validacoes.h"
#include "app/core/linhas.h"
#include "app/core/tabela_envio.h"
#include "app/run/ambiente_rodada.h"
#include "tests/support/app/empresa_teste.h"

namespace kvtest {

class TAmbienteSemJanela final : public TAmbienteRodada, public TSaidaRodada {
 public:
  explicit TAmbienteSemJanela(TEmpresaTeste& empresa) : empresa_(empresa) {}

  // What the run wrote, by text, and what it showed.
  TLinhas& Texto(TTextoRodada texto) { return textos_[static_cast<int>(texto)]; }
  std::vector<std::string> protocolos, recibos, erros;
  bool validacoesExibidas = false;
  TTabelaEnvio ultimoEnvio;

  TDMeSocial& DM() override { return empresa_.dm(); }
  THistorico& Historico() override { return empresa_.historico(); }
  TRegistroLote& RegistroLote() override { return empresa_.registroLote(); }
  TPrompt& Prompt() override { return empresa_.prompt; }
  const TGanchos& GanchosDoPrograma() override { return empresa_.inicio().Ganchos(); }
  TVrexeSocial& VrexeSocial1() override { return empresa_.inicio().VrexeSocial1(); }
  TSaidaRodada& Saida() override { return *this; }
  TColetorValidacoes& ColetorValidacoes() override { return validacoes_; }
  const TConstrutores& Construtores() override { return empresa_.inicio().Construtores(); }
  const TSoftwareHouse& SoftwareHouse() override { return empresa_.inicio().SoftwareHouse(); }
  TFonteIdsEvento& IdsEvento() override { return empresa_.inicio().IdsEvento(); }
  void FechaComMensagem(const std::string& texto) override { erros.push_back(texto); }
  std::string PastaTrabalho() const override;
  std::string PastaEventos() override;

  TLinhas& Linhas(TTextoRodada texto) override { return Texto(texto); }
  void MostraProtocolo(const std::string& protocolo) override { protocolos.push_back(protocolo); }
  void MostraRecibo(const std::string& recibo) override { recibos.push_back(recibo); }
  void MostraEnvio(const TTabelaEnvio& envio) override { ultimoEnvio = envio; }
  void LimpaEnvioAnterior() override { Texto(TTextoRodada::RetornoEnvio).Clear(); }
  void Limpamemos() override {}
  void HabilitaGerar(bool) override {}
  void MostraAguarde(bool) override {}
  void TrazAguardeFrente() override {}
  void EscondeAguarde() override {}
  void FechaAguarde() override {}
  void HabilitaFecharAguarde() override {}
  bool AguardeFechado() const override { return false; }
  void ExibeValidacoes() override { validacoesExibidas = true; }
  void MostraPaginaConsulta() override {}
  void ExibeXMLs() override {}
  void MostraErro(const std::exception& e) override { erros.push_back(e.what()); }
  void MostraSituacaoAtipica(const std::exception& e) override { erros.push_back(e.what()); }

 private:
  TEmpresaTeste& empresa_;
  TLinhas textos_[static_cast<int>(TTextoRodada::Avisos) + 1];
  TColetorValidacoes validacoes_{Texto(TTextoRodada::Validacoes)};
};

}  // namespace kvtest
