#pragma once
// The history rows of a CPF's remuneration (S-1200) or payment (S-1210)
// event of a period. The event carries every bond of the person (the
// demonstratives and payments of each of them) and the history files it
// under the bond it was built for; the same event is due, sent or awaited
// whichever bond a walk or a shortcut comes by. The bonds come from the
// payroll staging rows (the data module's); the history store's look-ups
// (envio_devido.h, ultimo_recibo.h) then read the history by them:
//
//   TRegistroNoHistorico h = HistoricoDoEventoDoCpf(dm, chave);  // S-1200 of 00003, 2019-03
//   h.vinculos;  // {52, "00002"}: employee 00002 shares the CPF and was paid in the month
//   EnvioDoRegistro(historico, registroLote, h).recibo;  // its receipt, under either bond

#include <string>

#include "app/core/chave_registro.h"
#include "app/core/registro_no_historico.h"
#include "platform/xbase/value.h"

class TDMeSocial;

// Adds to `historico` (its worker's record type and key, in the event's
// period) the bond of every staging row of `cpf` in the month `mes`: the
// remuneration rows (ES1200) of the apuration `indApuracao` when
// `remuneracao`, else the payment rows (ES1210; of `indApuracao` when given).
void AcrescentaVinculosDoCpf(TDMeSocial& dm, TRegistroNoHistorico& historico, bool remuneracao,
                             const std::string& mes, const std::string& indApuracao,
                             const std::string& cpf);

// The history rows of the event of a worker's remuneration or payments key
// (S-1200, S-1210: its worker, period, apuration and CPF).
TRegistroNoHistorico HistoricoDoEventoDoCpf(TDMeSocial& dm, const TChaveRegistro& chave);

// The apuration indicator as the staging tables' INDAPUR column compares it
// (a number; "1" when empty).
xbase::TValue ValorApuracao(const std::string& indApuracao);

// The data module's remuneration query (ADSq_ES1200) on the rows of the
// month `mes` and apuration `indApuracao`: of a CPF (every bond of the
// person, as the event carries them), or of one worker by type and code (an
// employee and a worker without bond may share a code). False when it finds
// none.
bool AbreRemuneracoesDoCpf(TDMeSocial& dm, const std::string& mes, const std::string& indApuracao,
                           const std::string& cpf);
bool AbreRemuneracoesDoTrabalhador(TDMeSocial& dm, const std::string& mes,
                                   const std::string& indApuracao, const std::string& tipo,
                                   const std::string& codigo);
