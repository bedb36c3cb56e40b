/*
 * Writes the S-1250 document and chooses the shape of the acquisitions by layout. Before 2.5.00
 * every value is a child element, written through the generator's fields and GerarGrupoRepetido.
 * From 2.5.00 on, the acquisitions, producers, invoices and lawsuits become elements whose values
 * are attributes. These are built with the local TElementoComAtributos and appended straight to
 * ArquivoFormatoXML. That path loops by hand and then calls AlertarOcorrencias with the same
 * bounds and list names that the element path passes to GerarGrupoRepetido.
 */
#include "esocial/events/s1250_aq_prod.h"

#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_text.h"

namespace {

constexpr const char* kListaAquisicoes = "Lista de Aquisições";
constexpr const char* kListaProdutores = "Lista de Produtores";
constexpr const char* kListaProcessos = "Lista de Processos Judiciais";

// An element whose data are attributes. Values are filtered like the
// writer's fields; a mandatory attribute without a value is left out with
// the writer's alert (the document then fails its schema, as an empty
// mandatory element does).
class TElementoComAtributos {
 public:
  // tag_ starts as the bare name and grows with each attribute; nome_ keeps the bare name for the
  // closing tag.
  TElementoComAtributos(TGerador& gerador, std::string_view nome)
      : gerador_(gerador), nome_(nome), tag_(nome) {}

  TElementoComAtributos& Texto(std::string_view nome, std::string_view valor,
                               bool obrigatorio = true) {
    std::string filtrado = FilterXmlText(gerador_.Opcoes.RetirarEspacos, valor,
                                         gerador_.Opcoes.RetirarAcentos, true, ";");
    // An empty result leaves the attribute out entirely; optional ones (obrigatorio false) are
    // dropped without an alert.
    if (filtrado.empty()) {
      if (obrigatorio) gerador_.wAlerta("", nome, "", "Nenhum valor informado");
      return *this;
    }
    // Appends ` nome="value"`. Example: Texto("a","x") then Texto("b","") with b mandatory yields
    // the tag `el a="x"` plus one alert for b.
    tag_ += ' ';
    tag_ += nome;
    tag_ += "=\"";
    tag_ += filtrado;
    tag_ += '"';
    return *this;
  }
  TElementoComAtributos& Decimal(std::string_view nome, double valor) {
    // Amounts are formatted with two decimals and '.' as separator, then filtered like any text.
    return Texto(nome, FormatFixed(valor, 2, '.'));
  }
  TElementoComAtributos& Inteiro(std::string_view nome, long long valor) {
    return Texto(nome, std::to_string(valor));
  }
  TElementoComAtributos& Data(std::string_view nome, TDateTime valor) {
    std::string texto;
    // A date whose date part is zero counts as unset: the text stays empty and, the attribute
    // being mandatory, draws the alert. Otherwise the parts are zero-padded to yyyy-mm-dd, e.g.
    // year 2019, month 3, day 5 gives 2019-03-05.
    if (valor.DatePart().value != 0) {
      int ano, mes, dia;
      valor.DecodeDate(ano, mes, dia);
      texto = FormatIntZeros(ano, 4) + "-" + FormatIntZeros(mes, 2) + "-" + FormatIntZeros(dia, 2);
    }
    return Texto(nome, texto);
  }

  // The element with children to follow, closed by Fechar.
  void Abrir() { gerador_.ArquivoFormatoXML += "<" + tag_ + ">"; }
  // Closes with the bare name, since a closing tag takes no attributes. Call it only after Abrir.
  // All attributes must be set before Abrir or Escrever, which copy tag_ into the output once.
  void Fechar() { gerador_.ArquivoFormatoXML += "</" + nome_ + ">"; }
  // The element without children.
  void Escrever() { gerador_.ArquivoFormatoXML += "<" + tag_ + "/>"; }

 private:
  TGerador& gerador_;
  std::string nome_;
  std::string tag_;
};

}  // namespace

bool TEvtAqProd::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS1250, IdeEmpregador, [&] {
    GerarIdeEvento3(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarInfoAquisProd();
  });
}

void TEvtAqProd::GerarInfoAquisProd() {
  TIdeEstabAdquir& estab = InfoAquisProd.IdeEstabAdquir;
  FGerador.wGrupo("infoAquisProd");
  FGerador.wGrupo("ideEstabAdquir");
  FGerador.wCampo(tcStr, "", "tpInscAdq", 1, 1, 1, TpInscToText(estab.tpInscAdq));
  // Every layout requires the acquirer's number.
  FGerador.wCampo(tcStr, "", "nrInscAdq", 1, 15, 1, estab.nrInscAdq);
  // From 2.5.00 on the attribute form replaces the element form; earlier versions never write
  // indOpcCP.
  if (VersaoDF() >= TVersaoeSocial::ve02_05_00)
    GerarTpAquisAtributos(estab.TpAquis);
  else
    GerarTpAquis(estab.TpAquis);
  FGerador.wGrupo("/ideEstabAdquir");
  FGerador.wGrupo("/infoAquisProd");
}

void TEvtAqProd::GerarTpAquis(TTpAquisColecao& lista) {
  GerarGrupoRepetido(lista, "tpAquis", 3, kListaAquisicoes, [&](TTpAquisItem& item) {
    FGerador.wCampo(tcStr, "", "indAquis", 1, 1, 1, IdAquisToText(item.indAquis));
    FGerador.wCampo(tcDe2, "", "vlrTotAquis", 1, 14, 1, item.vlrTotAquis);
    GerarIdeProdutor(item.IdeProdutor);
  });
}

void TEvtAqProd::GerarIdeProdutor(TIdeProdutorColecao& lista) {
  GerarGrupoRepetido(lista, "ideProdutor", 9999, kListaProdutores, [&](TIdeProdutorItem& item) {
    FGerador.wCampo(tcStr, "", "tpInscProd", 1, 1, 1, TpInscToText(item.tpInscProd));
    FGerador.wCampo(tcStr, "", "nrInscProd", 1, 14, 1, item.nrInscProd);
    FGerador.wCampo(tcDe2, "", "vlrBruto", 1, 14, 1, item.vlrBruto);
    FGerador.wCampo(tcDe2, "", "vrCPDescPR", 1, 14, 1, item.vrCPDescPR);
    FGerador.wCampo(tcDe2, "", "vrRatDescPR", 1, 14, 1, item.vrRatDescPR);
    FGerador.wCampo(tcDe2, "", "vrSenarDesc", 1, 14, 1, item.vrSenarDesc);
    // indOpcCP exists from 2.5.00 on, which the attribute writer handles.
    GerarNfs(item.Nfs);
    GerarInfoProcJud(item.InfoProcJud);
  });
}

void TEvtAqProd::GerarInfoProcJud(TInfoProcJudCollection& lista) {
  GerarGrupoRepetido(lista, "infoProcJud", 10, kListaProcessos, [&](TInfoProcJudItem& item) {
    FGerador.wCampo(tcStr, "", "nrProcJud", 1, 20, 1, item.nrProcJud);
    FGerador.wCampo(tcInt, "", "codSusp", 1, 14, 1, item.codSusp);
    FGerador.wCampo(tcDe2, "", "vrCPNRet", 1, 14, 1, item.vrCPNRet);
    FGerador.wCampo(tcDe2, "", "vrRatNRet", 1, 14, 1, item.vrRatNRet);
    FGerador.wCampo(tcDe2, "", "vrSenarNRet", 1, 14, 1, item.vrSenarNRet);
  });
}

void TEvtAqProd::GerarTpAquisAtributos(TTpAquisColecao& lista) {
  for (auto& item : lista) {
    // A fresh builder per item, kept alive so Fechar can close it after the producers have been
    // written inside.
    TElementoComAtributos tpAquis(FGerador, "tpAquis");
    tpAquis.Texto("indAquis", IdAquisToText(item.indAquis))
        .Decimal("vlrTotAquis", item.vlrTotAquis)
        .Abrir();
    GerarIdeProdutorAtributos(item.IdeProdutor);
    tpAquis.Fechar();
  }
  // The count check comes after all items are written; the loop itself writes every item whatever
  // the count.
  AlertarOcorrencias(lista.Count(), "tpAquis", 3, kListaAquisicoes);
}

void TEvtAqProd::GerarIdeProdutorAtributos(TIdeProdutorColecao& lista) {
  for (auto& item : lista) {
    TElementoComAtributos produtor(FGerador, "ideProdutor");
    produtor.Texto("tpInscProd", TpInscToText(item.tpInscProd))
        .Texto("nrInscProd", item.nrInscProd)
        .Decimal("vlrBruto", item.vlrBruto)
        .Decimal("vrCPDescPR", item.vrCPDescPR)
        .Decimal("vrRatDescPR", item.vrRatDescPR)
        .Decimal("vrSenarDesc", item.vrSenarDesc)
        // Required by the layout; icpNenhum has no code and draws the alert.
        .Texto("indOpcCP", IndOpcCPToText(item.IndOpcCP))
        .Abrir();
    // Invoices and lawsuits have no children, so each is a temporary builder finished by Escrever
    // as a self-closing element.
    for (auto& nf : item.Nfs) {
      TElementoComAtributos(FGerador, "nfs")
          .Texto("serie", nf.serie, false)
          .Texto("nrDocto", nf.nrDocto)
          .Data("dtEmisNF", nf.dtEmisNF)
          .Decimal("vlrBruto", nf.vlrBruto)
          .Decimal("vrCPDescPR", nf.vrCPDescPR)
          .Decimal("vrRatDescPR", nf.vrRatDescPR)
          .Decimal("vrSenarDesc", nf.vrSenarDesc)
          .Escrever();
    }
    AlertarOcorrencias(item.Nfs.Count(), "nfs", 9999, "Lista de Notas Fiscais");
    for (auto& proc : item.InfoProcJud) {
      TElementoComAtributos(FGerador, "infoProcJud")
          .Texto("nrProcJud", proc.nrProcJud)
          .Inteiro("codSusp", proc.codSusp)
          .Decimal("vrCPNRet", proc.vrCPNRet)
          .Decimal("vrRatNRet", proc.vrRatNRet)
          .Decimal("vrSenarNRet", proc.vrSenarNRet)
          .Escrever();
    }
    AlertarOcorrencias(item.InfoProcJud.Count(), "infoProcJud", 10, kListaProcessos);
    // The producer closes only after its invoices, its lawsuits and their count checks have been
    // written.
    produtor.Fechar();
  }
  AlertarOcorrencias(lista.Count(), "ideProdutor", 9999, kListaProdutores);
}
