// The wait window as the run and the query loops drive it: shown (which
// clears its stop flag), brought to the front, hidden, and closed by its
// close button's action; and the memos a run writes its texts into, which
// the window shows as they grow.

#include "app/window/frm_esocial.h"

void TfrmeSocial::MostraAguarde(bool fecharHabilitado) {
  frmAguarde.bSairConsulta = false;
  frmAguarde.Visible = true;
  frmAguarde.btnFechar.Enabled = fecharHabilitado;
}

void TfrmeSocial::TrazAguardeFrente() {
  frmAguarde.Visible = true;
}

void TfrmeSocial::EscondeAguarde() {
  frmAguarde.Visible = false;
}

void TfrmeSocial::FechaAguarde() {
  Ganchos().Processa();
  frmAguarde.bSairConsulta = true;
  frmAguarde.Visible = false;
}

void TfrmeSocial::MostraErro(const std::exception& e) {
  Ganchos().Log(std::string("erro: ") + e.what());
  prompt_.Informa(e.what());
}

void TfrmeSocial::MostraPaginaConsulta() {
  PageControl1.ActivePageIndex = pgConsultaStatus;
}

void TfrmeSocial::ExibeValidacoes() {
  PageControl1.ActivePageIndex = pgValidacoes;
  memo_Validacoes.Lines.Add("-----------");
  const TLinhas& aguarde = frmAguarde.Memo1.Lines;
  for (int i = 1; i < aguarde.Count(); ++i) memo_Validacoes.Lines.Add(aguarde[i]);
  FechaAguarde();
}

void TfrmeSocial::Limpamemos() {
  for (TMemo* m :
       {&mConsultaRetorno, &mmoStatus, &mmoRet, &Memo_Envio, &Memo_Retorno, &memo_Avisos})
    m->Lines.Clear();
}

TLinhas& TfrmeSocial::Linhas(TTextoRodada texto) {
  switch (texto) {
    case TTextoRodada::Aguarde:
      return frmAguarde.Memo1.Lines;
    case TTextoRodada::Validacoes:
      return memo_Validacoes.Lines;
    case TTextoRodada::RetornoEnvio:
      return mmoRet.Lines;
    case TTextoRodada::Status:
      return mmoStatus.Lines;
    case TTextoRodada::RetornoConsulta:
      return mConsultaRetorno.Lines;
    case TTextoRodada::XmlEnviado:
      return Memo_Envio.Lines;
    case TTextoRodada::XmlRetornado:
      return Memo_Retorno.Lines;
    case TTextoRodada::Avisos:
      return memo_Avisos.Lines;
  }
  return frmAguarde.Memo1.Lines;
}

void TfrmeSocial::MostraProtocolo(const std::string& protocolo) {
  if (edProtocolo.Text != protocolo) edRecibo.Text.clear();
  edProtocolo.Text = protocolo;
}

void TfrmeSocial::LimpaEnvioAnterior() {
  chkClear.Checked = false;
  // The receipt shown is the answer to the protocol shown: both go, so that
  // a lot refused on its way never shows the last lot's receipt beside no
  // protocol.
  MostraProtocolo("");
  mmoRet.Lines.Clear();
}
