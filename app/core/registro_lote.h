#pragma once
// The lot record: every lot is written down, whole, before it leaves for the
// service, in a table of this program's own in the company folder,
// "ES_LOTE.DBF" with its memo file, one row per lot:
//
//   LOTE       the lot's number (numbers only grow)
//   SITUACAO   "E" sent, its history not yet written; "H" its history
//              written, answers still to come; blank: settled (the row is
//              taken again by a later lot). Any other letter is a damaged
//              row: what it holds cannot be told, so it stops every send
//              (ETabelaDanificada) until it is repaired
//   GRUPO, EVENTOS   the lot's group (1, 2, 3) and its count of events
//   PROTOCOLO, COD_ENVIO, DESC_ENVIO, DATA, HORA, VERS_LOTE
//              the send's answer, once one came with a protocol
//   COD_REG    the lot's first history row, once written (the others follow
//              in the lot's order: the history append numbers them so)
//   DADOS      the lot's events: each one's send row (event, kind, record
//              type, key, option, period, demonstrative id, Id) and its
//              signed document, byte for byte as sent; then, when the run
//              saves its event files, the file of each event; then the
//              change marks the lot cleared for each event, as they were
//              (marcas_alteracao.h). The signed
//              documents tell the environment the lot was signed for (their
//              tpAmb): the lot goes to no other
//
// Its index "ES_LOTE.CDX", made with the table (tags LOTE, SITUACAO and
// PROTOCOLO), finds the next number, a free row, the pending lots and a
// protocol's lot without reading every row, which a walk that leaves
// thousands of lots waiting for their queries would do for each lot. A table
// made without it (or whose index cannot be read) is read row by row, with
// the same answers.
//
// Durability: a lot costs three flushes. The row is written (one record of
// the company's redo log, flushed: the first) before the lot is sent, so
// after a crash, a cut answer or a time-out the lot is known: sent without an
// answer (no protocol: the very same signed events go out again, and the
// service answers an Id it took before with its first receipt), or accepted
// (its protocol is queried). The send's answer and the history rows are
// written together, in one write unit (the second); the query's answers and
// the lot settled, in another (the third). The event files are written after
// the row and never flushed: the row holds their documents, and while the lot
// is not settled its recovery (GravaArquivosDoLote) writes again every file a
// crash left missing or short before the lot goes on. The request and answer
// logs and the query's totalizer files are not flushed either: the service
// gives them again (a send of the same events, a query of the protocol). The
// table is the one place where the events' Ids are kept: an answered event
// finds its history row here by its Id, whatever columns the history file
// has.
//
//   TRegistroLote registro(dm);             // the start-up object owns the program's
//   TLoteGravado lote = registro.Grava(envio, documentos, 2);
//   GravaArquivosDoLote(lote, false);
//   ... send lote.Documentos() ...
//   registro.Aceito(lote, resposta, primeiraLinhaDoHistorico);

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/marcas_alteracao.h"
#include "app/core/tabela_envio.h"
#include "foundation/util/errors.h"

class TDMeSocial;
namespace xbase {
class TTable;
}

// A lot went out and no answer came (a cut answer, a time-out, a closed
// connection): it stays recorded until it is sent again.
class ELoteSemResposta : public EKvError {
 public:
  using EKvError::EKvError;
};

// The answer of a send that came with a protocol.
struct TRespostaEnvio {
  std::string codigo;  // cdResposta as decimal text
  std::string descricao;
  std::string data;  // "dd/mm/yyyy"
  std::string hora;
  std::string versao;
  std::string protocolo;
};

// One event of a recorded lot: its send row and its signed document. A send
// row without an event has no document; an event without a send row (none
// of the builders makes one) has an empty EVENTO and gets no history row.
struct TEventoLote {
  TLinhaEnvio linha;
  std::string documento;
  std::string arquivo;  // the file the document is saved to; empty: none
  // The employee's change marks the lot cleared for the event, as they were
  // (marcas_alteracao.h); none in a lot an earlier version recorded.
  std::optional<TMarcasDoEvento> marcas;
};

// A signed document for a new lot: its event's Id, the document and the file
// it is saved to (empty: none).
struct TDocumentoLote {
  std::string id;
  std::string documento;
  std::string arquivo;
};

struct TLoteGravado {
  uint32_t linhaTabela = 0;  // the ES_LOTE row
  int64_t numero = 0;
  std::string situacao;
  int grupo = 1;
  TRespostaEnvio resposta;  // protocolo empty: no answer with a protocol yet
  int64_t codReg = 0;
  std::vector<TEventoLote> eventos;
  // The environment its documents were signed for: "1" production, "2"
  // restricted production; empty when they tell none (or not one alone).
  std::string ambiente;

  bool Enviado() const { return situacao == "E"; }
  // The signed documents, in the lot's order.
  std::vector<std::string> Documentos() const;
  // The send table the lot came from (its rows in order).
  void RefazTabelaEnvio(TTabelaEnvio& envio) const;
  // The history row of the event with this Id (0: no such event, or its
  // history is not written).
  int64_t LinhaDoHistorico(const std::string& id) const;
  // The history rows of the lot, first and last (0, -1 before they exist).
  int64_t PrimeiraLinha() const { return codReg; }
  int64_t UltimaLinha() const;
};

class TRegistroLote {
 public:
  // `dm`: the datasets and connections the table is read and written on;
  // it outlives this object.
  explicit TRegistroLote(TDMeSocial& dm) : dm_(dm) {}
  TRegistroLote(const TRegistroLote&) = delete;
  TRegistroLote& operator=(const TRegistroLote&) = delete;

  // Writes a new lot of group `grupo`: the rows of `envio` with the document
  // of the event of each one's Id (and the change marks `marcas` gives the
  // row of the same position cleared), then any document no row names. One
  // write, flushed (or the caller's write unit's).
  TLoteGravado Grava(const TTabelaEnvio& envio, const std::vector<TDocumentoLote>& documentos,
                     int grupo, const std::vector<TMarcasDoEvento>& marcas = {});
  // The lots not yet settled, oldest first (with `soEnviados`, only those
  // sent without their history). Only a lot sent without its history ("E")
  // comes with its events: the others wait for answers by their protocol
  // (DoProtocolo reads a lot whole), and a walk that sends a lot per worker
  // leaves hundreds of them waiting between its queries. Every lot comes
  // with its environment. A row it cannot read (a state letter this program
  // never writes, its events unreadable) raises ETabelaDanificada naming the
  // lot and what to do.
  std::vector<TLoteGravado> Pendentes(bool soEnviados = false);
  bool HaPendentes();
  // The unsettled lot of a protocol.
  std::optional<TLoteGravado> DoProtocolo(const std::string& protocolo);

  // The lot was accepted and its history rows, from `codReg` on, written (in
  // the caller's write unit, with the history).
  void Aceito(TLoteGravado& lote, const TRespostaEnvio& resposta, int64_t codReg);
  // The lot was accepted but its history could not be written: its protocol
  // is kept, so the history is written from here later.
  void SemHistorico(TLoteGravado& lote, const TRespostaEnvio& resposta);
  // The lot is settled: refused when sent, or every answer of its events
  // stored. Its row is free for another lot.
  void Encerra(TLoteGravado& lote);

 private:
  bool Existe();
  xbase::TTable& Tabela();
  // The current row's lot and its environment; its events (the DADOS memo)
  // when asked. Raises for a row it cannot read.
  TLoteGravado Le(xbase::TTable& t, bool eventos);
  // Raises for the first row whose state letter this program never writes.
  void ConfereSituacoes(xbase::TTable& t);
  void GravaSituacao(TLoteGravado& lote, const char* situacao, const TRespostaEnvio* resposta,
                     int64_t codReg);

  TDMeSocial& dm_;
  std::filesystem::path pastaComTabela_;  // the company folder where the table was seen
};

// Writes the lot's event files from its documents (TextoDoArquivoDoEvento),
// unflushed: every one, or with `soFaltando` only those missing or not
// holding their whole text (a crash before the system wrote them). Returns
// how many were written; raises EFileError.
size_t GravaArquivosDoLote(const TLoteGravado& lote, bool soFaltando);

// The environment ("1", "2") the signed documents of the events were made
// for: the tpAmb they all carry; empty when they carry none or differ.
std::string AmbienteDosEventos(const std::vector<TEventoLote>& eventos);

// The DADOS memo of a lot: its events written as length-prefixed fields, and
// read back (an unreadable memo raises EKvError).
std::string CodificaEventosLote(const std::vector<TEventoLote>& eventos);
std::vector<TEventoLote> DecodificaEventosLote(const std::string& dados);
