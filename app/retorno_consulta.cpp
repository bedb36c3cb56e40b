// One protocol query and its answer: the status shown, each answered event's
// result stored in its history row (and written back into its payroll
// record), its occurrences and totalizers shown, the S-5001 stored.

#include <filesystem>

#include "app/frm_esocial.h"
#include "esocial/events/eventos.h"
#include "esocial/service/esocial_web_services.h"
#include "esocial/service/s5001.h"
#include "esocial/service/s5002.h"
#include "esocial/service/s5011.h"
#include "esocial/service/s5012.h"
#include "foundation/dfe/dfe_web_service.h"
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

std::string TfrmeSocial::IdeDmDevDoEvento(const std::string& id) const {
  for (const TLinhaEnvio& l : dm_.vt_esENVIO) {
    if (!id.empty() && l.NR_ID == id) return l.IDEDMDEV;
  }
  return {};
}

bool TfrmeSocial::ConsultaServico(const std::string& protocolo) {
  TConsultaLote& consulta = VrexeSocial1.WebServices().ConsultaLote;
  try {
    return VrexeSocial1.Consultar(protocolo);
  } catch (const EVrexDFeException& e) {
    // The service answered (HTTP 200) but with nothing readable: not a final
    // answer, the loop asks again. A failed exchange ends the loop.
    if (consulta.HTTPResultCode() != 200) throw;
    Ganchos.Log("Consulta do protocolo " + protocolo + ": resposta ilegível: " + e.what());
    frmAguarde.Memo1.Lines.Add(" Resposta vazia ou ilegível do webservice; nova tentativa.");
    return false;
  }
}

void TfrmeSocial::ProcessaRetornoConsulta() {
  sNro_ReciboConsulta.clear();
  TRestauraMemo restaura(Memo_Envio);
  std::filesystem::create_directories(PastaTrabalho());
  edProtocolo.Text = sProtocoloConsulta;

  if (!ConsultaServico(TrimText(sProtocoloConsulta))) return;

  TConsultaLote& consulta = VrexeSocial1.WebServices().ConsultaLote;
  TRetConsultaLote& ret = consulta.RetConsultaLote();
  Memo_Retorno.Lines.SetText(consulta.RetWS());
  sCodRetorno_ConsultaProtocolo = ret.Status.cdResposta;
  mmoStatus.Lines.Add("Código Retorno: " + std::to_string(ret.Status.cdResposta));
  mmoStatus.Lines.Add("Tempo  Retorno: " + std::to_string(ret.Status.tempoEstimadoConclusao));
  if (ret.Status.tempoEstimadoConclusao > 5)
    prompt_.Informa("Tempo de Retorno(WebService):" +
                    std::to_string(ret.Status.tempoEstimadoConclusao));
  mmoStatus.Lines.Add("Mensagem: " + ret.Status.descResposta);

  if (!Aceito(ret.Status.cdResposta)) {
    for (int i = 0; i < ret.RetEventos.Count(); ++i) mConsultaRetorno.Lines.Add("Ocorrencias");
    if (ret.Status.cdResposta != 101 && ret.Status.cdResposta != 0) {
      // The lot itself was refused on processing: none of its events counts.
      Resultado.LoteRecusado = true;
      Resultado.CodigoLote = ret.Status.cdResposta;
      Resultado.MensagemLote = ret.Status.descResposta;
    }
    return;
  }

  mmoStatus.Lines.Add("ideEmpregador");
  mmoStatus.Lines.Add(" - TpInsc: " + std::to_string(static_cast<int>(ret.IdeEmpregador.TpInsc)));
  mmoStatus.Lines.Add(" - NrInsc: " + ret.IdeEmpregador.NrInsc);
  mmoStatus.Lines.Add("ideTransmissor");
  mmoStatus.Lines.Add(" - NrInsc: " + ret.IdeTransmissor.NrInsc);
  mmoStatus.Lines.Add("dadosRecepcaoLote");
  mmoStatus.Lines.Add(" - dhRecepcao: " + DataHora(ret.DadosRecLote.dhRecepcao));
  mmoStatus.Lines.Add(" - versaoAplicativoRecepcao: " + ret.DadosRecLote.versaoAplicRecepcao);
  mmoStatus.Lines.Add(" - protocoloEnvio: " + ret.DadosRecLote.Protocolo);

  // The protocol's history rows are read once for all its events.
  dm_.InicioRetornoProtocolo(TrimText(sProtocoloConsulta));
  TFimRetorno fim(dm_);
  // The answers of all the lot's events (history rows, the write-backs into
  // the payroll records, the totalizers) are journaled and flushed together;
  // what was stored before an error is kept, as it would be event by event.
  // The rows' plain edits are kept until the commit and journaled with one
  // flush for the whole lot instead of one per row.
  xbase::TWriteUnit unidade;
  unidade.KeepRowEdits();
  dm_.JuntaUnidade(unidade);
  try {
    GravaRetornosDoLote(ret);
  } catch (...) {
    unidade.Commit();
    throw;
  }
  unidade.Commit();
}

void TfrmeSocial::GravaRetornosDoLote(TRetConsultaLote& ret) {
  for (auto& evento : ret.RetEventos) {
    iCodRegRetorno = 0;
    const TProcessamento& proc = evento.Processamento;
    if (proc.cdResposta != 0) {
      sCodRetorno_ConsultaProtocolo = proc.cdResposta;
      sMsg_ConsultaProtocolo = proc.descResposta;
      sNro_ReciboConsulta = evento.Recibo.nrRecibo;
      mConsultaRetorno.Lines.Add(" Código Retorno: " + std::to_string(proc.cdResposta));
      mConsultaRetorno.Lines.Add(" Descrição     : " + proc.descResposta);
      mConsultaRetorno.Lines.Add(" Nr Recibo     : " + evento.Recibo.nrRecibo);
      mConsultaRetorno.Lines.Add(" ID            : " + evento.Id);
      if (proc.cdResposta != 101) {
        GravaRetornoEvento(evento.Id, proc.cdResposta, evento.Recibo.nrRecibo, proc.descResposta);
        mmoStatus.Lines.Add(" COD_REG =" + std::to_string(iCodRegRetorno));
        ++Resultado.EventosRespondidos;
        if (!Aceito(proc.cdResposta)) ++Resultado.EventosRejeitados;
      }
      mmoStatus.Lines.Add(" - versaoAplicProcLote: " + proc.versaoAplicProcLote);
      mmoStatus.Lines.Add(" - dhProcessamento: " + DataHora(proc.dhProcessamento));
      mmoStatus.Lines.Add("Recibo");
    }

    if (proc.Ocorrencias.Count() > 0) {
      mConsultaRetorno.Lines.Add("Ocorrencias");
      for (const auto& o : proc.Ocorrencias) {
        mConsultaRetorno.Lines.Add("");
        mConsultaRetorno.Lines.Add("   Código:      " + std::to_string(o.Codigo));
        mConsultaRetorno.Lines.Add("   Descrição:   " + o.Descricao);
        mConsultaRetorno.Lines.Add("   Tipo:        " + std::to_string(o.Tipo));
        mConsultaRetorno.Lines.Add("   Localização: " + o.Localizacao);
      }
    }

    for (int j = 0; j < evento.tot.Count(); ++j) ExibeTotalizador(j, evento.tot[j]);
  }
}

void TfrmeSocial::GravaRetornoEvento(const std::string& id, int codigo, const std::string& recibo,
                                     const std::string& mensagem) {
  // Each event keeps its own demonstrative id: the one of its send row.
  const std::string idedmdev = IdeDmDevDoEvento(id);
  const std::string protocolo = TrimText(sProtocoloConsulta);
  const std::string cod = std::to_string(codigo);
  const bool gravado =
      idedmdev.empty()
          ? dm_.Grava_Consulta_Protocolo(id, protocolo, cod, recibo, mensagem)
          : dm_.Grava_Consulta_Protocolo(id, protocolo, cod, recibo, mensagem, idedmdev);
  if (gravado)
    iCodRegRetorno = static_cast<int>(dm_.adst_ES_HIST().FieldByName("COD_REG").AsInteger());
}

void TfrmeSocial::ExibeTotalizador(int indice, TtotCollectionItem& tot) {
  mmoStatus.Lines.Add(" Tot " + std::to_string(indice));
  mmoStatus.Lines.Add("   Tipo.........: " + tot.tipo);
  if (auto* s5001 = tot.EventoComo<TS5001>()) {
    ExibeS5001(*s5001);
  } else if (auto* s5002 = tot.EventoComo<TS5002>()) {
    const TEvtIrrfBenef& evt = s5002->EvtirrfBenef();
    mmoStatus.Lines.Add("   Id.(5002)....: " + evt.Id);
    mmoStatus.Lines.Add("   nrRecArqBase.: " + evt.IdeEvento.nrRecArqBase);
  } else if (auto* s5011 = tot.EventoComo<TS5011>()) {
    const TEvtCS& evt = s5011->EvtCS();
    mmoStatus.Lines.Add("   Id.(5011)....: " + evt.Id);
    mmoStatus.Lines.Add("   nrRecArqBase.: " + evt.IdeEvento.nrRecArqBase);
    mmoStatus.Lines.Add("   InfoCpSeg. Vr. Des: " +
                        FloatToDecimalText('.', "", evt.InfoCS.InfoCpSeg.vrDescCP));
    mmoStatus.Lines.Add("   InfoCpSeg.:Vr.Seg.:" +
                        FloatToDecimalText('.', "", evt.InfoCS.InfoCpSeg.vrCpSeg));
    for (const auto& cr : evt.InfoCS.infoCRContrib)
      mmoStatus.Lines.Add("   infoRContrib.: " + cr.tpCR + " - " +
                          FloatToDecimalText('.', "", cr.vrCR));
  } else if (auto* s5012 = tot.EventoComo<TS5012>()) {
    const TEvtIrrf& evt = s5012->EvtIrrf();
    mmoStatus.Lines.Add("   Id...(5012)..: " + evt.Id);
    mmoStatus.Lines.Add("   nrRecArqBase.: " + evt.IdeEvento.nrRecArqBase);
  }
}
