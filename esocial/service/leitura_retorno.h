#pragma once
// Reading helpers shared by the answer and totalizer readers: typed fields of
// TLeitor's current group, repeated groups, attributes of a start tag and the
// occurrence lists. Internal to esocial/service.

#include <exception>
#include <string>
#include <string_view>

#include "esocial/service/retorno_class.h"
#include "foundation/util/date_time.h"
#include "foundation/xml/leitor.h"

namespace leitura_retorno {

std::string Texto(TLeitor& L, std::string_view tag);
int Inteiro(TLeitor& L, std::string_view tag);
double Decimal(TLeitor& L, std::string_view tag, TpcnTipoCampo tipo = tcDe2);
// A two-decimal amount held with four decimal places (fixed-point amounts).
double Valor4(TLeitor& L, std::string_view tag);
// Raises EConvertError when the content is not a valid date.
TDateTime Data(TLeitor& L, std::string_view tag, TpcnTipoCampo tipo = tcDat);

// A code through its TextToXxx conversion; an absent or unknown code gives the
// enumeration's first value.
template <class E>
E Codigo(TLeitor& L, std::string_view tag, E (*converte)(bool&, const std::string&)) {
  bool ok = false;
  return converte(ok, Texto(L, tag));
}

// The group `tag` (its `item`-th occurrence) of level nivel - 1, made level
// `nivel` and current; false when absent (the current group is then empty).
bool Extrai(TLeitor& L, int nivel, std::string_view tag, int item = 1);

// tpInsc and nrInsc of the current group (ideEmpregador, ideTransmissor, ...).
template <class Inscricao>
void LerInscricao(TLeitor& L, Inscricao& inscricao) {
  inscricao.TpInsc = Codigo(L, "tpInsc", TextToTpInsc);
  inscricao.NrInsc = Texto(L, "nrInsc");
}

// Makes level `nivel` the current group again (after reading groups inside it).
void Volta(TLeitor& L, int nivel);

// Runs ler() with each occurrence of the group `tag` at `nivel` current, in
// document order, until one is missing; one pass over level nivel - 1, which
// ler() must leave as it is.
template <class F>
void ParaCada(TLeitor& L, int nivel, std::string_view tag, F ler) {
  std::size_t posicao = 0;
  while (!L.rExtraiSeguinte(nivel, tag, posicao).empty()) ler();
}

// An attribute ("Id=") of the current group's own start tag only, so that an
// attribute of an inner element is never taken for it.
std::string AtributoInicial(TLeitor& L, std::string_view atributo);

// The "ocorrencias" / "ocorrencia" list inside the group of level `nivel`.
template <class Colecao>
void LerOcorrencias(TLeitor& L, int nivel, Colecao& ocorrencias) {
  if (!Extrai(L, nivel + 1, "ocorrencias")) return;
  ParaCada(L, nivel + 2, "ocorrencia", [&] {
    auto& item = ocorrencias.Add();
    item.Codigo = Inteiro(L, "codigo");
    item.Descricao = Texto(L, "descricao");
    item.Tipo = Inteiro(L, "tipo");
    item.Localizacao = Texto(L, "localizacao");
  });
}

// The batch answer's root `raiz` made level 1. False, with the reason in
// `msgErro`, when the text is empty or its root is another.
bool ExtraiRaizDoLote(TLeitor& L, std::string_view raiz, std::string& msgErro);

// The batch status, its group current at level `nivel`; `tempoEstimado` also
// takes tempoEstimadoConclusao, which only the query answer carries. True when
// the status carries a response code.
bool LerStatus(TLeitor& L, int nivel, TStatus& status, bool tempoEstimado);

// dadosRecepcaoLote, its group current.
void LerDadosRecepcao(TLeitor& L, TDadosRecepcaoLote& dados);

// The frame every totalizer reader (S-5001 ... S-5013) shares around its own
// groups (which the reader empties before): evento.Leitor's text copied into
// XML, Id and MsgErro emptied, the root `raiz` made level 1, its Id taken,
// then ler(L). False, with evento.MsgErro, when the root is missing or
// a value cannot be converted (what was read before stays). A conversion
// failure also goes to `aviso` instead of a dialog, since readers run inside
// the batch query; the message stays in MsgErro, so a failing handler is
// not allowed to fail the answer. Never raises.
template <class Evento, class F>
bool LerTotalizador(Evento& evento, std::string_view raiz, const TOnMensagemRetorno& aviso, F ler) {
  TLeitor& L = evento.Leitor;
  evento.XML = L.Arquivo;
  evento.Id.clear();
  evento.MsgErro.clear();
  try {
    if (!Extrai(L, 1, raiz)) {
      evento.MsgErro = "Documento " + std::string(raiz) + " não encontrado.";
      return false;
    }
    evento.Id = AtributoInicial(L, "Id=");
    ler(L);
    return true;
  } catch (const std::exception& e) {
    evento.MsgErro = e.what();
    if (aviso) {
      try {
        aviso(evento.MsgErro);
      } catch (...) {
      }
    }
    return false;
  }
}

template <class Evento, class F>
bool LerTotalizador(Evento& evento, std::string_view raiz, F ler) {
  return LerTotalizador(evento, raiz, TOnMensagemRetorno{}, ler);
}

}  // namespace leitura_retorno
