// Small handlers of the main window: page changes, the operation and
// rectification choices, the period-closing confirmations and the
// layout-version warning.

#include "app/core/funcoes_esocial.h"
#include "app/window/frm_esocial.h"
#include "foundation/util/text_utils.h"

void TfrmeSocial::PageControl1Change() {
  const int pagina = PageControl1.ActivePageIndex;
  btnGerar.Caption = pagina == pgConsultaStatus ? "Consultar Protocolo" : "Gerar Arquivos e Enviar";
  // The grids of "Conferência" read the send table and the history live;
  // "Pendências" is rebuilt by its page (exibirPendencias).
  panel_DadosAdicionais.Visible = pagina == pgEventos;
}

void TfrmeSocial::PagCont_EventosChange() {
  panel_DadosAdicionais.Visible = PagCont_Eventos.ActivePageIndex != peConsultaProtocolo;
}

void TfrmeSocial::rdgOperacaoClick() {
  if (rdgOperacao.ItemIndex == 2) chb_Retificacao.Checked = false;
}

void TfrmeSocial::chb_RetificacaoClick() {
  if (chb_Retificacao.Checked && TrimView(LimpaPontuacao(edRecibo.Text)).empty()) {
    prompt_.Informa("Para retificação é necessário o Nº do recibo");
    chb_Retificacao.Checked = false;
  }
}

void TfrmeSocial::MostraMesFolha() {
  label_mes.Caption =
      " Mês: " + edt_MES_FOLHA.Text + (cbbPerApur.ItemIndex == 1 ? "  (Anual)" : std::string());
}

void TfrmeSocial::cbS1000Click() {
  ChecaSelecionados();
}

void TfrmeSocial::cbS1298Click() {
  if (!cbS1298.Checked) return;
  const std::string& mes = edt_MES_FOLHA.Text;
  if (!prompt_.Confirma("Deseja reabrir movimento do  período " + mes +
                        " já encerrado, possibilitando o envio de retificações" +
                        " ou novos eventos periódicos." + "\r\r\r" +
                        "Confirma a Reabertura da Folha do mês: " + mes))
    cbS1298.Checked = false;
}

void TfrmeSocial::cbS1299Click() {
  if (!cbS1299.Checked) return;
  static const char* const kExplicacao =
      "Destina-se a informar ao ambiente do eSocial o encerramento da transmissão dos eventos "
      "periódicos, no período de apuração. Neste momento são consolidadas todas as informações "
      "prestadasnos eventos S-1200 a S-1280.\r\rA aceitação deste evento pelo eSocial, após "
      "processadas asdevidas validações, conclui a totalização das bases de cálculorelativas à "
      "remuneração dos trabalhadores e possibilita a integração com a respectiva DCTF.Apos o "
      "Envio , as guias de recolhimento poderáo ser geradas pelo eSocial.\r\r\r";
  if (!prompt_.Confirma(std::string(kExplicacao) +
                        "Confirma o Fechamento da Folha do mês: " + edt_MES_FOLHA.Text))
    cbS1299.Checked = false;
}

void TfrmeSocial::cVersaoWebServicePropertiesChange() {
  if (cVersaoWebService.ItemIndex == 2)
    prompt_.Informa(" Versão em testes! Liberação prevista para 21/01/2019 ");
  // Whatever is chosen, the events go in the layout the component was set
  // up with: the list shows it again (its items are the layouts in order).
  cVersaoWebService.ItemIndex = static_cast<int>(vrexeSocial1_.Configuracoes().Geral().VersaoDF());
}
