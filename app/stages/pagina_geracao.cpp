// The "Gerar Arquivos e Enviar" button and the runs of the window's pages.

#include "app/stages/pagina_geracao.h"

#include <map>

#include "app/core/atalhos_registro.h"
#include "app/run/saida_rodada.h"
#include "app/shortcuts/atalho_evento.h"
#include "app/window/janela_rodada.h"
#include "app/window/modo_janela.h"

TResultadoRodada TPaginaGeracao::btnGerarClick() {
  janela_.ChecaSelecionados();
  return ExecutaRodada(janela_.EntradaDaJanela());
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
  if (AtalhoRegistro(modo.iAtalho) && !modo.bEvento_Individual) {
    saida.HabilitaGerar(false);
    return false;
  }
  if (modo.bEvento_Individual) {
    const TEntradaRodada entrada = janela_.EntradaDaJanela();
    const TRecusaEnvio recusa = EnvioRepetido(janela_.DM(), janela_.RegistroLote(), entrada);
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
    if (janela.Modo().iAtalho != entrada.atalho) return std::nullopt;
    // The record as the history now stands is shown, telling nothing its
    // first preparation told.
    return TAtalhoEvento(janela.PreparacaoRegistro())
        .DeNovo()
        .eSocialEvento(TAtalhoEvento::TituloAtalho(entrada.atalho), janela.Controles())
        .encontrado;
  };
}
