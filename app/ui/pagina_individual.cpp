// "       Individual       ": the record prepared by a shortcut. The grids
// of the remuneration and payment rows go below the fields.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "app/ui/grade_consulta_qt.h"
#include "app/ui/paginas.h"
#include "app/ui/vinculos.h"

QWidget* CriaPaginaIndividual(TContextoPagina& ctx) {
  TfrmeSocial& f = ctx.frm;
  auto* pagina = new QWidget;
  pagina->setObjectName("tab_Evento_Individual");
  auto* v = new QVBoxLayout(pagina);
  auto* rotulo = new QLabel;
  rotulo->setObjectName("lb_Evento_Individual");
  ctx.vinculos.Rotulo(rotulo, f.lb_Evento_Individual);
  v->addWidget(rotulo);
  auto* grade = new QGridLayout;
  ctx.Edit(grade, 0, "edt_Evento_Individual_Codigo", "Código:", f.edt_Evento_Individual_Codigo)
      ->setReadOnly(true);
  ctx.Edit(grade, 1, "edt_Evento_Individual_Descricao",
           "Descrição:", f.edt_Evento_Individual_Descricao)
      ->setReadOnly(true);
  v->addLayout(grade);
  auto* grades = new QVBoxLayout;
  grades->setObjectName("layout_GradesIndividual");
  // The remuneration or payment rows, the items of the selected row below;
  // and the plain grids of every field. All hidden until a shortcut builds
  // them.
  grades->addWidget(CriaGradeConsulta(ctx, "gridAuxiliar1", f.gridAuxiliar1Tabela), 1);
  grades->addWidget(CriaGradeConsulta(ctx, "gridAuxiliar2", f.gridAuxiliar2Tabela), 1);
  grades->addWidget(CriaGradeConsulta(ctx, "dbGridAuxiliar", f.dbGridAuxiliar), 1);
  grades->addWidget(CriaGradeConsulta(ctx, "dbGridAuxiliar2", f.dbGridAuxiliar2), 1);
  v->addLayout(grades, 1);
  v->addStretch();
  return pagina;
}
