#pragma once
// TLoteEventos: the lot of a send, the document envioLoteEventos that the send service
// posts. It collects the signed documents of every generated event of the component's
// event lists, wraps each in an `evento` element carrying its Id, adds the employer and
// transmitter identification and the lot group, and validates the lot against
// "EnvioLoteEventos-v1_1_1.xsd".
//
//   TLoteEventos& lote = componente.WebServices().EnvioLote.Lote;
//   lote.PreencherIdentificacao();             // employer and transmitter from Geral
//   lote.GerarXML(TeSocialGrupo::Periodicos);  // collect, build, validate (may raise)
//   lote.XML();                                // the lot document
//
// Event documents are held as signed (UTF-8): they go into the lot byte for byte, only
// their UTF-8 declaration is dropped, so the signatures still verify.

#include <string>
#include <string_view>

#include "esocial/core/common_ident.h"
#include "esocial/core/event_types.h"
#include "esocial/core/owned_collection.h"

class TVrexeSocial;
class TEventos;

// The lot group: 1 initial and table events, 2 non-periodic events, 3 periodic events.
enum class TeSocialGrupo { IniciaisETabelas = 1, NaoPeriodicos = 2, Periodicos = 3 };

// The group's number as written in the lot ("1", "2", "3").
int eSocialGrupoToNumber(TeSocialGrupo grupo);

// One event of the lot.
class TItemLoteEventos {
 public:
  // One complete event document, as signed.
  std::string XML;
  // Not set by the lot; free for the caller.
  TTipoEvento TipoEvento{};
  std::string NomeArq;

  // "ID" followed by the digits of the value of the first Id attribute of XML (at most 38
  // characters of it); "" when there is none. For a well-formed event Id ("ID" + 34
  // digits) this is the Id itself.
  std::string IDEvento() const;
};

class TLoteEventos : public TOwnedCollection<TItemLoteEventos> {
 public:
  explicit TLoteEventos(TVrexeSocial& AOwner);
  TLoteEventos(const TLoteEventos&) = delete;
  TLoteEventos& operator=(const TLoteEventos&) = delete;

  // Employer and transmitter of the lot; filled by PreencherIdentificacao (the send
  // service calls it before GerarXML).
  TIdeEmpregador IdeEmpregador;
  TIdeTransmissor IdeTransmissor;

  // Most events a lot may carry (the lot schema's maxOccurs): MontarXML refuses more before
  // anything is built or sent, even with the schema errors switched off.
  static constexpr int kMaxEventos = 50;

  // The lot document built by the last GerarXML / MontarXML.
  const std::string& XML() const { return FXML; }

  // The identification from Geral: employer by CPF (tiCPF) only when IdEmpregador is not
  // 14 characters long and TipoEmpregador is tePessoaFisica, else by CNPJ; transmitter
  // by CNPJ exactly when IdTransmissor has 14 characters, else by CPF.
  void PreencherIdentificacao();

  // Empties the lot, collects every event of the component's Eventos (see Carregar) and
  // builds and validates the lot (MontarXML).
  void GerarXML(TeSocialGrupo AGrupo);

  // Empties the lot and appends the documents of every event of `eventos`, list after
  // list in the fixed order: S-1000, S-1005; S-1010 .. S-1080; S-2190 .. S-3000;
  // S-1200 .. S-1300; whatever the group, without a limit on the count. An event without
  // a document contributes nothing.
  void Carregar(TEventos& eventos);

  // Appends the documents of every event of each list, in the order given (the lists of
  // the event containers: anything whose items have Evento().XML()).
  template <class... Listas>
  void CarregarListas(Listas&... listas) {
    (
        [&] {
          for (auto& item : listas) LoadFromString(item.Evento().XML());
        }(),
        ...);
  }

  // Appends one item per event document in the text: each part up to and including the
  // next "</eSocial>" (what follows, trimmed, is searched again; text after the last one
  // is ignored). True when the lot is not empty afterwards.
  bool LoadFromString(std::string_view AXMLString);

  // Builds the lot document from the current items and validates it against
  // PathSchemas + "EnvioLoteEventos-v1_1_1.xsd". Invalid: with Geral.ExibirErroSchema
  // (the default) raises EVrexeSocialException "Houve erro na validação do Lote: " + the
  // validator's message; without it the error is dropped and the lot stays as built.
  void MontarXML(TeSocialGrupo AGrupo);

 private:
  TVrexeSocial& FOwner;
  std::string FXML;
};
