// The result pages of the main page control: the send response, the raw XML
// sent and received, the query status and the validation lines.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "app/ui/paginas.h"
#include "app/ui/vinculos.h"
#include "app/ui/visualizador_xml.h"

namespace {

// One bound memo is made per pair, stacked top to bottom in the order given and named by the
// pair's first element.
QWidget* PaginaDeMemos(TContextoPagina& ctx, const char* nome,
                       std::initializer_list<std::pair<const char*, TMemo*>> memos) {
  auto* pagina = new QWidget;
  pagina->setObjectName(nome);
  auto* v = new QVBoxLayout(pagina);
  for (const auto& [n, memo] : memos) ctx.Memo(v, n, *memo);
  return pagina;
}

}  // namespace

QWidget* CriaPaginaRetornoEnvio(TContextoPagina& ctx) {
  return PaginaDeMemos(ctx, "tab_RetornoEnvio", {{"mmoRet", &ctx.frm.mmoRet}});
}

namespace {

// The page holds only the XML viewer, which is bound to the given memo and tree.
QWidget* PaginaXml(TContextoPagina& ctx, const char* nomePagina, const char* nome, TMemo& memo,
                   TfrmeSocial::TArvoreXml& arvore) {
  auto* pagina = new QWidget;
  pagina->setObjectName(nomePagina);
  auto* v = new QVBoxLayout(pagina);
  v->addWidget(CriaVisualizadorXml(ctx, nome, memo, arvore));
  return pagina;
}

}  // namespace

QWidget* CriaPaginaXmlEnvio(TContextoPagina& ctx) {
  return PaginaXml(ctx, "tab_XmlEnvio", "Envio", ctx.frm.Memo_Envio, ctx.frm.TreeView_Envio);
}

QWidget* CriaPaginaXmlRetorno(TContextoPagina& ctx) {
  return PaginaXml(ctx, "tab_XmlRetorno", "Retorno", ctx.frm.Memo_Retorno,
                   ctx.frm.TreeView_Retorno);
}

QWidget* CriaPaginaConsultaStatus(TContextoPagina& ctx) {
  // The status memo, the query's return and the batch memo are stacked in that order.
  return PaginaDeMemos(ctx, "tab_ConsultaStatus",
                       {{"mmoStatus", &ctx.frm.mmoStatus},
                        {"mConsultaRetorno", &ctx.frm.mConsultaRetorno},
                        {"mm_Lote", &ctx.frm.mm_Lote}});
}

QWidget* CriaPaginaValidacoes(TContextoPagina& ctx) {
  TfrmeSocial& f = ctx.frm;
  // The validation memo page gets an extra row appended below it: the printer combo, the print
  // button and the status label.
  QWidget* pagina = PaginaDeMemos(ctx, "tab_Validacoes", {{"memo_Validacoes", &f.memo_Validacoes}});
  auto* painel = new QHBoxLayout;
  auto* lista = new QGridLayout;
  // No aoMudar is given, so a printer pick runs no handler and no Acao.
  ctx.Combo(lista, 0, "ComboBox1", "Impressora:", f.ComboBox1);
  painel->addLayout(lista);
  // With nullptr the button is not bound to a core TButton, but a click still runs Button2Click
  // through Acao.
  ctx.Botao(painel, "Button2", "Imprimir", nullptr, [&f] { f.Button2Click(); });
  auto* situacao = new QLabel;
  situacao->setObjectName("lb_Impressao");
  ctx.vinculos.Rotulo(situacao, f.lb_Impressao);
  painel->addWidget(situacao, 1);
  // The cast relies on PaginaDeMemos having given the page a QVBoxLayout.
  static_cast<QVBoxLayout*>(pagina->layout())->addLayout(painel);
  return pagina;
}
