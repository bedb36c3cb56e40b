// The tax allocation of a dismissal, from where the payroll keeps where the
// employee was paid.

#include "app/builders/lotacao_desligamento.h"

#include <algorithm>
#include <optional>
#include <set>

#include "app/builders/lotacao_trabalhador.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"

namespace {

// The allocations of one month of an employee's payroll.
struct TLotacoesDaFolha {
  std::string periodo;  // "AAAA-MM"; "" when the employee has no such row
  std::set<std::string> lotacoes;
};

// The allocations of the employee's latest monthly remuneration rows of
// `periodo` ("AAAA-MM") or before it. nullopt when a row of that month
// names none (its line is recorded).
std::optional<TLotacoesDaFolha> LotacoesDaUltimaFolha(TApoioConstrucao& ap,
                                                      const std::string& codigo,
                                                      const std::string& periodo) {
  TLotacoesDaFolha folha;
  if (periodo.empty() || codigo.empty()) return folha;
  // The employee by worker type and code: a worker without bond may have
  // the same code.
  auto remuneracoes = ap.DM().NovaConsultaDoCatalogo("ADSq_ES1200_Trabalhador");
  remuneracoes->ParamByName("xTipo") = xbase::TValue("F");
  remuneracoes->ParamByName("xCodTrab") = xbase::TValue(codigo);
  remuneracoes->Open();
  TLeitor linha(ap, *remuneracoes, "ES1200");
  // Monthly rows only: an annual statement (INDAPUR 2) is no month's payroll.
  auto doMes = [&] {
    const std::string mes = linha.TextoAparado("PERAPUR");
    return linha.TextoAparado("INDAPUR") != "2" && mes.size() == periodo.size() && mes <= periodo
               ? mes
               : std::string();
  };
  for (remuneracoes->First(); !remuneracoes->Eof(); remuneracoes->Next())
    folha.periodo = std::max(folha.periodo, doMes());
  if (folha.periodo.empty()) return folha;
  for (remuneracoes->First(); !remuneracoes->Eof(); remuneracoes->Next()) {
    if (doMes() != folha.periodo) continue;
    const std::string lotacao = LotacaoDaRemuneracao(ap, linha);
    if (lotacao.empty()) return std::nullopt;
    folha.lotacoes.insert(lotacao);
  }
  return folha;
}

// The code of the company's only SEFIP section; "" when it has none or
// several.
std::string UnicaSecaoSefip(TApoioConstrucao& ap) {
  xbase::TTable& secoes = ap.DM().adst_SECAO();
  TLeitor secao(ap, secoes);
  std::string unica;
  for (secoes.First(); !secoes.Eof(); secoes.Next()) {
    if (secao.TextoAparado("SEFIP") != "S") continue;
    if (!unica.empty()) return {};
    unica = secao.TextoAparado("CODIGO_SEC");
  }
  return unica;
}

}  // namespace

std::string LotacaoDoDesligamento(TApoioConstrucao& ap, TLeitor& funcionario, TDateTime demissao) {
  const std::string periodo = demissao.value > 0 ? FormatDateMask(demissao, "yyyy-mm") : "";
  const auto folha = LotacoesDaUltimaFolha(ap, funcionario.TextoAparado("CODIGO_FUN"), periodo);
  if (!folha) return {};
  if (folha->lotacoes.size() == 1) return *folha->lotacoes.begin();
  if (folha->lotacoes.size() > 1) {
    std::string quais;
    for (const std::string& lotacao : folha->lotacoes)
      quais += (quais.empty() ? "" : ", ") + lotacao;
    ap.ChecaCampoObrigatorio("ES1200.CODLOTACAO", "",
                             "lotação tributária do desligamento ambígua: " + quais +
                                 " nas remunerações de " + folha->periodo);
    return {};
  }
  // No payroll yet: where the employee works.
  if (funcionario.TemCampo("SECAO_FUN") && !funcionario.Vazio("SECAO_FUN"))
    return LotacaoDaSecao(ap, funcionario.TextoAparado("SECAO_FUN"),
                          funcionario.Nome() + ".SECAO_FUN");
  if (const std::string sefip = UnicaSecaoSefip(ap); !sefip.empty())
    return LotacaoDaSecao(ap, sefip, "SECAO.CODIGO_SEC");
  const std::string ate = periodo.empty() ? std::string("até o desligamento") : "até " + periodo;
  ap.ChecaCampoObrigatorio(
      "ES1200.CODLOTACAO", "",
      "lotação tributária do desligamento não informada: nenhuma remuneração " + ate +
          " e nenhuma seção SEFIP única em SECAO");
  return {};
}
