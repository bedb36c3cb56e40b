// "Conferência": the send table of the last run and the history.
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "app/ui/paginas.h"

QWidget* CriaPaginaConferencia(TContextoPagina& ctx) {
  auto* pagina = new QWidget;
  pagina->setObjectName("tab_Conferencia");
  auto* v = new QVBoxLayout(pagina);
  v->setObjectName("layout_Conferencia");
  v->addWidget(new QLabel("Eventos do último envio e histórico."));
  v->addStretch();
  return pagina;
}
