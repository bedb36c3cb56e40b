// The result pages of the main page control: the send response, the raw XML
// sent and received, the query status and the validation lines.
#include <QVBoxLayout>
#include <QWidget>

#include "app/ui/paginas.h"

namespace {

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

QWidget* CriaPaginaXmlEnvio(TContextoPagina& ctx) {
  return PaginaDeMemos(ctx, "tab_XmlEnvio", {{"Memo_Envio", &ctx.frm.Memo_Envio}});
}

QWidget* CriaPaginaXmlRetorno(TContextoPagina& ctx) {
  return PaginaDeMemos(ctx, "tab_XmlRetorno", {{"Memo_Retorno", &ctx.frm.Memo_Retorno}});
}

QWidget* CriaPaginaConsultaStatus(TContextoPagina& ctx) {
  return PaginaDeMemos(ctx, "tab_ConsultaStatus",
                       {{"mmoStatus", &ctx.frm.mmoStatus},
                        {"mConsultaRetorno", &ctx.frm.mConsultaRetorno},
                        {"mm_Lote", &ctx.frm.mm_Lote}});
}

QWidget* CriaPaginaValidacoes(TContextoPagina& ctx) {
  return PaginaDeMemos(ctx, "tab_Validacoes", {{"memo_Validacoes", &ctx.frm.memo_Validacoes}});
}
