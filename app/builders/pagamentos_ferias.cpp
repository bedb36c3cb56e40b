#include "app/builders/pagamentos_ferias.h"

#include "app/builders/folha_comum.h"
#include "app/builders/leitor.h"
#include "app/core/funcoes_esocial.h"
#include "foundation/util/text_utils.h"

using namespace esS1210;

namespace {

// The income-tax incidences of the items sent under a vacation.
bool IncidenciaDeFerias(int incidencia) {
  for (int i : {0, 1, 9, 13, 33, 43, 46, 53, 63, 75, 93})
    if (i == incidencia) return true;
  return false;
}

std::string Linha83(const std::string& texto) {
  const int faltam = 83 - Tamanho(texto);
  return faltam > 0 ? texto + Espacos(faltam) : texto;
}

// The category the user picks for a vacation stored without one, written
// into that vacation's own ES1210F row; 0 when cancelled.
int CategoriaEscolhida(TApoioConstrucao& ap, const xbase::TValue& noReg,
                       const xbase::TValue& inicio) {
  xbase::TTable& ferias = ap.DM().ibdES1210F();
  if (!ferias.Locate({"NO_REG", "DTINIGOZ"}, {noReg, inicio})) return 0;
  // A cancelled choice stores "0", which reads as "no category" next time
  // (never "000", which would read as a category).
  const int categoria = SelecionaCategoria(ap.Prompt());
  ferias.Edit();
  ferias.FieldByName("CATEGOR").SetAsString(categoria == 0 ? std::string("0")
                                                           : FormataNumeroZeros(categoria, 3, 0));
  ferias.Post();
  return categoria;
}

void Interrompe(TApoioConstrucao& ap, const std::string& rotulo, const std::string& trabalhador) {
  ap.ChecaCampoObrigatorio(rotulo, "",
                           "trabalhador " + trabalhador + ": geração interrompida, nada enviado");
}

// The vacation's items: those linked to its enjoyment start (DTINIGOZ of
// ES1210RF) and, for the payment's first vacation, those linked to none (as
// tables without the link column hold them all).
bool ItemDaFerias(TLeitor& item, bool temLigacao, const std::string& inicio, bool primeira) {
  if (!temLigacao) return primeira;
  const std::string ligacao = item.TextoAparado("DTINIGOZ");
  return ligacao.empty() ? primeira : ligacao == inicio;
}

}  // namespace

bool FeriasDoPagamento(TApoioConstrucao& ap, TInfoPgtoItem& pgto, const xbase::TValue& noReg,
                       const std::string& matricula, const std::string& trabalhador) {
  TDMeSocial& dm = ap.DM();
  xbase::TQuery& ferias = dm.ADSq_ES1210F();
  ferias.Close();
  ferias.ParamByName("xNoReg") = noReg;
  ferias.Open();
  xbase::TQuery& itens = dm.ADSq_ES1210RF();
  itens.Close();
  itens.ParamByName("xNoReg") = noReg;
  itens.Open();
  TLeitor f(ap, ferias, "ES1210F");
  TLeitor item(ap, itens, "ES1210RF");
  const bool temLigacao = item.TemCampo("DTINIGOZ");
  bool seguir = true;
  for (bool primeira = true; seguir && !ferias.Eof(); ferias.Next(), primeira = false) {
    TDetPgtoFerItem& fer = pgto.detPgtoFer().Add();
    fer.matricula = matricula;
    const std::string categoria = f.TextoAparado("CATEGOR");
    if (!categoria.empty() && categoria != "0")
      fer.codCateg = static_cast<int>(f.Inteiro("CATEGOR").value_or(0));
    else
      fer.codCateg = CategoriaEscolhida(ap, noReg, ferias.FieldByName("DTINIGOZ").Value());
    if (fer.codCateg == 0) {
      ap.Prompt().Informa(Linha83(" Funcionário sem categoria informada nas férias!") + "\r" +
                          Linha83(" Verifique se o trabalhador possui categoria informada e") +
                          "\r" +
                          Linha83(" regrave as férias na aba Folha de pagamento/Funcionários/"
                                  "Consulta Férias/ Alterar"));
      Interrompe(ap, "Categoria das férias ", trabalhador);
      seguir = false;
      break;
    }
    fer.dtIniGoz = f.Data("DTINIGOZ");
    fer.qtDias = static_cast<int>(f.Inteiro("QTDDIAS").value_or(0));
    fer.vrLiq = f.NumeroOuZero("VR_LIQ");

    const std::string inicio = f.TextoAparado("DTINIGOZ");
    bool comItens = false;
    std::string foraDasFerias;  // the items left out by their incidence: "020 (11)"
    for (itens.First(); !itens.Eof(); itens.Next()) {
      if (!ItemDaFerias(item, temLigacao, inicio, primeira)) continue;
      comItens = true;
      const std::optional<std::string> codigo = LocalizaRubrica(ap, item, trabalhador);
      if (!codigo) continue;
      const int incidencia = IncidenciaIRRF(ap, " não informado evento:");
      if (!IncidenciaDeFerias(incidencia)) {
        foraDasFerias +=
            (foraDasFerias.empty() ? "" : ", ") + *codigo + " (" + std::to_string(incidencia) + ")";
        continue;
      }
      TRubricasComPensaoItem& r = fer.detRubrFer.Add();
      r.ideTabRubr = ap.BuscaIdeTabRubr();
      // Only the items sent under the vacation need their eSocial code.
      r.codRubr = ap.Busca_CodRubr(*codigo);
      r.qtdRubr = item.NumeroOuZero("QTDE");
      r.fatorRubr = item.NumeroOuZero("FATOR_EVE");
      r.vrUnit = item.NumeroOuZero("VR_UNIT");
      r.vrRubr = item.NumeroOuZero("VR_TOTAL");
    }
    if (fer.detRubrFer.Count() > 0) continue;
    if (comItens) {
      // Items the vacation has, none of them sent under it: their own lines
      // say why (a code EVENTOS lacks), or this one (their incidence).
      if (!foraDasFerias.empty())
        ap.ChecaCampoObrigatorio("Rubricas das férias ", "",
                                 "trabalhador " + trabalhador + ": as rubricas das férias de " +
                                     inicio +
                                     " não têm incidência de IRRF de férias: " + foraDasFerias);
    } else {
      ap.Prompt().Informa(
          " Não foram encontradas as rubricas referentes as férias do funcionário: " +
          Copia(ap.Estado().sEvento_Descricao, 13, Tamanho(ap.Estado().sEvento_Descricao)) + "\r" +
          " Favor entrar no recibo de férias e regravar o registro!");
      Interrompe(ap, "Rubricas das férias ", trabalhador);
      seguir = false;
    }
  }
  ferias.Close();
  itens.Close();
  return seguir;
}
