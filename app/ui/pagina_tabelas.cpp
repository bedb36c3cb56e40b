// "       Tabelas       ": the employer and table events.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "app/ui/paginas.h"

QWidget* CriaPaginaTabelas(TContextoPagina& ctx) {
  TfrmeSocial& f = ctx.frm;
  auto* pagina = new QWidget;
  pagina->setObjectName("tab_Tabelas");
  auto* v = new QVBoxLayout(pagina);
  // One handler, the form's cbS1000Click, is shared by every table check box, from S-1000 to
  // S-1070 and cCadastroInicial. A tick on any of them runs the same method. chkS1000Excluir has
  // none.
  auto clique = [&f] { f.cbS1000Click(); };
  ctx.Check(v, "cbS1000", "Informações do Empregador (S-1000)", f.cbS1000, clique);
  ctx.Check(v, "chkS1000Excluir", "Excluir S1000", f.chkS1000Excluir);
  ctx.Check(v, "cbS1005",
            "Tabela de Estabelecimentos (Empresa) / Obras de Construção Civil (Seção) (S-1005) ",
            f.cbS1005, clique);
  // The rubric row has the S-1010 tick, then a two-row grid with the "De:" and "Até:" edits. The
  // stretch pushes both to the left.
  auto* rubricas = new QHBoxLayout;
  ctx.Check(rubricas, "cbS1010", "Tabela de Rubricas (S-1010)", f.cbS1010, clique);
  auto* faixa = new QGridLayout;
  ctx.Edit(faixa, 0, "edt_Rub_ini", "De:", f.edt_Rub_ini);
  ctx.Edit(faixa, 1, "edt_Rub_fim", "Até:", f.edt_Rub_fim);
  rubricas->addLayout(faixa);
  rubricas->addStretch();
  v->addLayout(rubricas);
  ctx.Check(v, "cbS1020", "Tabela de Lotações / Departamentos (Seção) (S-1020)", f.cbS1020, clique);
  ctx.Check(v, "cbS1030", "Tabela de Cargos(Funções) (S-1030)", f.cbS1030, clique);
  ctx.CheckInativo(v, "Tabela de Carreiras Públicas (S-1035)");
  ctx.CheckInativo(v, "Tabela de Funções e Cargos em Comissão (S-1040)");
  ctx.Check(v, "cbS1050", "Tabela de Horários / Turnos de Trabalho (S-1050)", f.cbS1050, clique);
  ctx.CheckInativo(v, "Tabela de Ambientes de Trabalho (S-1060)");
  ctx.Check(v, "cbS1070", "Tabela de Processos (S-1070)", f.cbS1070, clique);
  ctx.CheckInativo(v, "Tabela de Operadores Portuários (S-1080)");
  ctx.Check(v, "cCadastroInicial", "Evento  Funcionarios Inicial (S-2200)", f.cCadastroInicial,
            clique);
  v->addStretch();
  return pagina;
}
