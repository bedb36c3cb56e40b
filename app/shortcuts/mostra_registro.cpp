// The single-record tab as the preparation's caller gives it: what the
// preparation reads of it (TAtalhoEvento::EntradaPreparacao) and the record
// prepared shown on it (TAtalhoEvento::MostraRegistro). Nothing here decides:
// the preparation's value (TRegistroPreparado) is written as it stands.

#include "app/shortcuts/atalho_evento.h"
#include "app/shortcuts/grades_registro.h"
#include "app/window/estado_janela.h"
#include "app/window/modo_janela.h"

TEntradaPreparacao TAtalhoEvento::EntradaPreparacao(const TEstadoJanela& c) {
  return {.mesFolha = c.edt_MES_FOLHA.Text,
          .apuracaoAnual = c.cbbPerApur.ItemIndex == 1,
          .eventosExclusao = c.cbEvento.Items,
          .empresa = c.labelEmpresa.Caption};
}

void TAtalhoEvento::MostraRegistro(const std::string& sEvento, const TRegistroPreparado& r,
                                   TEstadoJanela& c) {
  c.PagCont_Eventos[TEstadoJanela::peIndividual].TabVisible = true;
  c.PagCont_Eventos[TEstadoJanela::peIndividual].Caption = sEvento;
  c.PagCont_Eventos.ActivePageIndex = TEstadoJanela::peIndividual;
  c.lb_Evento_Individual.Caption = sEvento + ":";
  c.edt_Evento_Individual_Codigo.Text = r.codigo;
  c.edt_Evento_Individual_Descricao.Text = r.descricao;
  if (r.grupo) c.rdgGrupo.ItemIndex = *r.grupo;
  if (r.empregador) {
    c.edt_EMPRESANOME.Text = r.empregador->nome;
    c.edt_EMPRESA_CLASSTRIB.Text = r.empregador->classificacaoTributaria;
    c.edt_EMPRESA_NATJURIDICA.Text = r.empregador->naturezaJuridica;
  }
  if (r.mesFolha) c.edt_MES_FOLHA.Text = *r.mesFolha;
  // What the record prepared before showed (its receipt, its rectification)
  // is replaced by this record's.
  c.chb_Retificacao.Checked = r.retificacao;
  c.edRecibo.Text = r.recibo;
  c.edRetificador.Text = r.recibo;
  if (r.exclusao) {
    if (r.exclusao->evento) c.cbEvento.ItemIndex = *r.exclusao->evento;
    c.edCPF.Text = r.exclusao->cpf;
    c.edNIS.Text = r.exclusao->nis;
  }
  if (r.protocolo) c.edProtocolo.Text = *r.protocolo;
  TGradesRegistro grades(janela_, c);
  switch (r.grades) {
    case TRegistroPreparado::TGrades::Nenhuma:
      break;
    case TRegistroPreparado::TGrades::Remuneracao:
    case TRegistroPreparado::TGrades::Pagamentos:
      grades.MostraGradesSimples(r.grades == TRegistroPreparado::TGrades::Remuneracao);
      break;
    case TRegistroPreparado::TGrades::RemuneracaoDoRegistro:
      grades.montaGridAuxiliar("1200");
      grades.montaGridAuxiliar("1200RE");
      break;
    case TRegistroPreparado::TGrades::PagamentosDoRegistro:
      grades.montaGridAuxiliar("1210");
      break;
  }
  c.rdgOperacao.ItemIndex = r.operacao;
  c.rdgOperacao.SetItemEnabled(1, r.temRecibo);
  c.rdgOperacao.SetItemEnabled(2, r.temRecibo);
  // A record not found arms nothing: the generate button stays disabled
  // and the dispatcher builds no single record. A worker's remuneration or
  // payments is armed with the month (and kind) the box shows now: a press
  // after the box changed prepares it again or says why it cannot go.
  e_.registroArmado = r.Armado();
  if (e_.registroArmado && r.periodo != TRegistroPreparado::TPeriodo::Nenhum) {
    e_.registroArmado->mesFolha = c.edt_MES_FOLHA.Text;
    if (r.periodo == TRegistroPreparado::TPeriodo::DaJanelaComApuracao)
      e_.registroArmado->apuracaoAnual = c.cbbPerApur.ItemIndex == 1;
  }
  c.btnGerar.Enabled = e_.registroArmado.has_value();
}
