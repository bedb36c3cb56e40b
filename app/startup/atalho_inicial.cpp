// The command line's shortcut code applied at the first showing: which page
// opens, which batch group is preset and which record is prepared.

#include "app/shortcuts/atalho_evento.h"
#include "app/shortcuts/atalhos_registro.h"
#include "app/window/frm_esocial.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

void TfrmeSocial::AplicaAtalhoInicial() {
  const TAtalho a = Atalho();
  if (a == TAtalho::PaginaTabelas) {
    PagCont_Eventos[peEnvioLote].TabVisible = true;
    PagCont_Eventos[peTabelas].TabVisible = true;
    PagCont_Eventos.ActivePageIndex = peTabelas;
    rdgGrupo.ItemIndex = DadosAtalho(iAtalho)->grupo;
  } else if (a == TAtalho::PaginaNaoPeriodicos) {
    rdgGrupo.ItemIndex = DadosAtalho(iAtalho)->grupo;
    PagCont_Eventos[peNaoPeriodicos].TabVisible = true;
    PagCont_Eventos.ActivePageIndex = peNaoPeriodicos;
  } else if (a == TAtalho::PaginaPeriodicos) {
    rdgGrupo.ItemIndex = DadosAtalho(iAtalho)->grupo;
    PagCont_Eventos[pePeriodicos].TabVisible = true;
    PagCont_Eventos.ActivePageIndex = pePeriodicos;
  } else if (AtalhoRegistro(iAtalho)) {
    // A shortcut that names a record: its preparation sets the group too.
    TAtalhoEvento(*this).eSocialEvento(TAtalhoEvento::TituloAtalho(iAtalho));
  } else if (SoConsultaProtocolo(a)) {
    if (a == TAtalho::ConsultaProtocoloProducao)
      Ganchos.Log("Atalho 81: consulta no ambiente de produção");
    int64_t codigo = 0;
    xbase::TTable& h = dm_.adst_ES_HIST();
    if (TryTextToInt(TrimText(mSelecao1), codigo) &&
        h.Locate({"COD_REG"}, {xbase::TValue(static_cast<double>(codigo))})) {
      rdgOperacao.Enabled = false;
      btnGerar.Visible = false;
      Ganchos.Processa();
      edProtocolo.Text = TrimText(h.FieldByName("PROTOCOLO").AsString());
    } else {
      prompt_.Informa("Registro não encontrado :" + mSelecao1);
    }
  } else if (a == TAtalho::PaginaConsultaProtocolo) {
    rdgOperacao.Enabled = false;
    btnGerar.Visible = false;
    PagCont_Eventos[peConsultaProtocolo].TabVisible = true;
    PagCont_Eventos.ActivePageIndex = peConsultaProtocolo;
    dm_.adst_ES_HIST().Last();
    panel_DadosAdicionais.Visible = false;
  } else if (a == TAtalho::PaginaEnvioLote) {
    PagCont_Eventos[peEnvioLote].TabVisible = true;
    PagCont_Eventos.ActivePageIndex = peEnvioLote;
    btnGerar.Visible = false;
  }
}
