/*
 * Turns a libcurl failure into this program's request error code and the step its message opens
 * with. Results about name resolution or connecting always name the Conectar step. Results from
 * the TLS handshake name Enviar. Everything else keeps the step where the transfer stood.
 */
#include "foundation/ssl/curl_failure.h"

#include <openssl/x509_vfy.h>

#include "foundation/ssl/request_errors.h"

using namespace request_error;

const char* TextoDaEtapa(TEtapaRequisicao etapa) {
  switch (etapa) {
    case TEtapaRequisicao::Conectar:
      return "Falha ao conectar no Host. Erro:";
    case TEtapaRequisicao::Enviar:
      // Unlike the other steps, this text ends in a line break instead of "Erro:".
      return "Falha no Envio da Requisição.\r\n";
    case TEtapaRequisicao::DadosEnviados:
      return "Falha Enviando Dados. Erro:";
    case TEtapaRequisicao::Receber:
      return "Falha Recebendo Dados. Erro:";
    default:
      return "Falha Lendo dados. Erro:";
  }
}

namespace {

// The server's certificate failed verification: why, as a request error code.
int CodigoDaVerificacao(long verificacao) {
  // Only called for CURLE_PEER_FAILED_VERIFICATION. X509_V_OK here means OpenSSL accepted the
  // chain and only curl's host-name check failed.
  if (verificacao == X509_V_ERR_CERT_HAS_EXPIRED || verificacao == X509_V_ERR_CERT_NOT_YET_VALID)
    return kCertificadoForaDaValidade;
  // curl's own name check leaves "unspecified" behind.
  if (verificacao == X509_V_OK || verificacao == X509_V_ERR_UNSPECIFIED ||
      verificacao == X509_V_ERR_HOSTNAME_MISMATCH || verificacao == X509_V_ERR_IP_ADDRESS_MISMATCH)
    return kNomeDoCertificadoDiferente;
  // Any other verify result (an unknown issuer or a broken chain, say) is reported as an untrusted
  // root.
  return kRaizNaoConfiavel;
}

}  // namespace

TFalhaRequisicao TraduzirFalhaCurl(CURLcode resultado, long verificacaoTLS,
                                   TEtapaRequisicao etapa) {
  switch (resultado) {
    case CURLE_UNSUPPORTED_PROTOCOL:
      return {kEsquemaNaoSuportado, etapa};
    case CURLE_URL_MALFORMAT:
      return {kUrlInvalida, etapa};
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
      // Failing to resolve the proxy or the host is reported as a connect-step failure, whatever
      // `etapa` says.
      return {kNomeNaoResolvido, TEtapaRequisicao::Conectar};
    case CURLE_COULDNT_CONNECT:
      return {kConexaoFalhou, TEtapaRequisicao::Conectar};
    case CURLE_OPERATION_TIMEDOUT:
      return {kTimeOut, etapa};
    case CURLE_SSL_CONNECT_ERROR:
      return {kCanalSeguro, TEtapaRequisicao::Enviar};
    case CURLE_PEER_FAILED_VERIFICATION:
      return {CodigoDaVerificacao(verificacaoTLS), TEtapaRequisicao::Enviar};
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CIPHER:
      return {kCertificadoDoServidor, TEtapaRequisicao::Enviar};
    case CURLE_SSL_CERTPROBLEM:
      // This is also what TCurlTransfer::ContextoSSL returns when the client certificate or key
      // cannot be set or do not match.
      return {kChavePrivadaIndisponivel, TEtapaRequisicao::Enviar};
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    // A kept connection the server had closed: curl does not send the request
    // again by itself (a lot must not go out twice behind the caller's back).
    case CURLE_SEND_FAIL_REWIND:
      return {kConexaoEncerrada, etapa};
    case CURLE_WEIRD_SERVER_REPLY:
      return {kRespostaIninteligivel, etapa};
    default:
      // This includes the write error curl raises when TCurlTransfer::Escrever refuses an answer
      // that is too big.
      return {kErroInterno, etapa};
  }
}
