#pragma once
// How a failed libcurl request is told: the step it failed at (which opens the message)
// and the request error code (request_errors.h) that stands for curl's result.

#include <curl/curl.h>

// The step at which a request failed, for the message.
enum class TEtapaRequisicao { Conectar, Enviar, DadosEnviados, Receber, Ler };

// "Falha ao conectar no Host. Erro:", "Falha Recebendo Dados. Erro:", ...
const char* TextoDaEtapa(TEtapaRequisicao etapa);

struct TFalhaRequisicao {
  int codigo;
  TEtapaRequisicao etapa;
};

// The error code of curl's `resultado`, and the step the message names: `etapa` (where
// the transfer stood) unless the result itself says the connection or the TLS handshake
// failed. `verificacaoTLS` is the OpenSSL verify result of the server's certificate.
TFalhaRequisicao TraduzirFalhaCurl(CURLcode resultado, long verificacaoTLS, TEtapaRequisicao etapa);
