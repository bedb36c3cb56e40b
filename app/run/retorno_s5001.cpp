// The S-5001 totalizer of an answered event: its contribution bases and
// computed contributions shown on the query page and stored in ES_HINFB and
// ES_HINFC under the event's history row.

#include <cmath>

#include "app/core/texto_coluna.h"
#include "app/run/retorno_consulta.h"

#include "app/core/coletor_validacoes.h"
#include "app/core/dm_esocial.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/prompt.h"
#include "app/run/consulta_protocolo.h"
#include "app/window/ambiente_rodada.h"
#include "esocial/service/s5001.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/text_utils.h"

const char* TextoTpInsc(tpTpInsc tipo) {
  switch (tipo) {
    case tpTpInsc::tiCNPJ:
      return "CNPJ";
    case tpTpInsc::tiCPF:
      return "CPF";
    case tpTpInsc::tiCAEPF:
      return "CAEPF";
    case tpTpInsc::tiCNO:
      return "CNO";
  }
  // Only the four kinds named above have a text; any other value falls through the switch and
  // gives an empty text, which the S-5001 lines then show as nothing after "TpInsc :".
  return "";
}

namespace {

// Rounds to four decimal places, halves away from zero (std::round): 1.23455 becomes 12345.5, then
// 12346, then 1.2346. The displayed difference check and every stored value use it.
double Arredonda4(double v) {
  return std::round(v * 10000.0) / 10000.0;
}

// The history row an S-5001 row belongs to.
struct TLinhaHistorico {
  int64_t codReg = 0;
  int64_t tipoReg = 0;
  std::string registro;
};

// Reuses ES_HIST's current record when it is already on `codReg`; otherwise it seeks on the
// ESCODHIS tag, which stays active afterwards. A missing row raises, and the GravaS5001 callers
// catch that and show it.
TLinhaHistorico LinhaHistorico(TDMeSocial& dm, int codReg) {
  xbase::TTable& h = dm.adst_ES_HIST();
  if (h.IndexName() != "ESCODHIS") h.SetIndexName("ESCODHIS");
  if (h.Eof() || h.FieldByName("COD_REG").AsInteger() != codReg) {
    if (!h.FindKey({xbase::TValue(codReg)}))
      throw std::runtime_error("Registro " + std::to_string(codReg) +
                               " do histórico (ES_HIST) não encontrado");
  }
  return {codReg, h.FieldByName("TIPO_REG").AsInteger(), h.FieldByName("REGISTRO").AsString()};
}

// Whether a row of the history row `codReg` satisfies `igual`; the table's
// COD_REG tag finds them, the table is left in record order as it was.
template <class Igual>
bool ExisteLinha(xbase::TTable& t, const std::string& tag, int64_t codReg, Igual igual) {
  // The tag is switched only for the search and put back afterwards, so other readers of the table
  // keep the order they set.
  const std::string ativo = t.IndexName();
  t.SetIndexName(tag);
  bool achou = false;
  if (t.FindKey({xbase::TValue(codReg)})) {
    // Under the tag, the rows of one history row are contiguous: the walk stops at the first row
    // with another COD_REG, or at the first match.
    for (; !t.Eof() && t.FieldByName("COD_REG").AsInteger() == codReg; t.Next()) {
      if (igual(t)) {
        achou = true;
        break;
      }
    }
  }
  // Only the tag is restored; the current record stays wherever the search stopped.
  t.SetIndexName(ativo);
  return achou;
}

// Leaves the table in insert state with the shared key columns set; EVENTO is always "5001". The
// caller fills its own columns and posts through Grava.
void IniciaLinha(xbase::TTable& t, const TLinhaHistorico& h) {
  t.Append();
  t.FieldByName("COD_REG").SetAsInteger(h.codReg);
  GravaTextoInteiro(t, "EVENTO", "5001");
  t.FieldByName("TIPO_REG").SetAsInteger(h.tipoReg);
  GravaTextoInteiro(t, "REGISTRO", h.registro);
}

// A failed Post cancels the appended row, so the table does not stay in insert state, and rethrows
// for the caller to show.
void Grava(xbase::TTable& t) {
  try {
    t.Post();
  } catch (...) {
    t.Cancel();
    throw;
  }
}

}  // namespace

void TRetornoConsulta::ExibeS5001(TS5001& totalizador) {
  TLinhas& status = amb_.Saida().Linhas(TTextoRodada::Status);
  TLinhas& retornos = amb_.Saida().Linhas(TTextoRodada::RetornoConsulta);
  const TEvtBasesTrab& evt = totalizador.EvtBasesTrab();
  status.Add("   Id.(5001)....: " + evt.Id);
  status.Add("   nrRecArqBase.: " + evt.IdeEvento.nrRecArqBase);

  // The employer lines go to the status text once per InfoCpCalc item, so they repeat when there
  // are several.
  for (const auto& calc : evt.InfoCpCalc) {
    status.Add(std::string("   TpInsc    :") + TextoTpInsc(evt.IdeEmpregador.TpInsc));
    status.Add("   NrINsc    :" + evt.IdeEmpregador.NrInsc);
    retornos.Add("");
    retornos.Add("  CPF         : " + evt.IdeTrabalhador.cpfTrab +
                 "         Mês : " + evt.IdeEvento.perApur +
                 (evt.IdeEvento.IndApuracao == tpIndApuracao::ipaAnual ? "  - 13o" : "") +
                 "  Reg:" + std::to_string(consulta_.codRegRetorno));
    retornos.Add("  InfocpCalc  :");
    retornos.Add("     tpCr.....: " + calc.tpCR);
    const std::string seg = amb_.FormataValor(2, calc.vrCpSeg);
    const std::string desc = amb_.FormataValor(2, calc.vrDescSeg);
    retornos.Add("     vrCpSeg..: " + seg + "            vrDescSeg: " + desc +
                 (Arredonda4(calc.vrCpSeg) != Arredonda4(calc.vrDescSeg) ? " ->Diferença" : ""));
    GravaS5001InfoCpCalc(calc.tpCR, calc.vrCpSeg, calc.vrDescSeg);
  }

  for (const auto& estab : evt.InfoCp.IdeEstabLot) {
    retornos.Add("");
    retornos.Add("  NrInsc      : " + estab.NrInsc + " CodLotacao:" + estab.CodLotacao);
    for (const auto& categ : estab.InfoCategIncid) {
      if (!categ.Matricula.empty()) retornos.Add("  Matricula   : " + categ.Matricula);
      const std::string categoria = std::to_string(categ.codCateg);
      retornos.Add("  CodCateg    : " + categoria);
      retornos.Add("");
      if (categ.InfoBaseCS.Count() > 0) retornos.Add("  InfoBaseCS  :");
      for (const auto& base : categ.InfoBaseCS) {
        const double valor = Arredonda4(base.valor);
        // Zero bases are left off the list but are still stored below, with VALOR 0.
        if (valor != 0) {
          retornos.Add(std::string("    ") + (base.ind13 != 0 ? " 13º" : "    ") + "  Tipo : " +
                       std::to_string(base.tpValor) + "  Valor: " + amb_.FormataValor(2, valor));
        }
        // A non-zero ind13 is stored as "1" and zero as "", and the duplicate check matches on
        // that same text.
        GravaS5001InfoBaseCS(base.ind13 != 0 ? "1" : "", estab.CodLotacao, valor,
                             std::to_string(base.tpValor), categoria);
      }
    }
  }
  retornos.Add("  ");
}

void TRetornoConsulta::GravaS5001InfoBaseCS(const std::string& ind13, const std::string& lotacao,
                                            double valor, const std::string& tpValor,
                                            const std::string& categoria) {
  if (consulta_.codRegRetorno == 0) return;  // the event has no history row to hang it on
  try {
    const TLinhaHistorico h = LinhaHistorico(amb_.DM(), consulta_.codRegRetorno);
    xbase::TTable& t = amb_.DM().adst_ES_HINFB();
    // One base per category, type, 13th-salary mark and lotação.
    const bool existe = ExisteLinha(t, "ESCODHFB", h.codReg, [&](xbase::TTable& r) {
      // Trailing blanks are trimmed from the given texts only; the stored columns are compared as
      // AsString returns them.
      return r.FieldByName("CATEGOR").AsString() == TrimRightView(categoria) &&
             r.FieldByName("TIPO").AsString() == TrimRightView(tpValor) &&
             r.FieldByName("IND13").AsString() == TrimRightView(ind13) &&
             r.FieldByName("LOTACAO").AsString() == TrimRightView(lotacao);
    });
    // A base already stored keeps its first values, so querying the same answer again adds no
    // duplicate rows.
    if (existe) return;
    IniciaLinha(t, h);
    GravaTextoInteiro(t, "LOTACAO", lotacao);
    GravaTextoInteiro(t, "IND13", ind13);
    GravaTextoInteiro(t, "CATEGOR", categoria);
    GravaTextoInteiro(t, "TIPO", tpValor);
    t.FieldByName("VALOR").SetAsFloat(Arredonda4(valor));
    Grava(t);
  } catch (const std::exception& e) {
    amb_.Saida().MostraSituacaoAtipica(e);
  }
}

void TRetornoConsulta::GravaS5001InfoCpCalc(const std::string& tpCR, double vrCpSeg,
                                            double vrDescSeg) {
  // Without a history row there is nothing to hang the contribution on, as with the bases.
  if (consulta_.codRegRetorno == 0) return;
  try {
    const TLinhaHistorico h = LinhaHistorico(amb_.DM(), consulta_.codRegRetorno);
    xbase::TTable& t = amb_.DM().adst_ES_HINFC();
    // One contribution per revenue code (TPCR) under the history row; a repeated code is skipped,
    // not updated.
    const bool existe = ExisteLinha(t, "ESCODHFC", h.codReg, [&](xbase::TTable& r) {
      return r.FieldByName("TPCR").AsString() == TrimRightView(tpCR);
    });
    if (existe) return;
    IniciaLinha(t, h);
    GravaTextoInteiro(t, "TPCR", tpCR);
    t.FieldByName("VRCPSEG").SetAsFloat(Arredonda4(vrCpSeg));
    t.FieldByName("VRDESCSEG").SetAsFloat(Arredonda4(vrDescSeg));
    Grava(t);
  } catch (const std::exception& e) {
    amb_.Saida().MostraSituacaoAtipica(e);
  }
}
