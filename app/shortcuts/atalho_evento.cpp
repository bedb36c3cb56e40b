// The shortcut single-record selection (TAtalhoEvento, atalho_evento.h):
// the record found and prepared as one inclusion or alteration, then shown
// on the single-record tab. It names the record by its key (which the
// record's builder finds its rows by when a run builds it), and nothing of
// the record prepared before stays: the key, the operation, the receipt, the
// rectification switch and the batch group are this record's own value
// (TRegistroPreparado). The search for the record is TLocalizadorAtalho's
// (localizador_atalho.h).

#include "app/shortcuts/atalho_evento.h"
#include "app/core/atalhos_registro.h"
#include "app/core/dm_esocial.h"
#include "app/core/envio_devido.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/prompt.h"
#include "app/shortcuts/campos_atalho.h"
#include "app/shortcuts/localizador_atalho.h"
#include "app/window/ambiente_atalho.h"
#include "app/window/estado_janela.h"
#include "app/window/modo_janela.h"
#include "foundation/util/text_utils.h"

using localizacao::Texto;
using xbase::TValue;

TAtalhoEvento::TAtalhoEvento(TJanelaAtalho& janela)
    : janela_(janela), dm_(janela.DM()), e_(janela.Modo()) {}

bool TAtalhoEvento::AvisoNovo(const std::string& aviso) {
  return e_.avisosDoRegistro.insert(aviso).second;
}

std::string TAtalhoEvento::TituloAtalho(int atalho) {
  return ::TituloAtalho(atalho);
}

TRegistroPreparado TAtalhoEvento::eSocialEvento(int atalho, const std::string& selecao,
                                                TEstadoJanela& controles) {
  e_.iAtalho = atalho;
  e_.mSelecao1 = selecao;
  return eSocialEvento(TituloAtalho(atalho), controles);
}

TRegistroPreparado TAtalhoEvento::eSocialEvento(const std::string& sEvento,
                                                TEstadoJanela& controles) {
  // Nothing stays armed while the record is looked for.
  e_.registroArmado.reset();
  if (!deNovo_) e_.avisosDoRegistro.clear();
  controles.btnGerar.Enabled = false;
  try {
    const TRegistroPreparado r = Prepara(e_.iAtalho, e_.mSelecao1, EntradaPreparacao(controles));
    MostraRegistro(sEvento, r, controles);
    return r;
  } catch (const std::exception& e) {
    // The tab shows the record as not found, and nothing is armed.
    TRegistroPreparado nenhum;
    nenhum.atalho = e_.iAtalho;
    nenhum.selecao = nenhum.codigo = e_.mSelecao1;
    if (const TAtalhoRegistro* a = AtalhoRegistro(e_.iAtalho)) nenhum.grupo = a->grupo;
    MostraRegistro(sEvento, nenhum, controles);
    janela_.MostraSituacaoAtipica(e);
    janela_.FechaComMensagem("");
    return nenhum;
  }
}

TRegistroPreparado TAtalhoEvento::PreparaDeNovo(int atalho, const std::string& selecao,
                                                int codigoHistoricoArmado,
                                                TEstadoJanela& controles) {
  deNovo_ = true;
  TRegistroPreparado r = eSocialEvento(atalho, selecao, controles);
  if (!r.encontrado || r.codigoHistorico == codigoHistoricoArmado) return r;
  // An answer stored since receipted this very record's event: sending it
  // again would repeat the change (or alter the receipt it just got). The
  // clerk is told as a press refusing it would.
  r.usado = true;
  e_.registroArmado.reset();
  controles.btnGerar.Enabled = false;
  const std::string aviso =
      RecusaJaRecebido(NomeRegistro(atalho, selecao), r.recibo, codigoHistoricoArmado == 0).texto;
  if (AvisoNovo(aviso)) janela_.Prompt().Informa(aviso);
  return r;
}

TRegistroPreparado TAtalhoEvento::Prepara(int atalho, const std::string& selecao,
                                          const TEntradaPreparacao& entrada) {
  TRegistroPreparado r;
  r.atalho = atalho;
  r.selecao = r.codigo = selecao;
  const TAtalhoRegistro* a = AtalhoRegistro(atalho);
  if (!a) return r;
  r.grupo = a->grupo;
  localizacao::TLocalizadorAtalho(*this, janela_, entrada, r).Busca(*a);
  CarregaReciboRetificacao(*a, r);
  if (r.codigoHistorico > 0) {
    xbase::TQuery& q = dm_.adsq_Consulta_Protocolo_ES_HIST();
    q.Close();
    q.ParamByName("xCodigoREg") = TValue(static_cast<int64_t>(r.codigoHistorico));
    q.Open();
    if (!q.Eof()) r.protocolo = TrimText(q.FieldByName("PROTOCOLO").AsString());
  }
  return r;
}

void TAtalhoEvento::PreparaExclusao(const std::string& evento, const TEntradaPreparacao& entrada,
                                    TRegistroPreparado& r) {
  TRegistroPreparado::TExclusao exclusao;
  for (size_t i = 0; i < entrada.eventosExclusao.size(); ++i)
    if (entrada.eventosExclusao[i] == evento) exclusao.evento = static_cast<int>(i);
  const std::string semEvento = "Não foi configurado o Evento 3000 com o Tipo de Evento";
  if (!exclusao.evento && AvisoNovo(semEvento)) janela_.Prompt().Informa(semEvento);
  xbase::TTable& h = dm_.adst_ES_HIST();
  r.recibo = h.Eof() ? std::string() : TrimText(h.FieldByName("NR_RECIBO").AsString());
  // Workers without an employment bond carry their own CPF and NIS (the
  // remuneration and payment of one by its record number too).
  const TAtalhoRegistro* atalho = AtalhoRegistro(r.atalho);
  const TAtalho codigo = static_cast<TAtalho>(r.atalho);
  const bool doRegistro =
      codigo == TAtalho::RemuneracaoDoRegistro || codigo == TAtalho::PagamentosDoRegistro;
  const bool semVinculo =
      atalho && (atalho->semVinculo || (doRegistro && r.tipoTrabalhador != "F"));
  xbase::TTable& t = semVinculo ? dm_.adst_FOCADAUT() : dm_.adst_FUNCIONARIOS();
  exclusao.cpf = Texto(t, semVinculo ? "CPF_AUT" : "CPF_FUN");
  exclusao.nis = Texto(t, semVinculo ? "INSC_AUT" : "NO_PIS_FUN");
  r.exclusao = exclusao;
}

void TAtalhoEvento::CarregaReciboRetificacao(const TAtalhoRegistro& a, TRegistroPreparado& r) {
  if (r.codigoHistorico <= 0) return;
  xbase::TTable& h = dm_.adst_ES_HIST();
  if (!h.Locate({"COD_REG"}, {TValue(static_cast<int64_t>(r.codigoHistorico))})) return;
  r.recibo = TrimText(h.FieldByName("NR_RECIBO").AsString());
  // Outside the table events (groups 1 and 2) a receipt is rectified.
  if (a.retificaComRecibo || a.grupo == 1 || a.grupo == 2) r.retificacao = true;
}

void TAtalhoEvento::ChecaTrocaAtalho() {
  xbase::TTable& h = dm_.adst_ES_HIST();
  h.Last();
  if (h.Eof()) return;
  if (!ChecaVazio(h.FieldByName("PROTOCOLO").AsString()) &&
      ChecaVazio(h.FieldByName("COD_RET").AsString()))
    e_.bConsultaProtocoloPendente = true;
}
