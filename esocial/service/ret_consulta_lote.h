#pragma once
// TRetConsultaLote: reader of the batch query answer
// (retornoProcessamentoLoteEventos): the batch status and, once processed,
// per event its reception and processing result, receipt (with the contract
// portrait of admission events) and the totalizers computed from it, each read
// by its totalizer class (TS5001 ... TS5013).
//
// The query service hands it the SOAP answer:
//   TRetConsultaLote ret;
//   ret.OnMensagem = component.OnExibirMensagem;   // S-5003 reading failures
//   if (!ret.LerResposta(soapAnswer)) raise ret.MsgErro();   // empty or unreadable
//   SalvarTotalizadores(ret, component, pasta);    // totalizador_arquivo.h
//   for (auto& evento : ret.RetEventos) ... evento.tot[i].EventoComo<TS5001>()

#include <memory>
#include <string>
#include <string_view>

#include "esocial/core/common.h"
#include "esocial/core/ievento_esocial.h"
#include "esocial/core/owned_collection.h"
#include "esocial/service/retorno_class.h"
#include "foundation/xml/leitor.h"

// One totalizer of an event.
struct TtotCollectionItem {
  std::string tipo;  // "S5001" ...
  std::string XML;   // the totalizer document, as the answer carried it
  // The totalizer read from XML when tipo is one of "S5001", "S5002", "S5003",
  // "S5011", "S5012", "S5013" (exactly); none otherwise.
  std::shared_ptr<IEventoeSocial> Evento;

  // Evento as the wrapper class T (TS5001 ...); nullptr when it is another one.
  template <class T>
  T* EventoComo() const {
    return dynamic_cast<T*>(Evento.get());
  }
};
using TtotCollection = TOwnedCollection<TtotCollectionItem>;

// One processed event of the batch.
struct TRetEventosCollectionItem {
  std::string Id;  // the Id of the event sent
  bool evtDupl = false;
  TInscricao IdeEmpregador;
  TRecepcao Recepcao;
  TProcessamento Processamento;
  TRecibo Recibo;
  TtotCollection tot;
};
using TRetEventosCollection = TOwnedCollection<TRetEventosCollectionItem>;

class TRetConsultaLote {
 public:
  TLeitor Leitor;
  TInscricao IdeEmpregador;
  TInscricao IdeTransmissor;
  TStatus Status;
  TDadosRecepcaoLote DadosRecLote;
  TdadosProcLote DadosProcLote;
  TRetEventosCollection RetEventos;

  // Handed to every S-5003 totalizer: receives its reading failures.
  TOnMensagemRetorno OnMensagem;

  // Fills the record from Leitor.Arquivo (the answer document), emptied first.
  // True when the document was read (also while the batch is still being
  // processed, without events). False, with MsgErro, when the text is empty,
  // is not a retornoProcessamentoLoteEventos document, carries no status code,
  // or cannot be read; what was read stays. An event's unrecognised evtDupl or
  // a totalizer that cannot be read does not fail the answer. Never raises.
  bool LerXml();

  // The whole SOAP answer of the query service, as TRetEnvioLote::LerResposta
  // with "ConsultarLoteEventosResult".
  bool LerResposta(std::string_view soap);

  const std::string& MsgErro() const { return FMsgErro; }

 private:
  void Limpar();
  void LerEvento(TRetEventosCollectionItem& evento);
  void LerRetornoEvento(TRetEventosCollectionItem& evento);
  void LerContrato(TContrato& contrato);
  void LerTotalizador(TtotCollectionItem& tot);

  std::string FMsgErro;
};
