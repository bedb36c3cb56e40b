// One protocol query and its answer: the status shown, each answered event's
// result stored in its history row (and written back into its payroll
// record), its occurrences and totalizers shown, the S-5001 stored.

#include <filesystem>

#include "app/run/retorno_consulta.h"

#include "app/run/consulta_protocolo.h"
#include "app/window/frm_esocial.h"
#include "esocial/events/eventos.h"
#include "esocial/service/esocial_web_services.h"
#include "esocial/service/s5001.h"
#include "esocial/service/s5002.h"
#include "esocial/service/s5011.h"
#include "esocial/service/s5012.h"
#include "foundation/dfe/dfe_web_service.h"
#include "foundation/ssl/request_errors.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

namespace {

std::string DataHora(TDateTime dh) {
  return FormatDateTimeMask(dh, "dd/mm/yyyy hh:nn:ss");
}

bool Aceito(int codigo) {
  return codigo == 201 || codigo == 202;
}

// The query request's own errors (the protocol unknown, the request out of
// its schema, the certificate): not a processing result.
bool SolicitacaoRecusada(int codigo) {
  return codigo >= 501 && codigo <= 599;
}

// Restores a memo's text when the handling of an answer ends, whatever way.
class TRestauraMemo {
 public:
  explicit TRestauraMemo(TMemo& memo) : memo_(memo), texto_(memo.Lines) {}
  ~TRestauraMemo() { memo_.Lines = texto_; }

 private:
  TMemo& memo_;
  TLinhas texto_;
};

// Forgets the protocol's rows read for one answer when its handling ends.
class TFimRetorno {
 public:
  explicit TFimRetorno(TDMeSocial& dm) : dm_(dm) {}
  ~TFimRetorno() { dm_.FimRetornoProtocolo(); }

 private:
  TDMeSocial& dm_;
};

}  // namespace

std::string TRetornoConsulta::IdeDmDevDoEvento(const std::string& id) const {
  if (id.empty()) return {};
  if (const TLoteGravado* lote = f_.DM().LoteDoRetorno()) {
    for (const TEventoLote& e : lote->eventos)
      if (e.linha.NR_ID == id) return e.linha.IDEDMDEV;
  }
  for (const TLinhaEnvio& l : f_.DM().vt_esENVIO) {
    if (l.NR_ID == id) return l.IDEDMDEV;
  }
  return {};
}

void TRetornoConsulta::InformaFalhasDeDevolucao() {
  const std::vector<std::string> falhas = f_.DM().FalhasDeDevolucao();
  if (falhas.empty()) return;
  std::string texto =
      "Os recibos destes registros foram gravados no histórico, mas a marca do eSocial "
      "não pôde ser escrita no cadastro da folha; eles contam como enviados. Repare a "
      "tabela (reindexe-a): a marca é escrita no próximo envio, que consulta o protocolo " +
      TrimText(f_.Estado().sProtocoloConsulta) + " de novo:";
  f_.frmAguarde.Memo1.Lines.Add(" Registros sem a marca do eSocial (tabela a reparar):");
  for (const std::string& f : falhas) {
    texto += "\r" + f;
    f_.frmAguarde.Memo1.Lines.Add("  " + f);
    f_.Ganchos().Log("devolução não gravada: " + f);
  }
  f_.Prompt().Informa(texto);
}

bool TRetornoConsulta::ConsultaServico(const std::string& protocolo) {
  TConsultaLote& consulta = f_.VrexeSocial1().WebServices().ConsultaLote;
  try {
    return f_.VrexeSocial1().Consultar(protocolo);
  } catch (const EVrexDFeException& e) {
    // The service answered (HTTP 200) but with nothing readable, or the
    // exchange was cut (the connection closed or reset, no answer in time):
    // not a final answer, the loop asks again. Any other failure ends it.
    const int codigo = consulta.InternalErrorCode();
    const bool cortada =
        consulta.HTTPResultCode() == 0 &&
        (codigo == request_error::kConexaoEncerrada ||
         codigo == request_error::kConexaoRedefinida || codigo == request_error::kTimeOut);
    if (consulta.HTTPResultCode() != 200 && !cortada) throw;
    f_.Ganchos().Log("Consulta do protocolo " + protocolo + ": sem resposta legível: " + e.what());
    f_.frmAguarde.Memo1.Lines.Add(
        cortada ? " Conexão encerrada sem resposta do webservice; nova tentativa."
                : " Resposta vazia ou ilegível do webservice; nova tentativa.");
    return false;
  }
}

void TRetornoConsulta::ProcessaRetornoConsulta() {
  f_.Estado().sNro_ReciboConsulta.clear();
  TRestauraMemo restaura(f_.Memo_Envio);
  std::filesystem::create_directories(f_.PastaTrabalho());
  f_.edProtocolo.Text = f_.Estado().sProtocoloConsulta;

  if (!ConsultaServico(TrimText(f_.Estado().sProtocoloConsulta))) return;

  TConsultaLote& consulta = f_.VrexeSocial1().WebServices().ConsultaLote;
  TRetConsultaLote& ret = consulta.RetConsultaLote();
  f_.Memo_Retorno.Lines.SetText(consulta.RetWS());
  f_.mmoStatus.Lines.Add("Código Retorno: " + std::to_string(ret.Status.cdResposta));
  f_.mmoStatus.Lines.Add("Tempo  Retorno: " + std::to_string(ret.Status.tempoEstimadoConclusao));
  // Once per query loop, not once per try.
  if (ret.Status.tempoEstimadoConclusao > 5 && !f_.Estado().bTempoRetornoInformado) {
    f_.Estado().bTempoRetornoInformado = true;
    f_.Prompt().Informa("Tempo de Retorno(WebService):" +
                        std::to_string(ret.Status.tempoEstimadoConclusao));
  }
  f_.mmoStatus.Lines.Add("Mensagem: " + ret.Status.descResposta);
  if (SolicitacaoRecusada(ret.Status.cdResposta)) {
    // The query itself was refused (501 to 505): that says nothing of the
    // lot, whose protocol stays to be queried.
    f_.Estado().bConsultaRecusada = true;
    f_.frmAguarde.Memo1.Lines.Add(
        " Consulta recusada pelo eSocial: " + std::to_string(ret.Status.cdResposta) + " - " +
        ret.Status.descResposta);
    f_.frmAguarde.Memo1.Lines.Add(" O protocolo " + TrimText(f_.Estado().sProtocoloConsulta) +
                                  " continua a consultar.");
    return;
  }
  f_.Estado().sCodRetorno_ConsultaProtocolo = ret.Status.cdResposta;

  if (!Aceito(ret.Status.cdResposta)) {
    for (int i = 0; i < ret.RetEventos.Count(); ++i) f_.mConsultaRetorno.Lines.Add("Ocorrencias");
    if (ret.Status.cdResposta != 101 && ret.Status.cdResposta != 0) {
      // The lot itself was refused on processing: none of its events counts.
      f_.Estado().Resultado.LoteRecusado = true;
      f_.Estado().Resultado.CodigoLote = ret.Status.cdResposta;
      f_.Estado().Resultado.MensagemLote = ret.Status.descResposta;
      GravaRecusaDoLote(ret.Status.cdResposta, ret.Status.descResposta);
    }
    return;
  }

  f_.mmoStatus.Lines.Add("ideEmpregador");
  f_.mmoStatus.Lines.Add(" - TpInsc: " +
                         std::to_string(static_cast<int>(ret.IdeEmpregador.TpInsc)));
  f_.mmoStatus.Lines.Add(" - NrInsc: " + ret.IdeEmpregador.NrInsc);
  f_.mmoStatus.Lines.Add("ideTransmissor");
  f_.mmoStatus.Lines.Add(" - NrInsc: " + ret.IdeTransmissor.NrInsc);
  f_.mmoStatus.Lines.Add("dadosRecepcaoLote");
  f_.mmoStatus.Lines.Add(" - dhRecepcao: " + DataHora(ret.DadosRecLote.dhRecepcao));
  f_.mmoStatus.Lines.Add(" - versaoAplicativoRecepcao: " + ret.DadosRecLote.versaoAplicRecepcao);
  f_.mmoStatus.Lines.Add(" - protocoloEnvio: " + ret.DadosRecLote.Protocolo);

  // The protocol's history rows are read once for all its events.
  f_.DM().InicioRetornoProtocolo(TrimText(f_.Estado().sProtocoloConsulta));
  TFimRetorno fim(f_.DM());
  // The answers of all the lot's events (history rows, the write-backs into
  // the payroll records, the totalizers) are journaled and flushed together;
  // what was stored before an error is kept, as it would be event by event.
  // The rows' plain edits are kept until the commit and journaled with one
  // flush for the whole lot instead of one per row.
  xbase::TWriteUnit unidade;
  unidade.KeepRowEdits();
  f_.DM().JuntaUnidade(unidade);
  try {
    GravaRetornosDoLote(ret);
    // A final answer settles the lot's record: every answer it carries is
    // stored, and no other will come; unless a write-back failed: the lot is
    // then queried again at the next press, which writes it back.
    if (TLoteGravado* lote = f_.DM().LoteDoRetorno(); lote && f_.DM().FalhasDeDevolucao().empty())
      f_.DM().RegistroLote().Encerra(*lote);
  } catch (...) {
    unidade.Commit();
    throw;
  }
  unidade.Commit();
  InformaFalhasDeDevolucao();
}

void TRetornoConsulta::GravaRecusaDoLote(int codigo, const std::string& mensagem) {
  // Each row still waiting gets the refusal, so the history tells the lot
  // was answered, and its records are due again.
  const std::string protocolo = TrimText(f_.Estado().sProtocoloConsulta);
  f_.DM().InicioRetornoProtocolo(protocolo);
  TFimRetorno fim(f_.DM());
  xbase::TWriteUnit unidade;
  unidade.KeepRowEdits();
  f_.DM().JuntaUnidade(unidade);
  f_.DM().GravaRecusaDoProtocolo(std::to_string(codigo), mensagem);
  if (TLoteGravado* lote = f_.DM().LoteDoRetorno()) f_.DM().RegistroLote().Encerra(*lote);
  unidade.Commit();
}

void TRetornoConsulta::GravaRetornosDoLote(TRetConsultaLote& ret) {
  for (auto& evento : ret.RetEventos) {
    f_.Estado().iCodRegRetorno = 0;
    const TProcessamento& proc = evento.Processamento;
    if (proc.cdResposta != 0) {
      f_.Estado().sCodRetorno_ConsultaProtocolo = proc.cdResposta;
      f_.Estado().sMsg_ConsultaProtocolo = proc.descResposta;
      f_.Estado().sNro_ReciboConsulta = evento.Recibo.nrRecibo;
      f_.mConsultaRetorno.Lines.Add(" Código Retorno: " + std::to_string(proc.cdResposta));
      f_.mConsultaRetorno.Lines.Add(" Descrição     : " + proc.descResposta);
      f_.mConsultaRetorno.Lines.Add(" Nr Recibo     : " + evento.Recibo.nrRecibo);
      f_.mConsultaRetorno.Lines.Add(" ID            : " + evento.Id);
      if (proc.cdResposta != 101) {
        GravaRetornoEvento(evento.Id, proc.cdResposta, evento.Recibo.nrRecibo, proc.descResposta,
                           evento.evtDupl);
        f_.mmoStatus.Lines.Add(" COD_REG =" + std::to_string(f_.Estado().iCodRegRetorno));
        f_.Estado().Resultado.Recibos.push_back(
            {evento.Id, proc.cdResposta, evento.Recibo.nrRecibo});
        ++f_.Estado().Resultado.EventosRespondidos;
        if (!Aceito(proc.cdResposta)) ++f_.Estado().Resultado.EventosRejeitados;
      }
      f_.mmoStatus.Lines.Add(" - versaoAplicProcLote: " + proc.versaoAplicProcLote);
      f_.mmoStatus.Lines.Add(" - dhProcessamento: " + DataHora(proc.dhProcessamento));
      f_.mmoStatus.Lines.Add("Recibo");
    }

    if (proc.Ocorrencias.Count() > 0) {
      f_.mConsultaRetorno.Lines.Add("Ocorrencias");
      for (const auto& o : proc.Ocorrencias) {
        f_.mConsultaRetorno.Lines.Add("");
        f_.mConsultaRetorno.Lines.Add("   Código:      " + std::to_string(o.Codigo));
        f_.mConsultaRetorno.Lines.Add("   Descrição:   " + o.Descricao);
        f_.mConsultaRetorno.Lines.Add("   Tipo:        " + std::to_string(o.Tipo));
        f_.mConsultaRetorno.Lines.Add("   Localização: " + o.Localizacao);
      }
    }

    for (int j = 0; j < evento.tot.Count(); ++j) ExibeTotalizador(j, evento.tot[j]);
  }
}

void TRetornoConsulta::GravaRetornoEvento(const std::string& id, int codigo,
                                          const std::string& recibo, const std::string& mensagem,
                                          bool duplicado) {
  // Each event keeps its own demonstrative id: the one of its send row.
  const std::string idedmdev = IdeDmDevDoEvento(id);
  const std::string protocolo = TrimText(f_.Estado().sProtocoloConsulta);
  const std::string cod = std::to_string(codigo);
  const bool gravado =
      f_.DM().Grava_Consulta_Protocolo(id, protocolo, cod, recibo, mensagem, idedmdev, duplicado);
  if (gravado)
    f_.Estado().iCodRegRetorno =
        static_cast<int>(f_.DM().adst_ES_HIST().FieldByName("COD_REG").AsInteger());
}

void TRetornoConsulta::ExibeTotalizador(int indice, TtotCollectionItem& tot) {
  f_.mmoStatus.Lines.Add(" Tot " + std::to_string(indice));
  f_.mmoStatus.Lines.Add("   Tipo.........: " + tot.tipo);
  if (auto* s5001 = tot.EventoComo<TS5001>()) {
    ExibeS5001(*s5001);
  } else if (auto* s5002 = tot.EventoComo<TS5002>()) {
    const TEvtIrrfBenef& evt = s5002->EvtirrfBenef();
    f_.mmoStatus.Lines.Add("   Id.(5002)....: " + evt.Id);
    f_.mmoStatus.Lines.Add("   nrRecArqBase.: " + evt.IdeEvento.nrRecArqBase);
  } else if (auto* s5011 = tot.EventoComo<TS5011>()) {
    const TEvtCS& evt = s5011->EvtCS();
    f_.mmoStatus.Lines.Add("   Id.(5011)....: " + evt.Id);
    f_.mmoStatus.Lines.Add("   nrRecArqBase.: " + evt.IdeEvento.nrRecArqBase);
    f_.mmoStatus.Lines.Add("   InfoCpSeg. Vr. Des: " +
                           FloatToDecimalText('.', "", evt.InfoCS.InfoCpSeg.vrDescCP));
    f_.mmoStatus.Lines.Add("   InfoCpSeg.:Vr.Seg.:" +
                           FloatToDecimalText('.', "", evt.InfoCS.InfoCpSeg.vrCpSeg));
    for (const auto& cr : evt.InfoCS.infoCRContrib)
      f_.mmoStatus.Lines.Add("   infoRContrib.: " + cr.tpCR + " - " +
                             FloatToDecimalText('.', "", cr.vrCR));
  } else if (auto* s5012 = tot.EventoComo<TS5012>()) {
    const TEvtIrrf& evt = s5012->EvtIrrf();
    f_.mmoStatus.Lines.Add("   Id...(5012)..: " + evt.Id);
    f_.mmoStatus.Lines.Add("   nrRecArqBase.: " + evt.IdeEvento.nrRecArqBase);
  }
}
