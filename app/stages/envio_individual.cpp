#include "app/stages/envio_individual.h"
#include "app/run/consulta_protocolo.h"
#include "app/shortcuts/atalho_evento.h"
#include "app/stages/pagina_geracao.h"

#include "app/core/atalhos_registro.h"
#include "app/core/coletor_validacoes.h"
#include "app/window/modo_janela.h"
#include "foundation/util/text_utils.h"

TEnvioIndividual::TEnvioIndividual(const TContextoEtapas& etapas, TRoteiro roteiro)
    : ctx_(etapas), roteiro_(roteiro) {}

TEnvioIndividual::~TEnvioIndividual() {
  if (janelaAntes_) janelaAntes_->Devolve(ctx_.Controles(), loteMostrado_);
}

bool TEnvioIndividual::Envia(TAtalho atalho, const std::string& selecao) {
  TJanelaRodada& janela = ctx_.Rodada();
  // The walk's input, as the window stood before any record was prepared
  // (the pending page: each run as the "Gerar" button takes it; the S-2206
  // step: without the batch page's absence box), under a record's shortcut
  // code (the environment follows it).
  if (!entrada_) entrada_ = janela.EntradaDaJanela(roteiro_ == TRoteiro::Pendencias);
  if (!janelaAntes_) {
    janelaAntes_.emplace(ctx_.Controles());
    const TModoJanela& modo = ctx_.Modo();
    if (modo.registroArmado && AtalhoRegistro(modo.registroArmado->atalho))
      registroAntes_ = {modo.registroArmado->atalho, modo.registroArmado->selecao,
                        ctx_.Controles().btnGerar.Enabled};
    // Each record's run starts from cleared texts: the warnings the press
    // kept before the walk come back when it ends.
    for (const std::string& linha : ctx_.Saida().Linhas(TTextoRodada::Avisos)) avisos_.Add(linha);
  }
  // The record's shortcut code is the walk's: the single-record tab is set
  // to the record it prepares.
  const TRegistroPreparado preparado =
      TAtalhoEvento(ctx_.Atalho()).eSocialEvento(Numero(atalho), selecao, ctx_.Controles());
  const std::string registro = NomeRegistro(Numero(atalho), selecao);
  if (!preparado.encontrado) {
    naoEnviados_.push_back(registro + ": registro não encontrado.");
    ctx_.Progresso().Add(naoEnviados_.back());
    return false;
  }
  // The "Gerar" run of the record: the walk's input with the record's own
  // operation, receipt, rectification, group and exclusion page.
  TEntradaRodada entrada = preparado.EntradaRodada(*entrada_);
  if (roteiro_ == TRoteiro::Pendencias) {
    // The boxes as the "Gerar" button leaves them (one table kind), under
    // the record's group; the run builds the record's event alone.
    TEntradaRodada caixas = *entrada_;
    caixas.MantemPrimeiraTabela();
    caixas.grupo = entrada.grupo;
    janela.MostraSelecao(caixas);
  }
  // The record's shown protocol is its history row's; a run that shows
  // another one (the lot it sent or queried) changes it.
  const std::string protocoloDoRegistro = ctx_.Controles().edProtocolo.Text;
  const TResultadoRodada r = TPaginaGeracao(janela).ExecutaRodada(
      entrada, ctx_.Acionamento() ? ctx_.Acionamento() : &proprio_);
  // The lot a run showed, with the receipt shown beside it (that lot's).
  if (ctx_.Controles().edProtocolo.Text != protocoloDoRegistro)
    loteMostrado_ = {ctx_.Controles().edProtocolo.Text, ctx_.Controles().edRecibo.Text};
  for (const std::string& linha : r.validacoes) linhas_.Add(linha);
  for (const std::string& linha : ctx_.Saida().Linhas(TTextoRodada::Avisos)) avisos_.Add(linha);
  if (!TrimView(r.msgErro).empty()) msgErro_ += r.msgErro;
  const bool enviado = r.enviado && TConsultaProtocolo::RespostaFinal(r.codigoRetorno) &&
                       !r.consulta.LoteRecusado && r.consulta.EventosRejeitados == 0;
  // The run's own line saying why is cleared by the next record's run.
  if (!enviado)
    naoEnviados_.push_back(registro + ": não enviado" +
                           (r.envioRepetido.empty() ? "." : ": " + r.envioRepetido + "."));
  return enviado;
}

bool TEnvioIndividual::Interrompido() const {
  return (ctx_.Acionamento() ? *ctx_.Acionamento() : proprio_).interrompido;
}

bool TEnvioIndividual::Conclui() {
  // The single-record tab without a record.
  TModoJanela& modo = ctx_.Modo();
  modo.registroArmado.reset();
  modo.iAtalho = Numero(TAtalho::Nenhum);
  TLinhas& validacoes = ctx_.LinhasValidacao();
  validacoes.Clear();
  for (const std::string& linha : linhas_) validacoes.Add(linha);
  ctx_.Validacoes().DefineTexto(msgErro_);
  TSaidaRodada& saida = ctx_.Saida();
  TLinhas& avisos = saida.Linhas(TTextoRodada::Avisos);
  avisos.Clear();
  for (const std::string& linha : avisos_) avisos.Add(linha);
  // The batch step's records are in the batch's own closing lines.
  if (roteiro_ == TRoteiro::Pendencias)
    for (const std::string& linha : naoEnviados_) Avisa(saida, linha);
  if (janelaAntes_) janelaAntes_->Devolve(ctx_.Controles(), loteMostrado_);
  janelaAntes_.reset();
  if (!registroAntes_) return false;
  // The window's own record: the walk's runs wrote receipts into the tables
  // its preparation reads, as settling does.
  const TRegistroDaJanela antes = *registroAntes_;
  registroAntes_.reset();
  TEstadoJanela& controles = ctx_.Controles();
  const TRegistroPreparado r =
      TAtalhoEvento(ctx_.Atalho()).DeNovo().eSocialEvento(antes.atalho, antes.selecao, controles);
  if (!antes.gerar) controles.btnGerar.Enabled = false;
  return r.encontrado;
}
