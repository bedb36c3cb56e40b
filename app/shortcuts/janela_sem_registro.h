#pragma once
// TJanelaSemRegistro: the window around a walk of records (the pending page's
// sends, the batch page's S-2206 step). Each record shown
// (TAtalhoEvento::MostraRegistro) writes the single-record tab and the
// operation, receipt, exclusion, group, month and employer fields; when the
// walk ends, those fields go back to what they were before it and the tab
// holds no record: the next ordinary run takes nothing of the last record,
// and its long title no longer widens the tab bar. The protocol and receipt
// fields hold the last lot the walk's runs showed (the lot "Consulta
// Protocolo" asks about next) with the receipt shown beside it, or what they
// held before when the runs showed none: the two always name one lot.
//
//   const TJanelaSemRegistro antes(controles);   // before the first record
//   ...                                          // records shown and sent
//   antes.Devolve(controles, TJanelaSemRegistro::TLote{protocolo, recibo});

#include <optional>
#include <string>

#include "app/core/controles.h"

// The walk keeps copies of a few fields; the view state itself stays the
// window's, known here by name only.
struct TEstadoJanela;

class TJanelaSemRegistro {
 public:
  explicit TJanelaSemRegistro(const TEstadoJanela& c);

  // A lot as the protocol and receipt fields show it.
  struct TLote {
    std::string protocolo, recibo;
  };
  // The fields as they were, the protocol and receipt fields `lote` when the
  // walk's runs showed one; the tab under its own title, without a record.
  void Devolve(TEstadoJanela& c, const std::optional<TLote>& lote = {}) const;

 private:
  TRadioGroup rdgGrupo_, rdgOperacao_;
  TCheckBox chb_Retificacao_;
  TEdit edRecibo_, edRetificador_, edCPF_, edNIS_, edProtocolo_, edt_MES_FOLHA_;
  TEdit edt_EMPRESANOME_, edt_EMPRESA_CLASSTRIB_, edt_EMPRESA_NATJURIDICA_;
  TComboBox cbEvento_;
  TButton btnGerar_;
  TTabSheet individual_;
  int paginaEventos_;
};
