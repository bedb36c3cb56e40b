// The employment contract shared by the admission and the change of contract
// builders: union registrations, regimes, salary, working time and the work
// place.

#include "app/builders/dados_contrato.h"

#include <cmath>

#include "app/builders/construtor.h"
#include "app/core/funcoes_esocial.h"
#include "foundation/util/text_utils.h"
#include "foundation/validador/validador.h"

namespace {

// True when the table stands on the row whose `campo` is `valor` (the
// registration lookups leave a table elsewhere when nothing was found).
bool NaLinha(xbase::TTable& t, const char* campo, const std::string& valor) {
  // Eof is tested before any field is read, so a table left past its end never counts as a match.
  // Both sides are trimmed, so fixed-width padding ("12  " against "12") does not break the
  // comparison.
  return !t.Eof() && TrimText(t.FieldByName(campo).AsString()) == TrimText(valor);
}

}  // namespace

// ChecaCadastrosFuncionario runs first because the NaLinha tests below only check where it left
// SINDICATOS, FOENTIDADE and FUNCAO; a registration it did not find leaves its field empty here.
TCadastrosFuncionario LeCadastrosFuncionario(TApoioConstrucao& ap, TLeitor& f) {
  ChecaCadastrosFuncionario(ap, f);
  TDMeSocial& dm = ap.DM();
  TCadastrosFuncionario c;
  xbase::TTable& sindicat = dm.adst_SINDICATOS();
  c.achouSindicato = NaLinha(sindicat, "CODIGO_SID", f.Texto("SINDIC_FUN"));
  // The entity is read only after the union matched, so a missing union leaves cnpjSindicato empty
  // rather than taking the CNPJ of whatever row FOENTIDADE stands on.
  if (c.achouSindicato) {
    xbase::TTable& entidade = dm.adst_FOENTIDADE();
    if (NaLinha(entidade, "CODIGO_ENT", sindicat.FieldByName("CODENTIDA").AsString()))
      c.cnpjSindicato = TrimText(LimpaPontuacao(entidade.FieldByName("CGC_ENT").AsString()));
  }
  // Only SINDICAL exactly "1" copies the union's CNPJ; when the union was not found, that copy is
  // empty.
  if (f.Texto("SINDICAL") == "1") c.cnpjFiliacao = c.cnpjSindicato;
  xbase::TTable& funcao = dm.adst_FUNCAO();
  if (NaLinha(funcao, "COD_FUNC", f.Texto("FUNCAO_FUN")))
    c.codCargo = TrimText(funcao.FieldByName("CD_ESOCIAL").AsString());
  return c;
}

// Without a union row there is no MES_DTBASE to read, so the missing-value line is recorded with
// an empty value and 0 is returned. Otherwise InteiroObrigatorio reads the current SINDICATOS row
// under the same label and message.
int DataBaseSindicato(TApoioConstrucao& ap, const TCadastrosFuncionario& c) {
  const char* rotulo = "InfoRegimeTrab.InfoCeletista.dtBase";
  const char* mensagem = " Data Base não informada";
  if (!c.achouSindicato) {
    ap.ChecaCampoObrigatorio(rotulo, "", mensagem);
    return 0;
  }
  TLeitor s(ap, ap.DM().adst_SINDICATOS());
  return static_cast<int>(s.InteiroObrigatorio("MES_DTBASE", rotulo, mensagem));
}

// A blank or unreadable NOR_S1005, or a number with no ES_1005 row, returns the default: CNPJ type
// with an empty number and complement. PreencheLocalTrabalho turns that empty number into its
// line.
TbuscaLocalTrabGeral buscaLocalTrabGeral(TApoioConstrucao& ap, TLeitor& f) {
  TbuscaLocalTrabGeral local;
  try {
    const std::optional<int64_t> noReg = f.Inteiro("NOR_S1005");
    if (!noReg) return local;
    TConsultaAvulsa q(ap.DM(), "adsq_ES1005_Local");
    q->ParamByName("xNoReg") = xbase::TValue(*noReg);
    q->Open();
    if (q->Eof()) return local;
    const std::string tipo = TrimText(q->FieldByName("TPINSC").AsString());
    // A blank TPINSC keeps the default CNPJ type and skips the mapper.
    if (!tipo.empty()) local.tpInsc = ap.BuscaTpInsc(tipo);
    local.NrInsc = TrimText(q->FieldByName("NRINSC").AsString());
    local.DescComp = TrimText(q->FieldByName("DESCCOMP").AsString());
  } catch (const std::exception& e) {
    ap.Prompt().Informa(
        "Falha ao buscar tipo de inscrição do trabalhador geral. Registro S-2206. Erro: " +
        std::string(e.what()));
  }
  return local;
}

// Only "2" gives the statutory regime; blank or any other code gives CLT. Likewise "2" is RPPS,
// "3" RPPE and everything else RGPS.
void PreencheRegimes(TLeitor& f, TVinculo& v) {
  v.TpRegTrab = f.Texto("TP_REG_TRA") == "2" ? tpTpRegTrab::trEstatutario : tpTpRegTrab::trCLT;
  const std::string prev = f.Texto("TP_REG_PRE");
  v.TpRegPrev = prev == "2"   ? tpTpRegPrev::rpRPPS
                : prev == "3" ? tpTpRegPrev::rpRPPE
                              : tpTpRegPrev::rpRGPS;
}

void PreencheRemuneracao(TApoioConstrucao& ap, TLeitor& f, TRemuneracao& r) {
  r.VrSalFx = f.NumeroOuZero("SAL_CONT");
  r.UndSalFixo = ap.BuscaTipoSalarioFixo(f.Texto("TP_SAL_FUN"));
  // The trimmed text decides whether DscSalVar is set at all, so a blank column leaves the
  // optional field unset.
  if (!f.TextoAparado("DSCSALVAR").empty()) r.DscSalVar = f.Texto("DSCSALVAR");
}

// A NO_HOR_SEM of 1 or more wins. Otherwise monthly hours are divided by 5: 220 gives 44, 223
// gives 44.6 and so 45, and a blank or 0 to 2 rounds below 1 and is raised to 1.
int HorasSemanais(TLeitor& f) {
  const int64_t semana = f.Inteiro("NO_HOR_SEM").value_or(0);
  if (semana >= 1) return static_cast<int>(semana);
  // Monthly hours over five weeks, to the nearest hour (halves to even).
  const double horas = std::nearbyint(static_cast<double>(f.Inteiro("NO_HOR_FUN").value_or(0)) / 5);
  return horas < 1 ? 1 : static_cast<int>(horas);
}

// DscTpJorn is filled only for the other-kinds working day. The HORARIO query is closed before its
// parameter is set so it reopens on this employee's schedule code. Each of its rows becomes one
// day entry, in the query's order.
void PreencheHorario(TApoioConstrucao& ap, TLeitor& f, THorContratual& h) {
  h.QtdHrsSem = HorasSemanais(f);
  h.TpJornada = ap.BuscaTpJornada(f.Texto("TPJORNADA"));
  if (h.TpJornada == tpTpJornada::tjDemaisTiposJornada) h.DscTpJorn = f.Texto("TMPDSCTPJO");
  xbase::TQuery& q = ap.DM().adsq_Auxiliar_HORARIO();
  q.Close();
  q.ParamByName("XCODHORARIO") = xbase::TValue(f.Texto("HORARIO"));
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    THorarioCollectionItem& dia = h.horario.Add();
    dia.Dia = ap.BuscaHorarioDia(TrimText(q.FieldByName("DIA_ESC").AsString()));
    dia.CodHorContrat = TrimText(q.FieldByName("CD_ESOCIAL").AsString());
  }
  q.Close();
}

// Exact comparison: only "104" and "106" count.
bool CategoriaDomestica(const std::string& categoria) {
  return categoria == "104" || categoria == "106";
}

void PreencheLocalDomestico(TApoioConstrucao& ap, TLeitor& f, TLocalTrabDom& local,
                            TIdeTomadorServ* tomador) {
  const std::string codigo = f.TextoAparado("CD_LOTRA");
  // A blank or "0" code returns before the query, leaving `local` and `tomador` untouched.
  if (codigo.empty() || codigo == "0") return;
  xbase::TQuery& q = ap.DM().adsq_LOCTRAB();
  q.Close();
  q.ParamByName("XCODLOCTRAB") = xbase::TValue(f.Texto("CD_LOTRA"));
  q.Open();
  // A code with no LOCTRAB row records one line naming the code and leaves the place empty.
  if (q.Eof()) {
    ap.ChecaCampoObrigatorio("LOCTRAB", "", codigo + " não encontrado");
    return;
  }
  TLeitor l(ap, q, "LOCTRAB");
  // A null `tomador` skips the registration; only the address is filled.
  if (tomador) {
    // The domestic employer is a person: an 11-digit registration is a CPF.
    const std::string nrInsc = OnlyDigits(l.Texto("NRINSC"));
    tomador->NrInsc = nrInsc;
    // NrInsc is the digits only in both branches. A punctuated 11-digit number becomes a CPF; any
    // other length goes to BuscaTpInsc with the raw NRINSC text.
    if (nrInsc.size() == 11) {
      tomador->TpInsc = tpTpInsc::tiCPF;
      const std::string erro = ValidateCPFText(nrInsc);
      // An empty result means the CPF passed. Any other text is appended to the line as its
      // reason.
      if (!erro.empty())
        ap.ChecaCampoObrigatorio("LOCTRAB.NRINSC", "", "CPF do empregador " + nrInsc + " " + erro);
    } else {
      tomador->TpInsc = ap.BuscaTpInsc(l.Texto("NRINSC"));
    }
  }
  local.TpLograd = l.Texto("LOGRAD_LT");
  local.DscLograd = l.Texto("DESC_LT");
  local.NrLograd = l.Texto("NUMERO_LT");
  local.Complemento = l.Texto("COMPL_LT");
  local.Bairro = l.Texto("BAIRRO_LT");
  local.Cep = l.Texto("CEP_LT");
  // A blank town code is sent as 0 without a line.
  local.CodMunic = static_cast<int>(l.Inteiro("CODMUN_LT").value_or(0));
  local.Uf = ap.Busca_UF(l.Texto("UF_LT"));
  q.Close();
}

void PreencheLocalTrabalho(TApoioConstrucao& ap, TLeitor& f, TLocalTrabalho& local,
                           TIdeTomadorServ* tomador) {
  // Domestic categories fill only LocalTrabDom and return, so LocalTrabGeral is not touched for
  // them.
  if (CategoriaDomestica(f.Texto("CODCATEG"))) {
    PreencheLocalDomestico(ap, f, local.LocalTrabDom, tomador);
    return;
  }
  const TbuscaLocalTrabGeral geral = buscaLocalTrabGeral(ap, f);
  local.LocalTrabGeral = {geral.tpInsc, geral.NrInsc, geral.DescComp};
  // An empty number, whether from a blank NOR_S1005, a missing ES_1005 row or a failed query,
  // records the line under the reader's name plus ".NOR_S1005".
  if (geral.NrInsc.empty())
    ap.ChecaCampoObrigatorio(f.Nome() + ".NOR_S1005", "", "local de trabalho não informado");
}
