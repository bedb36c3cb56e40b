// The periodic builders of one register row (S-1270 casual workers, S-1280
// complementary information, S-1300 union contribution) and those of the
// payroll month (S-1295 totals in contingency, S-1298 reopening, S-1299
// closing).

#include "app/builders/periodicos.h"

#include "app/builders/construtor.h"
#include "app/builders/mapeador.h"
#include "app/core/funcoes_esocial.h"

// INDAPUR, trimmed, equal to "2" makes the period annual; any other value, blank included, makes
// it monthly. Only an annual row with `anoSozinho` cuts PERAPUR to its first four characters, and
// PERAPUR is read untrimmed.
TApuracao ApuracaoDaLinha(TLeitor& r, bool anoSozinho) {
  const bool anual = r.TextoAparado("INDAPUR") == "2";
  return {anual ? tpIndApuracao::ipaAnual : tpIndApuracao::iapuMensal,
          anual && anoSozinho ? Esquerda(r.Texto("PERAPUR"), 4) : r.Texto("PERAPUR")};
}

// Moves the period string into the event, so `a` is not read again after this.
void ApuracaoDoRegistro(TLeitor& r, TIdeEvento3& ide, bool anoSozinho) {
  TApuracao a = ApuracaoDaLinha(r, anoSozinho);
  ide.IndApuracao = a.indApuracao;
  ide.perApur = std::move(a.perApur);
}

// Reads whatever row DADOS is on, without locating one.
TIdeRespInf ResponsavelDaEmpresa(TApoioConstrucao& ap) {
  TLeitor dados(ap, ap.DM().adst_DADOS());
  TIdeRespInf resp;
  resp.nmResp = dados.Texto("RESP_BU");
  resp.cpfResp = dados.Texto("CPF_BU");
  resp.telefone = LimpaPontuacao(dados.Texto("FONE_BU"));
  resp.email = dados.Texto("EMAIL_BU");
  return resp;
}

bool LocalizaVinculo(TApoioConstrucao& ap, TLeitor& r, const char* vinculo, xbase::TTable& destino,
                     const char* chave, bool obrigatorio) {
  // A link of spaces counts as blank, because it is trimmed first.
  const std::string valor = r.TextoAparado(vinculo);
  const std::string rotulo = r.Nome() + "." + vinculo;
  if (valor.empty()) {
    if (obrigatorio) ap.ChecaCampoObrigatorio(rotulo, "", "");
    // A blank link answers true only when it is optional, so callers still skip reading `destino`.
    return !obrigatorio;
  }
  // On a match `destino` stays on that row, and the caller's next TLeitor on it reads the linked
  // row.
  if (destino.Locate({chave}, {xbase::TValue(valor)})) return true;
  // This reader is built only for the table's name in the message.
  TLeitor alvo(ap, destino);
  ap.ChecaCampoObrigatorio(rotulo, "", valor + " não encontrado em " + alvo.Nome());
  return false;
}

namespace {

// These tables pair each code with its enum value, and Procura answers empty for a code not
// listed.
constexpr TParCodigo<tpTpContribSind> kTpContribSind[] = {
    {"1", tpTpContribSind::csContribSindical},
    {"2", tpTpContribSind::csContribAssociativa},
    {"3", tpTpContribSind::csContribAssistencial},
    {"4", tpTpContribSind::csContribConfederativa}};
constexpr TParCodigo<tpIndSubstPatrOpPort> kIndSubstPatr[] = {
    {"1", tpIndSubstPatrOpPort::spIntegralmenteSubstituida},
    {"2", tpIndSubstPatrOpPort::spParcialmenteSubstituida}};

// Only an employer whose contribution is substituted declares it. INDSUBPAT
// says how ("1" integrally, "2" partly) and PERCREDCON by how much. A table
// without INDSUBPAT keeps the indicator in PERCREDCON itself (1 or 2, also
// sent as the percentage); a blank or zero there declares nothing, and any
// other value leaves the indicator unknown: a line, never a guessed one.
void SubstituicaoPatronal(TApoioConstrucao& ap, TLeitor& r, TEvtInfoComplPer& e) {
  // Worked cases. INDSUBPAT "2" with a blank PERCREDCON gives partly substituted, records the
  // PERCREDCON line, and sends 0. Without INDSUBPAT, a PERCREDCON of 1 becomes the indicator "1"
  // and is also sent as 1 percent. A PERCREDCON of 50 gives an empty indicator, so ExigeCampo is
  // called.
  const bool temIndicador = r.TemCampo("INDSUBPAT");
  const bool semPercentual = r.Vazio("PERCREDCON");
  const double percentual = r.NumeroOuZero("PERCREDCON");
  // The 1 or 2 becomes the text "1" or "2", so both table layouts go through the same code lookup.
  const std::string substituicao = temIndicador ? r.TextoAparado("INDSUBPAT")
                                   : percentual == 1 || percentual == 2
                                       ? std::to_string(static_cast<int>(percentual))
                                       : std::string();
  if (auto indicador =
          Procura(TTabelaCodigos<tpIndSubstPatrOpPort>{"", kIndSubstPatr}, substituicao)) {
    // The substitution group exists only when a code matched, so S-1280 has none otherwise.
    TInfoSubstPatr& subst = e.InfoSubstPatr();
    subst.indSubstPatr = *indicador;
    if (*indicador == tpIndSubstPatrOpPort::spParcialmenteSubstituida && semPercentual)
      ap.ChecaCampoObrigatorio(r.Nome() + ".PERCREDCON", "", "");
    subst.percRedContrib = percentual;
  } else if (temIndicador && !substituicao.empty()) {
    ap.ChecaCampoObrigatorio(r.Nome() + ".INDSUBPAT", "", substituicao);
  } else if (!temIndicador && percentual != 0) {
    r.ExigeCampo("INDSUBPAT", "indicativo de substituição da contribuição patronal não informado");
  }
}

tpSimNao Marcado(bool marcado) {
  return marcado ? tpSimNao::tpSim : tpSimNao::tpNao;
}

}  // namespace

void TConstrutoresEventos::GeraS1270(const TChaveRegistro& chave) {
  TLeitor r(*this, DM().adst_S1270());
  const std::string perApur = r.Texto("PERAPUR");
  TEvtContratAvNP* e = Prologo(*this, chave,
                               {.descricao = "S-1270:" + perApur,
                                .registro = r.Texto("NO_REG"),
                                .sequencial = SequencialDe(r, "NO_REG"),
                                .periodo = perApur},
                               Eventos().Periodicos.S1270);
  // A null event from Prologo means this record is not built, so nothing more is read from the
  // row.
  if (!e) return;
  ApuracaoDoRegistro(r, e->IdeEvento);
  TRemunAvNPItem& remun = e->remunAvNp.Add();
  // The inscription is that of the row's own tax allocation.
  xbase::TTable& lotacoes = DM().adst_S1020();
  // When the allocation is missing, tpInsc and nrInsc stay unset, but codLotacao below is still
  // copied from the row.
  if (LocalizaVinculo(*this, r, "COD_S1020", lotacoes, "CD_ESOCIAL", true)) {
    TLeitor lotacao(*this, lotacoes);
    remun.tpInsc = BuscaTpInsc(lotacao.Texto("TPINSC"));
    remun.nrInsc = lotacao.Texto("NRINSC");
  }
  remun.codLotacao = r.TextoAparado("COD_S1020");
  // Blank base values are sent as 0.
  remun.vrBcCp00 = r.NumeroOuZero("VRBCCP_00");
  remun.vrBcCp15 = r.NumeroOuZero("VRBCCP_15");
  remun.vrBcCp20 = r.NumeroOuZero("VRBCCP_20");
  remun.vrBcCp25 = r.NumeroOuZero("VRBCCP_25");
  remun.vrBcCp13 = r.NumeroOuZero("VRBCCP_13");
  remun.vrBcFgts = r.NumeroOuZero("VRBCFGTS");
  remun.vrDescCP = r.NumeroOuZero("VRDESCCP");
}

void TConstrutoresEventos::GeraS1280(const TChaveRegistro& chave) {
  TLeitor r(*this, DM().adst_S1280());
  const std::string perApur = r.Texto("PERAPUR");
  TEvtInfoComplPer* e = Prologo(*this, chave,
                                {.descricao = "S-1280:" + perApur,
                                 .registro = r.Texto("NO_REG"),
                                 .sequencial = SequencialDe(r, "NO_REG"),
                                 .periodo = perApur},
                                Eventos().Periodicos.S1280);
  if (!e) return;
  ApuracaoDoRegistro(r, e->IdeEvento);
  // Runs before InfoAtivConcom and adds only the substitution group, if any.
  SubstituicaoPatronal(*this, r, *e);
  // The concurrent-activity group is always created, with both factors 0 when blank.
  TInfoAtivConcom& concomitante = e->InfoAtivConcom();
  concomitante.fatorMes = r.NumeroOuZero("FATORMES");
  concomitante.fator13 = r.NumeroOuZero("FATOR13");
}

void TConstrutoresEventos::GeraS1300(const TChaveRegistro& chave) {
  TLeitor r(*this, DM().adst_S1300());
  const std::string perApur = r.Texto("PERAPUR");
  TEvtContrSindPatr* e = Prologo(*this, chave,
                                 {.descricao = "S-1300:" + perApur,
                                  .registro = r.Texto("NO_REG"),
                                  .sequencial = SequencialDe(r, "NO_REG"),
                                  .periodo = perApur},
                                 Eventos().Periodicos.S1300);
  if (!e) return;
  // An annual S-1300 carries only the year of PERAPUR.
  ApuracaoDoRegistro(r, e->IdeEvento, true);
  TContribSindItem& contrib = e->ContribSind.Add();
  // The row's own union: a blank link is a line, never the union another
  // step left current.
  xbase::TTable& entidades = DM().adst_FOENTIDADE();
  if (LocalizaVinculo(*this, r, "COD_ENT", entidades, "CODIGO_ENT", true)) {
    TLeitor entidade(*this, entidades);
    contrib.cnpjSindic = LimpaPontuacao(entidade.Texto("CGC_ENT"));
  }
  // An unknown TPCONTRIB records no line and leaves tpContribSind at its default.
  if (auto tipo =
          Procura(TTabelaCodigos<tpTpContribSind>{"", kTpContribSind}, r.Texto("TPCONTRIB")))
    contrib.tpContribSind = *tipo;
  contrib.vlrContribSind = r.NumeroOuZero("VRCONTRIB");
}

void TConstrutoresEventos::GeraS1295(const TChaveRegistro& chave) {
  TEvtTotConting* e = Prologo(*this, chave, {"xxx:", "", 0}, Eventos().Periodicos.S1295);
  e->IdeEvento.indRetif = tpIndRetificacao::ireOriginal;
  e->IdeEvento.IndApuracao = tpIndApuracao::iapuMensal;
  // Always monthly with the payroll month, even when the run is annual, unlike S-1298 and S-1299.
  e->IdeEvento.perApur = Entrada().mesFolha;
  e->IdeRespInf = ResponsavelDaEmpresa(*this);
}

void TConstrutoresEventos::GeraS1298(const TChaveRegistro& chave) {
  TEvtReabreEvPer* e = Prologo(*this, chave, {"Reabertura:", "", 0}, Eventos().Periodicos.S1298);
  // An annual run sends the first four characters of the payroll month as the period.
  ApuracaoDaFolha(*this, e->IdeEvento);
}

void TConstrutoresEventos::GeraS1299(const TChaveRegistro& chave) {
  TEvtFechaEvPer* e = Prologo(*this, chave, {"Fechamento:", "", 0}, Eventos().Periodicos.S1299);
  e->IdeEvento.indRetif = tpIndRetificacao::ireOriginal;
  ApuracaoDaFolha(*this, e->IdeEvento);
  e->IdeRespInf = ResponsavelDaEmpresa(*this);
  TInfoFech& fech = e->InfoFech;
  const TEntradaConstrucao::TFechamento& eventos = Entrada().fechamento;
  // Each flag of the window's closing input becomes tpSim or tpNao, in the order of the event's
  // fields.
  fech.evtRemun = Marcado(eventos.remuneracao);
  fech.evtPgtos = Marcado(eventos.pagamentos);
  fech.evtAqProd = Marcado(eventos.aquisicaoProducao);
  fech.evtComProd = Marcado(eventos.comercializacaoProducao);
  fech.evtContratAvNP = Marcado(eventos.contratacaoAvulsos);
  // evtInfoComplPer is taken from the desoneracaoSimples input.
  fech.evtInfoComplPer = Marcado(eventos.desoneracaoSimples);
  // compSemMovto is set only when the window marks the month as without movement; otherwise it
  // keeps its default.
  if (eventos.semMovimento) fech.compSemMovto = eventos.mesSemMovimento;
}
