// The rural production builders: S-1250 (production an establishment
// acquired, ES_1250 with its producers ES_1250P and invoices ES_1250N) and
// S-1260 (production an individual producer sold, ES_1260 with its buyers
// ES_1260A and invoices ES_1260N). Each kind of acquisition or sale is one
// group, with the sum of its values from the totals query.

#include <functional>

#include "app/builders/construtor.h"
#include "app/builders/mapeador.h"
#include "app/builders/periodicos.h"

namespace {

const auto kIndAquis = TabelaIdentidade<tpIdAquis>({"1", "2", "3"});
const auto kIndComerc = TabelaIdentidade<tpIndComerc>({"2", "3", "8", "9"});
constexpr char kNaoImplementado[] = " não implementado no KveSocial";

// Runs a detail query again for new parameter values, from its first row.
xbase::TQuery& Reabre(xbase::TQuery& q,
                      std::initializer_list<std::pair<const char*, xbase::TValue>> parametros) {
  q.Close();
  for (const auto& [nome, valor] : parametros) q.ParamByName(nome) = valor;
  q.Open();
  q.First();
  return q;
}

// The invoices of one producer or buyer (`pai`: its NO_REG), added to the
// list `lista` gives (made on the first invoice).
void LeNotas(TApoioConstrucao& ap, xbase::TQuery& consulta, const char* tabela, int64_t pai,
             const std::function<TNfsColecao&()>& lista) {
  for (Reabre(consulta, {{"xNoReg", pai}}); !consulta.Eof(); consulta.Next()) {
    TLeitor n(ap, consulta, tabela);
    TNfsItem& nota = lista().Add();
    nota.serie = n.Texto("NF_SERIE");
    nota.nrDocto = n.Texto("NF_NRDOC");
    nota.dtEmisNF = n.DataObrigatoria("NF_DTEMIS");
    nota.vlrBruto = n.NumeroOuZero("NF_VRBRUTO");
    nota.vrCPDescPR = n.NumeroOuZero("NF_VRCPDPR");
    nota.vrRatDescPR = n.NumeroOuZero("NF_RATDPR");
    nota.vrSenarDesc = n.NumeroOuZero("NF_VRSEND");
  }
}

// A suspension code is a positive number (the detail queries read a blank
// number as 0): none is this row's line.
int64_t CodigoSuspensao(TApoioConstrucao& ap, TLeitor& r, const char* campo) {
  const bool escrito = !r.TextoAparado(campo).empty();
  const std::optional<int64_t> codigo = r.Inteiro(campo);
  if (escrito && !codigo) return 0;  // not a number: its line is recorded
  if (codigo.value_or(0) <= 0) ap.ChecaCampoObrigatorio(r.Nome() + "." + campo, "", "");
  return codigo.value_or(0);
}

tpTpInsc CnpjSe1(const std::string& tipo) {
  return tipo == "1" ? tpTpInsc::tiCNPJ : tpTpInsc::tiCPF;
}

}  // namespace

void TConstrutoresEventos::GeraS1250(const TChaveRegistro& chave) {
  TLeitor r(*this, DM().adst_S1250());
  const int64_t noReg = SequencialDe(r, "NO_REG");
  TEvtAqProd* e = Prologo(*this, chave,
                          {.descricao = "Aquisição de Produção Rural",
                           .registro = r.Texto("NO_REG"),
                           .sequencial = static_cast<int>(noReg),
                           .periodo = r.Texto("PERAPUR")},
                          Eventos().Periodicos.S1250);
  if (!e) return;
  ApuracaoDoRegistro(r, e->IdeEvento);
  TIdeEstabAdquir& adquirente = e->InfoAquisProd.IdeEstabAdquir;
  // The row's own establishment: a blank link is a line, never the
  // establishment another step left current.
  xbase::TTable& estabelecimentos = DM().adst_S1005();
  if (LocalizaVinculo(*this, r, "COD_S1005", estabelecimentos, "NO_REG", true)) {
    TLeitor estab(*this, estabelecimentos);
    adquirente.tpInscAdq = BuscaTpInsc(estab.Texto("TPINSC"));
    adquirente.nrInscAdq = estab.Texto("NRINSC");
  }

  xbase::TQuery& totais = Reabre(DM().adsq_s1250Adq(), {{"xNoReg", noReg}});
  for (; !totais.Eof(); totais.Next()) {
    TLeitor total(*this, totais, "ES_1250P");
    const std::string indicador = total.Texto("IndAquis");
    TTpAquisItem& aquisicao = adquirente.TpAquis.Add();
    aquisicao.indAquis = Mapeia(*this, TTabelaCodigos<tpIdAquis>{"S1250P IndAqui", kIndAquis},
                                indicador, kNaoImplementado);
    aquisicao.vlrTotAquis = total.NumeroOuZero("VrTotAquis");

    xbase::TQuery& produtores =
        Reabre(DM().adsq_s1250P(), {{"xNoReg", noReg}, {"xAdqInd", indicador}});
    for (; !produtores.Eof(); produtores.Next()) {
      TLeitor p(*this, produtores, "ES_1250P");
      TIdeProdutorItem& produtor = aquisicao.IdeProdutor.Add();
      produtor.tpInscProd = CnpjSe1(p.Texto("PRO_TPINS"));
      produtor.nrInscProd = p.Texto("PRO_NRINS");
      produtor.vlrBruto = p.NumeroOuZero("PRO_VRBRUT");
      produtor.vrCPDescPR = p.NumeroOuZero("PRO_VRCPD");
      produtor.vrRatDescPR = p.NumeroOuZero("PRO_VRRATD");
      produtor.vrSenarDesc = p.NumeroOuZero("PRO_VRSEND");
      LeNotas(*this, DM().adsq_s1250N(), "ES_1250N", p.Inteiro("NO_REG").value_or(0),
              [&]() -> TNfsColecao& { return produtor.Nfs; });
      if (!p.Vazio("PJD_NR")) {
        TInfoProcJudItem& processo = produtor.InfoProcJud.Add();
        processo.nrProcJud = p.Texto("PJD_NR");
        processo.codSusp = CodigoSuspensao(*this, p, "PJD_CODSUS");
        processo.vrCPNRet = p.NumeroOuZero("PJD_VRCPNR");
        processo.vrRatNRet = p.NumeroOuZero("PJD_VRRATR");
        processo.vrSenarNRet = p.NumeroOuZero("PJD_VRSENR");
      }
    }
  }
}

void TConstrutoresEventos::GeraS1260(const TChaveRegistro& chave) {
  TLeitor r(*this, DM().adst_S1260());
  const int64_t noReg = SequencialDe(r, "NO_REG");
  TEvtComProd* e = Prologo(*this, chave,
                           {.descricao = "Comercialização Produção Rural Física",
                            .registro = r.Texto("NO_REG"),
                            .sequencial = static_cast<int>(noReg),
                            .periodo = r.Texto("PERAPUR")},
                           Eventos().Periodicos.S1260);
  if (!e) return;
  ApuracaoDoRegistro(r, e->IdeEvento);
  TIdeEstabel& estabelecimento = e->InfoComProd.IdeEstabel;
  // The row's own establishment, as for an acquisition.
  xbase::TTable& estabelecimentos = DM().adst_S1005();
  if (LocalizaVinculo(*this, r, "COD_S1005", estabelecimentos, "NO_REG", true))
    estabelecimento.nrInscEstabRural = TLeitor(*this, estabelecimentos).Texto("NRINSC");

  xbase::TQuery& totais = Reabre(DM().adsq_s1260IndCom(), {{"xNoReg", noReg}});
  for (; !totais.Eof(); totais.Next()) {
    TLeitor total(*this, totais, "ES_1260A");
    const std::string indicador = total.Texto("IndCom");
    TTpComercItem& venda = estabelecimento.TpComerc.Add();
    venda.indComerc = Mapeia(*this, TTabelaCodigos<tpIndComerc>{"S1260A IndCom", kIndComerc},
                             indicador, kNaoImplementado);
    venda.vrTotCom = total.NumeroOuZero("VrTotCom");

    xbase::TQuery& compradores =
        Reabre(DM().adsq_s1260A(), {{"xNoReg", noReg}, {"xComInd", indicador}});
    for (; !compradores.Eof(); compradores.Next()) {
      TLeitor a(*this, compradores, "ES_1260A");
      TIdeAdquirItem& comprador = venda.IdeAdquir.Add();
      comprador.tpInsc = CnpjSe1(a.Texto("ADQ_TPINS"));
      comprador.nrInsc = a.Texto("ADQ_NRINS");
      comprador.vrComerc = a.NumeroOuZero("ADQ_VRCOM");
      comprador.vrRetPR = 0;
      LeNotas(*this, DM().adsq_s1260N(), "ES_1260N", a.Inteiro("NO_REG").value_or(0),
              [&]() -> TNfsColecao& { return comprador.nfs(); });
      if (!a.Vazio("PJD_NR")) {
        TInfoProcJudItem& processo = venda.InfoProcJud.Add();
        processo.tpProc =
            a.Texto("PJD_TP") == "1" ? tpTpProc::tpAdministrativo : tpTpProc::tpJudicial;
        processo.nrProcJud = a.Texto("PJD_NR");
        processo.codSusp = CodigoSuspensao(*this, a, "PJD_CODSUS");
        processo.vrCPSusp = a.NumeroOuZero("PJD_VRCPS");
        processo.vrRatSusp = a.NumeroOuZero("PJD_VRRATS");
        processo.vrSenarSusp = a.NumeroOuZero("PJD_VRSENA");
      }
    }
  }
}
