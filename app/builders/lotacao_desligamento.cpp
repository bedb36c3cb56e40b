// The tax allocation of a dismissal, from where the payroll keeps the
// employee's section.

#include "app/builders/lotacao_desligamento.h"

#include <map>
#include <optional>

#include "app/builders/periodicos.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"

namespace {

// The allocations the employee's remuneration rows of `periodo` ("AAAA-MM")
// name, each with the first section that gives it. nullopt when a row names
// a section the section table lacks (its line is recorded): such a row says
// nothing sound about where the employee was.
std::optional<std::map<std::string, std::string>> LotacoesDasRemuneracoes(
    TApoioConstrucao& ap, const std::string& codigo, const std::string& periodo) {
  std::map<std::string, std::string> lotacoes;
  if (periodo.empty() || TrimView(codigo).empty()) return lotacoes;
  auto remuneracoes = ap.DM().NovaConsulta(
      "ES1200",
      "select * from ES1200 where CODTRAB = :xCodTrab and TP_TRAB = :xTipo and "
      "PERAPUR = :xPeriodo");
  remuneracoes->ParamByName("xCodTrab") = xbase::TValue(codigo);
  remuneracoes->ParamByName("xTipo") = xbase::TValue("F");
  remuneracoes->ParamByName("xPeriodo") = xbase::TValue(periodo);
  remuneracoes->Open();
  if (remuneracoes->FieldIndex("COD_SECAO") < 0) return lotacoes;
  TLeitor linha(ap, *remuneracoes, "ES1200");
  xbase::TTable& secoes = ap.DM().adst_SECAO();
  for (remuneracoes->First(); !remuneracoes->Eof(); remuneracoes->Next()) {
    const std::string secao = linha.TextoAparado("COD_SECAO");
    if (secao.empty()) continue;
    if (!secoes.Locate({"CODIGO_SEC"}, {xbase::TValue(secao)})) {
      ap.ChecaCampoObrigatorio(linha.Nome() + ".COD_SECAO", "", secao + " não encontrado em SECAO");
      return std::nullopt;
    }
    const std::string lotacao = TrimText(ap.BuscaLotacaoSecao(secao));
    if (!lotacao.empty()) lotacoes.emplace(lotacao, secao);
  }
  return lotacoes;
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
  xbase::TTable& secoes = ap.DM().adst_SECAO();
  if (funcionario.TemCampo("SECAO_FUN")) {
    if (!LocalizaVinculo(ap, funcionario, "SECAO_FUN", secoes, "CODIGO_SEC", true)) return {};
    return TLeitor(ap, secoes).TextoAparado("S_1020");
  }
  // The payroll product's employee table keeps no section: the month's
  // remuneration rows do, and a company with one SEFIP section has but one
  // allocation to give.
  const std::string periodo = demissao.value > 0 ? FormatDateMask(demissao, "yyyy-mm") : "";
  const auto lotacoes = LotacoesDasRemuneracoes(ap, funcionario.Texto("CODIGO_FUN"), periodo);
  if (!lotacoes) return {};
  const std::string remuneracoes =
      "nas remunerações " +
      (periodo.empty() ? std::string("do mês do desligamento") : "de " + periodo);
  if (lotacoes->size() == 1) return lotacoes->begin()->first;
  if (lotacoes->size() > 1) {
    std::string quais;
    for (const auto& [lotacao, secao] : *lotacoes)
      quais += (quais.empty() ? "" : ", ") + secao + " (" + lotacao + ")";
    ap.ChecaCampoObrigatorio(
        "ES1200.COD_SECAO", "",
        "lotação tributária do desligamento ambígua: seções " + quais + " " + remuneracoes);
    return {};
  }
  if (const std::string sefip = UnicaSecaoSefip(ap); !sefip.empty()) {
    const std::string lotacao = TrimText(ap.BuscaLotacaoSecao(sefip));
    if (!lotacao.empty()) return lotacao;
  }
  ap.ChecaCampoObrigatorio("ES1200.COD_SECAO", "",
                           "lotação tributária do desligamento não informada: nenhuma seção " +
                               remuneracoes + " e nenhuma seção SEFIP única em SECAO");
  return {};
}
