// "       Exclusão de Evento       ": the S-3000 of one receipt.
#include <QGridLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "app/ui/paginas.h"

QWidget* CriaPaginaExclusao(TContextoPagina& ctx) {
  TfrmeSocial& f = ctx.frm;
  auto* pagina = new QWidget;
  pagina->setObjectName("tab_Exclusao");
  auto* v = new QVBoxLayout(pagina);
  ctx.Check(v, "cbS3000", "S-3000 - Exclusão de Eventos", f.cbS3000);
  // Rows 0 to 3 are numbered by hand: a field added between them needs the rows below it moved
  // down.
  auto* grade = new QGridLayout;
  ctx.Combo(grade, 0, "cbEvento", "Tipo de Evento:", f.cbEvento);
  ctx.Edit(grade, 1, "edRetificador", "Nº Recibo a excluir:", f.edRetificador);
  ctx.Edit(grade, 2, "edCPF", "CPF do Trabalhador:", f.edCPF);
  ctx.Edit(grade, 3, "edNIS", "NIS do Trabalhador:", f.edNIS);
  v->addLayout(grade);
  // The stretch keeps the check box and fields at the top, however tall the tab gets.
  v->addStretch();
  return pagina;
}
