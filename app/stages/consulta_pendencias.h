#pragma once
// The pending query: the payroll records that still have to be sent to
// eSocial (table and worker records without an eSocial mark, every
// intermittent-work call, every active employee as a candidate for a
// contract change), one row per record.
//
//   std::vector<TPendencia> linhas = ConsultaPendencias(dm, historico);          // all
//   std::vector<TPendencia> s1030 = ConsultaPendencias(dm, historico, "S-1030"); // one type
//
// Each selection runs on the folder where its table lives: the selections
// whose tables sit in the same folder are united in one statement of the
// xBase SQL layer on that folder's connection (the company's, or FIRMA0 for
// a shared group such as EVENTOS or FUNCAO), and the results are merged in
// the order of the event type. The type filter is a bound parameter. The
// eSocial mark of a row in FIRMA0 is every sharing company's at once, so
// there the company's own history alone decides what is pending.

#include <string>
#include <vector>

#include "app/core/tipos_registro.h"

class TDMeSocial;
class THistorico;

// One row of the pending list (the in-memory table VTPendencias).
struct TPendencia {
  std::string registro;   // the record's key as text
  std::string descricao;  // what identifies the record for the user
  std::string cdes_reg;   // "Sim" when the record carries an eSocial mark, else "Não"
  std::string tipo;       // event code, "S-1000" .. "S-2300"
  std::string desc_tipo;  // the event's description
  std::string etapa;      // "1ª etapa Tabelas" or "2ª etapa Não Periódicos"
  bool checkbox = false;  // ticked for sending or critique
};

// One selection of the pending query.
struct TSelecaoPendente {
  const char* tipo;      // "S-1010"
  const char* consulta;  // its piece in the catalogue (catalogo_dados.h)
  // Part of the union whose unmarked rows are listed (false: the contract
  // change candidates, every active employee whatever its mark).
  bool soSemMarca = true;
  // The history's record type of the rows (Nenhum: none looked up): an unmarked
  // row is listed only while it is due (envio_devido.h), and a candidate
  // reads "Sim" once its admission was sent.
  TTipoRegistro tipoReg = TTipoRegistro::Nenhum;
  // The history's key of each row when it is not the row's `registro`: the
  // catalogue's query on the same table giving `registro` and `chave` (null:
  // the history keeps the row under its `registro`).
  const char* chavesHistorico = nullptr;

  // The table whose folder the selection runs on (its piece's).
  const std::string& Tabela() const;
};

// The thirteen selections, in the order of the query text.
const std::vector<TSelecaoPendente>& SelecoesPendentes();

// The statement that one folder runs for some of the selections (all of
// them on one folder: the whole query), united by the catalogue.
std::string TextoConsultaPendencias(const std::vector<const TSelecaoPendente*>& selecoes,
                                    bool filtraTipo);

// Runs the pending query on the payroll tables of `dm` (`tipo` empty: every
// type) and returns its rows in the order of `tipo`, then `registro`, what
// `historico` says of each record applied. Raises what the SQL layer raises.
std::vector<TPendencia> ConsultaPendencias(TDMeSocial& dm, THistorico& historico,
                                           const std::string& tipo = {});
