// "       Envio Lote        ": the initial load in three stages.
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "app/stages/botoes_consulta_protocolo.h"
#include "app/stages/etapas_lote.h"
#include "app/ui/paginas.h"
#include "app/ui/vinculos.h"

namespace {

// The employee range's edits: entering one (by the keyboard or the mouse)
// selects the code the box filled in, so that what the clerk types replaces
// it as in a spin edit ("3", never "13"); leaving one (by the keyboard or the
// mouse, not by another window taking over) runs its range check once the
// focus has moved, and the focus comes back when the check asks for it;
// Enter moves to the next control. While the focus is being given back
// (`devolvendo`), the edit that loses it checks nothing.
class TSaidaFaixa : public QObject {
 public:
  TSaidaFaixa(QLineEdit* edit, std::shared_ptr<bool> devolvendo, std::function<void()> aoSair)
      : QObject(edit), edit_(edit), devolvendo_(std::move(devolvendo)), aoSair_(std::move(aoSair)) {
    edit->installEventFilter(this);
  }
  bool eventFilter(QObject* alvo, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) {
      // After the click that gave the focus has placed the cursor.
      QTimer::singleShot(0, edit_, [edit = edit_] {
        if (edit->hasFocus()) edit->selectAll();
      });
    } else if (e->type() == QEvent::FocusOut) {
      const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
      if (!*devolvendo_ && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
        QTimer::singleShot(0, this, [this] { aoSair_(); });
    } else if (e->type() == QEvent::KeyPress) {
      const int tecla = static_cast<QKeyEvent*>(e)->key();
      if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        edit_->nextInFocusChain()->setFocus(Qt::TabFocusReason);
        return true;
      }
    }
    return QObject::eventFilter(alvo, e);
  }

 private:
  QLineEdit* edit_;
  std::shared_ptr<bool> devolvendo_;
  std::function<void()> aoSair_;
};

}  // namespace

QWidget* CriaPaginaEnvioLote(TContextoPagina& ctx) {
  TfrmeSocial& f = ctx.frm;
  // The stages' handlers; owned by the connections below, so they live as
  // long as the page.
  auto lote = std::make_shared<TEtapasLote>(ctx.etapas);
  auto* pagina = new QWidget;
  pagina->setObjectName("tab_EnvioLote");
  auto* v = new QVBoxLayout(pagina);

  auto* etapa1 = new QVBoxLayout;
  ctx.Check(etapa1, "c_Lote_1000", "S-1000 Informações do Empregador", f.c_Lote_1000);
  ctx.Check(etapa1, "c_Lote_1005",
            "S-1005 Tabela de Estabelecimentos(Empresa) /Obras de Construção Civil(Seção)",
            f.c_Lote_1005);
  ctx.Check(etapa1, "c_Lote_1020", "S-1020 Tabela de Lotações/Departamentos(Seção)", f.c_Lote_1020);
  ctx.Check(etapa1, "c_Lote_1030", "S-1030 Tabela de Cargos(Funções)", f.c_Lote_1030);
  ctx.Check(etapa1, "c_Lote_1050", "S-1050 Tabela de Horários/Turnos de Trabalho(FOTABESC)",
            f.c_Lote_1050);
  ctx.Check(etapa1, "c_Lote_1010", "S-1010 Tabela de Rubricas", f.c_Lote_1010);
  // Stage 1 on the left, stages 2 and 3 on the right: the page fits a
  // 768-pixel-high screen with its buttons in view.
  auto* colunas = new QHBoxLayout;
  auto* direita = new QVBoxLayout;
  v->addLayout(colunas);
  etapa1->addStretch();
  ctx.Grupo(colunas, "  1ª Etapa: Tabelas Iniciais: ", etapa1);
  colunas->addLayout(direita);

  auto* etapa2 = new QVBoxLayout;
  ctx.Check(etapa2, "c_Lote_2200", "S-2200 -  Evento  Funcionarios Inicial", f.c_Lote_2200);
  auto* alteracao = new QHBoxLayout;
  ctx.Check(alteracao, "c_Lote_2206", "S-2206 - Alteração de Contrato de Trabalho", f.c_Lote_2206,
            [lote] { lote->c_Lote_2206PropertiesChange(); });
  // The range on one line: edtFunIni "a" edtFunFim.
  auto* ini = new QLineEdit;
  auto* fim = new QLineEdit;
  ini->setObjectName("edtFunIni");
  fim->setObjectName("edtFunFim");
  ctx.vinculos.Edit(ini, f.edtFunIni);
  ctx.vinculos.Edit(fim, f.edtFunFim);
  for (QLineEdit* e : {ini, fim}) {
    e->setValidator(new QIntValidator(0, 99999, e));
    e->setFixedWidth(90);
  }
  // Runs a range check; the edit it names gets the focus back.
  auto devolvendo = std::make_shared<bool>(false);
  auto sai = [&ctx, lote, ini, fim, devolvendo](void (TEtapasLote::*checagem)()) {
    return [&ctx, lote, ini, fim, devolvendo, checagem] {
      ctx.Acao([lote, checagem] { (lote.get()->*checagem)(); });
      *devolvendo = true;
      if (lote->FocoPedido == "edtFunIni") ini->setFocus(Qt::OtherFocusReason);
      if (lote->FocoPedido == "edtFunFim") fim->setFocus(Qt::OtherFocusReason);
      *devolvendo = false;
      lote->FocoPedido.clear();
    };
  };
  new TSaidaFaixa(ini, devolvendo, sai(&TEtapasLote::edtFunIniExit));
  new TSaidaFaixa(fim, devolvendo, sai(&TEtapasLote::edtFunFimExit));
  alteracao->addWidget(ini);
  alteracao->addWidget(new QLabel("a"));
  alteracao->addWidget(fim);
  alteracao->addStretch();
  etapa2->addLayout(alteracao);
  ctx.Check(etapa2, "c_Lote_2300", "S-2300 -  Evento  Autônomos Inicial", f.c_Lote_2300);
  ctx.Check(etapa2, "c_Lote_2230", "S-2230 - Afastamento Temporário", f.c_Lote_2230);
  ctx.Grupo(direita, "  2ª Etapa: Eventos Não Periódicos:  ", etapa2);

  auto* etapa3 = new QVBoxLayout;
  auto* remuneracao = new QHBoxLayout;
  ctx.Check(remuneracao, "c_Lote_1200", "S-1200 Remuneração dos Trabalhadoes e TSV", f.c_Lote_1200,
            [lote] { lote->c_Lote_1200Click(); });
  auto* per = new QGridLayout;
  ctx.Combo(per, 0, "cbbPerApurLote", "Período:", f.cbbPerApurLote);
  remuneracao->addLayout(per);
  remuneracao->addStretch();
  etapa3->addLayout(remuneracao);
  ctx.Check(etapa3, "c_Lote_1210", "S-1210 Pagmento dos Trabalhadores e TSV", f.c_Lote_1210);
  ctx.Grupo(direita, "3ª Etapa: Eventos Periódicos", etapa3);

  auto* botoes = new QHBoxLayout;
  botoes->setObjectName("layout_BotoesLote");
  ctx.Botao(botoes, "Bnt_Lote_Tabelas", "Envia Lote", nullptr,
            [lote] { lote->Bnt_Lote_TabelasClick(); });
  ctx.Botao(botoes, "btn_Consulta_Protocolo_lote", "Consulta Protocolo Lote",
            &f.btn_Consulta_Protocolo_lote,
            [&f] { TBotoesConsultaProtocolo(f).btn_Consulta_Protocolo_loteClick(); });
  botoes->addStretch();
  v->addLayout(botoes);
  v->addStretch();
  return pagina;
}
