/*
 * Sends records one at a time through the eSocial window and gathers what each send leaves behind.
 * Envia fills the window's single-record fields, runs its preparation and generate handler, and
 * keeps the validation lines, error text and not-sent notes across calls. Conclui runs once after
 * the last Envia: it clears the single-record state and writes everything gathered back to the
 * window.
 */
#include "app/registro_individual.h"

#include "app/frm_esocial.h"
#include "foundation/util/text_utils.h"

TEnvioIndividual::TEnvioIndividual(TfrmeSocial& frm) : frm_(frm) {}

bool TEnvioIndividual::Envia(TAtalho atalho, const std::string& selecao) {
  TfrmeSocial& f = frm_;
  f.iAtalho = Numero(atalho);
  f.bEvento_Individual = true;
  f.mSelecao1 = selecao;
  const std::string titulo = TfrmeSocial::TituloAtalho(f.iAtalho);
  f.eSocialEvento(titulo);
  const std::string registro = titulo + " " + selecao;
  // bEvento_Individual was set true above, so a false value here means eSocialEvento reset it
  // because the record was not found; btnGerarClick is then skipped.
  if (!f.bEvento_Individual) {
    naoEnviados_.push_back(registro + ": registro não encontrado.");
    f.frmAguarde.Memo1.Lines.Add(naoEnviados_.back());
    return false;
  }
  f.btnGerarClick();
  for (const std::string& linha : f.memo_Validacoes.Lines) linhas_.Add(linha);
  if (!TrimView(f.sMsgErro).empty()) msgErro_ += f.sMsgErro;
  const int codigo = f.sCodRetorno_ConsultaProtocolo;
  // A return code of 0 or 101 counts as no answer from the protocol query, so the record is
  // reported as not sent.
  const bool respondido = codigo != 0 && codigo != 101;
  const bool enviado = f.eEnvioueSocial && respondido && !f.Resultado.LoteRecusado &&
                       f.Resultado.EventosRejeitados == 0;
  if (!enviado) naoEnviados_.push_back(registro + ": não enviado.");
  return enviado;
}

void TEnvioIndividual::Conclui() {
  TfrmeSocial& f = frm_;
  f.bEvento_Individual = false;
  f.iAtalho = Numero(TAtalho::Nenhum);
  // The memo is cleared and refilled from linhas_, so it ends up holding the lines of every Envia
  // call, not just the last.
  f.memo_Validacoes.Lines.Clear();
  for (const std::string& linha : linhas_) f.memo_Validacoes.Lines.Add(linha);
  f.sMsgErro = msgErro_;
  for (const std::string& linha : naoEnviados_) f.frmAguarde.Memo1.Lines.Add(linha);
}
