// The "Gerar Arquivos e Enviar" button and the runs of the window's pages.

#include "app/stages/pagina_geracao.h"

#include <map>
#include <optional>

#include "app/core/atalhos_registro.h"
#include "app/core/prompt.h"
#include "app/run/saida_rodada.h"
#include "app/shortcuts/atalho_evento.h"
#include "app/window/janela_rodada.h"
#include "app/window/modo_janela.h"
#include "foundation/util/text_utils.h"

TResultadoRodada TPaginaGeracao::btnGerarClick() {
  janela_.ChecaSelecionados();
  if (!RegistroDoMesDaJanela()) return {};
  return ExecutaRodada(janela_.EntradaDaJanela());
}

bool TPaginaGeracao::RegistroDoMesDaJanela() {
  if (!janela_.Modo().registroArmado || janela_.Modo().registroArmado->mesFolha.empty())
    return true;
  const TRegistroArmado armado = *janela_.Modo().registroArmado;
  const TPaginaIndividual pagina = janela_.PaginaIndividual();
  TEstadoJanela& controles = pagina.ParaPreparacao();
  const std::string mes = TrimText(pagina.edt_MES_FOLHA().Text);
  const bool anual = pagina.cbbPerApur().ItemIndex == 1;
  if (mes == TrimText(armado.mesFolha) && (!armado.apuracaoAnual || *armado.apuracaoAnual == anual))
    return true;
  const std::string nome = armado.Nome();
  std::string motivo;
  if (armado.periodoProprio) {
    motivo = nome + ": o registro é do período " + armado.mesFolha + ", não do Mês da Folha " +
             mes + ": nada é enviado. Volte o Mês da Folha para " + armado.mesFolha +
             " para enviá-lo.";
  } else {
    // Prepared again for the box's month and kind, telling nothing its
    // first preparation told: shown and armed when that month has it (the
    // press sends it); otherwise the record stays as it was prepared.
    TAtalhoEvento atalho(janela_.PreparacaoRegistro());
    atalho.DeNovo();
    const TEntradaPreparacao entrada = TAtalhoEvento::EntradaPreparacao(controles);
    std::optional<TRegistroPreparado> r;
    try {
      r = atalho.Prepara(armado.atalho, armado.selecao, entrada);
    } catch (const std::exception&) {
      // What went wrong is shown as every preparation's failure is.
      atalho.eSocialEvento(armado.atalho, armado.selecao, controles);
      return false;
    }
    if (r->encontrado) {
      atalho.MostraRegistro(TAtalhoEvento::TituloAtalho(armado.atalho), *r, controles);
      return true;
    }
    motivo = nome + ": sem movimento no Mês da Folha " + mes + (anual ? " (anual)" : "") +
             ": nada é enviado. O registro preparado segue o de " + armado.mesFolha + ".";
  }
  Avisa(janela_.Saida(), motivo);
  janela_.Prompt().Informa(motivo);
  return false;
}

TResultadoRodada TPaginaGeracao::ExecutaRodada(const TEntradaRodada& entrada,
                                               TAcionamento* acionamento) {
  const TResultadoRodada r =
      TGeracaoEnvio(janela_, PreparacaoDaJanela(janela_)).ExecutaRodada(entrada, acionamento);
  janela_.MostraConstrucao(r);
  if (r.iniciada) {
    // Where its walk stopped, for the next press of the kind; after a walk
    // that reached the end the next press starts from the first row.
    std::map<TConstrutor, uint32_t>& paradas = janela_.Modo().paradasPercurso;
    for (TConstrutor tipo : entrada.tipos) paradas.erase(tipo);
    if (r.paradaPercurso && !r.paradaPercurso->fim)
      paradas[r.paradaPercurso->tipo] = r.paradaPercurso->linha;
  }
  return r;
}

bool TPaginaGeracao::DevolveGerar() {
  TSaidaRodada& saida = janela_.Saida();
  const TModoJanela& modo = janela_.Modo();
  // A tab set to a record it did not find arms nothing.
  if (AtalhoRegistro(modo.iAtalho) && !modo.registroArmado) {
    saida.HabilitaGerar(false);
    return false;
  }
  if (modo.registroArmado) {
    const TEntradaRodada entrada = janela_.EntradaDaJanela();
    const TRecusaEnvio recusa = EnvioRepetido(janela_.Historico(), janela_.RegistroLote(), entrada);
    if (recusa.Recusado()) {
      saida.HabilitaGerar(false);
      Avisa(saida, recusa.texto);
      return false;
    }
  }
  saida.HabilitaGerar(true);
  return true;
}

TGeracaoEnvio::TPreparaDeNovo TPaginaGeracao::PreparacaoDaJanela(TJanelaRodada& janela) {
  return [&janela](const TEntradaRodada& entrada) -> std::optional<bool> {
    if (!entrada.registroArmado || janela.Modo().iAtalho != entrada.registroArmado->atalho)
      return std::nullopt;
    // The record as the history now stands is shown, telling nothing its
    // first preparation told; a lot settled may have sent it (used up).
    const TRegistroArmado& armado = *entrada.registroArmado;
    const TRegistroPreparado r =
        TAtalhoEvento(janela.PreparacaoRegistro())
            .PreparaDeNovo(armado.atalho, armado.selecao, armado.codigoHistorico,
                           janela.PaginaIndividual().ParaPreparacao());
    return r.encontrado && !r.usado;
  };
}
