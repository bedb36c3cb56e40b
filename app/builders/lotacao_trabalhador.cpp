/*
 * Resolves the tax allocation a worker's pay goes under. A remuneration row's CODLOTACAO is used
 * first; otherwise its COD_SECAO goes to LotacaoDaSecao. That function requires the section to
 * exist in SECAO before asking BuscaLotacaoSecao.
 */
#include "app/builders/lotacao_trabalhador.h"

#include "foundation/util/text_utils.h"

std::string LotacaoDaSecao(TApoioConstrucao& ap, const std::string& secao,
                           const std::string& rotulo) {
  // The mapper gives back the code itself for a section SECAO lacks: a
  // section code is no allocation.
  if (!ap.DM().adst_SECAO().Locate({"CODIGO_SEC"}, {xbase::TValue(secao)})) {
    ap.ChecaCampoObrigatorio(rotulo, "", secao + " não encontrado em SECAO");
    return {};
  }
  const std::string lotacao = TrimText(ap.BuscaLotacaoSecao(secao));
  ap.ChecaCampoObrigatorio("SECAO.CD_ESOCIAL", lotacao,
                           "lotação tributária da seção " + secao + " não informada");
  return lotacao;
}

std::string LotacaoDaRemuneracao(TApoioConstrucao& ap, TLeitor& remuneracao) {
  if (std::string lotacao = remuneracao.TextoAparado("CODLOTACAO"); !lotacao.empty())
    return lotacao;
  const std::string rotulo = remuneracao.Nome() + ".CODLOTACAO";
  // TemCampo is checked first because Vazio reads the column, and reading a column the table lacks
  // raises.
  if (remuneracao.TemCampo("COD_SECAO") && !remuneracao.Vazio("COD_SECAO"))
    return LotacaoDaSecao(ap, remuneracao.TextoAparado("COD_SECAO"),
                          remuneracao.Nome() + ".COD_SECAO");
  ap.ChecaCampoObrigatorio(rotulo, "", "");
  return {};
}
