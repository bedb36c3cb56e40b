/*
 * Sets up a run against the simulator: the sample company is opened, the window's clock and wait
 * hooks are turned to the fixture, the company and certificate fields are filled, and the
 * component is pointed at the simulator's endpoints file, the schemas and the test CA. Helpers
 * then read back the simulator's captured sends and the company's ES_HIST table.
 */
#include "tests/support/app/rodada_teste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "esocial/service/vrex_esocial.h"
#include "platform/xbase/connection.h"
#include "platform/xbase/table.h"
#include "tests/support/schemas.h"
#include "tests/support/test_certificates.h"

namespace fs = std::filesystem;

namespace kvtest {

TRodadaTeste::TRodadaTeste(const std::string& args, const fs::path& captura, bool capturar)
    : empresa(args), agora_(TEmpresaTeste::Agora()) {
  pasta_ = empresa.Raiz() / "rodada";
  const fs::path pastaCaptura = !capturar         ? fs::path()
                                : captura.empty() ? pasta_ / "captura"
                                                  : captura;
  servico = std::make_unique<TServicoSimulado>(pasta_, pastaCaptura);
  const fs::path endpoints = servico->Enderecos();
  const TestCertificates& certs = TestCertificates::Get();

  empresa.Abre();
  TfrmeSocial& f = frm();
  // The hook reads agora_ through this on every call, so Avanca moves the window's clock from then
  // on.
  f.Ganchos().Relogio = [this] { return agora_; };
  // A wait returns at once after being recorded; AoEsperar, when set, runs last.
  f.Ganchos().Aguarda = [this](int ms) {
    Esperas.push_back(ms);
    if (AoEsperar) AoEsperar(ms);
  };
  inicio().Configuracoes().DefineArquivoConfiguracoes(pasta_ / "KVeSocial.ini");
  f.EstadoPrograma().mDiretorio_Empresa = empresa.Empresa().string();
  f.EstadoPrograma().diretorio = empresa.Empresa().string();
  xbase::TTable& dados = dm().adst_DADOS();
  f.edt_EMPRESANOME.Text = dados.FieldByName("EMPRESA").AsString();
  f.edt_EMPRESA_CNAE.Text = dados.FieldByName("CNAE").AsString();
  f.edt_EMPRESA_NATJURIDICA.Text = "2062";
  f.edt_INI_VALIDAD_TABELAS.Text = dados.FieldByName("EDINI_TAB").AsString();
  f.edt_UF.Text = "MG";
  f.edt_IDTRANSMISSOR.Text = TestCertificates::kCnpj;
  f.edtCertificadoDiretorio.Text = certs.ClientPfx().string();
  f.eCertificadoSenha.Text = certs.Password();
  // The services file, schemas folder and CA are set after ConfiguraComponenteVrex, so these
  // values are the ones the component keeps even if that call sets them too.
  inicio().Configuracoes().ConfiguraComponenteVrex();
  TConfiguracoeseSocial& cfg = f.VrexeSocial1().Configuracoes();
  cfg.Arquivos().SetIniServicos(endpoints.string());
  // With no schemas folder found, the component's schemas path is left as configured.
  if (!SchemasDir().empty()) cfg.Arquivos().SetPathSchemas(SchemasDir().string());
  f.VrexeSocial1().SSL().SetArquivoCA(certs.CaPem().string());
}

TRodadaTeste::~TRodadaTeste() = default;

void TRodadaTeste::Roteiro(const std::string& texto) {
  servico->Roteiro(texto);
}

std::vector<fs::path> TRodadaTeste::Requisicoes(const std::string& tipo) const {
  return servico->Requisicoes(tipo);
}

void TRodadaTeste::Avanca(int segundos) {
  // The value counts days, so 30 seconds add 30/86400 of a day.
  agora_ = TDateTime(agora_.value + segundos / 86400.0);
}

std::vector<std::string> IdsDoEnvio(const fs::path& requisicao) {
  std::ifstream in(requisicao, std::ios::binary);
  const std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> ids;
  const std::string marca = "<evento Id=\"";
  // Each search starts one past the last match, so every marker is found once; the Id runs up to
  // the next quote, or to the end of the text when there is none.
  for (size_t p = texto.find(marca); p != std::string::npos; p = texto.find(marca, p + 1)) {
    const size_t inicio = p + marca.size();
    ids.push_back(texto.substr(inicio, texto.find('"', inicio) - inicio));
  }
  return ids;
}

void ConfereReenviosIguais(const std::vector<fs::path>& envios) {
  std::vector<std::vector<std::string>> lotes;
  for (const fs::path& envio : envios) lotes.push_back(IdsDoEnvio(envio));
  // Each pair of lots is compared once (j < i). Identical Id lists count as the same lot sent
  // again and pass; otherwise any shared Id fails, e.g. lots {A, B} and {B, C} report B.
  for (size_t i = 0; i < lotes.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (lotes[i] == lotes[j]) continue;
      for (const std::string& id : lotes[i])
        EXPECT_EQ(std::count(lotes[j].begin(), lotes[j].end(), id), 0)
            << id << " enviado em dois lotes diferentes";
    }
  }
}

fs::path TRodadaTeste::Trabalho() const {
  return empresa.Empresa() / "DocseSocial";
}

std::vector<TLinhaHist> HistoricoDaEmpresa(TRodadaTeste& r) {
  // Opens a connection of its own on the company folder and reads ES_HIST from first to last
  // record, apart from the data module's open tables.
  xbase::TConnection c(r.empresa.Empresa().string());
  xbase::TTable h(c, "ES_HIST");
  h.Open();
  std::vector<TLinhaHist> out;
  for (h.First(); !h.Eof(); h.Next()) {
    out.push_back({h.FieldByName("COD_REG").AsInteger(), h.FieldByName("EVENTO").AsString(),
                   h.FieldByName("REGISTRO").AsString(), h.FieldByName("COD_RET").AsString(),
                   h.FieldByName("NR_RECIBO").AsString(), h.FieldByName("PROTOCOLO").AsString()});
  }
  return out;
}

}  // namespace kvtest
