// The run's documents in the environment's work folder.

#include "app/run/arquivos_rodada.h"

#include <exception>

#include "app/core/documentos_rodada.h"
#include "app/core/ganchos.h"
#include "app/core/prompt.h"
#include "app/run/ambiente_rodada.h"
#include "foundation/util/text_utils.h"

// Any std::exception from the deletion is logged and told through the prompt, then swallowed so
// the run goes on. The employer id is trimmed before use.
void ApagaXMLs(TAmbienteRodada& ambiente, const std::string& idEmpregador) {
  try {
    ApagaDocumentosDaRodada(ambiente.PastaTrabalho(), TrimText(idEmpregador));
  } catch (const std::exception& e) {
    ambiente.GanchosDoPrograma().Log(std::string("ApagaXMLs: ") + e.what());
    ambiente.Prompt().Informa(
        " Falha ao apagar arquivos XML na pasta DocseSocial e Logsxml. Contate um suporte! ");
  }
}

// There is no handler here, so a failure while archiving reaches the caller.
void ArquivaXMLsProtocolo(TAmbienteRodada& ambiente, const std::string& protocolo) {
  ArquivaDocumentosDoProtocolo(ambiente.PastaTrabalho(), ambiente.PastaEventos(), protocolo);
}
