/*
 * Snapshots the fields a walk of records writes, and the single-record tab, when constructed.
 * Devolve writes them back to the view state once the walk ends, then clears the tab's record
 * labels and unbinds the four grids, so a later ordinary run starts from the fields as they were.
 */
#include "app/shortcuts/janela_sem_registro.h"

#include "app/window/estado_janela.h"

TJanelaSemRegistro::TJanelaSemRegistro(const TEstadoJanela& c)
    : rdgGrupo_(c.rdgGrupo),
      rdgOperacao_(c.rdgOperacao),
      chb_Retificacao_(c.chb_Retificacao),
      edRecibo_(c.edRecibo),
      edRetificador_(c.edRetificador),
      edCPF_(c.edCPF),
      edNIS_(c.edNIS),
      edProtocolo_(c.edProtocolo),
      edt_MES_FOLHA_(c.edt_MES_FOLHA),
      edt_EMPRESANOME_(c.edt_EMPRESANOME),
      edt_EMPRESA_CLASSTRIB_(c.edt_EMPRESA_CLASSTRIB),
      edt_EMPRESA_NATJURIDICA_(c.edt_EMPRESA_NATJURIDICA),
      cbEvento_(c.cbEvento),
      btnGerar_(c.btnGerar),
      individual_(c.PagCont_Eventos[TEstadoJanela::peIndividual]),
      paginaEventos_(c.PagCont_Eventos.ActivePageIndex) {}

void TJanelaSemRegistro::Devolve(TEstadoJanela& c, const std::optional<TLote>& lote) const {
  c.rdgGrupo = rdgGrupo_;
  c.rdgOperacao = rdgOperacao_;
  c.chb_Retificacao = chb_Retificacao_;
  c.edRecibo = edRecibo_;
  c.edRetificador = edRetificador_;
  c.edCPF = edCPF_;
  c.edNIS = edNIS_;
  c.edProtocolo = edProtocolo_;
  // Applied after the restored copies, so the lot's protocol and receipt replace both saved values
  // together instead of being overwritten by them.
  if (lote) {
    c.edProtocolo.Text = lote->protocolo;
    c.edRecibo.Text = lote->recibo;
  }
  c.edt_MES_FOLHA = edt_MES_FOLHA_;
  c.edt_EMPRESANOME = edt_EMPRESANOME_;
  c.edt_EMPRESA_CLASSTRIB = edt_EMPRESA_CLASSTRIB_;
  c.edt_EMPRESA_NATJURIDICA = edt_EMPRESA_NATJURIDICA_;
  c.cbEvento = cbEvento_;
  c.btnGerar = btnGerar_;
  TTabSheet& individual = c.PagCont_Eventos[TEstadoJanela::peIndividual];
  individual = individual_;
  // The saved tab may still carry a record's title; the fixed title is set after the copy so it
  // always wins.
  individual.Caption = TEstadoJanela::kTituloIndividual;
  c.PagCont_Eventos.ActivePageIndex = paginaEventos_;
  c.lb_Evento_Individual.Caption.clear();
  c.edt_Evento_Individual_Codigo.Text.clear();
  c.edt_Evento_Individual_Descricao.Text.clear();
  for (TGradeConsulta* g :
       {&c.gridAuxiliar1Tabela, &c.gridAuxiliar2Tabela, &c.dbGridAuxiliar, &c.dbGridAuxiliar2}) {
    // Hidden and with no row-change handler, the grids stop refreshing from the data module's
    // queries after the walk.
    g->Visible = false;
    g->AoMudarLinha = nullptr;
  }
}
