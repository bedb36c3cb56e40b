#pragma once
// TEstadoJanela: the view state, the controls of the main window and of the
// wait window as plain values (no widget). The Qt window (app/ui) binds its
// widgets to these fields and reads them back; the core reads the controls
// into a run's input (TfrmeSocial::EntradaDaJanela) and writes what the run
// and the queries produce into the memos, edits and trees.
//
// Add a control to the section of its page.

#include <array>
#include <string>

#include "app/core/controles.h"
#include "app/reports/arvore_xml.h"
#include "app/reports/grade_consulta.h"

// The wait window: progress lines of long operations and the close button
// that ends a protocol query loop.
struct TfrmAguradeeSocial {
  TMemo Memo1;
  bool Visible = false;
  TButton btnFechar;
  // Set by the close button; the protocol query loops poll it.
  bool bSairConsulta = false;
};

struct TEstadoJanela {
  TfrmAguradeeSocial frmAguarde;

  // ======================================================================
  // Controls: company and settings
  // ======================================================================
  // edt_IDEMPREGADO ("Inscrição(CNPJ)") holds the employer's id, the company's CNPJ that
  // every event and the work folder name: the employer's, not an employee's, whatever its
  // name (the window's own) suggests.
  TEdit edt_EMPRESANOME, edt_IDEMPREGADO, edt_EMPRESA_CNAE, edt_EMPRESA_CLASSTRIB,
      edt_EMPRESA_NATJURIDICA;
  TEdit edt_EMPRESA_CONTATO, edt_EMPRESA_CPF, edt_EMPRESA_FONE, edt_EMPRESA_CELULAR,
      edt_EMPRESA_EMAIL;
  TEdit edt_INI_VALIDAD_TABELAS, edt_MES_FOLHA;
  TEdit edt_UF, edt_IDTRANSMISSOR;
  TEdit edtCertificadoDiretorio, eCertificadoSenha, eCertificadoNoSerie;
  TComboBox cbSSLType;          // the TSSLType names
  TComboBox cVersaoWebService;  // "Versão 2.4.01", "Versão 2.4.02", "Versão 2.5.00"
  TLabel label_mes, labelEmpresa, LabelSchemas;
  // Status bar panels: copy, user, folder, version, environment.
  std::array<std::string, 6> StatusBar{};

  // ======================================================================
  // Controls: operation, events and batch pages
  // ======================================================================
  TRadioGroup rdgGrupo;     // batch group: index 0, 1, 2 = groups 1, 2, 3
  TRadioGroup rdgOperacao;  // 0 inclusion, 1 alteration, 2 exclusion
  TCheckBox chb_Retificacao, check_Somente_Validar, chkS1000Excluir, chkClear, chkEventos;
  TCheckBox cbS1000, cbS1005, cbS1010, cbS1020, cbS1030, cbS1050, cbS1070, cbS1200, cbS1210,
      cbS1295, cbS1298, cbS1299, cbS2200, cbS2230, cbS2300, cbS3000, cCadastroInicial;
  TCheckBox c_Lote_1000, c_Lote_1005, c_Lote_1010, c_Lote_1020, c_Lote_1030, c_Lote_1050,
      c_Lote_1200, c_Lote_1210, c_Lote_2200, c_Lote_2206, c_Lote_2230, c_Lote_2300;
  TCheckBox cb_Pgto, cb_Renum, cb_AqProd, cb_ComProd, cb_ContratAvNP, cb_Sem_Movim, cb_Deso_Simples,
      cValorPlanoSaude;
  TEdit edt_Rub_ini, edt_Rub_fim, edtFunIni, edtFunFim, edt_Mes_sem_Movimento;
  TEdit edt_Evento_Individual_Codigo, edt_Evento_Individual_Descricao;
  TComboBox cbbPerApurLote, cbbPerApur, cbEvento, cbbTiposEventos, cbo_func;
  // Exclusion page.
  TEdit edRetificador, edCPF, edNIS;

  // ======================================================================
  // Controls: protocol, results and memos
  // ======================================================================
  TEdit edProtocolo, edRecibo;
  TMemo memo_Validacoes;   // validation lines
  TMemo mmoRet;            // send response
  TMemo mmoStatus;         // query answer header and totalizers
  TMemo mConsultaRetorno;  // per-event returns
  TMemo Memo_Envio;        // last request sent (raw XML)
  TMemo Memo_Retorno;      // last answer received (raw XML)
  TMemo mm_Lote;           // collected returns of the batch query
  // The last press's lines that warn the clerk (a date the program took, a
  // record refused, a step not run), kept after the wait window closes.
  TMemo memo_Avisos;
  TButton btnGerar, btn_Consulta_Protocolo_lote;

  // ======================================================================
  // Pages, panels and the viewers
  // ======================================================================
  // Pages of the main page control and of the events page control, in order.
  enum TPaginaPrincipal {
    pgEventos,
    pgRetornoEnvio,
    pgXmlEnvio,
    pgXmlRetorno,
    pgConsultaStatus,
    pgValidacoes,
    pgConferencia,
    pgPendencias,
    pgDadosEmpresa,
  };
  enum TPaginaEventos {
    peTabelas,
    peNaoPeriodicos,
    pePeriodicos,
    peIndividual,
    peConsultaProtocolo,
    peExclusao,
    peEnvioLote,
  };
  TPageControl PageControl1;     // the main page control (captions set by the core)
  TPageControl PagCont_Eventos;  // the events page control inside "  Eventos   "
  // The single-record tab's caption while it holds no record.
  static constexpr const char* kTituloIndividual = "       Individual       ";
  TPanel panel_DadosAdicionais;  // generate button, protocol, receipt, rectification
  TPanel Panel_Recibo;
  TLabel lb_Evento_Individual;
  TButton btnLer, btnProcessaRetorno;
  TComboBox ComboBox1;  // printers (filled by the window)
  // The window's design-time version text (VersaoExe) when the window has one.
  std::string VersaoPrograma;

  // ======================================================================
  // Grids of the single-record tab (their views: TGradesRegistro,
  // app/shortcuts/grades_registro.h)
  // ======================================================================
  // The remuneration or payment rows, and the items of the selected
  // remuneration row (hidden until built).
  TGradeConsulta gridAuxiliar1Tabela, gridAuxiliar2Tabela;
  // The plain grids of the same tab, a column for every field: the
  // remuneration rows (ES1200) with the items of the selected row (ES1200RE)
  // below, or the payment rows (ES1210) alone.
  TGradeConsulta dbGridAuxiliar, dbGridAuxiliar2;

  // The trees of the last XML sent and returned; Versao grows with every
  // refresh so the window knows to redraw.
  struct TArvoreXml {
    TNoXml Raiz;
    std::string Indentado;  // the document indented, for the text view
    int Versao = 0;
  };
  TArvoreXml TreeView_Envio, TreeView_Retorno;
  // The outcome of the last printing, shown under the printer list.
  TLabel lb_Impressao;
};
