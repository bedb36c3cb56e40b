// "Dados da Empresa": the company's fields and the settings of the
// certificate and the services ("Salvar", "Dados Cert.").
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "app/ui/paginas.h"
#include "app/ui/vinculos.h"

QWidget* CriaPaginaDadosEmpresa(TContextoPagina& ctx) {
  TfrmeSocial& f = ctx.frm;
  TConfiguracoesEmpresa& cfg = ctx.configuracoes;
  auto* pagina = new QWidget;
  pagina->setObjectName("tab_DadosEmpresa");
  auto* h = new QHBoxLayout(pagina);

  auto* empresa = new QGridLayout;
  int l = 0;
  // Each ctx.Edit puts a labelled line edit on row l of the grid, bound to the core field given;
  // l++ moves to the next row, so the twelve company fields take rows 0 to 11.
  ctx.Edit(empresa, l++, "edt_EMPRESANOME", "Empresa:", f.edt_EMPRESANOME);
  ctx.Edit(empresa, l++, "edt_IDEMPREGADO", "Inscrição(CNPJ):", f.edt_IDEMPREGADO);
  ctx.Edit(empresa, l++, "edt_EMPRESA_CNAE", "CNAE:", f.edt_EMPRESA_CNAE);
  ctx.Edit(empresa, l++, "edt_EMPRESA_CLASSTRIB",
           "Classificação Tributária:", f.edt_EMPRESA_CLASSTRIB);
  ctx.Edit(empresa, l++, "edt_EMPRESA_NATJURIDICA",
           "Natureza Jurídica:", f.edt_EMPRESA_NATJURIDICA);
  ctx.Edit(empresa, l++, "edt_EMPRESA_CONTATO", "Contato:", f.edt_EMPRESA_CONTATO);
  ctx.Edit(empresa, l++, "edt_EMPRESA_CPF", "CPF:", f.edt_EMPRESA_CPF);
  ctx.Edit(empresa, l++, "edt_EMPRESA_FONE", "Telefone:", f.edt_EMPRESA_FONE);
  ctx.Edit(empresa, l++, "edt_EMPRESA_CELULAR", "Celular:", f.edt_EMPRESA_CELULAR);
  ctx.Edit(empresa, l++, "edt_EMPRESA_EMAIL", "E-mail:", f.edt_EMPRESA_EMAIL);
  ctx.Edit(empresa, l++, "edt_INI_VALIDAD_TABELAS",
           "Início Validade Tabelas:", f.edt_INI_VALIDAD_TABELAS);
  // Each change of the month reaches the bottom panel's " Mês:" at once.
  auto* mesFolha = ctx.Edit(empresa, l++, "edt_MES_FOLHA", "Mês da Folha:", f.edt_MES_FOLHA);
  // Every keystroke runs an empty handler through the window's Acao, so the month's text goes to
  // the core and the core's state comes back to every bound widget; while another handler runs,
  // Acao ignores it and the text is not sent.
  QObject::connect(mesFolha, &QLineEdit::textChanged, mesFolha,
                   [&ctx](const QString&) { ctx.Acao([] {}); });
  // l is 12 here, one past the last field: that empty row takes the spare height, so the fields
  // stay packed at the top of the group.
  empresa->setRowStretch(l, 1);
  auto* grupoEmpresa = new QGroupBox(" Empresa: ");
  grupoEmpresa->setLayout(empresa);
  // Both group boxes get stretch 1, so the company and certificate halves share the page's width
  // equally.
  h->addWidget(grupoEmpresa, 1);

  auto* cert = new QVBoxLayout;
  auto* grade = new QGridLayout;
  // The certificate grid numbers its rows from 0 again.
  l = 0;
  // Edit gets l, not l++: the chooser button goes on the same row, in column 2, before l advances,
  // so the PFX path is row 0 and the password row 1.
  auto* pfx = ctx.Edit(grade, l, "edtCertificadoDiretorio",
                       "Certificado (PFX):", f.edtCertificadoDiretorio);
  // The PFX file chooser: "spPathSchemas" is the window's own name for it; it chooses no schemas.
  auto* escolhePfx = new QPushButton("...");
  escolhePfx->setObjectName("spPathSchemas");
  grade->addWidget(escolhePfx, l++, 2);
  // The edit is the connection's context, so the connection ends with it; the click runs the
  // settings' handler through Acao, with the widgets synced around it.
  QObject::connect(escolhePfx, &QPushButton::clicked, pfx,
                   [&ctx, &cfg](bool) { ctx.Acao([&cfg] { cfg.spPathSchemasClick(); }); });
  // The password's characters are masked as they are typed.
  ctx.Edit(grade, l++, "eCertificadoSenha", "Senha:", f.eCertificadoSenha)
      ->setEchoMode(QLineEdit::Password);
  // Same pattern as the PFX row: the serial number on row 2 with its button in column 2, then UF
  // on row 3.
  auto* serie = ctx.Edit(grade, l, "eCertificadoNoSerie", "Nº Série:", f.eCertificadoNoSerie);
  auto* escolheSerie = new QPushButton("...");
  escolheSerie->setObjectName("SpeedButton1");
  grade->addWidget(escolheSerie, l++, 2);
  QObject::connect(escolheSerie, &QPushButton::clicked, serie,
                   [&ctx, &cfg](bool) { ctx.Acao([&cfg] { cfg.SpeedButton1Click(); }); });
  ctx.Edit(grade, l++, "edt_UF", "UF:", f.edt_UF);
  ctx.Edit(grade, l++, "edt_IDTRANSMISSOR", "ID Transmissor:", f.edt_IDTRANSMISSOR);
  // A change of the version runs the core's change handler; the SSL combo below is given none.
  ctx.Combo(grade, l++, "cVersaoWebService", "Versão:", f.cVersaoWebService,
            [&f] { f.cVersaoWebServicePropertiesChange(); });
  ctx.Combo(grade, l++, "cbSSLType", "SSL:", f.cbSSLType);
  cert->addLayout(grade);
  auto* schemas = new QLabel;
  schemas->setObjectName("LabelSchemas");
  // Word wrap lets a long schemas text break over lines instead of widening the group.
  schemas->setWordWrap(true);
  ctx.vinculos.Rotulo(schemas, f.LabelSchemas);
  cert->addWidget(schemas);
  auto* botoes = new QHBoxLayout;
  ctx.Botao(botoes, "Button1", "Salvar", nullptr, [&cfg] { cfg.Button1Click(); });
  // Both buttons read "Dados Cert." but are bound to different handlers of the settings.
  ctx.Botao(botoes, "BitBtn2", "Dados Cert.", nullptr, [&cfg] { cfg.BitBtn2Click(); });
  ctx.Botao(botoes, "BitBtn3", "Dados Cert.", nullptr, [&cfg] { cfg.BitBtn3Click(); });
  cert->addLayout(botoes);
  cert->addStretch();
  auto* grupoCert = new QGroupBox(" Certificado Digital: ");
  grupoCert->setObjectName("grupoCertificado");
  grupoCert->setLayout(cert);
  h->addWidget(grupoCert, 1);
  return pagina;
}
