// One protocol query and its answer: the status shown, each answered event's
// result stored in its history row (and written back into its payroll
// record), its occurrences and totalizers shown, the S-5001 stored.

#include <filesystem>

#include "app/run/retorno_consulta.h"

#include "app/core/atalhos_registro.h"
#include "app/core/coletor_validacoes.h"
#include "app/core/dm_esocial.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/historico.h"
#include "app/core/marcas_alteracao.h"
#include "app/core/prompt.h"
#include "app/core/registro_lote.h"
#include "app/run/ambiente_rodada.h"
#include "app/run/consulta_protocolo.h"
#include "esocial/events/eventos.h"
#include "esocial/service/esocial_web_services.h"
#include "esocial/service/s5001.h"
#include "esocial/service/s5002.h"
#include "esocial/service/s5011.h"
#include "esocial/service/s5012.h"
#include "esocial/service/vrex_esocial.h"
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

// Restores a text's lines when the handling of an answer ends, whatever way.
class TRestauraMemo {
 public:
  explicit TRestauraMemo(TLinhas& linhas) : linhas_(linhas), texto_(linhas) {}
  ~TRestauraMemo() { linhas_ = texto_; }

 private:
  TLinhas& linhas_;
  TLinhas texto_;
};

// Sets to "N" the change marks (P_2205, P_2206) that an accepted event of
// the record type clears on its employee `registro`, for an event of a lot
// that keeps no marks (recorded by an earlier version, which cleared them on
// acceptance; a lot recorded now cleared them with its record,
// marcas_alteracao.h). Through the table object the receipts are written
// back with: the answer's write unit keeps one row image per object, and two
// objects' images of one row would undo each other's edit.
void LimpaMarcasAlteracao(TDMeSocial& dm, int tipoReg, const std::string& registro) {
  const TMarcasAlteracao marcas = MarcasLimpasPeloEvento(tipoReg);
  if (!(marcas.p2205 || marcas.p2206) || registro.empty()) return;
  xbase::TTable& funciona = dm.adst_FUNCIONARIOS();
  if (!funciona.Locate({"CODIGO_FUN"}, {xbase::TValue(registro)})) return;
  auto marcada = [&funciona](bool limpa, const char* coluna) {
    if (!limpa || !funciona.HasField(coluna)) return false;
    const std::string marca = TrimText(funciona.FieldByName(coluna).AsString());
    return !marca.empty() && marca != "N";
  };
  const bool p2205 = marcada(marcas.p2205, "P_2205"), p2206 = marcada(marcas.p2206, "P_2206");
  if (!p2205 && !p2206) return;
  funciona.Edit();
  try {
    if (p2205) funciona.FieldByName("P_2205").SetAsString("N");
    if (p2206) funciona.FieldByName("P_2206").SetAsString("N");
    funciona.Post();
  } catch (...) {
    funciona.Cancel();
    throw;
  }
}

// Forgets the protocol's rows read for one answer when its handling ends.
class TFimRetorno {
 public:
  explicit TFimRetorno(THistorico& historico) : historico_(historico) {}
  ~TFimRetorno() { historico_.FimRetornoProtocolo(); }

 private:
  THistorico& historico_;
};

}  // namespace

const TEventoLote* TRetornoConsulta::EventoDoLote(const std::string& id) const {
  if (id.empty()) return nullptr;
  if (const TLoteGravado* lote = amb_.Historico().LoteDoRetorno()) {
    for (const TEventoLote& e : lote->eventos)
      if (e.linha.NR_ID == id) return &e;
  }
  return nullptr;
}

std::string TRetornoConsulta::IdeDmDevDoEvento(const std::string& id) const {
  const TEventoLote* e = EventoDoLote(id);
  return e ? e->linha.IDEDMDEV : std::string();
}

void TRetornoConsulta::InformaRegistros(std::string texto, const std::string& titulo,
                                        const std::string& nota,
                                        const std::vector<std::string>& registros) {
  if (registros.empty()) return;
  TLinhas& aguarde = amb_.Saida().Linhas(TTextoRodada::Aguarde);
  aguarde.Add(titulo);
  for (const std::string& r : registros) {
    texto += "\r" + r;
    aguarde.Add("  " + r);
    amb_.GanchosDoPrograma().Log(nota + r);
  }
  amb_.Prompt().Informa(texto);
}

void TRetornoConsulta::InformaFalhasDeDevolucao() {
  InformaRegistros(
      "Os recibos destes registros foram gravados no histórico, mas a marca do eSocial "
      "não pôde ser escrita no cadastro da folha; eles contam como enviados. Repare a "
      "tabela (reindexe-a): a marca é escrita no próximo envio, que consulta o protocolo " +
          TrimText(consulta_.protocolo) + " de novo:",
      " Registros sem a marca do eSocial (tabela a reparar):", "devolução não gravada: ",
      amb_.Historico().FalhasDeDevolucao());
}

void TRetornoConsulta::InformaMarcasNaoLimpas() {
  InformaRegistros(
      "O eSocial aceitou a alteração destes funcionários, mas a sua marca de alteração "
      "(P_2205/P_2206) não pôde ser limpa no cadastro da folha: limpe-a na folha, ou a "
      "alteração será enviada de novo:",
      " Funcionários com a marca de alteração ainda ligada:", "marca de alteração não limpa: ",
      marcasNaoLimpas_);
  InformaRegistros(
      "O eSocial recusou a alteração destes funcionários, mas a sua marca de alteração "
      "(P_2205/P_2206) não pôde ser ligada de novo no cadastro da folha: ligue-a na folha, "
      "ou a alteração não será enviada de novo:",
      " Funcionários com a marca de alteração desligada:", "marca de alteração não devolvida: ",
      marcasNaoDevolvidas_);
}

bool TRetornoConsulta::ConsultaServico(const std::string& protocolo) {
  TConsultaLote& consulta = amb_.VrexeSocial1().WebServices().ConsultaLote;
  consulta_.respostaIlegivel = false;
  try {
    return amb_.VrexeSocial1().Consultar(protocolo);
  } catch (const EVrexDFeException& e) {
    // The service answered (HTTP 200) but with nothing readable, the
    // exchange was cut (the connection closed or reset, no answer in time),
    // or the service or its gateway is unavailable for now (HTTP 502, 503,
    // 504): not a final answer, the loop asks again. Any other failure ends
    // it.
    const int codigo = consulta.InternalErrorCode();
    const int http = consulta.HTTPResultCode();
    const bool cortada = http == 0 && (codigo == request_error::kConexaoEncerrada ||
                                       codigo == request_error::kConexaoRedefinida ||
                                       codigo == request_error::kTimeOut);
    const bool indisponivel = http == 502 || http == 503 || http == 504;
    if (http != 200 && !cortada && !indisponivel) throw;
    amb_.GanchosDoPrograma().Log("Consulta do protocolo " + protocolo +
                                 ": sem resposta legível: " + e.what());
    consulta_.respostaIlegivel = http == 200;
    amb_.Saida()
        .Linhas(TTextoRodada::Aguarde)
        .Add(indisponivel
                 ? " Webservice indisponível (HTTP " + std::to_string(http) + "); nova tentativa."
             : cortada ? " Conexão encerrada sem resposta do webservice; nova tentativa."
                       : " Resposta vazia ou ilegível do webservice; nova tentativa.");
    return false;
  }
}

void TRetornoConsulta::ProcessaRetornoConsulta() {
  TLinhas& aguarde = amb_.Saida().Linhas(TTextoRodada::Aguarde);
  TLinhas& status = amb_.Saida().Linhas(TTextoRodada::Status);
  TSaidaRodada& saida = amb_.Saida();
  TResultadoConsulta& resultado = consulta_.resultado;
  resultado.Recibo.clear();
  TRestauraMemo restaura(saida.Linhas(TTextoRodada::XmlEnviado));
  std::filesystem::create_directories(amb_.PastaTrabalho());
  saida.MostraProtocolo(consulta_.protocolo);

  if (!ConsultaServico(TrimText(consulta_.protocolo))) return;

  TConsultaLote& consulta = amb_.VrexeSocial1().WebServices().ConsultaLote;
  TRetConsultaLote& ret = consulta.RetConsultaLote();
  saida.Linhas(TTextoRodada::XmlRetornado).SetText(consulta.RetWS());
  status.Add("Código Retorno: " + std::to_string(ret.Status.cdResposta));
  status.Add("Tempo  Retorno: " + std::to_string(ret.Status.tempoEstimadoConclusao));
  // Once per query loop, not once per try.
  if (ret.Status.tempoEstimadoConclusao > 5 && !consulta_.tempoInformado) {
    consulta_.tempoInformado = true;
    amb_.Prompt().Informa("Tempo de Retorno(WebService):" +
                          std::to_string(ret.Status.tempoEstimadoConclusao));
  }
  status.Add("Mensagem: " + ret.Status.descResposta);
  if (SolicitacaoRecusada(ret.Status.cdResposta)) {
    // The query itself was refused (501 to 505): that says nothing of the
    // lot, whose protocol stays to be queried.
    consulta_.recusada = true;
    aguarde.Add(" Consulta recusada pelo eSocial: " + std::to_string(ret.Status.cdResposta) +
                " - " + ret.Status.descResposta);
    aguarde.Add(" O protocolo " + TrimText(consulta_.protocolo) + " continua a consultar.");
    return;
  }
  resultado.CodigoRetorno = ret.Status.cdResposta;

  if (!Aceito(ret.Status.cdResposta)) {
    for (int i = 0; i < ret.RetEventos.Count(); ++i)
      saida.Linhas(TTextoRodada::RetornoConsulta).Add("Ocorrencias");
    if (ret.Status.cdResposta != 101 && ret.Status.cdResposta != 0) {
      // The lot itself was refused on processing: none of its events counts.
      resultado.LoteRecusado = true;
      resultado.CodigoLote = ret.Status.cdResposta;
      resultado.MensagemLote = ret.Status.descResposta;
      GravaRecusaDoLote(ret.Status.cdResposta, ret.Status.descResposta);
    }
    return;
  }

  status.Add("ideEmpregador");
  // The kind by name, as the totalizers' lines give it: its position in the
  // list (0 for a CNPJ) reads as neither the name nor the answer's code.
  status.Add(std::string(" - TpInsc: ") + TextoTpInsc(ret.IdeEmpregador.TpInsc));
  status.Add(" - NrInsc: " + ret.IdeEmpregador.NrInsc);
  status.Add("ideTransmissor");
  status.Add(" - NrInsc: " + ret.IdeTransmissor.NrInsc);
  status.Add("dadosRecepcaoLote");
  status.Add(" - dhRecepcao: " + DataHora(ret.DadosRecLote.dhRecepcao));
  status.Add(" - versaoAplicativoRecepcao: " + ret.DadosRecLote.versaoAplicRecepcao);
  status.Add(" - protocoloEnvio: " + ret.DadosRecLote.Protocolo);

  // The protocol's history rows are read once for all its events.
  amb_.Historico().InicioRetornoProtocolo(TrimText(consulta_.protocolo));
  TFimRetorno fim(amb_.Historico());
  // The answers of all the lot's events (history rows, the write-backs into
  // the payroll records, the totalizers) are journaled and flushed together;
  // what was stored before an error is kept, as it would be event by event.
  // The rows' plain edits are kept until the commit and journaled with one
  // flush for the whole lot instead of one per row.
  xbase::TWriteUnit unidade;
  unidade.KeepRowEdits();
  amb_.DM().JuntaUnidade(unidade);
  try {
    GravaRetornosDoLote(ret);
    // A final answer settles the lot's record: every answer it carries is
    // stored, and no other will come; unless a write-back failed: the lot is
    // then queried again at the next press, which writes it back.
    if (TLoteGravado* lote = amb_.Historico().LoteDoRetorno();
        lote && amb_.Historico().FalhasDeDevolucao().empty())
      amb_.RegistroLote().Encerra(*lote);
  } catch (...) {
    unidade.Commit();
    throw;
  }
  unidade.Commit();
  InformaFalhasDeDevolucao();
  InformaMarcasNaoLimpas();
}

void TRetornoConsulta::GravaRecusaDoLote(int codigo, const std::string& mensagem) {
  // Each row still waiting gets the refusal, so the history tells the lot
  // was answered, and its records are due again.
  const std::string protocolo = TrimText(consulta_.protocolo);
  amb_.Historico().InicioRetornoProtocolo(protocolo);
  TFimRetorno fim(amb_.Historico());
  xbase::TWriteUnit unidade;
  unidade.KeepRowEdits();
  amb_.DM().JuntaUnidade(unidade);
  amb_.Historico().GravaRecusaDoProtocolo(std::to_string(codigo), mensagem);
  if (TLoteGravado* lote = amb_.Historico().LoteDoRetorno()) {
    // None of its changes was taken: the marks its record cleared come back.
    for (const TEventoLote& e : lote->eventos) DevolveMarcas(amb_.DM(), e, marcasNaoDevolvidas_);
    amb_.RegistroLote().Encerra(*lote);
  }
  unidade.Commit();
  InformaMarcasNaoLimpas();
}

void TRetornoConsulta::GravaRetornosDoLote(TRetConsultaLote& ret) {
  TLinhas& status = amb_.Saida().Linhas(TTextoRodada::Status);
  TLinhas& retornos = amb_.Saida().Linhas(TTextoRodada::RetornoConsulta);
  TResultadoConsulta& resultado = consulta_.resultado;
  for (auto& evento : ret.RetEventos) {
    consulta_.codRegRetorno = 0;
    const TProcessamento& proc = evento.Processamento;
    if (proc.cdResposta != 0) {
      resultado.CodigoRetorno = proc.cdResposta;
      resultado.Recibo = evento.Recibo.nrRecibo;
      retornos.Add(" Código Retorno: " + std::to_string(proc.cdResposta));
      retornos.Add(" Descrição     : " + proc.descResposta);
      retornos.Add(" Nr Recibo     : " + evento.Recibo.nrRecibo);
      retornos.Add(" ID            : " + evento.Id);
      if (proc.cdResposta != 101) {
        resultado.Recibos.push_back(GravaRetornoEvento(
            evento.Id, proc.cdResposta, evento.Recibo.nrRecibo, proc.descResposta, evento.evtDupl));
        status.Add(" COD_REG =" + std::to_string(consulta_.codRegRetorno));
        ++resultado.EventosRespondidos;
        if (!Aceito(proc.cdResposta)) ++resultado.EventosRejeitados;
      }
      status.Add(" - versaoAplicProcLote: " + proc.versaoAplicProcLote);
      status.Add(" - dhProcessamento: " + DataHora(proc.dhProcessamento));
      status.Add("Recibo");
    }

    if (proc.Ocorrencias.Count() > 0) {
      retornos.Add("Ocorrencias");
      for (const auto& o : proc.Ocorrencias) {
        retornos.Add("");
        retornos.Add("   Código:      " + std::to_string(o.Codigo));
        retornos.Add("   Descrição:   " + o.Descricao);
        retornos.Add("   Tipo:        " + std::to_string(o.Tipo));
        retornos.Add("   Localização: " + o.Localizacao);
      }
    }

    for (int j = 0; j < evento.tot.Count(); ++j) MostraTotalizador(j, evento.tot[j]);
  }
}

TResultadoConsulta::TRecibo TRetornoConsulta::GravaRetornoEvento(const std::string& id, int codigo,
                                                                 const std::string& recibo,
                                                                 const std::string& mensagem,
                                                                 bool duplicado) {
  // Each event keeps its own demonstrative id: the one of its send row.
  const std::string idedmdev = IdeDmDevDoEvento(id);
  const std::string protocolo = TrimText(consulta_.protocolo);
  const std::string cod = std::to_string(codigo);
  TResultadoConsulta::TRecibo gravado{id, codigo, recibo, mensagem, {}, {}};
  bool primeiraResposta = false;
  if (!amb_.Historico().Grava_Consulta_Protocolo(id, protocolo, cod, recibo, mensagem, idedmdev,
                                                 duplicado, &primeiraResposta))
    return gravado;
  // The event's own history row, found by its Id: its record is the one
  // whose marks the answer may clear, never the record a window shows.
  xbase::TTable& h = amb_.DM().adst_ES_HIST();
  consulta_.codRegRetorno = static_cast<int>(h.FieldByName("COD_REG").AsInteger());
  gravado.evento = TrimText(h.FieldByName("EVENTO").AsString());
  gravado.registro = TrimText(h.FieldByName("REGISTRO").AsString());
  const int tipoReg = static_cast<int>(h.FieldByName("TIPO_REG").AsInteger());
  // Only when the answer is the row's first: the same answer stored again
  // (its protocol queried once more) must not touch a change marked since.
  // The lot cleared the marks its event settles when it was recorded: a
  // refusal puts them back. A mark that cannot be written (another program
  // holds the row) is named: no answer of the lot is lost for it.
  if (!primeiraResposta) return gravado;
  const TEventoLote* evento = EventoDoLote(id);
  if (evento && evento->marcas) {
    if (!Aceito(codigo)) DevolveMarcas(amb_.DM(), *evento, marcasNaoDevolvidas_);
  } else if (Aceito(codigo)) {
    try {
      LimpaMarcasAlteracao(amb_.DM(), tipoReg, gravado.registro);
    } catch (const std::exception& e) {
      marcasNaoLimpas_.push_back("FUNCIONA " + gravado.registro + " (" + gravado.evento +
                                 ", histórico " + std::to_string(consulta_.codRegRetorno) +
                                 "): " + e.what());
    }
  }
  return gravado;
}

void TRetornoConsulta::MostraTotalizador(int indice, TtotCollectionItem& tot) {
  TLinhas& status = amb_.Saida().Linhas(TTextoRodada::Status);
  status.Add(" Tot " + std::to_string(indice));
  status.Add("   Tipo.........: " + tot.tipo);
  if (auto* s5001 = tot.EventoComo<TS5001>()) {
    MostraS5001(*s5001);
  } else if (auto* s5002 = tot.EventoComo<TS5002>()) {
    const TEvtIrrfBenef& evt = s5002->EvtirrfBenef();
    status.Add("   Id.(5002)....: " + evt.Id);
    status.Add("   nrRecArqBase.: " + evt.IdeEvento.nrRecArqBase);
  } else if (auto* s5011 = tot.EventoComo<TS5011>()) {
    const TEvtCS& evt = s5011->EvtCS();
    status.Add("   Id.(5011)....: " + evt.Id);
    status.Add("   nrRecArqBase.: " + evt.IdeEvento.nrRecArqBase);
    status.Add("   InfoCpSeg. Vr. Des: " +
               FloatToDecimalText('.', "", evt.InfoCS.InfoCpSeg.vrDescCP));
    status.Add("   InfoCpSeg.:Vr.Seg.:" +
               FloatToDecimalText('.', "", evt.InfoCS.InfoCpSeg.vrCpSeg));
    for (const auto& cr : evt.InfoCS.infoCRContrib)
      status.Add("   infoRContrib.: " + cr.tpCR + " - " + FloatToDecimalText('.', "", cr.vrCR));
  } else if (auto* s5012 = tot.EventoComo<TS5012>()) {
    const TEvtIrrf& evt = s5012->EvtIrrf();
    status.Add("   Id...(5012)..: " + evt.Id);
    status.Add("   nrRecArqBase.: " + evt.IdeEvento.nrRecArqBase);
  }
}
