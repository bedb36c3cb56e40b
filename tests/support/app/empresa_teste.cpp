/*
 * Builds the sample installation, then the data module and start-up object over the shared prompt,
 * with hooks that never wait, read a fixed clock and record nothing.
 */
#include "tests/support/app/empresa_teste.h"

#include <gtest/gtest.h>

#include "tests/support/sample_install.h"

namespace kvtest {

TEmpresaTeste::TEmpresaTeste(const std::string& args) : dir_("kvapp") {
  WriteSampleCompany(dir_.path(), args);
  dm_ = std::make_unique<TDMeSocial>(prompt);
  inicio_ = std::make_unique<TInicioPrograma>(*dm_, prompt);
  inicio_->Ganchos().Aguarda = [](int) {};
  inicio_->Ganchos().Relogio = [] { return Agora(); };
  inicio_->Ganchos().Registra = [](const std::string&) {};
}

// The start-up object is built over the data module, so it is released first.
TEmpresaTeste::~TEmpresaTeste() {
  inicio_.reset();
  dm_.reset();
}

TDateTime TEmpresaTeste::Agora() {
  return TDateTime::FromDateTime(2019, 4, 15, 10, 20, 30);
}

void TEmpresaTeste::Abre() {
  dm_->Conecta(Empresa().string(), Firma0().string(), Raiz().string());
  ASSERT_TRUE(dm_->TravaEmpresa());
  ASSERT_TRUE(dm_->AbreTabelas()) << (prompt.Mensagens.empty() ? "" : prompt.Mensagens.back());
  frm().edt_MES_FOLHA.Text = "2019-03";
  frm().edt_IDEMPREGADO.Text = dm_->adst_DADOS().FieldByName("CGC").AsString();
}

}  // namespace kvtest
