#pragma once
// A record's last receipted ES_HIST row, looked up in the history store
// (THistorico) for the dispatcher and the single-record preparation: the
// history table is left on that row when there is one. The rows of one
// key are walked through ESREGHIS; of the receipted ones, the latest appended
// (highest record number) wins, whatever order the tag keeps.
//
//   if (PosicionaUltimoRecibo(historico, 51, codigo))
//     recibo = historico.adst_ES_HIST().FieldByName("NR_RECIBO").AsString();

#include <string>

#include "app/core/registro_no_historico.h"

class THistorico;

// The record's last receipted row; false when it has none.
bool PosicionaUltimoRecibo(THistorico& historico, int tipoReg, const std::string& registro);

// The same among the rows of one period (PERAPUR).
bool PosicionaUltimoReciboDoPeriodo(THistorico& historico, int tipoReg, const std::string& registro,
                                    const std::string& periodo);

// The same among the rows of one period and demonstrative (IDEDMDEV). When
// the walk fails half-way, the answer is whether a receipted row was seen
// before the failure (the table then stays where the walk left it).
bool PosicionaUltimoReciboDoDemonstrativo(THistorico& historico, int tipoReg,
                                          const std::string& registro, const std::string& periodo,
                                          const std::string& idedmdev);

// COD_REG of the record's last receipted row, 0 when it has none or that row
// is an exclusion (OPCAO 3).
int CodigoDoUltimoRecibo(THistorico& historico, int tipoReg, const std::string& registro);

// The last receipted row of a record's key (of its period, and demonstrative,
// when the key names them; of any bond of a CPF's event), as the preparation
// looks for it.
bool PosicionaUltimoRecibo(THistorico& historico, const TRegistroNoHistorico& chave);
// COD_REG of that row, 0 when there is none or it is an exclusion (OPCAO 3):
// the receipt an event of the record would alter.
int CodigoDoUltimoRecibo(THistorico& historico, const TRegistroNoHistorico& chave);
