// The documents of a run in the company's work folder (DocseSocial), where
// this window's settings put them; the work itself is the core's
// (app/core/documentos_rodada.h).

#include <filesystem>

#include "app/core/documentos_rodada.h"
#include "app/window/frm_esocial.h"
#include "foundation/util/file_utils.h"
#include "foundation/util/text_utils.h"

std::string TfrmeSocial::PastaTrabalho() const {
  return EnsureTrailingBackslash(PastaEmpresa()) + "DocseSocial";
}

std::string TfrmeSocial::PastaEventos() {
  TConfiguracoeseSocial& cfg = VrexeSocial1().Configuracoes();
  return cfg.Arquivos().GetPatheSocial(VrexeSocial1().Agora(), cfg.Geral().IdEmpregador());
}

void TfrmeSocial::ApagaXMLs() {
  try {
    ApagaDocumentosDaRodada(PastaTrabalho(), TrimText(edt_IDEMPREGADO.Text));
  } catch (const std::exception& e) {
    Ganchos().Log(std::string("ApagaXMLs: ") + e.what());
    prompt_.Informa(
        " Falha ao apagar arquivos XML na pasta DocseSocial e Logsxml. Contate um suporte! ");
  }
}

void TfrmeSocial::ArquivaXMLsProtocolo(const std::string& protocolo) {
  ArquivaDocumentosDoProtocolo(PastaTrabalho(), PastaEventos(), protocolo);
}
