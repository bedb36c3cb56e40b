#include "foundation/ssl/http_req_resp.h"

#include "foundation/util/secure_wipe.h"
#include "foundation/util/text_utils.h"

TVrexWinReqResp::~TVrexWinReqResp() {
  SecureWipe(ProxyPass);
}

std::string TVrexWinReqResp::Descricao(int code) const {
  switch (code) {
    case 12002:
      return "TimeOut de Requisição";
    case 12004:
      return "Ocorreu um erro interno";
    case 12005:
      return "A URL é inválida";
    case 12006:
      return "O esquema da URL não pôde ser reconhecido ou não é suportado";
    case 12007:
      return "O nome do servidor não pode ser resolvido";
    case 12017:
      return "A operação foi cancelada";
    case 12029:
      return "Conexão com o Servidor falhou";
    case 12030:
      return "A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL "
             "incompatível foi encontrado";
    case 12031:
      return "A conexão com o servidor foi redefinida";
    case 12037:
      return "A data do certificado do servidor é inválida (expirado ou ainda não válido)";
    case 12038:
      return "O nome no certificado do servidor não confere com o nome do servidor";
    case 12045:
      return "Certificado raiz não é confiável pelo provedor de confiança";
    case 12057:
      return "Revogação do Certificado não pode ser verificada porque o servidor de revogação "
             "está offline";
    case 12152:
      return "A resposta do servidor não pôde ser interpretada";
    case 12157:
      return "Erro relacionado ao Canal Seguro";
    case 12175:
      return "Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) "
             "enviado pelo servidor";
    case 12185:
      return "O contexto para o certificado de cliente SSL não tem uma chave privada associada "
             "a ele. O certificado de cliente pode ter sido importado para o computador sem a "
             "chave privada";
    case 12186:
      return "Falha ao obter a Chave Privada do Certificado para comunicação segura";
    default:
      return {};
  }
}

std::string TVrexWinReqResp::GetWinInetError(int code) const {
  std::string text = "Erro: " + std::to_string(code);
  std::string descricao = TrimText(Descricao(code));
  if (!descricao.empty()) text += " - " + descricao;
  return text;
}

void TVrexWinReqResp::Execute(const std::string& DataMsg, std::string& Resp) {
  Data = DataMsg;
  Execute(Resp);
}

void TVrexWinReqResp::Execute(std::string&) {
  throw EVrexWinReqResp("Metodo \"Execute\" não implementado em " + ClassName());
}
