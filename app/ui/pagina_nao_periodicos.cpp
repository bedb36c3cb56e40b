// "       Não Periódicos       ": the worker events of the batch road; the
// other kinds go by the single-record road only.
#include <QVBoxLayout>
#include <QWidget>

#include "app/ui/paginas.h"

// Every check box here lands in one vertical column. Only S-2200, S-2230 and S-2300 are bound
// through ctx.Check to the form's controls of the same name. The others come from CheckInativo, so
// they are disabled and tied to no state.
QWidget* CriaPaginaNaoPeriodicos(TContextoPagina& ctx) {
  TfrmeSocial& f = ctx.frm;
  auto* pagina = new QWidget;
  pagina->setObjectName("tab_NaoPeriodicos");
  auto* v = new QVBoxLayout(pagina);
  ctx.CheckInativo(v, "Admissão Registro Preliminar (S-2190)");
  // No click handler is given, but Check still connects clicked to Acao with an empty handler. A
  // tick therefore copies the widgets into the core and back without running any form method.
  ctx.Check(v, "cbS2200", "Evento Admissão (S-2200)", f.cbS2200);
  ctx.CheckInativo(v, "Alteração de Dados Cadastrais (S-2205)");
  ctx.CheckInativo(v, "Alteração de Contrato de Trabalho (S-2206)");
  ctx.CheckInativo(v, "Comunicação de Acidente de Trabalho (S-2210)");
  ctx.CheckInativo(v, "Monitoramento da Saúde do Trabalhador (S-2220)");
  ctx.Check(v, "cbS2230", "Afastamento Temporário (S-2230)", f.cbS2230);
  ctx.CheckInativo(v, "Condições Ambientais do Trabalho (S-2240)");
  ctx.CheckInativo(v, "Insalubridade, Periculosidade e Aposentadoria Especial (S-2241)");
  ctx.CheckInativo(v, "Aviso Prévio (S-2250)");
  ctx.CheckInativo(v, "Reintegração (S-2298)");
  ctx.CheckInativo(v, "Desligamento (S-2299)");
  ctx.Check(v, "cbS2300", "Trabalhador Sem Vínculo - Início (Autônomos/Dirigentes etc) (S-2300)",
            f.cbS2300);
  ctx.CheckInativo(v, "Trabalhador Sem Vínculo - Alteração Contratual (S-2306)");
  ctx.CheckInativo(v, "Trabalhador Sem Vínculo - Término (S-2399)");
  ctx.CheckInativo(v, "Cadastro de Beneficiários (S-2400)");
  // The stretch keeps the check boxes packed at the top of the page when the page is taller than
  // the list.
  v->addStretch();
  return pagina;
}
