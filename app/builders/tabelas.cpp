// The table builders: S-1010 from a payroll item (EVENTOS), S-1020 from a
// tax allocation (ES_1020), S-1030 from a position (FUNCAO), S-1050 from a
// work schedule (FOTABESC) and S-1070 from a process (ES_PROCJ). Each reads
// the row its key names; the chosen operation is the event's own inclusion,
// alteration or exclusion group.

#include "app/builders/construtor.h"
#include "app/builders/mapeador.h"
#include "app/core/funcoes_esocial.h"

namespace {

// Explicit TPRUBR codes 1 to 4, used only when TPRUBR is not blank.
constexpr TParCodigo<tpTpRubr> kTpRubr[] = {{"1", tpTpRubr::tpVencimento},
                                            {"2", tpTpRubr::tpDesconto},
                                            {"3", tpTpRubr::tpInformativa},
                                            {"4", tpTpRubr::tpInformativaDedutora}};
// The payroll's own item type, P or D, used when TPRUBR is blank; any other TIPO_EVE records a
// missing-field line.
constexpr TParCodigo<tpTpRubr> kTipoEve[] = {{"P", tpTpRubr::tpVencimento},
                                             {"D", tpTpRubr::tpDesconto}};
// O_TPINS codes for the allocation's inscription. An unlisted code leaves tpInsc unset while
// nrInsc is still copied.
constexpr TParCodigo<tpTpInsc> kTpInscLotacao[] = {{"1", tpTpInsc::tiCNPJ},
                                                   {"2", tpTpInsc::tiCPF},
                                                   {"3", tpTpInsc::tiCAEPF},
                                                   {"4", tpTpInsc::tiCNO}};
// tpProc codes; only 2, judicial, leads GeraS1070 to fill the court group.
constexpr TParCodigo<tpTpProc> kTpProc[] = {
    {"1", tpTpProc::tpAdministrativo}, {"2", tpTpProc::tpJudicial}, {"3", tpTpProc::tpINSS}};
// INDAUTORI codes; any other value leaves indAutoria unset.
constexpr TParCodigo<tpindAutoria> kIndAutoria[] = {{"1", tpindAutoria::iaProprioContribuinte},
                                                    {"2", tpindAutoria::iaOutraEntidade}};
// The material codes 1 to 8 and 99; an indMatPro outside them leaves indMatProc unset.
const auto kIndMatProc =
    TabelaIdentidade<tpIndMatProc>({"1", "2", "3", "4", "5", "6", "7", "8", "99"});

// Wraps one of the fixed arrays above in TTabelaCodigos for Procura; an unlisted code gives
// nullopt.
template <class T, size_t N>
std::optional<T> Codigo(const TParCodigo<T> (&tabela)[N], const std::string& codigo) {
  return Procura(TTabelaCodigos<T>{"", tabela}, codigo);
}

// Only the exact text S is yes; N, blank or lower-case s give tpNao.
tpSimNao SimSeS(const std::string& texto) {
  return texto == "S" ? tpSimNao::tpSim : tpSimNao::tpNao;
}

}  // namespace

void TConstrutoresEventos::GeraS1010(const TChaveRegistro& chave) {
  // The item's table row and the payroll-item query, both on the key's item.
  TLeitor tabela(*this, DM().adst_EVENTOS());
  // The register label takes the item code from this query, while the sequence comes from the
  // EVENTOS table row read by tabela.
  TLeitor r(*this, DM().adsq_Eventos(), "EVENTOS");
  TEvtTabRubrica* e =
      Prologo(*this, chave, {"Rubricas", r.Texto("CODIGO_EVE"), SequencialDe(tabela, "CODIGO_EVE")},
              Eventos().Tabelas.S1010);
  TIdeRubrica& ide = e->InfoRubrica.ideRubrica;
  ide.CodRubr = r.Texto("CD_ESOCIAL");
  // ideTabRubr is looked up from the eSocial code just read, so CodRubr must be set first.
  ide.ideTabRubr = BuscaIdeTabRubr(ide.CodRubr);
  const TIdePeriodo validade = PeriodoValidade(*this, r, "INI_VALID", "FIM_VALID");
  ide.iniValid = validade.IniValid;
  ide.fimValid = validade.FimValid;

  TDadosRubrica& dados = e->InfoRubrica.DadosRubrica();
  dados.dscRubr = LimpaAcentos(r.Texto("DESC_EVE"));
  dados.natRubr = static_cast<int>(r.InteiroObrigatorio("natRubr", "natRubr"));
  const std::string tpRubr = r.TextoAparado("TPRUBR");
  // A blank TPRUBR falls back to TIPO_EVE. A non-blank TPRUBR outside 1 to 4 leaves tpRubr at its
  // default with no line recorded.
  if (tpRubr.empty()) {
    if (auto v = Codigo(kTipoEve, r.Texto("TIPO_EVE")))
      dados.tpRubr = *v;
    else
      ChecaCampoObrigatorio("infoRubrica.DadosRubrica.tpRubr", "", " Não configurado no Orvalo");
  } else if (auto v = Codigo(kTpRubr, tpRubr)) {
    dados.tpRubr = *v;
  }
  dados.codIncCP = CodIncCp(r.Texto("codinccp"));
  dados.codIncIRRF = codIncIRRF(r.Texto("codIncIRRF"));
  dados.codIncFGTS = codIncFGTS(r.Texto("codIncFGTS"));
  dados.codIncSIND = codIncSIND(r.Texto("codIncSIND"));
  dados.observacao = r.Texto("OBS");
}

void TConstrutoresEventos::GeraS1020(const TChaveRegistro& chave) {
  TLeitor r(*this, DM().adst_S1020());
  // NO_REG serves as both the register's key and its label suffix; for example, NO_REG 12 gives
  // the label S-1020:12.
  const std::string noReg = r.Texto("NO_REG");
  TevtTabLotacao* e = Prologo(*this, chave, {"S-1020:" + noReg, noReg, SequencialDe(r, "NO_REG")},
                              Eventos().Tabelas.S1020);
  TIdeLotacao& ide = e->infoLotacao.ideLotacao;
  ide.codLotacao = r.Texto("CD_ESOCIAL");
  const TIdePeriodo validade = PeriodoValidade(*this, r, "INIVALID", "FIMVALID");
  ide.iniValid = validade.IniValid;
  ide.fimValid = validade.FimValid;

  TDadosLotacao& dados = e->infoLotacao.dadosLotacao();
  dados.tpLotacao = r.TextoAparado("TP_LOTA");
  // The event reads the allocation type as a number when it is written:
  // one that is not a number is this record's line, not a failed run.
  r.Inteiro("TP_LOTA");
  // The inscription group is filled only when O_NRINS has a value; an O_TPINS without a number is
  // ignored.
  if (!r.Vazio("O_NRINS")) {
    if (auto v = Codigo(kTpInscLotacao, r.Texto("O_TPINS"))) dados.tpInsc = *v;
    dados.nrInsc = r.Texto("O_NRINS");
  }
  TFPasLotacao& fpas = dados.fPasLotacao;
  fpas.Fpas = r.Texto("FPAS");
  fpas.codTercs = r.Texto("CDTERC");
  // The suspended third-party code is set only when present, so it stays empty otherwise.
  if (!r.Vazio("CDTERC_SUS")) fpas.codTercsSusp = r.Texto("CDTERC_SUS");

  // Checked after the fill, so the lines report the values actually placed in the event.
  ChecaCampoObrigatorio("DadosLotacao.Fpas", fpas.Fpas, "");
  ChecaCampoObrigatorio("DadosLotacao.codTercs", fpas.codTercs, "");
  ChecaCampoObrigatorio("DadosLotacao.tpLotacao", dados.tpLotacao, "");
}

void TConstrutoresEventos::GeraS1030(const TChaveRegistro& chave) {
  TLeitor r(*this, DM().adst_FUNCAO());
  TEvtTabCargo* e =
      Prologo(*this, chave, {"Funções ", r.Texto("COD_FUNC"), SequencialDe(r, "COD_FUNC")},
              Eventos().Tabelas.S1030);
  TIdeCargo& ide = e->InfoCargo.IdeCargo;
  ide.CodCargo = r.Texto("CD_ESOCIAL");
  const TIdePeriodo validade = PeriodoValidade(*this, r, "INI_VALID", "FIM_VALID");
  ide.iniValid = validade.IniValid;
  ide.fimValid = validade.FimValid;
  TDadosCargo& dados = e->InfoCargo.DadosCargo();
  dados.nmCargo = LimpaAcentos(r.Texto("DESC_FUNC"));
  dados.codCBO = r.Texto("CBO_FUNC");
}

void TConstrutoresEventos::GeraS1050(const TChaveRegistro& chave) {
  TLeitor r(*this, DM().adsq_FOTABESC(), "FOTABESC");
  const std::string codigo = r.Texto("COD_ESC");
  TEvtTabHorContratual* e =
      Prologo(*this, chave, {"Horarios(FOTABESC) " + codigo, codigo, SequencialDe(r, "COD_ESC")},
              Eventos().Tabelas.S1050);
  TideHorContratual& ide = e->InfoHorContratual.ideHorContratual;
  ide.codHorContrat = r.Texto("CD_ESOCIAL");
  const TIdePeriodo validade = PeriodoValidade(*this, r, "INI_VALID", "FIM_VALID");
  ide.iniValid = validade.IniValid;
  ide.fimValid = validade.FimValid;

  TDadosHorContratual& dados = e->InfoHorContratual.dadosHorContratual();
  dados.hrEntr = LimpaPontuacao(r.Texto("ENT_01"));
  dados.hrSaida = LimpaPontuacao(r.Texto("SAI_01"));
  // A DURJORNADA that gives no integer becomes 0, which the check at the end reports as missing.
  dados.durJornada = static_cast<int>(r.Inteiro("DURJORNADA").value_or(0));
  dados.perHorFlexivel = SimSeS(r.Texto("PERHORFLEX"));
  const std::string tpInterv = r.TextoAparado("TPINTERV");
  // Any TPINTERV other than 0, blank included, adds one interval: 1 is fixed, and every other
  // value is variable.
  if (tpInterv != "0") {
    THorarioIntervaloCollectionItem& intervalo = dados.horarioIntervalo.Add();
    intervalo.tpInterv =
        tpInterv == "1" ? tpTpIntervalo::tinHorarioFixo : tpTpIntervalo::tinHorarioVariavel;
    intervalo.durInterv = static_cast<int>(r.InteiroObrigatorio("durInterv"));
    intervalo.iniInterv = LimpaPontuacao(r.Texto("iniInterv"));
    intervalo.termInterv = LimpaPontuacao(r.Texto("termInterv"));
  }

  ChecaCampoObrigatorio("InfoHorContratual.dadosHorContratual.hrEntr ", dados.hrEntr, "");
  ChecaCampoObrigatorio("InfoHorContratual.dadosHorContratual.hrSaida ", dados.hrSaida, "");
  // durJornada has no text to pass, so a zero duration is reported with an empty value.
  if (dados.durJornada == 0)
    ChecaCampoObrigatorio("InfoHorContratual.dadosHorContratual.durJornada ", "", "");
}

void TConstrutoresEventos::GeraS1070(const TChaveRegistro& chave) {
  TLeitor r(*this, DM().adst_ES_PROCJ());
  // The process register is labelled with COD_REG and given sequence 0.
  TEvtTabProcesso* e = Prologo(*this, chave, {"Processos Judiciais", r.Texto("COD_REG"), 0},
                               Eventos().Tabelas.S1070);
  TIdeProcesso& ide = e->InfoProcesso.ideProcesso;
  // An unlisted tpProc leaves ide.tpProc at its default, and that value decides below whether the
  // court group is filled.
  if (auto v = Codigo(kTpProc, r.Texto("tpProc"))) ide.tpProc = *v;
  ide.nrProc = r.Texto("nrProc");
  const TIdePeriodo validade = PeriodoValidade(*this, r, "INI_VALID", "FIM_VALID");
  ide.iniValid = validade.IniValid;
  ide.fimValid = validade.FimValid;

  TDadosProc& dados = e->InfoProcesso.dadosProc();
  if (auto v = Codigo(kIndAutoria, r.Texto("INDAUTORI"))) dados.indAutoria = *v;
  const int64_t materia = r.InteiroObrigatorio("indMatPro");
  // The number is turned back into text for the lookup, so 99 is looked up as the text 99.
  if (auto v = Procura(TTabelaCodigos<tpIndMatProc>{"", kIndMatProc}, std::to_string(materia)))
    dados.indMatProc = *v;
  // The court belongs to a judicial process only: an administrative or
  // social-security process declares none.
  if (ide.tpProc == tpTpProc::tpJudicial) {
    TDadosProcJud& vara = dados.DadosProcJud();
    vara.UfVara = r.Texto("UfVara");
    vara.codMunic = static_cast<int>(r.InteiroObrigatorio("codMunic"));
    vara.idVara = r.Texto("IdVara");
  }
  // Exactly one suspension entry is appended per event, from the same row's columns.
  TInfoSuspCollectionItem& susp = dados.infoSusp().Add();
  susp.codSusp = r.Texto("CODSUSP");
  susp.indSusp = BuscacodSupessaoProcessoJudicial(r.Texto("INDSUSP"));
  susp.dtDecisao = r.DataObrigatoria("DTDECISAO");
  susp.indDeposito = SimSeS(r.Texto("INDDEPOS"));
}
