#pragma once
// TBotoesConsultaProtocolo: the three query buttons of the window: "Consulta
// Protocolo" (the protocol typed, or the selected history row's) and
// "Consulta Protocolo Lote" (every protocol still unanswered, each queried
// once, the window in its batch mode meanwhile). They read and write their
// controls and run the query loop (TConsultaProtocolo,
// app/run/consulta_protocolo.h), which sees none of them.
//
//   TBotoesConsultaProtocolo(janela).BtnConsultaProtocoloClick();

#include "app/core/rodada_dados.h"

class TJanelaRodada;

class TBotoesConsultaProtocolo {
 public:
  // `acionamento`: the press the queries belong to (the batch stages lend
  // theirs); none: a press of its own.
  explicit TBotoesConsultaProtocolo(TJanelaRodada& janela, TAcionamento* acionamento = nullptr)
      : janela_(janela), acionamento_(acionamento) {}

  void BtnConsultaProtocoloClick();
  void Btn2_ConsultaprotocoloClick();
  void btn_Consulta_Protocolo_loteClick();

 private:
  // The wait window and memos made ready for a query button.
  void PreparaJanelaConsulta();

  TJanelaRodada& janela_;
  TAcionamento* acionamento_;
};
