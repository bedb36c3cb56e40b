// The command line's shortcut code applied at the first showing: which page
// opens, which batch group is preset and which record is prepared (and
// prepared again once the first activation settled the lots left
// unsettled).

#include "app/core/atalhos_registro.h"
#include "app/run/remessa_lote.h"
#include "app/shortcuts/atalho_evento.h"
#include "app/startup/inicio_programa.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

void TInicioPrograma::AplicaAtalhoInicial() {
  const TAtalho a = frm_.Atalho();
  if (a == TAtalho::PaginaTabelas) {
    frm_.PagCont_Eventos[frm_.peEnvioLote].TabVisible = true;
    frm_.PagCont_Eventos[frm_.peTabelas].TabVisible = true;
    frm_.PagCont_Eventos.ActivePageIndex = frm_.peTabelas;
    frm_.rdgGrupo.ItemIndex = DadosAtalho(modo_.iAtalho)->grupo;
  } else if (a == TAtalho::PaginaNaoPeriodicos) {
    frm_.rdgGrupo.ItemIndex = DadosAtalho(modo_.iAtalho)->grupo;
    frm_.PagCont_Eventos[frm_.peNaoPeriodicos].TabVisible = true;
    frm_.PagCont_Eventos.ActivePageIndex = frm_.peNaoPeriodicos;
  } else if (a == TAtalho::PaginaPeriodicos) {
    frm_.rdgGrupo.ItemIndex = DadosAtalho(modo_.iAtalho)->grupo;
    frm_.PagCont_Eventos[frm_.pePeriodicos].TabVisible = true;
    frm_.PagCont_Eventos.ActivePageIndex = frm_.pePeriodicos;
  } else if (AtalhoRegistro(modo_.iAtalho)) {
    // A shortcut that names a record: its preparation sets the group too.
    registroInicial_ =
        TAtalhoEvento(frm_).eSocialEvento(TAtalhoEvento::TituloAtalho(modo_.iAtalho), frm_);
  } else if (SoConsultaProtocolo(a)) {
    if (a == TAtalho::ConsultaProtocoloProducao)
      ganchos_.Log("Atalho 81: consulta no ambiente de produção");
    int64_t codigo = 0;
    xbase::TTable& h = dm_.adst_ES_HIST();
    if (TryTextToInt(TrimText(modo_.mSelecao1), codigo) &&
        h.Locate({"COD_REG"}, {xbase::TValue(static_cast<double>(codigo))})) {
      frm_.rdgOperacao.Enabled = false;
      frm_.btnGerar.Visible = false;
      ganchos_.Processa();
      frm_.edProtocolo.Text = TrimText(h.FieldByName("PROTOCOLO").AsString());
    } else {
      prompt_.Informa("Registro não encontrado :" + modo_.mSelecao1);
    }
  } else if (a == TAtalho::PaginaConsultaProtocolo) {
    frm_.rdgOperacao.Enabled = false;
    frm_.btnGerar.Visible = false;
    frm_.PagCont_Eventos[frm_.peConsultaProtocolo].TabVisible = true;
    frm_.PagCont_Eventos.ActivePageIndex = frm_.peConsultaProtocolo;
    dm_.adst_ES_HIST().Last();
    frm_.panel_DadosAdicionais.Visible = false;
  } else if (a == TAtalho::PaginaEnvioLote) {
    frm_.PagCont_Eventos[frm_.peEnvioLote].TabVisible = true;
    frm_.PagCont_Eventos.ActivePageIndex = frm_.peEnvioLote;
    frm_.btnGerar.Visible = false;
  }
}

bool TInicioPrograma::RegistroAntesDosLotes() {
  if (!registroInicial_.encontrado || !modo_.registroArmado) return false;
  try {
    return TRemessaLote(frm_).HaLotesPendentes();
  } catch (const std::exception&) {
    return false;  // the settling says what went wrong
  }
}

void TInicioPrograma::PreparaAtalhoAposLotes() {
  const TRegistroPreparado antes = registroInicial_;
  // What the settling decided of the button (a record it used up keeps it
  // disabled) stands.
  const bool habilitado = frm_.btnGerar.Enabled;
  registroInicial_ =
      TAtalhoEvento(frm_).DeNovo().eSocialEvento(TAtalhoEvento::TituloAtalho(modo_.iAtalho), frm_);
  const TRegistroPreparado& agora = registroInicial_;
  frm_.btnGerar.Enabled = habilitado && agora.encontrado;
  if (!agora.encontrado || agora.codigoHistorico == antes.codigoHistorico) return;
  // A settled lot carried this very record's event (the settling's end kept
  // a warning of it too).
  frm_.btnGerar.Enabled = false;
  prompt_.Informa("O eSocial recebeu o evento deste registro no lote resolvido agora (recibo " +
                  agora.recibo + "): não há o que enviar de novo.");
}
