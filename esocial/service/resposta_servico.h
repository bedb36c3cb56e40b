#pragma once
// The eSocial answer document inside a SOAP answer of the batch services, and
// the messages the readers give for answers that cannot be read.

#include <string>
#include <string_view>

// SOAP result elements of the two services.
inline constexpr std::string_view kResultadoEnvioLote = "EnviarLoteEventosResult";
inline constexpr std::string_view kResultadoConsultaLote = "ConsultarLoteEventosResult";

// The content of the element `elemento` of `soap` (letter case ignored, with
// any namespace prefix, "ns2:" say), trimmed. The service may embed the answer
// document as XML or escape it as text ("&lt;eSocial ..."): escaped content is
// decoded once, embedded content is returned unchanged (decoding it would turn
// the document's own "&amp;" and "&lt;" into markup). Comments and processing
// instructions of the answer are never searched, and CDATA content counts as
// escaped text (texto_para_leitura.h); an answer with a DOCTYPE raises
// EVrexDFeException. Empty when the element is missing or empty.
std::string DocumentoDoResultado(std::string_view soap, std::string_view elemento);

// The answer document of the SOAP answer `soap` (see DocumentoDoResultado)
// into `documento`. False, with the reason in `msgErro`, when `soap` is empty
// (`documento` is then left as it was), carries no document in `elemento` or
// is refused.
bool DocumentoDaResposta(std::string_view soap, std::string_view elemento, std::string& documento,
                         std::string& msgErro);

// Why an answer could not be read.
std::string MsgRespostaVazia();
std::string MsgSemResultado(std::string_view elemento);
std::string MsgSemDocumento(std::string_view raiz);
std::string MsgSemStatus(std::string_view raiz);
std::string MsgErroLeitura(std::string_view raiz, std::string_view causa);
