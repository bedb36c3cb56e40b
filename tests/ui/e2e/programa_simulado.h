#pragma once
// The program as `kvesocial` runs it (TProgramaKV, on the offscreen platform)
// on a sample company whose settings name the local eSocial simulator: the
// certificate, transmitter, endpoints file and authority are the company's
// settings in the user's KVeSocial.ini, as kvesocial-config writes them.
//
//   e2e::TInstalacaoSimulada inst("--employees 20");  // company, simulator, settings
//   auto programa = inst.Abre({"8", "7"});            // kvesocial .../FIRMA1 ANA 8 7
//   e2e::Clica(programa->janela(), "btnGerar");
//   inst.Servico().Requisicoes("envio")               // the lots the simulator received
//   inst.Historico()                                  // ES_HIST, read after the program closed
//
// Each start moves the program's clock on a minute (event Ids carry the
// time, so runs never repeat one) and the program's waits return at once.
// One program at a time: it holds the company's user lock until destroyed.

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/core/prompt_roteiro.h"
#include "app/ui/janela_principal.h"
#include "app/ui/programa.h"
#include "foundation/util/date_time.h"
#include "tests/support/app/servico_simulado.h"
#include "tests/support/sample_install.h"
#include "tests/support/schemas.h"
#include "tests/support/scratch_dir.h"

class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace e2e {

// One ES_HIST row, as the table holds it (text trimmed).
struct TLinhaHistorico {
  std::string codReg, evento, tipoReg, registro, opcao, perapur, recibo, codRet, nrId, protocolo,
      descricao;
};

class TInstalacaoSimulada {
 public:
  explicit TInstalacaoSimulada(const std::string& opcoesEmpresa);
  ~TInstalacaoSimulada();

  std::filesystem::path Raiz() const { return dir_.path(); }
  std::filesystem::path Empresa() const { return dir_.path() / "FIRMA1"; }
  kvtest::TServicoSimulado& Servico() { return *servico_; }

  // Changes the company's tables through the data module, before a program
  // opens them.
  void AlteraTabelas(const std::function<void(TDMeSocial&)>& altera);

  // A program started with the command line "<company> ANA <extra...>" and
  // shown (its first activation run); the prompt is cleared for it. `antes`
  // changes the program made before it starts (nothing when empty).
  std::unique_ptr<TProgramaKV> Abre(const std::vector<std::string>& extra = {},
                                    const std::function<void(TProgramaKV&)>& antes = {});
  TPromptRoteiro prompt;
  // The company folder as the command line writes it (empty: Empresa()).
  std::string pastaNaLinhaDeComando;

  // Every history row, in record order (no program may be open).
  std::vector<TLinhaHistorico> Historico() const;
  // An employee's change marks P_2205 and P_2206, as the payroll product
  // reads them (no program may be open).
  std::pair<std::string, std::string> MarcasAlteracao(const std::string& codigo) const;
  // Another program (the payroll product, in a process of its own, knowing
  // nothing of this program) writes columns of an employee's row, while the
  // program may be open: {column, text} pairs.
  void AlteraFuncionarioEmOutroPrograma(
      const std::string& codigo, const std::vector<std::pair<std::string, std::string>>& colunas);

 private:
  kvtest::ScratchDir dir_;
  std::unique_ptr<kvtest::TServicoSimulado> servico_;
  TDateTime agora_;
};

// An employee's change marks (P_2205, P_2206), as the payroll product sets
// them when a change is made (no program open).
void MarcaAlteracao(TInstalacaoSimulada& inst, const std::string& codigo,
                    const std::pair<std::string, std::string>& marcas);

// A column of the first row of a table in `pasta` whose `chave` column is
// `valor` (the first row of all when `chave` is null) set to `novo`, as the
// payroll product writes it (no program open).
void GravaCampo(const std::filesystem::path& pasta, const char* tabela, const char* chave,
                const std::string& valor, const char* campo, const std::string& novo);

// The current folder, changed for a start from another folder and given
// back.
class TPastaAtual {
 public:
  explicit TPastaAtual(const std::filesystem::path& pasta);
  ~TPastaAtual();
  TPastaAtual(const TPastaAtual&) = delete;
  TPastaAtual& operator=(const TPastaAtual&) = delete;

 private:
  std::filesystem::path antes_;
};

// The sample company's options from the environment: KVESOCIAL_E2E_SEED
// draws it, KVESOCIAL_E2E_EMPLOYEES sizes it (`minimo` employees at least).
std::string OpcoesEmpresa(int minimo);

// A suite whose tests share one installation, which its SetUpTestSuite makes
// (Instala) and the suite's end removes; each test is skipped without the
// schema package or python3-dbf (the independent reader), failed under CI.
template <class TBase = testing::Test>
class TSuiteInstalada : public TBase {
 protected:
  // False when there is no schema package (every test then skips).
  static bool Instala(const std::string& opcoesEmpresa) {
    if (kvtest::SchemasDir().empty()) return false;
    inst_ = new TInstalacaoSimulada(opcoesEmpresa);
    return true;
  }
  static void TearDownTestSuite() {
    delete inst_;
    inst_ = nullptr;
  }
  void SetUp() override {
    KV_REQUIRE_SCHEMAS();
    if (!kvtest::HavePythonDbf()) {
      if (kvtest::UnderCi()) FAIL() << "python3-dbf ausente";
      GTEST_SKIP() << "python3-dbf ausente";
    }
    ASSERT_TRUE(inst_);
  }
  static TInstalacaoSimulada& inst() { return *inst_; }

  static inline TInstalacaoSimulada* inst_ = nullptr;
};

// The record row of the pending grid of that type and key (nullptr: not
// listed).
QTreeWidgetItem* LinhaPendente(QTreeWidget* grade, const std::string& tipo,
                               const std::string& registro);

// The page "Pendências" shown (its list rebuilt) and its grid (nullptr:
// none).
QTreeWidget* PaginaPendencias(TProgramaKV& programa);
// The page "Consulta Protocolo" shown, with its grid of history rows brought
// up to the history (nullptr: none), and the column of a title (-1: none).
QTableWidget* PaginaConsultaProtocolo(TProgramaKV& programa);
int ColunaDoTitulo(const QTableWidget* grade, const QString& titulo);

// Clicks a button of the window by its name (fails the test when absent or
// disabled).
void Clica(QWidget& janela, const char* nome);
// Clicks item `indice` of a radio group of the window ("rdgOperacao").
void EscolheRadio(QWidget& janela, const char* grupo, int indice);

// The clerk's presses. "Gerar Arquivos e Enviar" with one box of the events
// pages ticked, and "Envia Lote" with one step of the batch page (unticked
// again after).
void Gera(TProgramaKV& programa, const char* caixa);
void EnviaLote(TProgramaKV& programa, const char* passo);
// "Envia Lote" with the contract-change step over the employees `ini` to
// `fim` (the range typed after the box filled it).
void EnviaAlteracoesContratuais(TProgramaKV& programa, const char* ini, const char* fim);
// "Enviar Selecionados" of the pending page with the rows of these types
// and records ticked.
void EnviaPendentes(TProgramaKV& programa,
                    const std::vector<std::pair<std::string, std::string>>& linhas);
// The wait window's close button, pressed as the clerk presses it (when the
// window shows and the button may be pressed).
void FechaAguarde(TProgramaKV& programa);

// The events of the lot of a captured send request, as sent.
struct TEventoEnviado {
  std::string id;
  std::string xml;
};
std::vector<TEventoEnviado> EventosDoEnvio(const std::filesystem::path& requisicao);
// The text of every element of that name in a document, in order.
std::vector<std::string> Elementos(const std::string& xml, const std::string& nome);
// The text of the first one ("" when there is none); "ideEstab/nrInsc" is
// the first nrInsc inside the first ideEstab.
std::string Elemento(const std::string& xml, const std::string& caminho);

// One row of a table of the clerk's roads (a parameterised test's case): its
// name, the sample company's options and the road with its checks.
struct TCaminho {
  const char* nome;
  const char* opcoesEmpresa;
  void (*percorre)(TInstalacaoSimulada&);
};
void PrintTo(const TCaminho& caminho, std::ostream* os);
// The row's name, as the test's.
std::string NomeDoCaminho(const testing::TestParamInfo<TCaminho>& caminho);
// Walks the road on a fresh installation of the sample company.
void Percorre(const TCaminho& caminho);

}  // namespace e2e
