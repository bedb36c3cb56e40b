// "Pendências": the payroll records not yet sent.
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "app/ui/paginas.h"

QWidget* CriaPaginaPendencias(TContextoPagina& ctx) {
  auto* pagina = new QWidget;
  pagina->setObjectName("tab_Pendencias");
  auto* v = new QVBoxLayout(pagina);
  v->setObjectName("layout_Pendencias");
  v->addWidget(new QLabel("Registros pendentes de envio."));
  v->addStretch();
  return pagina;
}
