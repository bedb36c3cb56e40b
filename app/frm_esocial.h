#pragma once
// TfrmeSocial: the application core, the main window without widgets.
//
// It holds the state of the window's controls (controles.h), the run state
// and the eSocial component, and carries the handlers, helpers and builders
// as methods. The Qt window (app/ui) binds its widgets to the public fields
// and forwards clicks; tests drive the same object without a display.
//
//   TPromptRoteiro prompt;                 // or the window's dialogs
//   TDMeSocial dm(prompt);
//   TfrmeSocial frm(dm, prompt);           // hooks: frm.Ganchos
//
// Everything that asks or tells the user goes through Prompt(); waits and
// message pumping go through Ganchos. Builders are methods declared in the
// builder section below and defined in their own files under app/builders/
// (one file per builder family); their shared state is declared with them.
//
// The header is organised in sections; add new members at the end of the
// section they belong to.

#include <array>
#include <set>
#include <string>

#include "app/controles.h"
#include "app/dm_esocial.h"
#include "app/ganchos.h"
#include "app/prompt.h"
#include "esocial/core/event_types.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/code_tables.h"
#include "foundation/util/date_time.h"

class TeSocialEvento;

// The wait window: progress lines of long operations and the close button
// that ends a protocol query loop.
struct TfrmAguradeeSocial {
  TMemo Memo1;
  bool Visible = false;
  TButton btnFechar;
  // Set by the close button; the protocol query loops poll it.
  bool bSairConsulta = false;
};

class TfrmeSocial {
 public:
  TfrmeSocial(TDMeSocial& dm, TPrompt& prompt);
  ~TfrmeSocial();
  TfrmeSocial(const TfrmeSocial&) = delete;
  TfrmeSocial& operator=(const TfrmeSocial&) = delete;

  TDMeSocial& DM() { return dm_; }
  TPrompt& Prompt() { return prompt_; }
  TGanchos Ganchos;
  TVrexeSocial VrexeSocial1;
  TfrmAguradeeSocial frmAguarde;

  // ======================================================================
  // Start-up state (command line and folders)
  // ======================================================================
  std::string mDiretorio_Empresa;  // company folder, upper-cased
  std::string mUsuario;
  std::string mAtalho = "0";
  int iAtalho = 0;
  std::string mSelecao1, mSelecao2, mSelecao3, mSelecao4;
  std::string mPathSistema;       // payroll product's root folder
  std::string mDiretorio_FIRMA0;  // shared folder
  std::string diretorio, drive;
  std::string sVersaoSistema;
  std::string sXmlEnvio, sXmlRetorno;
  TLinhas lista_validacoes;
  bool bPrimeira = true;
  bool bConsultaProtocoloPendente = false;
  TDateTime dDataInicioPeriodicos;
  // Set when something asked the window to close (FechaComMensagem, a failed
  // company open).
  bool bFecharSolicitado = false;

  // ======================================================================
  // Controls: company and settings
  // ======================================================================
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
  TButton btnGerar, btn_Consulta_Protocolo_lote;

  // ======================================================================
  // Run state
  // ======================================================================
  std::string sMsgErro;            // validation text of the run
  std::string sEvento_Codigo;      // event being built, "S-1000"
  std::string sEvento_Descricao;   // record being built
  bool eMostraMsgAguarde = false;  // progress lines shown while true
  bool bGerandoLote = false;
  bool eEnvioueSocial = false;
  bool bEvento_Individual = false;
  int sCodRetorno_ConsultaProtocolo = 0;
  std::string sProtocoloConsulta, sMsg_ConsultaProtocolo, sNro_ReciboConsulta;
  std::string codIDEDMDEV;
  std::string mPathSalvarArquivos;  // the work folder

  // ======================================================================
  // Helpers (used everywhere)
  // ======================================================================
  // The value with the number mask of `seletor` (0 "###,###,##0", 2
  // "###,###,##0.00", ...), "," decimal and "." thousands.
  std::string FormataValor(int seletor, double valor);
  // Production when DADOS.ESOCIAL is "P" or the shortcut is 81; also writes
  // the environment into the status bar.
  TpcnTipoAmbiente BuscaTpAmb();
  // Shows the text (when not empty) and asks the window to close.
  void FechaComMensagem(const std::string& texto);
  // The "Situação Atípica encontrado no Sistema" box for an error.
  void MostraSituacaoAtipica(const std::exception& e);
  // True when the text is empty after dropping punctuation and blanks.
  bool ChecaVazio(const std::string& texto) const;

  // ======================================================================
  // Builder support
  // ======================================================================
  // Appends the send row of the event being built: option 1, 2 or 3 by the
  // mode, 2 whenever the rectification box is ticked.
  void RegistraEventoLote(TModoLancamento modo, int iTipoReg, const std::string& sTipo,
                          const std::string& sEvento, const std::string& sRegistro);
  // Gives the event a new Id ("ID" + 34 digits) from the clock, the employer
  // and `sequencial` (0: a random one); an Id already used in this run takes
  // the next free sequence. The Id is kept in the event and in the last send
  // row (when that row has none yet), so the answer finds its history row.
  std::string AtribuiIdEvento(TeSocialEvento& evento, int sequencial);
  // Records the demonstrative id of the S-1200 or S-1210 being built in the
  // last send row.
  void RegistraIdeDmDev(const std::string& idedmdev);
  // Forgets the Ids of the previous run (called when a run starts).
  void LimpaIdsDoLote() { idsDoLote_.clear(); }
  // A progress line in the wait window while eMostraMsgAguarde is set.
  void MostraMsgAguarde(const std::string& extra);

  // Last receipted history row of a record (record type and key; also the
  // period; also the demonstrative id): true with ES_HIST on that row. The
  // search uses ESREGHIS; ESCODHIS is the active index again on return.
  bool BuscaUltimoCD_Es_Hist(int iNoReg, const std::string& sRegistro);
  bool BuscaUltimoCD_Es_Hist_Mes(int iNoReg, const std::string& sRegistro,
                                 const std::string& sPeriodo);
  bool BuscaUltimoCD_Es_Hist_Mes(int iNoReg, const std::string& sRegistro,
                                 const std::string& sPeriodo, const std::string& idedmdev);
  // COD_REG of the record's last receipted row; 0 when there is none or when
  // that row was an exclusion.
  int BuscaUltimoCod_Es_Hist(int iNoReg, const std::string& sRegistro);
  // Handler of the component's raw requests and answers: the last request
  // goes to Memo_Envio, the last answer to Memo_Retorno.
  void ExibeTransmissao(const std::string& AXML, TeSocialEventos ATipo);

  // ======================================================================
  // Builder framework and builders (app/builders/)
  // ======================================================================

 private:
  TDMeSocial& dm_;
  TPrompt& prompt_;
  std::set<std::string> idsDoLote_;
};
