// The protocol query loop, its two policies (the run's and the batch's) and
// the three query buttons. Waits and message pumping go through Ganchos; the
// wait window's close button (bSairConsulta) ends the loop before its next
// query.

#include <cstdio>
#include <set>
#include <vector>

#include "app/shortcuts/atalhos_registro.h"
#include "app/window/frm_esocial.h"
#include "esocial/events/eventos.h"
#include "foundation/util/text_utils.h"

namespace {

constexpr int kIntervaloMs = 2000;

// A try count right-aligned in three characters.
std::string Tentativa(int n) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%3d", n);
  return texto;
}

// The try counter's line: the last one when the loop starts; notes added
// below it while the loop runs (an unreadable answer) leave it in place.
void EscreveTentativa(TLinhas& linhas, int indice, int tentativa, const std::string& prefixo) {
  if (indice >= 0 && indice < linhas.Count()) linhas.Set(indice, prefixo + Tentativa(tentativa));
}

}  // namespace

const TPoliticaConsulta kConsultaRodada{.consultas = 50,
                                        .esperaExtraApos = 20,
                                        .processaAntes = true,
                                        .recuo = "",
                                        .limpaFlagsAlteracao = true};
const TPoliticaConsulta kConsultaLote{
    .consultas = 20, .processaAntes = false, .recuo = " ", .limpaFlagsAlteracao = false};

bool TfrmeSocial::RespostaFinal(int codigo) {
  return codigo != 0 && codigo != 101;
}

void TfrmeSocial::ConsultaProtocolo(const std::string& protocolo,
                                    const TPoliticaConsulta& politica) {
  sProtocoloConsulta.clear();
  edRecibo.Text.clear();
  if (ChecaVazio(protocolo)) {
    if (!politica.silenciosa) prompt_.Informa("Protocolo não informado");
    return;
  }
  sProtocoloConsulta = protocolo;
  Resultado = {};
  bConsultaRecusada = bTempoRetornoInformado = false;
  const std::string recuo = politica.recuo;
  TLinhas& linhas = frmAguarde.Memo1.Lines;
  linhas.Add("");
  linhas.Add(recuo + "Consultando Protocolo: " + sProtocoloConsulta);
  linhas.Add(recuo + "Consultando Tentativa: " + Tentativa(0));
  const int linhaTentativa = linhas.Count() - 1;
  frmAguarde.btnFechar.Enabled = true;

  for (int i = 1;; ++i) {
    if (politica.processaAntes) Ganchos.Processa();
    TrazAguardeFrente();
    if (politica.esperaExtraApos > 0 && i > politica.esperaExtraApos) Ganchos.Espera(kIntervaloMs);
    if (i > politica.consultas) {
      prompt_.Informa(" Não houve rotorno da Consulta do Protocolo ");
      return;
    }
    if (frmAguarde.bSairConsulta) return;
    ApagaXMLs();
    ProcessaRetornoConsulta();
    EscreveTentativa(linhas, linhaTentativa, i, " Consultando Tentativa: ");
    if (bConsultaRecusada) return;
    if (RespostaFinal(sCodRetorno_ConsultaProtocolo)) {
      edRecibo.Text = sNro_ReciboConsulta;
      if (!politica.silenciosa) {
        MostraPaginaConsulta();
        EscondeAguarde();
      }
      ArquivaXMLsProtocolo(sProtocoloConsulta);
      // Accepted, with or without warnings: the contract changes were sent.
      if (politica.limpaFlagsAlteracao &&
          (sCodRetorno_ConsultaProtocolo == 201 || sCodRetorno_ConsultaProtocolo == 202) &&
          AtalhoRegistro(iAtalho))
        LimpaFlagsAlteracao();
      return;
    }
    Ganchos.Processa();
    Ganchos.Espera(kIntervaloMs);
  }
}

void TfrmeSocial::ConsultaProtocoloAguarde(const std::string& protocolo) {
  ConsultaProtocolo(protocolo, kConsultaRodada);
}

void TfrmeSocial::Consulta_Protocolo_Lote(const std::string& protocolo, bool somenteValidar) {
  if (somenteValidar) return;
  sCodRetorno_ConsultaProtocolo = 0;
  TPoliticaConsulta politica = kConsultaLote;
  politica.silenciosa = bGerandoLote;
  ConsultaProtocolo(protocolo, politica);
}

void TfrmeSocial::LimpaFlagsAlteracao() {
  const TAtalhoRegistro* a = AtalhoRegistro(iAtalho);
  if (!a || !(a->limpaP2205 || a->limpaP2206)) return;
  xbase::TTable& funciona = dm_.ibdFunciona();
  xbase::TQuery& selecionado = dm_.adsq_FUNCIONARIOS();
  if (!selecionado.Active() || selecionado.Eof()) return;
  const std::string codigo = selecionado.FieldByName("CODIGO_FUN").AsString();
  if (!funciona.Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)})) return;
  funciona.Edit();
  try {
    if (a->limpaP2205) funciona.FieldByName("P_2205").SetAsString("N");
    if (a->limpaP2206) funciona.FieldByName("P_2206").SetAsString("N");
    funciona.Post();
  } catch (...) {
    funciona.Cancel();
    throw;
  }
}

void TfrmeSocial::MostraErro(const std::exception& e) {
  Ganchos.Log(std::string("erro: ") + e.what());
  prompt_.Informa(e.what());
}

void TfrmeSocial::PreparaJanelaConsulta() {
  VrexeSocial1.Eventos().Clear();
  MostraAguarde(false);
  eMostraMsgAguarde = true;
  frmAguarde.Memo1.Lines.Clear();
  mConsultaRetorno.Lines.Clear();
  mmoStatus.Lines.Clear();
}

void TfrmeSocial::BtnConsultaProtocoloClick() {
  if (TrimView(edProtocolo.Text).empty()) {
    prompt_.Informa(" Protocolo não informado! ");
    return;
  }
  try {
    bGerandoLote = false;
    PreparaJanelaConsulta();
    ApagaXMLs();
    sCodRetorno_ConsultaProtocolo = 0;
    ConsultaProtocoloAguarde(edProtocolo.Text);
  } catch (const std::exception& e) {
    frmAguarde.btnFechar.Enabled = true;
    MostraErro(e);
  }
}

void TfrmeSocial::Btn2_ConsultaprotocoloClick() {
  xbase::TTable& historico = dm_.adst_ES_HIST();
  edProtocolo.Text =
      historico.Eof() ? std::string() : historico.FieldByName("PROTOCOLO").AsString();
  BtnConsultaProtocoloClick();
  ExibeXMLs();
}

std::vector<std::string> TfrmeSocial::ProtocolosPendentes() {
  // Collected before any query: storing an answer moves ES_HIST, so a walk
  // that queried as it went could meet the same rows again.
  std::vector<std::string> protocolos;
  std::set<std::string> vistos;
  xbase::TTable& h = dm_.adst_ES_HIST();
  for (h.First(); !h.Eof(); h.Next()) {
    if (!ChecaVazio(h.FieldByName("COD_RET").AsString()) ||
        !ChecaVazio(h.FieldByName("NR_RECIBO").AsString()))
      continue;
    const std::string protocolo = TrimText(h.FieldByName("PROTOCOLO").AsString());
    if (!protocolo.empty() && vistos.insert(protocolo).second) protocolos.push_back(protocolo);
  }
  return protocolos;
}

void TfrmeSocial::btn_Consulta_Protocolo_loteClick() {
  if (check_Somente_Validar.Checked) return;
  bGerandoLote = true;
  PreparaJanelaConsulta();
  btn_Consulta_Protocolo_lote.Enabled = false;
  TLinhas coletado;
  try {
    ApagaXMLs();
    mm_Lote.Lines.Clear();
    sCodRetorno_ConsultaProtocolo = 0;
    for (const std::string& protocolo : ProtocolosPendentes()) {
      edProtocolo.Text = protocolo;
      frmAguarde.Memo1.Lines.Add("Protocolo: " + protocolo);
      // Only what this protocol's answers added.
      const int inicio = mConsultaRetorno.Lines.Count();
      Consulta_Protocolo_Lote(protocolo, false);
      for (int i = inicio; i < mConsultaRetorno.Lines.Count(); ++i) {
        mm_Lote.Lines.Add(mConsultaRetorno.Lines[i]);
        coletado.Add(mConsultaRetorno.Lines[i]);
      }
      frmAguarde.Memo1.Lines.Add("- - - - - - - - - - ");
      Ganchos.Processa();
      Ganchos.Espera(200);
      TrazAguardeFrente();
    }
  } catch (const std::exception& e) {
    MostraErro(e);
  }
  mConsultaRetorno.Lines.Clear();
  mConsultaRetorno.Lines.Add("Consulta Lote: ");
  for (const std::string& linha : coletado) mConsultaRetorno.Lines.Add(linha);
  mConsultaRetorno.Lines.Add("");
  mConsultaRetorno.Lines.Add("Consulta Lote Finalizada: ");
  MostraPaginaConsulta();
  EscondeAguarde();
  bGerandoLote = false;
  btn_Consulta_Protocolo_lote.Enabled = true;
}
