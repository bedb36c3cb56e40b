// The protocol query loop and its two policies (the run's and the batch's).
// Waits and message pumping go through the
// program's hooks; the wait window's close button ends the loop before its
// next query.

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "app/run/consulta_protocolo.h"

#include "app/core/coletor_validacoes.h"
#include "app/core/dm_esocial.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/prompt.h"
#include "app/run/ambiente_rodada.h"
#include "app/run/arquivos_rodada.h"
#include "app/run/retorno_consulta.h"
#include "esocial/events/eventos.h"
#include "esocial/service/vrex_esocial.h"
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

const TPoliticaConsulta kConsultaRodada{
    .consultas = 50, .esperaExtraApos = 20, .processaAntes = true, .recuo = ""};
const TPoliticaConsulta kConsultaLote{.consultas = 20, .processaAntes = false, .recuo = " "};

bool TConsultaProtocolo::RespostaFinal(int codigo) {
  return codigo != 0 && codigo != 101;
}

TResultadoConsulta TConsultaProtocolo::ConsultaProtocolo(const std::string& protocolo,
                                                         const TPoliticaConsulta& politica) {
  TSaidaRodada& saida = amb_.Saida();
  const TGanchos& ganchos = amb_.GanchosDoPrograma();
  consulta_ = {};
  // What the loop found is the press's last query, however the loop ends;
  // the events it found refused join the press's.
  struct TRegistra {
    TAcionamento* acionamento;
    const TResultadoConsulta& r;
    ~TRegistra() {
      if (!acionamento) return;
      acionamento->consulta = r;
      for (const TResultadoConsulta::TRecibo& e : r.Recibos) {
        auto& rejeitados = acionamento->rejeitados;
        if (e.codigo != 201 && e.codigo != 202 &&
            std::none_of(rejeitados.begin(), rejeitados.end(),
                         [&](const TResultadoConsulta::TRecibo& x) { return x.id == e.id; }))
          rejeitados.push_back(e);
      }
    }
  } registra{acionamento_, consulta_.resultado};
  saida.MostraRecibo("");
  if (ChecaVazio(protocolo)) {
    if (!politica.silenciosa) amb_.Prompt().Informa("Protocolo não informado");
    return consulta_.resultado;
  }
  consulta_.protocolo = protocolo;
  const std::string recuo = politica.recuo;
  TLinhas& linhas = saida.Linhas(TTextoRodada::Aguarde);
  linhas.Add("");
  linhas.Add(recuo + "Consultando Protocolo: " + consulta_.protocolo);
  linhas.Add(recuo + "Consultando Tentativa: " + Tentativa(0));
  const int linhaTentativa = linhas.Count() - 1;
  saida.HabilitaFecharAguarde();

  for (int i = 1;; ++i) {
    if (politica.processaAntes) ganchos.Processa();
    saida.TrazAguardeFrente();
    if (politica.esperaExtraApos > 0 && i > politica.esperaExtraApos) ganchos.Espera(kIntervaloMs);
    if (i > politica.consultas) {
      InformaSemRetorno();
      return consulta_.resultado;
    }
    if (saida.AguardeFechado()) {
      // The clerk stopped the press: nothing more of it goes out.
      if (acionamento_) acionamento_->interrompido = true;
      return consulta_.resultado;
    }
    // The documents of the company's employer, as the component was set up.
    ApagaXMLs(amb_, amb_.VrexeSocial1().Configuracoes().Geral().IdEmpregador());
    TRetornoConsulta(amb_, consulta_).ProcessaRetornoConsulta();
    EscreveTentativa(linhas, linhaTentativa, i, " Consultando Tentativa: ");
    if (consulta_.recusada) return consulta_.resultado;
    const int codigo = consulta_.resultado.CodigoRetorno;
    if (RespostaFinal(codigo)) {
      saida.MostraRecibo(consulta_.resultado.Recibo);
      if (!politica.silenciosa) {
        saida.MostraPaginaConsulta();
        saida.EscondeAguarde();
      }
      ArquivaXMLsProtocolo(amb_, consulta_.protocolo);
      return consulta_.resultado;
    }
    ganchos.Processa();
    ganchos.Espera(kIntervaloMs);
  }
}

TResultadoConsulta TConsultaProtocolo::ConsultaProtocoloAguarde(const std::string& protocolo) {
  return ConsultaProtocolo(protocolo, kConsultaRodada);
}

TResultadoConsulta TConsultaProtocolo::Consulta_Protocolo_Lote(const std::string& protocolo,
                                                               bool somenteValidar) {
  if (somenteValidar) return consulta_.resultado;
  TPoliticaConsulta politica = kConsultaLote;
  politica.silenciosa = acionamento_ && acionamento_->emLote;
  return ConsultaProtocolo(protocolo, politica);
}

void TConsultaProtocolo::InformaSemRetorno() {
  if (!consulta_.respostaIlegivel) {
    amb_.Prompt().Informa(" Não houve rotorno da Consulta do Protocolo ");
    return;
  }
  // The service keeps answering what cannot be read: the clerk is told once
  // per press, however many protocols it queries.
  if (acionamento_ && acionamento_->avisouRespostaIlegivel) {
    amb_.Saida()
        .Linhas(TTextoRodada::Aguarde)
        .Add(" Protocolo " + TrimText(consulta_.protocolo) +
             " sem resposta legível do webservice.");
    return;
  }
  if (acionamento_) acionamento_->avisouRespostaIlegivel = true;
  amb_.Prompt().Informa(
      " Não houve rotorno da Consulta do Protocolo \r\rO webservice respondeu com um texto "
      "ilegível (protocolo " +
      TrimText(consulta_.protocolo) +
      "). Os protocolos sem resposta ficam no histórico e são consultados de novo no próximo "
      "envio; os outros deste envio só são anotados na janela Aguarde.");
}

std::vector<std::string> TConsultaProtocolo::ProtocolosPendentes() {
  // Collected before any query: storing an answer moves ES_HIST, so a walk
  // that queried as it went could meet the same rows again.
  std::vector<std::string> protocolos;
  std::set<std::string> vistos;
  xbase::TTable& h = amb_.DM().adst_ES_HIST();
  for (h.First(); !h.Eof(); h.Next()) {
    if (!ChecaVazio(h.FieldByName("COD_RET").AsString()) ||
        !ChecaVazio(h.FieldByName("NR_RECIBO").AsString()))
      continue;
    const std::string protocolo = TrimText(h.FieldByName("PROTOCOLO").AsString());
    if (!protocolo.empty() && vistos.insert(protocolo).second) protocolos.push_back(protocolo);
  }
  return protocolos;
}
