// The builders of an employee's notice (S-2250, FO_AVISOP), intermittent
// call (S-2260, ES_2260) and reinstatement (S-2298, ES_2298). Each register
// row names its employee (CODIGO_FUN): the one its preparation found and
// positioned, which the builder looks up itself only when it is another.

#include "app/builders/construtor.h"
#include "app/builders/periodicos.h"
#include "app/builders/trabalhador_vinculo.h"
#include "app/core/funcoes_esocial.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

namespace {

// The employee of a register row: the row's CODIGO_FUN when it names one,
// else the employee the caller positioned.
struct TFuncionarioDoRegistro {
  std::string codigo;
  bool cadastrado = true;
};

// Two codes of one employee: the same text, or the same number (the payroll
// may keep a row's code without the leading zeros the employee's has).
bool MesmoCodigo(const std::string& a, const std::string& b) {
  int64_t x = 0, y = 0;
  return a == b || (TryTextToInt(a, x) && TryTextToInt(b, y) && x == y);
}

TFuncionarioDoRegistro FuncionarioDoRegistro(TApoioConstrucao& ap, TLeitor& r) {
  TFuncionarioDoRegistro f;
  xbase::TTable& funcionarios = ap.DM().adst_FUNCIONARIOS();
  const std::string posicionado = funcionarios.Eof()
                                      ? std::string()
                                      : TrimText(funcionarios.FieldByName("CODIGO_FUN").AsString());
  if (!r.TemCampo("CODIGO_FUN") || r.Vazio("CODIGO_FUN")) {
    f.codigo = posicionado;
    return f;
  }
  f.codigo = r.TextoAparado("CODIGO_FUN");
  // The employee the preparation found for the row is not looked up again.
  if (!posicionado.empty() && MesmoCodigo(posicionado, f.codigo)) return f;
  f.cadastrado = LocalizaFuncionario(ap, f.codigo);
  return f;
}

}  // namespace

void TConstrutoresEventos::GeraS2250() {
  TLeitor aviso(*this, DM().adst_FOAVISOP());
  const TFuncionarioDoRegistro quem = FuncionarioDoRegistro(*this, aviso);
  TLeitor fun(*this, DM().adst_FUNCIONARIOS());
  TEvtAvPrevio* e =
      Prologo(*this, TConstrutor::S2250, {"Funcionário:" + fun.Texto("NOME_FUN"), quem.codigo, 0},
              Eventos().NaoPeriodicos.S2250);
  if (!e) return;
  if (!quem.cadastrado) LinhaFuncionarioNaoCadastrado(*this, quem.codigo);
  PreencheIdeVinculo(fun, e->IdeVinculo);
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

void TConstrutoresEventos::GeraS2260() {
  TLeitor conv(*this, DM().adst_S2260());
  const TFuncionarioDoRegistro quem = FuncionarioDoRegistro(*this, conv);
  TLeitor fun(*this, DM().adst_FUNCIONARIOS());
  TEvtConvInterm* e = Prologo(
      *this, TConstrutor::S2260,
      {"S-2260:" + fun.Texto("NOME_FUN"), conv.Texto("NO_REG"), SequencialDe(conv, "NO_REG")},
      Eventos().NaoPeriodicos.S2260);
  if (!e) return;
  if (!quem.cadastrado) LinhaFuncionarioNaoCadastrado(*this, quem.codigo);
  PreencheIdeVinculo(fun, e->IdeVinculo);
  TInfoConvInterm& info = e->InfoConvInterm;
  // The call's own code in the payroll: unique per worker, as eSocial asks.
  info.codConv = conv.TextoAparado("CD_ESOCIAL");
  ChecaCampoObrigatorio(conv.Nome() + ".CD_ESOCIAL", info.codConv, "");
  info.dtInicio = conv.DataObrigatoria("DTINICIO");
  info.dtFim = conv.DataObrigatoria("DTFIM");
  info.dtPrevPgto = conv.DataObrigatoria("DTPREVPGTO");
  // The call's schedule, when the row names one; else the schedule the
  // caller positioned.
  if (LocalizaVinculo(*this, conv, "COD_ESC", DM().adst_FOTABESC(), "COD_ESC", false))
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

void TConstrutoresEventos::GeraS2298() {
  TLeitor reint(*this, DM().adst_S2298());
  const TFuncionarioDoRegistro quem = FuncionarioDoRegistro(*this, reint);
  TLeitor fun(*this, DM().adst_FUNCIONARIOS());
  TEvtReintegr* e = Prologo(
      *this, TConstrutor::S2298,
      {"S-2298: " + fun.Texto("NOME_FUN"), reint.Texto("NO_REG"), SequencialDe(reint, "NO_REG")},
      Eventos().NaoPeriodicos.S2298);
  if (!e) return;
  if (!quem.cadastrado) LinhaFuncionarioNaoCadastrado(*this, quem.codigo);
  PreencheIdeVinculo(fun, e->IdeVinculo);
  TInfoReintegr& info = e->InfoReintegr;
  info.tpReint = BuscaTipoReintegracao(reint.TextoAparado("TPREINT"));
  if (!reint.Vazio("NRPROCJUD")) info.nrProcJud = reint.TextoAparado("NRPROCJUD");
  // DTEFEITO holds the date the reinstatement takes effect and DTEFTRET
  // the date of the effective return, as their names say.
  info.dtEfeito = reint.DataObrigatoria("DTEFEITO");
  info.dtEfetRetorno = reint.DataObrigatoria("DTEFTRET");
  info.indPagtoJuizo = reint.TextoAparado("INDPGTOJUI") == "S" ? tpSimNao::tpSim : tpSimNao::tpNao;
}
