/*
 * Sends chosen records one at a time through the shared eSocial window and keeps their outcome
 * across calls. Envia points the window at one record, lets the event preparation find it, runs
 * the generation and keeps the validation lines, error text and unsent records. Conclui is called
 * after the last Envia: it clears the window's individual-record state and writes the gathered
 * lines back.
 */
#include "app/stages/registro_individual.h"
#include "app/run/consulta_protocolo.h"
#include "app/run/geracao_envio.h"
#include "app/shortcuts/atalho_evento.h"

#include "app/window/frm_esocial.h"
#include "foundation/util/text_utils.h"

TEnvioIndividual::TEnvioIndividual(TfrmeSocial& frm, TRoteiro roteiro)
    : frm_(frm), roteiro_(roteiro) {}

bool TEnvioIndividual::Envia(TAtalho atalho, const std::string& selecao) {
  TfrmeSocial& f = frm_;
  f.iAtalho = Numero(atalho);
  f.bEvento_Individual = true;
  f.mSelecao1 = selecao;
  const std::string titulo = TAtalhoEvento::TituloAtalho(f.iAtalho);
  TAtalhoEvento(f).eSocialEvento(titulo);
  const std::string registro = titulo + " " + selecao;
  // The preparation clears bEvento_Individual when it finds no record, so the flag set true above
  // tells found from not found.
  if (!f.bEvento_Individual) {
    naoEnviados_.push_back(registro + ": registro não encontrado.");
    f.frmAguarde.Memo1.Lines.Add(naoEnviados_.back());
    return false;
  }
  // The "Gerar" run of the record as the preparation left the controls.
  TEntradaRodada entrada = f.EntradaDaJanela(roteiro_ == TRoteiro::Pendencias);
  if (roteiro_ == TRoteiro::Pendencias) {
    entrada.MantemPrimeiraTabela();
    f.MostraSelecao(entrada);
  }
  const TResultadoRodada r = TGeracaoEnvio(f).ExecutaRodada(entrada);
  for (const std::string& linha : r.validacoes) linhas_.Add(linha);
  if (!TrimView(r.msgErro).empty()) msgErro_ += r.msgErro;
  // A record counts as sent only when the lot went, the query code is a final answer, the lot was
  // not refused and none of its events was rejected.
  const bool enviado = r.enviado && TConsultaProtocolo::RespostaFinal(r.codigoRetorno) &&
                       !r.consulta.LoteRecusado && r.consulta.EventosRejeitados == 0;
  if (!enviado) naoEnviados_.push_back(registro + ": não enviado.");
  return enviado;
}

void TEnvioIndividual::Conclui() {
  TfrmeSocial& f = frm_;
  f.bEvento_Individual = false;
  f.iAtalho = Numero(TAtalho::Nenhum);
  f.memo_Validacoes.Lines.Clear();
  for (const std::string& linha : linhas_) f.memo_Validacoes.Lines.Add(linha);
  f.sMsgErro = msgErro_;
  for (const std::string& linha : naoEnviados_) f.frmAguarde.Memo1.Lines.Add(linha);
}
