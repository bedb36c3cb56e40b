// The closing lines of "Envia Lote" come from what the press did, a plain
// value: "Lote enviado" only when a lot went, each step's records that were
// not sent or not reached named, never a plain "finished" over them.

#include "app/stages/resultado_lote.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The admissions' step of a press that stopped on employee 00004's
// validation lines: `enviados` of them went before it.
TResultadoLote ParouNaAdmissao(int enviados) {
  TResultadoLote r;
  r.etapasIniciadas = true;
  r.loteEnviado = enviados > 0;
  r.respostaFinal = enviados > 0;
  r.validacoes = true;
  TPassoLote& admissoes = r.passos.emplace_back();
  admissoes.tipo = TConstrutor::S2200;
  admissoes.executado = true;
  admissoes.eventosEnviados = enviados;
  admissoes.recusados = {"Funcionário S-2200 00004: não enviado, validações pendentes"};
  admissoes.naoAlcancados = {"Funcionário S-2200 00005", "Funcionário S-2200 00006"};
  r.passos.emplace_back().tipo = TConstrutor::S1200;  // after the stop: not run
  return r;
}

TResultadoLote Completo() {
  TResultadoLote r;
  r.etapasIniciadas = r.loteEnviado = r.respostaFinal = true;
  TPassoLote& p = r.passos.emplace_back();
  p.tipo = TConstrutor::S1005;
  p.executado = true;
  p.eventosEnviados = 1;
  return r;
}

// A press whose steps found nothing due.
TResultadoLote NadaDevido() {
  TResultadoLote r;
  r.etapasIniciadas = true;
  TPassoLote& p = r.passos.emplace_back();
  p.tipo = TConstrutor::S1000;
  p.executado = true;
  p.nadaDevido = true;
  return r;
}

struct TCaso {
  const char* nome;
  TResultadoLote resultado;
  std::vector<std::string> presentes;  // lines the report has
  std::vector<std::string> ausentes;   // lines it must not have
  std::vector<std::string> avisos;     // lines kept as warnings
};

void PrintTo(const TCaso& c, std::ostream* os) {
  *os << c.nome;
}

class RelatorioDoLote : public testing::TestWithParam<TCaso> {};

TEST_P(RelatorioDoLote, LinhasDoQueOAcionamentoFez) {
  const TCaso& c = GetParam();
  const std::vector<TLinhaRelatorio> linhas = RelatorioLote(c.resultado);
  auto tem = [&](const std::string& texto, bool soAviso) {
    return std::any_of(linhas.begin(), linhas.end(), [&](const TLinhaRelatorio& l) {
      return l.texto == texto && (!soAviso || l.aviso);
    });
  };
  std::string todas;
  for (const TLinhaRelatorio& l : linhas) todas += l.texto + "\n";
  for (const std::string& l : c.presentes) EXPECT_TRUE(tem(l, false)) << l << "\n" << todas;
  for (const std::string& l : c.ausentes) EXPECT_FALSE(tem(l, false)) << l << "\n" << todas;
  for (const std::string& l : c.avisos) EXPECT_TRUE(tem(l, true)) << l << "\n" << todas;
}

const TCaso kCasos[] = {
    {"NadaMarcado",
     TResultadoLote{},
     {"Não enviado, favor verificar o motivo"},
     {"Lote enviado", "Geração Finalizada."},
     {"Nenhum passo marcado: marque os eventos a enviar."}},
    {"NadaDevido",
     NadaDevido(),
     {"S-1000: nenhum evento pendente, nada a enviar",
      "Nada a enviar: os passos marcados não têm eventos pendentes.",
      "Não enviado, favor verificar o motivo"},
     {"Lote enviado", "Geração Finalizada."},
     {}},
    {"ParouNoPrimeiroRegistro",
     ParouNaAdmissao(0),
     {"Não enviado, favor verificar o motivo", "Favor verificar as Validações."},
     {"Lote enviado", "Geração Finalizada."},
     {"S-2200: Funcionário S-2200 00004: não enviado, validações pendentes",
      "S-2200: não enviados, o passo parou antes deles (2): Funcionário S-2200 00005, "
      "Funcionário S-2200 00006",
      "Passos não executados: S-1200"}},
    {"ParouDepoisDeEnviar",
     ParouNaAdmissao(3),
     {"Lote enviado", "S-2200: 3 eventos enviados", "Não enviado, favor verificar o motivo"},
     {"Geração Finalizada."},
     {"S-2200: não enviados, o passo parou antes deles (2): Funcionário S-2200 00005, "
      "Funcionário S-2200 00006"}},
    {"Completo",
     Completo(),
     {"Lote enviado", "S-1005: 1 evento enviado", "Geração Finalizada."},
     {"Não enviado, favor verificar o motivo"},
     {}},
};

std::string NomeDoCaso(const testing::TestParamInfo<TCaso>& caso) {
  return caso.param.nome;
}

INSTANTIATE_TEST_SUITE_P(Casos, RelatorioDoLote, testing::ValuesIn(kCasos), NomeDoCaso);

// A step that stops early in a large company names the first records and
// counts the rest, in one line.
TEST(RelatorioDoLote, MuitosRegistrosNaoAlcancadosNumaLinha) {
  TResultadoLote r = ParouNaAdmissao(0);
  std::vector<std::string>& nomes = r.passos[0].naoAlcancados;
  nomes.clear();
  for (int i = 0; i < 120; ++i) nomes.push_back("F" + std::to_string(i));
  const std::vector<TLinhaRelatorio> linhas = RelatorioLote(r);
  const auto linha = std::find_if(linhas.begin(), linhas.end(), [](const TLinhaRelatorio& l) {
    return l.texto.find("o passo parou antes deles (120)") != std::string::npos;
  });
  ASSERT_NE(linha, linhas.end());
  EXPECT_NE(linha->texto.find("F0, F1,"), std::string::npos);
  EXPECT_NE(linha->texto.find("F49 e mais 70"), std::string::npos) << linha->texto;
  EXPECT_EQ(linha->texto.find("F50"), std::string::npos);
}

}  // namespace
