#pragma once
// Saving the totalizers of a batch query answer, one file each, named after
// the event Id and the totalizer type ("ID1123...-S5001.xml"). Both parts come
// from the server's answer, so a name is built only from an Id of the form
// "ID" + 34 digits and a type of the form "S" + 4 digits: no other text can
// reach a file name.

#include <functional>
#include <string>
#include <string_view>

#include "esocial/service/ret_consulta_lote.h"
#include "esocial/service/retorno_class.h"

class TVrexDFe;

// IdEvento + "-" + tipo + ".xml"; empty when either is not of its form.
std::string NomeArquivoTotalizador(std::string_view IdEvento, std::string_view tipo);

// Writes one totalizer document under a checked bare file name; true when written.
using TGravarTotalizador =
    std::function<bool(const std::string& NomeArquivo, const std::string& XML)>;

// Hands every totalizer with a document to Gravar, in answer order, and returns
// how many were written. A totalizer whose name cannot be built is not saved: Aviso (when
// set) gets a message naming it. Errors of Gravar propagate.
int SalvarTotalizadores(const TRetConsultaLote& Ret, const TGravarTotalizador& Gravar,
                        const TOnMensagemRetorno& Aviso = {});

// The same through Dono.GravarNaPasta (Pasta, else Arquivos.PathSalvar; the
// document is UTF-8): the component's saving, errors and log. The files are written as
// one batch: after a crash each holds its old content or its whole new one.
int SalvarTotalizadores(const TRetConsultaLote& Ret, TVrexDFe& Dono, const std::string& Pasta = "",
                        const TOnMensagemRetorno& Aviso = {});
