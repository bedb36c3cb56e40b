// Write-back of a receipt into the payroll record it came from.

#include "app/core/catalogo_dados.h"
#include "app/core/dm_esocial.h"
#include "app/core/historico.h"
#include "app/core/texto_coluna.h"
#include "app/core/tipos_registro.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

namespace {

// The key as the column holds it: a number for a numeric column (none when
// the text is not a number).
bool ValorDaChave(xbase::TTable& t, const char* coluna, const std::string& texto,
                  xbase::TValue& valor) {
  const char tipo = t.FieldByName(coluna).Def().type;
  if (tipo == 'C') {
    valor = xbase::TValue(texto);
    return true;
  }
  int64_t n = 0;
  if (!TryTextToInt(texto, n)) return false;
  valor = xbase::TValue(n);
  return true;
}

void GravaNaLinha(xbase::TTable& t, const char* coluna, const xbase::TValue& valor) {
  t.Edit();
  try {
    xbase::TField f = t.FieldByName(coluna);
    if (f.Def().type == 'C') {
      GravaTextoInteiro(t, coluna, valor.AsString());  // a receipt is never cut
    } else {
      f.SetValue(valor);
    }
    t.Post();
  } catch (...) {
    t.Cancel();
    throw;
  }
}

// "AAAA-MM" of a payment date.
std::string PeriodoDe(TDateTime data) {
  if (data.IsZero()) return {};
  int a, m, d;
  data.DecodeDate(a, m, d);
  return FormatIntZeros(a, 4) + "-" + FormatIntZeros(m, 2);
}

}  // namespace

std::string THistorico::DatasetDeDevolucao(int iTipoReg) {
  const TDadosTipoRegistro* destino = DadosTipoRegistro(iTipoReg);
  return destino && destino->dataset ? destino->dataset : std::string();
}

bool THistorico::AtualizaTabela(int iTipoReg, const std::string& sRegistro, int iOpcao,
                                int icdes_Reg) {
  try {
    using T = TTipoRegistro;
    if (iTipoReg == Numero(T::Remuneracao)) return true;
    const TDadosTipoRegistro* destino = DadosTipoRegistro(iTipoReg);
    if (!destino || !destino->dataset) return false;
    const bool pagamentoSemVinculo =
        destino->tipo == T::RemuneracaoSemVinculo || destino->tipo == T::PagamentosSemVinculo;

    // The history row being written back: its event, receipt and period.
    std::string evento, recibo, periodo;
    xbase::TTable& h = dm_.adst_ES_HIST();
    if (h.IndexName() != "ESCODHIS") h.SetIndexName("ESCODHIS");
    if (h.FindKey({xbase::TValue(icdes_Reg)})) {
      evento = h.FieldByName("EVENTO").AsString();
      recibo = h.FieldByName("NR_RECIBO").AsString();
      periodo = h.FieldByName("PERAPUR").AsString();
    }

    xbase::TTable& t = dm_.Tabela(destino->dataset);
    std::string chave = sRegistro;
    if (pagamentoSemVinculo)
      chave = "0" + (chave.size() > 4 ? chave.substr(chave.size() - 4) : chave);
    xbase::TValue valor;
    if (!ValorDaChave(t, destino->chave, chave, valor)) return false;
    if (!t.Locate({destino->chave}, {valor})) return false;

    if (destino->tipo == T::AdmissaoPreliminar && evento == "S-2190") {
      GravaNaLinha(t, "REG_PRELIM", xbase::TValue(recibo));
      return true;
    }
    // An annual event's period is its year alone: no payment is its own,
    // and the marks the month's events left on the payments stand.
    if (pagamentoSemVinculo && TrimText(periodo).size() == 4) return true;
    if (pagamentoSemVinculo && t.HasField("DATA_PAG") && !periodo.empty()) {
      // The worker's payments of the event's period; the first payment row
      // found stands in when the rows do not tell the period.
      std::vector<uint32_t> doPeriodo;
      const uint32_t primeira = t.RecNo();
      for (; !t.Eof(); t.Next()) {
        if (t.FieldByName(destino->chave).AsString() != TrimRightView(chave)) {
          if (t.IndexName().empty()) continue;  // record order: keep looking
          break;
        }
        if (PeriodoDe(t.FieldByName("DATA_PAG").AsDateTime()) == periodo)
          doPeriodo.push_back(t.RecNo());
      }
      if (doPeriodo.empty()) doPeriodo.push_back(primeira);
      for (uint32_t recno : doPeriodo) {
        t.GoTo(recno);
        GravaNaLinha(t, "CDES_REG", xbase::TValue(icdes_Reg));
      }
      return true;
    }
    GravaNaLinha(t, "CDES_REG", xbase::TValue(icdes_Reg));
    return true;
  } catch (const std::exception& e) {
    // While a protocol's answer is stored, the failures are told together
    // at its end (the receipts stay in the history all the same).
    if (retorno_) {
      const TDadosTipoRegistro* destino = DadosTipoRegistro(iTipoReg);
      retorno_->falhas.push_back(
          std::string(destino && destino->dataset ? DefTabela(destino->dataset).tabela : "?") +
          " " + TrimText(sRegistro) + " (histórico " + std::to_string(icdes_Reg) +
          "): " + e.what());
      return false;
    }
    dm_.MostraSituacaoAtipica(e);
    return false;
  }
}
