#pragma once
// The request error codes of the HTTP transport. They are the platform's request error
// numbers, which callers and logs know, whatever library carries the request;
// TVrexWinReqResp::Descricao gives the text of each.

namespace request_error {

inline constexpr int kTimeOut = 12002;
inline constexpr int kErroInterno = 12004;
inline constexpr int kUrlInvalida = 12005;
inline constexpr int kEsquemaNaoSuportado = 12006;
inline constexpr int kNomeNaoResolvido = 12007;
inline constexpr int kCancelada = 12017;
inline constexpr int kConexaoFalhou = 12029;
inline constexpr int kConexaoEncerrada = 12030;
inline constexpr int kConexaoRedefinida = 12031;
inline constexpr int kCertificadoForaDaValidade = 12037;
inline constexpr int kNomeDoCertificadoDiferente = 12038;
inline constexpr int kRaizNaoConfiavel = 12045;
inline constexpr int kRevogacaoNaoVerificada = 12057;
inline constexpr int kRespostaIninteligivel = 12152;
inline constexpr int kCanalSeguro = 12157;
inline constexpr int kCertificadoDoServidor = 12175;
inline constexpr int kCertificadoClienteSemChave = 12185;
inline constexpr int kChavePrivadaIndisponivel = 12186;

// Failures that happen before a request can reach the server: no name, no connection,
// no secure channel (its certificates refused on either side). A time-out or a
// connection closed is not among them: the request may have gone out.
inline bool NuncaChegouAoServidor(int codigo) {
  switch (codigo) {
    case kUrlInvalida:
    case kEsquemaNaoSuportado:
    case kNomeNaoResolvido:
    case kConexaoFalhou:
    case kCertificadoForaDaValidade:
    case kNomeDoCertificadoDiferente:
    case kRaizNaoConfiavel:
    case kRevogacaoNaoVerificada:
    case kCanalSeguro:
    case kCertificadoDoServidor:
    case kCertificadoClienteSemChave:
    case kChavePrivadaIndisponivel:
      return true;
    default:
      return false;
  }
}

}  // namespace request_error
