#pragma once
// TRetEnvioLote: reader of the send-batch answer (retornoEnvioLoteEventos):
// the batch status with its occurrences and, when the batch was received, the
// protocol number that the batch query asks for.
//
// The send service hands it the SOAP answer:
//   TRetEnvioLote ret;
//   if (!ret.LerResposta(soapAnswer)) raise ret.MsgErro();   // empty or unreadable
//   ret.Status.cdResposta (201/202 received) ... ret.DadosRecLote.Protocolo
// or the answer document itself through Leitor.Arquivo and LerXml().

#include <string>
#include <string_view>

#include "esocial/core/common.h"
#include "esocial/service/retorno_class.h"
#include "foundation/xml/leitor.h"

class TRetEnvioLote {
 public:
  TLeitor Leitor;
  TIdeEmpregador IdeEmpregador;
  TIdeTransmissor IdeTransmissor;
  TStatus Status;
  TDadosRecepcaoLote DadosRecLote;

  // Fills the record from Leitor.Arquivo (the answer document), emptied first.
  // False, with MsgErro, when the text is empty, is not a retornoEnvioLoteEventos
  // document, carries no status code, or cannot be read; what was read stays.
  // Never raises.
  bool LerXml();

  // The whole SOAP answer of the send service: takes the document out of
  // "EnviarLoteEventosResult" (prefixed or not, embedded or escaped) into
  // Leitor.Arquivo and reads it. False, with MsgErro, as LerXml, and also when
  // the answer is empty or has no result.
  bool LerResposta(std::string_view soap);

  // Why the last reading failed; empty after a successful one.
  const std::string& MsgErro() const { return FMsgErro; }

 private:
  void Limpar();

  std::string FMsgErro;
};
