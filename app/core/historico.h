#pragma once
// THistorico: the history of sent events, ES_HIST, which the history mirror
// (TMirrorMysql) copies to MySQL once its rows are answered. It appends a
// lot's rows and stamps its send table, stores each answered event's result
// in its row and writes the receipt back into the payroll record. It reads
// and writes the table through the data module's datasets (TDMeSocial) and
// finds a protocol's rows through its recorded lot (TRegistroLote); the
// start-up object owns it. The look-ups by key and period (a record's last
// receipt, ultimo_recibo.h; what is still due, envio_devido.h; the last row
// waiting for its answer, protocolo_pendente.h) take it and read its table.
//
//   THistorico historico(dm, registroLote);
//   historico.VT_Atualiza_Protocolo(envio, "201", data, hora, protocolo, versao, texto);
//   historico.InicioRetornoProtocolo(protocolo);    // one read of the protocol's rows
//   historico.Grava_Consulta_Protocolo(id, protocolo, "201", recibo, mensagem);
//   historico.FimRetornoProtocolo();
//
// Failures: the history writes raise (EHistorico for a lot's append); a
// write-back that fails is reported in the "Situação Atípica encontrado no
// Sistema" box, or kept with the protocol being answered (FalhasDeDevolucao).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/core/registro_lote.h"
#include "app/core/tabela_envio.h"
#include "foundation/util/errors.h"

class TDMeSocial;
namespace xbase {
class TTable;
}

// The history of an accepted lot could not be recorded.
class EHistorico : public EKvError {
 public:
  using EKvError::EKvError;
};

class THistorico {
 public:
  // `dm`: the datasets; `registroLote`: the lots recorded before they were
  // sent. Both outlive this object.
  THistorico(TDMeSocial& dm, TRegistroLote& registroLote) : dm_(dm), registroLote_(registroLote) {}
  THistorico(const THistorico&) = delete;
  THistorico& operator=(const THistorico&) = delete;

  // The history table (the data module's dataset adst_ES_HIST), which the
  // look-ups by key and period walk and leave on the row they found.
  xbase::TTable& adst_ES_HIST();

  // Whether a company's tables, and with them its history, are open.
  bool Aberto() const;

  // Stamps every row of the run's send table `vt_esENVIO` with the lot's
  // send result and, for the rows that got a protocol, appends their ES_HIST
  // rows as one journaled write (all or none), numbered from the highest
  // COD_REG + 1 under the table's append lock, each with its event Id
  // (NR_ID, when the history has the column) and demonstrative id; each send
  // row's CODIGO gets its row's number. An empty send table, or a lot
  // without a protocol, appends nothing. A failed append raises EHistorico
  // naming the protocol: the lot was accepted and its history must be
  // recorded, so the error must reach the user.
  bool VT_Atualiza_Protocolo(TTabelaEnvio& vt_esENVIO, const std::string& sCodRetorno,
                             const std::string& sData, const std::string& sHora,
                             const std::string& sProtocolo, const std::string& sVersaoRetLote,
                             const std::string& sDescricao);
  // Stores one answered event's result (return code, receipt, message) in
  // its history row and, with a receipt, writes the row's number back into
  // the payroll record (AtualizaTabela); ES_HIST is left on that row. The row
  // is the event's row of its lot's record (registro_lote.h), by the event
  // Id, whatever columns the history has. A protocol sent before lots were
  // recorded is matched as the history allows: the row whose NR_ID is the
  // Id; rows without one by the tail of the Id against REGISTRO; and when
  // none matches, the protocol's only unreceipted row. The answer to an Id
  // the service took before (`duplicado`, evtDupl) goes to that Id's own row
  // only. False, after saying which event could not be placed, when no row
  // can be told. Database errors raise.
  bool Grava_Consulta_Protocolo(const std::string& sRegistro, const std::string& sProtocolo,
                                const std::string& sCodRet, const std::string& sNroRecibo,
                                const std::string& sMessageRet);
  // The same for S-1200 and S-1210: a row matched by its Id keeps the
  // demonstrative id stored with it; a row matched otherwise gets IDEDMDEV.
  // `primeiraResposta`, when given: whether the row stored had no answer
  // before (false when the same protocol's answer is stored again).
  bool Grava_Consulta_Protocolo(const std::string& sRegistro, const std::string& sProtocolo,
                                const std::string& sCodRet, const std::string& sNroRecibo,
                                const std::string& sMessageRet, const std::string& IDEDMDEV,
                                bool duplicado = false, bool* primeiraResposta = nullptr);
  // A history row of a protocol being answered.
  struct TLinhaProtocolo {
    int64_t codReg = 0;
    std::string registro;
    int64_t tipoReg = 0;
    std::string nrId;
    std::string recibo;
    bool respondida = false;  // COD_RET stored
  };
  // The history rows of a protocol, in the history's order: those of its recorded lot
  // (`lote`, as TRegistroLote::DoProtocolo gives it) read by their numbers when they are
  // all there as the lot wrote them, else every row of the history holding the protocol.
  std::vector<TLinhaProtocolo> LinhasDoProtocolo(const std::string& sProtocolo,
                                                 const TLoteGravado* lote = nullptr);
  // What an answer of a protocol is stored against: its recorded lot and its history rows
  // (LinhasDoProtocolo through that lot).
  struct TRetornoProtocolo {
    std::string protocolo;
    std::vector<TLinhaProtocolo> linhas;
    std::optional<TLoteGravado> lote;
    std::vector<std::string> falhas;  // payroll records whose write-back failed
  };
  TRetornoProtocolo LeRetornoProtocolo(const std::string& sProtocolo);
  // While one answer of a protocol is stored: its history rows are read once
  // here instead of once per event (a lot of 50 events would otherwise read
  // the history 50 times); Grava_Consulta_Protocolo of that protocol uses
  // them and keeps them current. FimRetornoProtocolo forgets them; any
  // history append forgets them too.
  void InicioRetornoProtocolo(const std::string& sProtocolo);
  void FimRetornoProtocolo() { retorno_.reset(); }
  // The protocol being answered was refused as a whole on processing: each of
  // its rows still waiting gets the code and message (no receipt).
  void GravaRecusaDoProtocolo(const std::string& sCodRet, const std::string& sMessageRet);
  // The payroll records of the protocol being answered whose write-back
  // failed ("FUNCIONA 00001 (histórico 12): why"); their receipts are in the
  // history all the same.
  std::vector<std::string> FalhasDeDevolucao() const;
  // The recorded lot of the protocol being answered (null: none, a lot sent
  // before lots were recorded).
  TLoteGravado* LoteDoRetorno() { return retorno_ && retorno_->lote ? &*retorno_->lote : nullptr; }
  // Writes history row number `icdes_Reg` into CDES_REG of the payroll
  // record of record type `iTipoReg` and key `sRegistro` (REG_PRELIM := the
  // receipt for an S-2190 of type 78); payments of a worker without bond
  // (65, 66) mark the FOAUTONO rows paid in the history row's period. True
  // when the record was found (type 52 keeps no mark and answers true).
  bool AtualizaTabela(int iTipoReg, const std::string& sRegistro, int iOpcao, int icdes_Reg);
  // The dataset AtualizaTabela writes for a record type ("" for none).
  static std::string DatasetDeDevolucao(int iTipoReg);

 private:
  std::optional<std::vector<TLinhaProtocolo>> LinhasDoLote(const std::string& sProtocolo,
                                                           const TLoteGravado& lote);
  bool GravaRetorno(int64_t codReg, bool linhaComId, const std::string& sCodRet,
                    const std::string& sNroRecibo, const std::string& sMessageRet,
                    const std::string* idedmdev);

  TDMeSocial& dm_;
  TRegistroLote& registroLote_;
  std::optional<TRetornoProtocolo> retorno_;
};
