#include "esocial/service/ret_envio_lote.h"

#include <exception>

#include "esocial/service/leitura_retorno.h"
#include "esocial/service/resposta_servico.h"
#include "foundation/util/text_utils.h"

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
    if (TrimText(L.Arquivo).empty()) {
      FMsgErro = MsgRespostaVazia();
      return false;
    }
    if (!Extrai(L, 1, kRaiz)) {
      FMsgErro = MsgSemDocumento(kRaiz);
      return false;
    }
    if (Extrai(L, 2, "ideEmpregador")) LerInscricao(L, IdeEmpregador);
    if (Extrai(L, 2, "ideTransmissor")) LerInscricao(L, IdeTransmissor);

    bool temCodigo = false;
    if (Extrai(L, 2, "status")) {
      temCodigo = !Texto(L, "cdResposta").empty();
      Status.cdResposta = Inteiro(L, "cdResposta");
      Status.descResposta = Texto(L, "descResposta");
      LerOcorrencias(L, 2, Status.Ocorrencias);
    }

    if (Extrai(L, 2, "dadosRecepcaoLote")) {
      DadosRecLote.dhRecepcao = Data(L, "dhRecepcao", tcDatHor);
      DadosRecLote.versaoAplicRecepcao = Texto(L, "versaoAplicativoRecepcao");
      DadosRecLote.Protocolo = Texto(L, "protocoloEnvio");
    }

    // Without a code the answer says nothing about the batch: never a success with code 0.
    if (!temCodigo) {
      FMsgErro = MsgSemStatus(kRaiz);
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    FMsgErro = MsgErroLeitura(kRaiz, e.what());
    return false;
  }
}

bool TRetEnvioLote::LerResposta(std::string_view soap) {
  if (TrimText(soap).empty()) {
    Limpar();
    FMsgErro = MsgRespostaVazia();
    return false;
  }
  Leitor.Arquivo = DocumentoDoResultado(soap, kResultadoEnvioLote);
  if (Leitor.Arquivo.empty()) {
    Limpar();
    FMsgErro = MsgSemResultado(kResultadoEnvioLote);
    return false;
  }
  return LerXml();
}
