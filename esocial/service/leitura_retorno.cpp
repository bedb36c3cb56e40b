/*
 * Implements the plain reading helpers: typed fields read through rCampo on TLeitor's current
 * group, moves between levels, attributes of a start tag, and the root, status and reception
 * checks of a batch answer.
 */
#include "esocial/service/leitura_retorno.h"

#include "esocial/service/resposta_servico.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

namespace leitura_retorno {

std::string Texto(TLeitor& L, std::string_view tag) {
  return L.rCampo(tcStr, tag).AsString();
}

int Inteiro(TLeitor& L, std::string_view tag) {
  return static_cast<int>(L.rCampo(tcInt, tag).AsInteger());
}

double Decimal(TLeitor& L, std::string_view tag, TpcnTipoCampo tipo) {
  return L.rCampo(tipo, tag).AsFloat();
}

double Valor4(TLeitor& L, std::string_view tag) {
  // Read as a two-decimal field, then rounded at the power of ten -4.
  return RoundToPowerOfTen(-4, Decimal(L, tag, tcDe2));
}

TDateTime Data(TLeitor& L, std::string_view tag, TpcnTipoCampo tipo) {
  return L.rCampo(tipo, tag).AsDateTime();
}

bool Extrai(TLeitor& L, int nivel, std::string_view tag, int item) {
  // Present exactly when rExtrai returns non-empty text.
  return !L.rExtrai(nivel, tag, {}, item).empty();
}

void Volta(TLeitor& L, int nivel) {
  L.Grupo = L.Nivel[static_cast<std::size_t>(nivel)];
}

std::string AtributoInicial(TLeitor& L, std::string_view atributo) {
  const std::string grupo = L.Grupo;
  // Cuts Grupo to its start tag: in '<evtX Id="A"><x Id="B">' only '<evtX Id="A">' is searched, so
  // B is never returned; with no '>' the whole group is kept.
  std::size_t fim = grupo.find('>');
  L.Grupo = grupo.substr(0, fim == std::string::npos ? grupo.size() : fim + 1);
  std::string valor = L.rAtributo(atributo).AsString();
  // Restored so later fields see the whole group again.
  L.Grupo = grupo;
  return valor;
}

bool ExtraiRaizDoLote(TLeitor& L, std::string_view raiz, std::string& msgErro) {
  // Whitespace-only text counts as empty.
  if (TrimText(L.Arquivo).empty()) {
    msgErro = MsgRespostaVazia();
    return false;
  }
  if (!Extrai(L, 1, raiz)) {
    msgErro = MsgSemDocumento(raiz);
    return false;
  }
  return true;
}

bool LerStatus(TLeitor& L, int nivel, TStatus& status, bool tempoEstimado) {
  // Presence is tested on the text, since the integer read alone cannot show whether the tag
  // exists.
  const bool temCodigo = !Texto(L, "cdResposta").empty();
  status.cdResposta = Inteiro(L, "cdResposta");
  status.descResposta = Texto(L, "descResposta");
  if (tempoEstimado) status.tempoEstimadoConclusao = Inteiro(L, "tempoEstimadoConclusao");
  // Occurrences are read last, inside the status group of level nivel.
  LerOcorrencias(L, nivel, status.Ocorrencias);
  return temCodigo;
}

void LerDadosRecepcao(TLeitor& L, TDadosRecepcaoLote& dados) {
  dados.dhRecepcao = Data(L, "dhRecepcao", tcDatHor);
  dados.versaoAplicRecepcao = Texto(L, "versaoAplicativoRecepcao");
  dados.Protocolo = Texto(L, "protocoloEnvio");
}

}  // namespace leitura_retorno
