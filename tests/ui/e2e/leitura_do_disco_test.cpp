// A press reads the payroll rows as they are on disk now. The clerk's road
// for a refused record is "fill it in the payroll product and generate
// again": between two presses on the same open window another program (the
// payroll product, a process of its own) writes an employee's row, and the
// second press checks and sends what it wrote. One row per case: a field the
// press checks (the CPF an admission needs) and a field it sends (the salary
// of a contract change), on the batch page and on a window started for the
// employee's record (whose preparation already read the employee's row).

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/core/dm_esocial.h"
#include "tests/support/schemas.h"
#include "tests/ui/e2e/programa_simulado.h"

namespace {

using TColunas = std::vector<std::pair<std::string, std::string>>;

// The events of one kind ("evtAdmissao") the service received from request
// number `desde` on.
std::vector<std::string> EventosRecebidos(e2e::TInstalacaoSimulada& inst, const std::string& tipo,
                                          size_t desde) {
  const auto envios = inst.Servico().Requisicoes("envio");
  std::vector<std::string> xmls;
  for (size_t i = desde; i < envios.size(); ++i)
    for (const e2e::TEventoEnviado& e : e2e::EventosDoEnvio(envios[i]))
      if (e.xml.find("<" + tipo) != std::string::npos) xmls.push_back(e.xml);
  return xmls;
}

// The values of an element in the events.
std::vector<std::string> Valores(const std::vector<std::string>& xmls,
                                 const std::string& elemento) {
  std::vector<std::string> valores;
  for (const std::string& xml : xmls) valores.push_back(e2e::Elemento(xml, elemento));
  return valores;
}

void EnviaAdmissoes(TProgramaKV& programa) {
  e2e::EnviaLote(programa, "c_Lote_2200");
}

void EnviaAlteracaoDo5(TProgramaKV& programa) {
  e2e::EnviaAlteracoesContratuais(programa, "5", "5");
}

// "Gerar" on a window started for one record.
void Gera(TProgramaKV& programa) {
  e2e::Clica(programa.janela(), "btnGerar");
}

struct TCaso {
  const char* nome;
  const char* funcionario;
  std::vector<std::string> atalho;  // the window's shortcut (none: the batch page)
  TColunas antes;                   // the employee's row before the program starts
  TColunas depois;                  // what the other program writes between the presses
  void (*aperta)(TProgramaKV&);
  bool primeiraPressao;  // pressed once before the other program writes
  const char* evento;    // the event the press builds
  const char* elemento;  // the element that carries the column written
  const char* esperado;  // its text after the second press
};

void PrintTo(const TCaso& c, std::ostream* os) {
  *os << c.nome;
}

const std::vector<TCaso> kCasos = {
    // The first employee's admission is refused for its blank CPF ("Envia
    // Lote" stops there); the payroll product fills it in.
    {"CpfPreenchidoDepoisDaRecusa",
     "00001",
     {},
     {{"CPF_FUN", ""}},
     {{"CPF_FUN", "52998224725"}},
     EnviaAdmissoes,
     true,
     "evtAdmissao",
     "cpfTrab",
     "52998224725"},
    // The employee's contract change is sent; the payroll product raises the
    // salary and marks a new change.
    {"SalarioAumentadoDepoisDoEnvio",
     "00005",
     {},
     {},
     {{"SAL_CONT", "9876.54"}, {"P_2206", "S"}},
     EnviaAlteracaoDo5,
     true,
     "evtAltContratual",
     "vrSalFx",
     "9876.54"},
    // The window started for the admission of an employee without CPF:
    // "Gerar" refuses it; the payroll product fills it in; "Gerar" again.
    {"CpfPreenchidoNaJanelaDoRegistro",
     "00003",
     {"8", "3"},
     {{"CPF_FUN", ""}},
     {{"CPF_FUN", "52998224725"}},
     Gera,
     true,
     "evtAdmissao",
     "cpfTrab",
     "52998224725"},
    // The window started for an employee's contract change: the payroll
    // product raises the salary after the window read the row, then "Gerar".
    {"SalarioAumentadoNaJanelaDoRegistro",
     "00005",
     {"21", "00005"},
     {{"P_2206", "S"}},
     {{"SAL_CONT", "9876.54"}},
     Gera,
     false,
     "evtAltContratual",
     "vrSalFx",
     "9876.54"},
};

class LeituraDoDisco : public testing::TestWithParam<TCaso> {};

TEST_P(LeituraDoDisco, SegundoAcionamentoLeOQueOutroProgramaGravou) {
  KV_REQUIRE_SCHEMAS();
  const TCaso& caso = GetParam();
  e2e::TInstalacaoSimulada inst("--employees 8");
  if (!caso.antes.empty()) {
    inst.AlteraTabelas([&](TDMeSocial& dm) {
      xbase::TTable& f = dm.adst_FUNCIONARIOS();
      ASSERT_TRUE(f.Locate({"CODIGO_FUN"}, {xbase::TValue(caso.funcionario)}));
      f.Edit();
      for (const auto& [coluna, texto] : caso.antes) f.FieldByName(coluna).SetAsString(texto);
      f.Post();
    });
  }
  auto programa = inst.Abre(caso.atalho);
  ASSERT_TRUE(programa);
  if (caso.primeiraPressao) caso.aperta(*programa);
  const size_t primeiro = inst.Servico().Requisicoes("envio").size();
  for (const std::string& v : Valores(EventosRecebidos(inst, caso.evento, 0), caso.elemento))
    ASSERT_NE(v, caso.esperado) << "the first press sent it already";

  inst.AlteraFuncionarioEmOutroPrograma(caso.funcionario, caso.depois);
  caso.aperta(*programa);
  const std::vector<std::string> valores =
      Valores(EventosRecebidos(inst, caso.evento, primeiro), caso.elemento);
  EXPECT_NE(std::find(valores.begin(), valores.end(), caso.esperado), valores.end())
      << ::testing::PrintToString(valores) << "\n"
      << programa->frm().memo_Validacoes.Lines.Text();
}

std::string NomeDoCaso(const testing::TestParamInfo<TCaso>& caso) {
  return caso.param.nome;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LeituraDoDisco);
INSTANTIATE_TEST_SUITE_P(Casos, LeituraDoDisco, testing::ValuesIn(kCasos), NomeDoCaso);

}  // namespace
