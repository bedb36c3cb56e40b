// The history of sent events: the protocol stamp with the history append,
// and the storage of each answered event's result.

#include "app/core/historico.h"

#include <optional>

#include "app/core/dm_esocial.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/texto_coluna.h"
#include "app/core/tipos_registro.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

namespace {

// The highest COD_REG of the visible rows (0 for an empty history).
int64_t MaiorCodReg(xbase::TTable& h) {
  int64_t maior = 0;
  if (h.IndexName() == "ESCODHIS") {
    h.Last();
    if (!h.Eof()) maior = h.FieldByName("COD_REG").AsInteger();
    return maior;
  }
  for (h.First(); !h.Eof(); h.Next()) maior = std::max(maior, h.FieldByName("COD_REG").AsInteger());
  return maior;
}

void AtivaCodHis(xbase::TTable& h) {
  if (h.IndexName() != "ESCODHIS") h.SetIndexName("ESCODHIS");
}

// Whether the tail of the event Id names the row's record (the matching of
// rows that have no Id of their own).
bool CaudaDoIdCasa(const std::string& id, const THistorico::TLinhaProtocolo& l) {
  const size_t n = l.registro.size();
  std::string cauda = id.size() <= n ? id : id.substr(id.size() - n);
  if (cauda.empty()) return false;
  const bool semVinculo = l.tipoReg == Numero(TTipoRegistro::RemuneracaoSemVinculo) ||
                          l.tipoReg == Numero(TTipoRegistro::PagamentosSemVinculo);
  if (cauda[0] == '8') {
    if (!semVinculo) return false;
    int64_t numero = 0;
    if (n == 5 && id.size() >= 4 && TryTextToInt(id.substr(id.size() - 4), numero))
      cauda = FormatIntZeros(numero, 5);
  } else if (semVinculo) {
    return false;
  }
  return l.registro == cauda;
}

}  // namespace

bool THistorico::VT_Atualiza_Protocolo(TTabelaEnvio& vt_esENVIO, const std::string& sCodRetorno,
                                       const std::string& sData, const std::string& sHora,
                                       const std::string& sProtocolo,
                                       const std::string& sVersaoRetLote,
                                       const std::string& sDescricao) {
  // The reception date comes from the send answer; one that does not read as
  // a date is left out rather than costing the lot its history.
  TDateTime data;
  try {
    data = xbase::ParseDate(sData);
  } catch (const std::exception&) {
  }
  for (TLinhaEnvio& l : vt_esENVIO) {
    l.COD_RETORNO = sCodRetorno;
    if (!TrimView(sData).empty()) l.DATA = data;
    if (!sHora.empty()) l.HORA = TrimText(sHora);
    l.PROTOCOLO = sProtocolo;
    l.VERSAO_RET_LOTE = sVersaoRetLote;
    l.DESCRICAO = sDescricao;
    TTabelaEnvio::AjustaLarguras(l);
  }
  bool algum = false;
  for (const TLinhaEnvio& l : vt_esENVIO) algum = algum || !l.PROTOCOLO.empty();
  if (!algum) return true;
  FimRetornoProtocolo();

  try {
    xbase::TTable& h = dm_.adst_ES_HIST();
    AtivaCodHis(h);
    const bool temId = h.HasField("NR_ID");
    const bool temDmDev = h.HasField("IDEDMDEV");
    h.BeginAppendGroup();
    std::vector<int64_t> numeros;
    try {
      int64_t cod = MaiorCodReg(h);
      for (const TLinhaEnvio& l : vt_esENVIO) {
        numeros.push_back(l.PROTOCOLO.empty() ? 0 : cod + 1);
        if (l.PROTOCOLO.empty()) continue;
        h.Append();
        h.FieldByName("COD_REG").SetAsInteger(++cod);
        GravaTextoInteiro(h, "EVENTO", l.EVENTO);
        GravaTextoCortado(h, "TIPO", l.TIPO);
        h.FieldByName("TIPO_REG").SetAsInteger(l.TIPO_REG);
        GravaTextoInteiro(h, "REGISTRO", l.REGISTRO);
        h.FieldByName("OPCAO").SetAsInteger(l.OPCAO);
        h.FieldByName("DATA").SetAsDateTime(l.DATA);
        GravaTextoInteiro(h, "HORA", l.HORA);
        GravaTextoInteiro(h, "PROTOCOLO", l.PROTOCOLO);
        GravaTextoInteiro(h, "PERAPUR", l.PERAPUR);
        GravaTextoCortado(h, "VERS_LOTE", l.VERSAO_RET_LOTE);
        if (temId) GravaTextoInteiro(h, "NR_ID", l.NR_ID);
        if (temDmDev) GravaTextoInteiro(h, "IDEDMDEV", l.IDEDMDEV);
        h.QueueAppend();
      }
      h.CommitAppendGroup();
    } catch (...) {
      h.CancelAppendGroup();
      throw;
    }
    // Each send row knows its history row.
    for (size_t i = 0; i < numeros.size(); ++i)
      vt_esENVIO[static_cast<int>(i)].CODIGO = static_cast<int>(numeros[i]);
  } catch (const std::exception& e) {
    throw EHistorico("O lote do protocolo " + sProtocolo +
                     " foi recebido, mas o histórico (ES_HIST) não pôde ser gravado: " + e.what() +
                     "\rConsulte o protocolo " + sProtocolo +
                     " antes de enviar os eventos de novo.");
  }
  return true;
}

bool THistorico::Grava_Consulta_Protocolo(const std::string& sRegistro,
                                          const std::string& sProtocolo, const std::string& sCodRet,
                                          const std::string& sNroRecibo,
                                          const std::string& sMessageRet) {
  return Grava_Consulta_Protocolo(sRegistro, sProtocolo, sCodRet, sNroRecibo, sMessageRet,
                                  std::string(), false);
}

bool THistorico::Grava_Consulta_Protocolo(const std::string& sRegistro,
                                          const std::string& sProtocolo, const std::string& sCodRet,
                                          const std::string& sNroRecibo,
                                          const std::string& sMessageRet,
                                          const std::string& IDEDMDEV, bool duplicado,
                                          bool* primeiraResposta) {
  xbase::TTable& h = dm_.adst_ES_HIST();
  AtivaCodHis(h);
  const bool temId = h.HasField("NR_ID");
  const std::string id = TrimText(sRegistro);
  const std::string* dmdev = IDEDMDEV.empty() ? nullptr : &IDEDMDEV;

  std::optional<TRetornoProtocolo> lido;
  if (!retorno_ || retorno_->protocolo != sProtocolo) lido = LeRetornoProtocolo(sProtocolo);
  TRetornoProtocolo& retorno = lido ? *lido : *retorno_;
  std::vector<TLinhaProtocolo>& linhas = retorno.linhas;
  // Stores the result in the row and keeps the rows read current.
  auto grava = [&](TLinhaProtocolo& l, bool linhaComId) {
    const bool gravado =
        GravaRetorno(l.codReg, linhaComId, sCodRet, sNroRecibo, sMessageRet, dmdev);
    if (gravado) {
      if (primeiraResposta) *primeiraResposta = !l.respondida;
      l.recibo = sNroRecibo;
      l.respondida = true;
    }
    return gravado;
  };
  auto naoGravado = [&](const std::string& motivo) {
    dm_.Prompt().Informa("O retorno do evento " + (id.empty() ? std::string("sem Id") : id) +
                         " do protocolo " + sProtocolo + " não foi gravado no histórico: " +
                         motivo + "\rCódigo Retorno: " + sCodRet + "\rNr Recibo: " + sNroRecibo);
    return false;
  };

  // A lot recorded before it was sent: its events' rows are known by their
  // Ids, and an Id that is not one of them belongs to no row of it.
  if (retorno.lote) {
    const int64_t codReg = retorno.lote->LinhaDoHistorico(id);
    for (auto& l : linhas) {
      if (codReg > 0 && l.codReg == codReg) return grava(l, true);
    }
    return naoGravado("o lote enviado com esse protocolo não tem esse evento.");
  }
  // The event's own row, by its Id.
  if (temId && !id.empty()) {
    for (auto& l : linhas) {
      if (l.nrId == id) return grava(l, true);
    }
  }
  // The service's answer to an Id it had taken before carries that event's
  // first receipt: it belongs to the event of that Id alone.
  if (duplicado) return naoGravado("o retorno é de um evento já recebido antes, e de outro lote.");
  // Rows without an Id of their own.
  std::vector<TLinhaProtocolo*> semId;
  for (auto& l : linhas) {
    if (!temId || id.empty() || l.nrId.empty()) semId.push_back(&l);
  }
  if (!id.empty()) {
    for (auto* l : semId) {
      if (CaudaDoIdCasa(id, *l)) return grava(*l, false);
    }
  }
  std::vector<TLinhaProtocolo*> pendentes;
  for (auto* l : semId) {
    if (TrimView(l->recibo).empty()) pendentes.push_back(l);
  }
  if (pendentes.size() == 1) return grava(*pendentes[0], false);
  return naoGravado("nenhum registro do protocolo corresponde a ele" +
                    (pendentes.empty() ? std::string(".")
                                       : " (" + std::to_string(pendentes.size()) +
                                             " registros sem recibo poderiam ser dele)."));
}

THistorico::TRetornoProtocolo THistorico::LeRetornoProtocolo(const std::string& sProtocolo) {
  std::optional<TLoteGravado> lote = registroLote_.DoProtocolo(sProtocolo);
  std::vector<TLinhaProtocolo> linhas = LinhasDoProtocolo(sProtocolo, lote ? &*lote : nullptr);
  return TRetornoProtocolo{sProtocolo, std::move(linhas), std::move(lote), {}};
}

std::vector<THistorico::TLinhaProtocolo> THistorico::LinhasDoProtocolo(
    const std::string& sProtocolo, const TLoteGravado* lote) {
  if (lote) {
    if (auto linhas = LinhasDoLote(sProtocolo, *lote)) return std::move(*linhas);
  }
  const bool temId = dm_.adst_ES_HIST().HasField("NR_ID");
  xbase::TQuery& q = dm_.Consulta("adsq_Consulta_Protocolo_Auxiliar");
  q.Close();
  q.SetSQL(DefConsulta("adsq_ES_HIST_Protocolo").sql);
  q.ParamByName("xCodPROTOCOLO") = xbase::TValue(sProtocolo);
  q.Open();
  std::vector<TLinhaProtocolo> linhas;
  for (q.First(); !q.Eof(); q.Next()) {
    TLinhaProtocolo l;
    l.codReg = q.FieldByName("COD_REG").AsInteger();
    l.registro = q.FieldByName("REGISTRO").AsString();
    l.tipoReg = q.FieldByName("TIPO_REG").AsInteger();
    if (temId) l.nrId = q.FieldByName("NR_ID").AsString();
    l.recibo = q.FieldByName("NR_RECIBO").AsString();
    l.respondida = !TrimView(q.FieldByName("COD_RET").AsString()).empty();
    linhas.push_back(std::move(l));
  }
  q.Close();
  return linhas;
}

// A lot's history rows are appended together, numbered (COD_REG) in the lot's order from the
// first one its record keeps, in the write that records that number: they are read by their
// numbers, not by reading the whole history. The answer is the whole history's (the rows
// holding the protocol, in the history's order) only while each of those numbers is one row
// holding the protocol and the rows beside them do not hold it: otherwise (rows renumbered,
// removed or changed by another program, a history written twice) nothing is answered here
// and the whole history is read.
std::optional<std::vector<THistorico::TLinhaProtocolo>> THistorico::LinhasDoLote(
    const std::string& sProtocolo, const TLoteGravado& lote) {
  const int64_t primeira = lote.PrimeiraLinha(), ultima = lote.UltimaLinha();
  if (primeira <= 0 || ultima < primeira || sProtocolo.empty()) return std::nullopt;
  try {
    xbase::TTable& h = dm_.adst_ES_HIST();
    AtivaCodHis(h);
    const bool temId = h.HasField("NR_ID");
    auto doProtocolo = [&] {
      return TrimRightView(h.FieldByName("PROTOCOLO").AsString()) == sProtocolo;
    };
    auto numero = [&] { return h.FieldByName("COD_REG").AsInteger(); };
    for (const int64_t vizinha : {primeira - 1, ultima + 1}) {
      if (!h.FindKey({xbase::TValue(vizinha)})) continue;
      for (; !h.Eof() && numero() == vizinha; h.Next())
        if (doProtocolo()) return std::nullopt;
    }
    std::vector<TLinhaProtocolo> linhas;
    for (int64_t cod = primeira; cod <= ultima; ++cod) {
      if (!h.FindKey({xbase::TValue(cod)}) || !doProtocolo()) return std::nullopt;
      TLinhaProtocolo l;
      l.codReg = cod;
      l.registro = h.FieldByName("REGISTRO").AsString();
      l.tipoReg = h.FieldByName("TIPO_REG").AsInteger();
      if (temId) l.nrId = h.FieldByName("NR_ID").AsString();
      l.recibo = h.FieldByName("NR_RECIBO").AsString();
      l.respondida = !TrimView(h.FieldByName("COD_RET").AsString()).empty();
      // One row a number: a second one would be in the whole history's answer too.
      h.Next();
      if (!h.Eof() && numero() == cod) return std::nullopt;
      linhas.push_back(std::move(l));
    }
    return linhas;
  } catch (const std::exception&) {
    return std::nullopt;  // a row that does not read as the whole history's query reads it
  }
}

void THistorico::GravaRecusaDoProtocolo(const std::string& sCodRet,
                                        const std::string& sMessageRet) {
  if (!retorno_) return;
  for (TLinhaProtocolo& l : retorno_->linhas) {
    if (l.respondida || !TrimView(l.recibo).empty()) continue;
    if (GravaRetorno(l.codReg, true, sCodRet, "", sMessageRet, nullptr)) l.respondida = true;
  }
}

std::vector<std::string> THistorico::FalhasDeDevolucao() const {
  return retorno_ ? retorno_->falhas : std::vector<std::string>{};
}

void THistorico::InicioRetornoProtocolo(const std::string& sProtocolo) {
  retorno_ = LeRetornoProtocolo(sProtocolo);
}

bool THistorico::GravaRetorno(int64_t codReg, bool linhaComId, const std::string& sCodRet,
                              const std::string& sNroRecibo, const std::string& sMessageRet,
                              const std::string* idedmdev) {
  xbase::TTable& h = dm_.adst_ES_HIST();
  AtivaCodHis(h);
  if (!h.FindKey({xbase::TValue(codReg)})) return false;
  h.Edit();
  try {
    GravaTextoInteiro(h, "NR_RECIBO", sNroRecibo);
    GravaTextoInteiro(h, "COD_RET", sCodRet);
    GravaTextoCortado(h, "DESCRICAO", sMessageRet);
    // A row found by its Id has the demonstrative id of its own event.
    if (idedmdev && h.HasField("IDEDMDEV") &&
        (!linhaComId || h.FieldByName("IDEDMDEV").AsString().empty()))
      GravaTextoInteiro(h, "IDEDMDEV", *idedmdev);
    h.Post();
  } catch (...) {
    h.Cancel();
    throw;
  }
  if (!TrimView(sNroRecibo).empty()) {
    AtualizaTabela(static_cast<int>(h.FieldByName("TIPO_REG").AsInteger()),
                   h.FieldByName("REGISTRO").AsString(),
                   static_cast<int>(h.FieldByName("OPCAO").AsInteger()), static_cast<int>(codReg));
    AtivaCodHis(h);
    h.FindKey({xbase::TValue(codReg)});
  }
  return true;
}

xbase::TTable& THistorico::adst_ES_HIST() {
  return dm_.adst_ES_HIST();
}

bool THistorico::Aberto() const {
  return dm_.EmpresaAberta();
}
