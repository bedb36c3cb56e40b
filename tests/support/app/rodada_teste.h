#pragma once
// A sample company with the application core set up to run as a user runs
// it, against the local eSocial simulator:
//
//   KV_REQUIRE_SCHEMAS();
//   kvtest::TRodadaTeste r;                       // company, simulator, settings
//   r.Roteiro("[default]\nquery = 101, final\n");  // the simulator's answers
//   r.frm().cbS1000.Checked = true;
//   TPaginaGeracao(r.frm()).btnGerarClick();
//   r.Esperas                                      // every wait asked for, in ms
//   r.Requisicoes("consulta")                      // the requests the simulator got
//
// The certificate is the test e-CNPJ (TestCertificates), set as a PFX file
// with its password; the transmitter is its CNPJ and the employer is the
// company's DADOS.CGC. The component reads an endpoints file naming the
// simulator (both environments), trusts the test CA and reads the schemas
// of SchemasDir(). The clock is the company's fixed one unless a test moves
// it (Avanca); waits return at once and are recorded.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/stages/pagina_geracao.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/app/servico_simulado.h"

namespace kvtest {

class TRodadaTeste {
 public:
  // `args`: sample-company options; `captura`: ESOCIAL_SIMULATOR_CAPTURE
  // (a folder of the fixture when empty). Without `capturar` the simulator
  // saves no request (a benchmark's peer, like the real service) and
  // Requisicoes finds none.
  explicit TRodadaTeste(const std::string& args = "--employees 3",
                        const std::filesystem::path& captura = {}, bool capturar = true);
  ~TRodadaTeste();

  TEmpresaTeste empresa;
  TfrmeSocial& frm() { return empresa.frm(); }
  TInicioPrograma& inicio() { return empresa.inicio(); }
  TDMeSocial& dm() { return empresa.dm(); }
  THistorico& historico() { return empresa.historico(); }
  TRegistroLote& registroLote() { return empresa.registroLote(); }
  TPromptRoteiro& prompt() { return empresa.prompt; }

  // Replaces the simulator's answer script.
  void Roteiro(const std::string& texto);
  // The requests the simulator received of a kind ("envio", "consulta"), in
  // arrival order.
  std::vector<std::filesystem::path> Requisicoes(const std::string& tipo) const;
  // Moves the core's clock on (event Ids carry the time: runs of one test
  // in different seconds never repeat an Id).
  void Avanca(int segundos);
  // The work folder DocseSocial.
  std::filesystem::path Trabalho() const;

  // Every wait asked for through the hooks, in milliseconds.
  std::vector<int> Esperas;
  // Called on every wait, after it is recorded (a test can press the wait
  // window's close button here).
  std::function<void(int ms)> AoEsperar;

  std::unique_ptr<TServicoSimulado> servico;

 private:
  std::filesystem::path pasta_;
  TDateTime agora_;
};

// A live ES_HIST row of the company, as a test reads it back.
struct TLinhaHist {
  int64_t cod;
  std::string evento, registro, codRet, recibo, protocolo;
};
// The company's live ES_HIST rows, in record order.
std::vector<TLinhaHist> HistoricoDaEmpresa(TRodadaTeste& r);

// The event Ids of a send request the simulator captured, in lot order.
std::vector<std::string> IdsDoEnvio(const std::filesystem::path& requisicao);
// Fails the test when an event went under its Id in two different lots of
// the captured sends: a lot sent again must be the very same lot.
void ConfereReenviosIguais(const std::vector<std::filesystem::path>& envios);

}  // namespace kvtest
