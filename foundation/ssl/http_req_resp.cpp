/*
 * Holds the shared part of the HTTP request object: the Portuguese description of each
 * request_error code and the "Erro: <code> - <text>" message built from it. Execute(DataMsg, Resp)
 * stores the body in Data and then calls the one-argument Execute, which transports such as
 * TVrexCurlReqResp override; the base version only raises. Descricao is virtual, so an override
 * can extend the texts used in every message.
 */
#include "foundation/ssl/http_req_resp.h"

#include "foundation/ssl/request_errors.h"
#include "foundation/util/secure_wipe.h"
#include "foundation/util/text_utils.h"

TVrexWinReqResp::~TVrexWinReqResp() = default;

// An unknown code yields an empty description, so GetWinInetError shows only the number.
std::string TVrexWinReqResp::Descricao(int code) const {
  using namespace request_error;
  switch (code) {
    case kTimeOut:
      return "TimeOut de Requisição";
    case kErroInterno:
      return "Ocorreu um erro interno";
    case kUrlInvalida:
      return "A URL é inválida";
    case kEsquemaNaoSuportado:
      return "O esquema da URL não pôde ser reconhecido ou não é suportado";
    case kNomeNaoResolvido:
      return "O nome do servidor não pode ser resolvido";
    case kCancelada:
      return "A operação foi cancelada";
    case kConexaoFalhou:
      return "Conexão com o Servidor falhou";
    case kConexaoEncerrada:
      return "A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL "
             "incompatível foi encontrado";
    case kConexaoRedefinida:
      return "A conexão com o servidor foi redefinida";
    case kCertificadoForaDaValidade:
      return "A data do certificado do servidor é inválida (expirado ou ainda não válido)";
    case kNomeDoCertificadoDiferente:
      return "O nome no certificado do servidor não confere com o nome do servidor";
    case kRaizNaoConfiavel:
      return "Certificado raiz não é confiável pelo provedor de confiança";
    case kRevogacaoNaoVerificada:
      return "Revogação do Certificado não pode ser verificada porque o servidor de revogação "
             "está offline";
    case kRespostaIninteligivel:
      return "A resposta do servidor não pôde ser interpretada";
    case kCanalSeguro:
      return "Erro relacionado ao Canal Seguro";
    case kCertificadoDoServidor:
      return "Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) "
             "enviado pelo servidor";
    case kCertificadoClienteSemChave:
      return "O contexto para o certificado de cliente SSL não tem uma chave privada associada "
             "a ele. O certificado de cliente pode ter sido importado para o computador sem a "
             "chave privada";
    case kChavePrivadaIndisponivel:
      return "Falha ao obter a Chave Privada do Certificado para comunicação segura";
    default:
      return {};
  }
}

// Calls the virtual Descricao, so an override's text appears here. For kTimeOut the result is
// "Erro: " plus the code's number plus " - TimeOut de Requisição"; an undescribed code gives just
// "Erro: <number>".
std::string TVrexWinReqResp::GetWinInetError(int code) const {
  std::string text = "Erro: " + std::to_string(code);
  std::string descricao = TrimText(Descricao(code));
  if (!descricao.empty()) text += " - " + descricao;
  return text;
}

// Data keeps the body after the call; TDFeHttpWinHttp::Post clears it.
void TVrexWinReqResp::Execute(const std::string& DataMsg, std::string& Resp) {
  Data = DataMsg;
  Execute(Resp);
}

// Raises for any class that does not override the transport, naming that class.
void TVrexWinReqResp::Execute(std::string&) {
  throw EVrexWinReqResp("Metodo \"Execute\" não implementado em " + ClassName());
}
