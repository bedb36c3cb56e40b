// The protocol query loop, its two policies (the run's and the batch's) and
// the three query buttons. Waits and message pumping go through Ganchos; the
// wait window's close button (bSairConsulta) ends the loop before its next
// query.

#include <cstdio>
#include <set>
#include <vector>

#include "app/run/consulta_protocolo.h"

#include "app/run/retorno_consulta.h"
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

bool TConsultaProtocolo::RespostaFinal(int codigo) {
  return codigo != 0 && codigo != 101;
}

void TConsultaProtocolo::ConsultaProtocolo(const std::string& protocolo,
                                           const TPoliticaConsulta& politica) {
  f_.Estado().sProtocoloConsulta.clear();
  f_.edRecibo.Text.clear();
  if (f_.ChecaVazio(protocolo)) {
    if (!politica.silenciosa) f_.Prompt().Informa("Protocolo não informado");
    return;
  }
  f_.Estado().sProtocoloConsulta = protocolo;
  f_.Estado().Resultado = {};
  f_.Estado().bConsultaRecusada = f_.Estado().bTempoRetornoInformado = false;
  const std::string recuo = politica.recuo;
  TLinhas& linhas = f_.frmAguarde.Memo1.Lines;
  linhas.Add("");
  linhas.Add(recuo + "Consultando Protocolo: " + f_.Estado().sProtocoloConsulta);
  linhas.Add(recuo + "Consultando Tentativa: " + Tentativa(0));
  const int linhaTentativa = linhas.Count() - 1;
  f_.frmAguarde.btnFechar.Enabled = true;

  for (int i = 1;; ++i) {
    if (politica.processaAntes) f_.Ganchos().Processa();
    f_.TrazAguardeFrente();
    if (politica.esperaExtraApos > 0 && i > politica.esperaExtraApos)
      f_.Ganchos().Espera(kIntervaloMs);
    if (i > politica.consultas) {
      f_.Prompt().Informa(" Não houve rotorno da Consulta do Protocolo ");
      return;
    }
    if (f_.frmAguarde.bSairConsulta) return;
    f_.ApagaXMLs();
    TRetornoConsulta(f_).ProcessaRetornoConsulta();
    EscreveTentativa(linhas, linhaTentativa, i, " Consultando Tentativa: ");
    if (f_.Estado().bConsultaRecusada) return;
    if (RespostaFinal(f_.Estado().sCodRetorno_ConsultaProtocolo)) {
      f_.edRecibo.Text = f_.Estado().sNro_ReciboConsulta;
      if (!politica.silenciosa) {
        f_.MostraPaginaConsulta();
        f_.EscondeAguarde();
      }
      f_.ArquivaXMLsProtocolo(f_.Estado().sProtocoloConsulta);
      // Accepted, with or without warnings: the contract changes were sent.
      if (politica.limpaFlagsAlteracao &&
          (f_.Estado().sCodRetorno_ConsultaProtocolo == 201 ||
           f_.Estado().sCodRetorno_ConsultaProtocolo == 202) &&
          AtalhoRegistro(f_.Estado().iAtalho))
        LimpaFlagsAlteracao();
      return;
    }
    f_.Ganchos().Processa();
    f_.Ganchos().Espera(kIntervaloMs);
  }
}

void TConsultaProtocolo::ConsultaProtocoloAguarde(const std::string& protocolo) {
  ConsultaProtocolo(protocolo, kConsultaRodada);
}

void TConsultaProtocolo::Consulta_Protocolo_Lote(const std::string& protocolo,
                                                 bool somenteValidar) {
  if (somenteValidar) return;
  f_.Estado().sCodRetorno_ConsultaProtocolo = 0;
  TPoliticaConsulta politica = kConsultaLote;
  politica.silenciosa = f_.Estado().bGerandoLote;
  ConsultaProtocolo(protocolo, politica);
}

void TConsultaProtocolo::LimpaFlagsAlteracao() {
  const TAtalhoRegistro* a = AtalhoRegistro(f_.Estado().iAtalho);
  if (!a || !(a->limpaP2205 || a->limpaP2206)) return;
  xbase::TTable& funciona = f_.DM().ibdFunciona();
  xbase::TQuery& selecionado = f_.DM().adsq_FUNCIONARIOS();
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

void TConsultaProtocolo::PreparaJanelaConsulta() {
  f_.VrexeSocial1().Eventos().Clear();
  f_.MostraAguarde(false);
  f_.Estado().eMostraMsgAguarde = true;
  f_.frmAguarde.Memo1.Lines.Clear();
  f_.mConsultaRetorno.Lines.Clear();
  f_.mmoStatus.Lines.Clear();
}

void TConsultaProtocolo::BtnConsultaProtocoloClick() {
  if (TrimView(f_.edProtocolo.Text).empty()) {
    f_.Prompt().Informa(" Protocolo não informado! ");
    return;
  }
  try {
    f_.Estado().bGerandoLote = false;
    PreparaJanelaConsulta();
    f_.ApagaXMLs();
    f_.Estado().sCodRetorno_ConsultaProtocolo = 0;
    ConsultaProtocoloAguarde(f_.edProtocolo.Text);
  } catch (const std::exception& e) {
    f_.frmAguarde.btnFechar.Enabled = true;
    f_.MostraErro(e);
  }
}

void TConsultaProtocolo::Btn2_ConsultaprotocoloClick() {
  xbase::TTable& historico = f_.DM().adst_ES_HIST();
  f_.edProtocolo.Text =
      historico.Eof() ? std::string() : historico.FieldByName("PROTOCOLO").AsString();
  BtnConsultaProtocoloClick();
  f_.ExibeXMLs();
}

std::vector<std::string> TConsultaProtocolo::ProtocolosPendentes() {
  // Collected before any query: storing an answer moves ES_HIST, so a walk
  // that queried as it went could meet the same rows again.
  std::vector<std::string> protocolos;
  std::set<std::string> vistos;
  xbase::TTable& h = f_.DM().adst_ES_HIST();
  for (h.First(); !h.Eof(); h.Next()) {
    if (!f_.ChecaVazio(h.FieldByName("COD_RET").AsString()) ||
        !f_.ChecaVazio(h.FieldByName("NR_RECIBO").AsString()))
      continue;
    const std::string protocolo = TrimText(h.FieldByName("PROTOCOLO").AsString());
    if (!protocolo.empty() && vistos.insert(protocolo).second) protocolos.push_back(protocolo);
  }
  return protocolos;
}

void TConsultaProtocolo::btn_Consulta_Protocolo_loteClick() {
  if (f_.check_Somente_Validar.Checked) return;
  f_.Estado().bGerandoLote = true;
  PreparaJanelaConsulta();
  f_.btn_Consulta_Protocolo_lote.Enabled = false;
  TLinhas coletado;
  try {
    f_.ApagaXMLs();
    f_.mm_Lote.Lines.Clear();
    f_.Estado().sCodRetorno_ConsultaProtocolo = 0;
    for (const std::string& protocolo : ProtocolosPendentes()) {
      f_.edProtocolo.Text = protocolo;
      f_.frmAguarde.Memo1.Lines.Add("Protocolo: " + protocolo);
      // Only what this protocol's answers added.
      const int inicio = f_.mConsultaRetorno.Lines.Count();
      Consulta_Protocolo_Lote(protocolo, false);
      for (int i = inicio; i < f_.mConsultaRetorno.Lines.Count(); ++i) {
        f_.mm_Lote.Lines.Add(f_.mConsultaRetorno.Lines[i]);
        coletado.Add(f_.mConsultaRetorno.Lines[i]);
      }
      f_.frmAguarde.Memo1.Lines.Add("- - - - - - - - - - ");
      f_.Ganchos().Processa();
      f_.Ganchos().Espera(200);
      f_.TrazAguardeFrente();
    }
  } catch (const std::exception& e) {
    f_.MostraErro(e);
  }
  f_.mConsultaRetorno.Lines.Clear();
  f_.mConsultaRetorno.Lines.Add("Consulta Lote: ");
  for (const std::string& linha : coletado) f_.mConsultaRetorno.Lines.Add(linha);
  f_.mConsultaRetorno.Lines.Add("");
  f_.mConsultaRetorno.Lines.Add("Consulta Lote Finalizada: ");
  f_.MostraPaginaConsulta();
  f_.EscondeAguarde();
  f_.Estado().bGerandoLote = false;
  f_.btn_Consulta_Protocolo_lote.Enabled = true;
}
