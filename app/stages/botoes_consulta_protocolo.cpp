// The query buttons: their page's controls read and written here, the query
// loop run over the window's environment.

#include "app/stages/botoes_consulta_protocolo.h"

#include <exception>
#include <string>

#include "app/core/dm_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/linhas.h"
#include "app/core/prompt.h"
#include "app/run/arquivos_rodada.h"
#include "app/run/consulta_protocolo.h"
#include "app/window/janela_rodada.h"
#include "app/window/modo_janela.h"
#include "esocial/events/eventos.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/text_utils.h"

void TBotoesConsultaProtocolo::PreparaJanelaConsulta() {
  TSaidaRodada& saida = janela_.Saida();
  janela_.VrexeSocial1().Eventos().Clear();
  saida.MostraAguarde(false);
  saida.Linhas(TTextoRodada::Aguarde).Clear();
  saida.Linhas(TTextoRodada::RetornoConsulta).Clear();
  saida.Linhas(TTextoRodada::Status).Clear();
}

void TBotoesConsultaProtocolo::BtnConsultaProtocoloClick() {
  const TPaginaConsulta j = janela_.PaginaConsulta();
  if (TrimView(j.edProtocolo().Text).empty()) {
    janela_.Prompt().Informa(" Protocolo não informado! ");
    return;
  }
  try {
    janela_.Modo().bGerandoLote = false;
    PreparaJanelaConsulta();
    ApagaXMLs(janela_, j.edt_IDEMPREGADO().Text);
    // The run's loop; the marks its answers clear are their events' records'
    // alone, whatever record the single-record tab is set to.
    TConsultaProtocolo(janela_, acionamento_).ConsultaProtocoloAguarde(j.edProtocolo().Text);
  } catch (const std::exception& e) {
    janela_.Saida().HabilitaFecharAguarde();
    janela_.Saida().MostraErro(e);
  }
}

void TBotoesConsultaProtocolo::Btn2_ConsultaprotocoloClick() {
  xbase::TTable& historico = janela_.DM().adst_ES_HIST();
  janela_.PaginaConsulta().edProtocolo().Text =
      historico.Eof() ? std::string() : historico.FieldByName("PROTOCOLO").AsString();
  BtnConsultaProtocoloClick();
  janela_.Saida().ExibeXMLs();
}

void TBotoesConsultaProtocolo::btn_Consulta_Protocolo_loteClick() {
  const TPaginaConsulta j = janela_.PaginaConsulta();
  if (j.check_Somente_Validar().Checked) return;
  TModoJanela& modo = janela_.Modo();
  TSaidaRodada& saida = janela_.Saida();
  TLinhas& aguarde = saida.Linhas(TTextoRodada::Aguarde);
  TLinhas& retornos = saida.Linhas(TTextoRodada::RetornoConsulta);
  // The window in its batch mode while the protocols are queried, as it was
  // afterwards; the loops are the batch's (quiet), in the press lent or in
  // one of their own.
  struct TModoLote {
    bool& modo;
    const bool antes;
    ~TModoLote() { modo = antes; }
  } modoLote{modo.bGerandoLote, modo.bGerandoLote};
  modo.bGerandoLote = true;
  TAcionamento proprio;
  TAcionamento& acionamento = acionamento_ ? *acionamento_ : proprio;
  struct TEmLote {
    bool& emLote;
    const bool antes;
    ~TEmLote() { emLote = antes; }
  } emLote{acionamento.emLote, acionamento.emLote};
  acionamento.emLote = true;
  PreparaJanelaConsulta();
  j.btn_Consulta_Protocolo_lote().Enabled = false;
  TLinhas coletado;
  try {
    ApagaXMLs(janela_, j.edt_IDEMPREGADO().Text);
    j.mm_Lote().Lines.Clear();
    acionamento.consulta = {};
    TConsultaProtocolo consulta(janela_, &acionamento);
    for (const std::string& protocolo : consulta.ProtocolosPendentes()) {
      saida.MostraProtocolo(protocolo);
      aguarde.Add("Protocolo: " + protocolo);
      // Only what this protocol's answers added.
      const int inicio = retornos.Count();
      consulta.Consulta_Protocolo_Lote(protocolo, false);
      for (int i = inicio; i < retornos.Count(); ++i) {
        j.mm_Lote().Lines.Add(retornos[i]);
        coletado.Add(retornos[i]);
      }
      aguarde.Add("- - - - - - - - - - ");
      janela_.GanchosDoPrograma().Processa();
      janela_.GanchosDoPrograma().Espera(200);
      saida.TrazAguardeFrente();
    }
  } catch (const std::exception& e) {
    saida.MostraErro(e);
  }
  retornos.Clear();
  retornos.Add("Consulta Lote: ");
  for (const std::string& linha : coletado) retornos.Add(linha);
  retornos.Add("");
  retornos.Add("Consulta Lote Finalizada: ");
  saida.MostraPaginaConsulta();
  saida.EscondeAguarde();
  j.btn_Consulta_Protocolo_lote().Enabled = true;
}
