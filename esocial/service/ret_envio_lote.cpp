/*
 * Reads the send-batch answer. LerResposta takes the document out of the SOAP answer into
 * Leitor.Arquivo and calls LerXml. LerXml empties the record, has ExtraiRaizDoLote check the root,
 * reads the batch groups at level 2, and fails when no status code was found.
 */
#include "esocial/service/ret_envio_lote.h"

#include <exception>

#include "esocial/service/leitura_retorno.h"
#include "esocial/service/resposta_servico.h"

using namespace leitura_retorno;

namespace {

constexpr std::string_view kRaiz = "retornoEnvioLoteEventos";

}  // namespace

void TRetEnvioLote::Limpar() {
  IdeEmpregador = {};
  IdeTransmissor = {};
  Status = {};
  DadosRecLote = {};
  FMsgErro.clear();
}

bool TRetEnvioLote::LerXml() {
  Limpar();
  TLeitor& L = Leitor;
  try {
    if (!ExtraiRaizDoLote(L, kRaiz, FMsgErro)) return false;
    if (Extrai(L, 2, "ideEmpregador")) LerInscricao(L, IdeEmpregador);
    if (Extrai(L, 2, "ideTransmissor")) LerInscricao(L, IdeTransmissor);

    bool temCodigo = false;
    // The last argument is false here, while the query reader passes true.
    if (Extrai(L, 2, "status")) temCodigo = LerStatus(L, 2, Status, false);
    if (Extrai(L, 2, "dadosRecepcaoLote")) LerDadosRecepcao(L, DadosRecLote);

    // Without a code the answer says nothing about the batch: never a success with code 0.
    if (!temCodigo) {
      FMsgErro = MsgSemStatus(kRaiz);
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    // Any std::exception becomes MsgErro, so LerXml never raises.
    FMsgErro = MsgErroLeitura(kRaiz, e.what());
    return false;
  }
}

bool TRetEnvioLote::LerResposta(std::string_view soap) {
  std::string erro;
  if (!DocumentoDaResposta(soap, kResultadoEnvioLote, Leitor.Arquivo, erro)) {
    // A failed unwrap empties the record, so no data of an earlier answer remains.
    Limpar();
    FMsgErro = erro;
    return false;
  }
  return LerXml();
}
