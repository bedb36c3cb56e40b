// "       Periódicos       ": remuneration, payments, the period's closing
// and reopening.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "app/ui/paginas.h"

QWidget* CriaPaginaPeriodicos(TContextoPagina& ctx) {
  TfrmeSocial& f = ctx.frm;
  auto* pagina = new QWidget;
  pagina->setObjectName("tab_Periodicos");
  auto* v = new QVBoxLayout(pagina);
  auto* periodo = new QGridLayout;
  // The empty lambda is still a non-empty std::function, so Combo connects activated. Each pick
  // then runs Acao with nothing, which syncs the widgets to the core and back.
  ctx.Combo(periodo, 0, "cbbPerApur", "Período de Apuração:", f.cbbPerApur, [] {});
  v->addLayout(periodo);
  // S-1200, S-1210 and S-1295 have no handler. A tick still goes through Acao, so the core sees it
  // at once.
  ctx.Check(v, "cbS1200", "S-1200 Remuneração do Trabalhador", f.cbS1200);
  ctx.CheckInativo(v, "S-1202 Remuneração de Servidor vinculado a RPPS");
  ctx.CheckInativo(v, "S-1207 Benefícios Previdenciários - RPPS");
  ctx.Check(v, "cbS1210", "S-1210 - Pagamentos de Rendimentos do Trabalho", f.cbS1210);
  ctx.CheckInativo(v, "Aquisição de Produção Rural (S-1250)");
  ctx.CheckInativo(v, "Comercialização da Produção Rural Pessoa Física (S-1260)");
  ctx.CheckInativo(v, "Contratação de Trabalhadores Avulsos Não Portuários (S-1270)");
  ctx.CheckInativo(v, "Informações Complementares aos Eventos Periódicos (S-1280)");
  ctx.Check(v, "cbS1295", "Solicitação de Totalização para Pagamento em Contingência (S-1295)",
            f.cbS1295);
  // Reopening (S-1298) and closing (S-1299) each run their own form handler on a click.
  ctx.Check(v, "cbS1298", "Reabertura dos Eventos Periódicos (S-1298)", f.cbS1298,
            [&f] { f.cbS1298Click(); });
  ctx.Check(v, "cbS1299", "Fechamento dos Eventos Periódicos (S-1299)", f.cbS1299,
            [&f] { f.cbS1299Click(); });
  ctx.CheckInativo(v, "Contribuição Sindical Patronal (S-1300)");

  // These ticks, bound to the form's cb_* controls with no handlers, say what the period had. The
  // group box below holds them.
  auto* fechamento = new QVBoxLayout;
  ctx.Check(fechamento, "cb_Renum", "Possui Remuneração (S-1200)", f.cb_Renum);
  ctx.Check(fechamento, "cb_Pgto", "Possui Pagamentos (S-1210)", f.cb_Pgto);
  ctx.Check(fechamento, "cb_AqProd", "Possui Aquisição de Produção (S-1250)", f.cb_AqProd);
  ctx.Check(fechamento, "cb_ComProd", "Possui Comercialização de Produção (S-1260)", f.cb_ComProd);
  ctx.Check(fechamento, "cb_ContratAvNP", "Contratou Avulsos Não Portuários (S-1270)",
            f.cb_ContratAvNP);
  ctx.Check(fechamento, "cb_Deso_Simples", "Informações Complementares (S-1280)",
            f.cb_Deso_Simples);
  // The no-movement tick sits on one row beside a single-row grid holding the month edit.
  auto* semMov = new QHBoxLayout;
  ctx.Check(semMov, "cb_Sem_Movim", "Sem Movimento desde:", f.cb_Sem_Movim);
  auto* grade = new QGridLayout;
  ctx.Edit(grade, 0, "edt_Mes_sem_Movimento", "Mês (AAAA-MM):", f.edt_Mes_sem_Movimento);
  semMov->addLayout(grade);
  fechamento->addLayout(semMov);
  // Grupo puts the closing column in a titled box and adds it below the event list.
  ctx.Grupo(v, " Fechamento (S-1299): ", fechamento);
  v->addStretch();
  return pagina;
}
