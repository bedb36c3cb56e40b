// The builders of an employee's notice (S-2250, FO_AVISOP), intermittent
// call (S-2260, ES_2260) and reinstatement (S-2298, ES_2298). Each register
// row, found by the builder's key, names its employee (CODIGO_FUN), whom
// the builder locates itself.

#include "app/builders/construtor.h"
#include "app/builders/periodicos.h"
#include "app/builders/trabalhador_vinculo.h"
#include "app/core/funcoes_esocial.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

namespace {

// The employee a register row names (CODIGO_FUN), located in the employee
// table: the code as the row keeps it, or with the leading zeros the
// employee's has (the payroll may keep a row's code without them). A blank
// code names none: the employee another step left current never stands
// for it.
struct TFuncionarioDoRegistro {
  std::string codigo;
  bool cadastrado = false;
};

TFuncionarioDoRegistro FuncionarioDoRegistro(TApoioConstrucao& ap, TLeitor& r) {
  TFuncionarioDoRegistro f;
  if (r.TemCampo("CODIGO_FUN")) f.codigo = r.TextoAparado("CODIGO_FUN");
  f.cadastrado = LocalizaFuncionario(ap, f.codigo);
  int64_t numero = 0;
  if (!f.cadastrado && TryTextToInt(f.codigo, numero))
    f.cadastrado = LocalizaFuncionario(ap, FormataNumeroZeros(static_cast<double>(numero), 5, 0));
  return f;
}

// The employee's name and ideVinculo, or the line of an employee the
// register lacks.
std::string NomeDoFuncionario(TApoioConstrucao& ap, const TFuncionarioDoRegistro& quem) {
  return quem.cadastrado ? TLeitor(ap, ap.DM().adst_FUNCIONARIOS()).Texto("NOME_FUN")
                         : std::string();
}

void IdeVinculoDoFuncionario(TApoioConstrucao& ap, const TFuncionarioDoRegistro& quem,
                             TIdeVinculo& ide) {
  if (!quem.cadastrado) return LinhaFuncionarioNaoCadastrado(ap, quem.codigo);
  TLeitor fun(ap, ap.DM().adst_FUNCIONARIOS());
  PreencheIdeVinculo(fun, ide);
}

}  // namespace

void TConstrutoresEventos::GeraS2250(const TChaveRegistro& chave) {
  TLeitor aviso(*this, DM().adst_FOAVISOP());
  const TFuncionarioDoRegistro quem = FuncionarioDoRegistro(*this, aviso);
  TEvtAvPrevio* e =
      Prologo(*this, chave, {"Funcionário:" + NomeDoFuncionario(*this, quem), quem.codigo, 0},
              Eventos().NaoPeriodicos.S2250);
  if (!e) return;
  IdeVinculoDoFuncionario(*this, quem, e->IdeVinculo);
  if (aviso.Vazio("DTCANCAV")) {
    TDetAvPrevio& det = e->InfoAvPrevio.DetAvPrevio;
    det.dtAvPrv = aviso.DataObrigatoria("DTAVPRV");
    det.dtPrevDeslig = aviso.DataObrigatoria("DTPREVDES");
    det.tpAvPrevio = Busca_TipoDesligamento(aviso.TextoAparado("TPAVPREV"));
    det.observacao = aviso.TextoAparado("OBS");
  } else {
    TCancAvPrevio& canc = e->InfoAvPrevio.CancAvPrevio;
    canc.dtCancAvPrv = aviso.Data("DTCANCAV");
    canc.mtvCancAvPrevio = Busca_Cancela_TipoDesligamento(aviso.TextoAparado("MTVCANC"));
    canc.observacao = aviso.TextoAparado("OBS_CANC");
  }
}

void TConstrutoresEventos::GeraS2260(const TChaveRegistro& chave) {
  TLeitor conv(*this, DM().adst_S2260());
  const TFuncionarioDoRegistro quem = FuncionarioDoRegistro(*this, conv);
  TEvtConvInterm* e = Prologo(*this, chave,
                              {"S-2260:" + NomeDoFuncionario(*this, quem), conv.Texto("NO_REG"),
                               SequencialDe(conv, "NO_REG")},
                              Eventos().NaoPeriodicos.S2260);
  if (!e) return;
  IdeVinculoDoFuncionario(*this, quem, e->IdeVinculo);
  TInfoConvInterm& info = e->InfoConvInterm;
  // The call's own code in the payroll: unique per worker, as eSocial asks.
  info.codConv = conv.TextoAparado("CD_ESOCIAL");
  ChecaCampoObrigatorio(conv.Nome() + ".CD_ESOCIAL", info.codConv, "");
  info.dtInicio = conv.DataObrigatoria("DTINICIO");
  info.dtFim = conv.DataObrigatoria("DTFIM");
  info.dtPrevPgto = conv.DataObrigatoria("DTPREVPGTO");
  // The call's schedule, when the row names one (none otherwise: never the
  // schedule another step left current).
  if (!conv.Vazio("COD_ESC") &&
      LocalizaVinculo(*this, conv, "COD_ESC", DM().adst_FOTABESC(), "COD_ESC", false))
    info.jornada.codHorContrat = TLeitor(*this, DM().adst_FOTABESC()).TextoAparado("CD_ESOCIAL");
  info.jornada.dscJornada = conv.TextoAparado("DSC_JOR");
  info.localTrab.indLocal = conv.TextoAparado("LOC_IND");
  if (info.localTrab.indLocal != "1") return;
  TBrasil& local = info.localTrab.localTrabInterm;
  local.TpLograd = conv.TextoAparado("LOC_TPLOG");
  if (local.TpLograd.empty() || UpperCaseAscii(local.TpLograd) == "RUA") local.TpLograd = "R";
  local.DscLograd = conv.TextoAparado("LOC_DSC");
  local.NrLograd = conv.TextoAparado("LOC_NRLOG");
  local.Complemento = conv.TextoAparado("LOC_COMPL");
  local.Bairro = conv.TextoAparado("LOC_BAIRRO");
  local.Cep = LimpaPontuacao(conv.Texto("LOC_CEP"));
  local.CodMunic = static_cast<int>(conv.InteiroObrigatorio("LOC_CODMUN"));
  local.UF = Busca_UF(conv.TextoAparado("LOC_UF"));
  ChecaCampoObrigatorio(conv.Nome() + ".LOC_DSC", local.DscLograd, "");
  ChecaCampoObrigatorio(conv.Nome() + ".LOC_NRLOG", local.NrLograd, "");
  ChecaCampoObrigatorio(conv.Nome() + ".LOC_CEP", local.Cep, "");
}

void TConstrutoresEventos::GeraS2298(const TChaveRegistro& chave) {
  TLeitor reint(*this, DM().adst_S2298());
  const TFuncionarioDoRegistro quem = FuncionarioDoRegistro(*this, reint);
  TEvtReintegr* e = Prologo(*this, chave,
                            {"S-2298: " + NomeDoFuncionario(*this, quem), reint.Texto("NO_REG"),
                             SequencialDe(reint, "NO_REG")},
                            Eventos().NaoPeriodicos.S2298);
  if (!e) return;
  IdeVinculoDoFuncionario(*this, quem, e->IdeVinculo);
  TInfoReintegr& info = e->InfoReintegr;
  info.tpReint = BuscaTipoReintegracao(reint.TextoAparado("TPREINT"));
  if (!reint.Vazio("NRPROCJUD")) info.nrProcJud = reint.TextoAparado("NRPROCJUD");
  // DTEFEITO holds the date the reinstatement takes effect and DTEFTRET
  // the date of the effective return, as their names say.
  info.dtEfeito = reint.DataObrigatoria("DTEFEITO");
  info.dtEfetRetorno = reint.DataObrigatoria("DTEFTRET");
  info.indPagtoJuizo = reint.TextoAparado("INDPGTOJUI") == "S" ? tpSimNao::tpSim : tpSimNao::tpNao;
}
