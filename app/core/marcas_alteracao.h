#pragma once
// The employee's change marks (FUNCIONA.P_2205, P_2206), with which the
// payroll product asks for a registration or contract change to be sent, as a
// lot settles them. A mark is cleared when the lot carrying the change is
// recorded, before it leaves, in the same write as the lot's record, which
// keeps what each mark held (TEventoLote::marcas); the service's refusal of
// the event (or of the whole lot, or a lot that never left) puts the mark
// back. So a mark the payroll product sets again while the lot waits for its
// answer is never cleared by that answer: the new change stays to be sent.
//
//   std::vector<std::string> falhas;
//   TLoteGravado lote = GravaLoteLimpandoMarcas(dm, registroLote, envio, documentos,
//                                              grupo, falhas);
//   ... refused: DevolveMarcas(dm, lote.eventos[i], falhas);  // in the answer's write unit
//
// A lot recorded by an earlier version keeps no marks (marcas empty): its
// acceptance clears the marks of its event's kind, as those versions did.

#include <string>
#include <vector>

#include "app/core/tabela_envio.h"

class TDMeSocial;
class TRegistroLote;
struct TDocumentoLote;
struct TEventoLote;
struct TLoteGravado;

// What the marks an event's lot cleared held before ("" for a mark it did not
// clear).
struct TMarcasDoEvento {
  std::string p2205;
  std::string p2206;
  bool Vazias() const { return p2205.empty() && p2206.empty(); }
  bool operator==(const TMarcasDoEvento&) const = default;
};

// The marks each send row's event settles (by its record type: an admission
// both, a registration change P_2205, a contract change P_2206) that its
// employee has set now, as they are.
std::vector<TMarcasDoEvento> MarcasDoEnvio(TDMeSocial& dm, const TTabelaEnvio& envio);

// Records a new lot (TRegistroLote::Grava) and clears, in the same write, the
// marks of its events that are set. A mark that cannot be written (another
// program holds the employee's row) stays set and is not kept with the lot:
// its change may go again, and `falhas` names it.
TLoteGravado GravaLoteLimpandoMarcas(TDMeSocial& dm, TRegistroLote& registroLote,
                                     const TTabelaEnvio& envio,
                                     const std::vector<TDocumentoLote>& documentos, int grupo,
                                     std::vector<std::string>& falhas);

// Puts back the marks an event's lot cleared where the employee's row still
// holds the cleared value ("N"), in the caller's write unit, if any. A mark
// that cannot be written is named in `falhas`.
void DevolveMarcas(TDMeSocial& dm, const TEventoLote& evento, std::vector<std::string>& falhas);

// A lot none of whose events the service took (it never left, or was refused
// whole when sent): its marks put back and its row freed (TRegistroLote::
// Encerra), in one write.
void EncerraLoteRecusado(TDMeSocial& dm, TRegistroLote& registroLote, TLoteGravado& lote,
                         std::vector<std::string>& falhas);
