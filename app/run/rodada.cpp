// One run toward the service: build, generate, send, query.

#include "app/run/rodada.h"
#include "app/run/consulta_protocolo.h"
#include "app/run/remessa_lote.h"

#include <algorithm>
#include <filesystem>

#include "app/core/coletor_validacoes.h"
#include "app/core/contexto_construcao.h"
#include "app/core/devolve_memoria.h"
#include "app/core/dm_esocial.h"
#include "app/core/envio_devido.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/prompt.h"
#include "app/run/ambiente_rodada.h"
#include "app/run/arquivos_rodada.h"
#include "app/run/gera_eventos.h"
#include "esocial/events/eventos.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/file_utils.h"
#include "foundation/util/text_utils.h"

namespace {

TeSocialGrupo GrupoDoIndice(int indice) {
  switch (indice) {
    case 0:
      return TeSocialGrupo::IniciaisETabelas;
    case 1:
      return TeSocialGrupo::NaoPeriodicos;
    default:
      return TeSocialGrupo::Periodicos;
  }
}

}  // namespace

void AvisaRecusa(TAmbienteRodada& ambiente, TAcionamento& acionamento, const TRecusaEnvio& recusa) {
  Avisa(ambiente.Saida(), recusa.texto);
  if (!acionamento.avisouEnvioRepetido) ambiente.Prompt().Informa(recusa.texto);
  acionamento.avisouEnvioRepetido = true;
}

TRodada::TRodada(TAmbienteRodada& ambiente, TEntradaRodada entrada, TAcionamento* acionamento)
    : amb_(ambiente),
      entrada_(std::move(entrada)),
      acionamento_(acionamento ? *acionamento : proprio_),
      emCurso_(amb_, entrada_) {}

const TResultadoRodada& TRodada::Executa() {
  // What the run freed goes back to the system when it ends, or when the
  // press or walk it belongs to ends.
  const TDevolveMemoria devolve;
  struct TApura {
    TRodada& r;
    ~TApura() { r.Apura(); }
  } apura{*this};
  GeraEnviaLote();
  if (entrada_.consulta && !ChecaVazio(acionamento_.protocoloLote)) Consulta();
  return resultado_;
}

void TRodada::GeraEnviaLote() {
  Prepara();
  // A press its clerk stopped builds and sends nothing more.
  if (acionamento_.interrompido) return;
  // The run's event files: written once the lot is recorded (its record
  // writes them again after a crash), or at once when nothing goes out. Their
  // names are looked at by the commit: a name a folder has fails it there, as
  // a full disk does, before the lot goes out.
  TFileBatch arquivos(TFileBatch::TNomes::NoCommit);
  if (!Gera(arquivos)) {
    arquivos.Commit();
    return;
  }
  Envia(arquivos);
}

void TRodada::Prepara() {
  ApagaXMLs(amb_, entrada_.empresa.idEmpregador);
  amb_.GanchosDoPrograma().Espera(1000);
  amb_.GanchosDoPrograma().Processa();
  amb_.VrexeSocial1().Eventos().Clear();
  std::filesystem::create_directories(amb_.PastaTrabalho());
  amb_.Saida().LimpaEnvioAnterior();
  acionamento_.protocoloLote.clear();
  // A lot sent before and left without an answer goes first, as it was.
  TRemessaLote(amb_, acionamento_).ResolveLotesPendentes(false, entrada_.construcao.somenteValidar);
}

void TRodada::ConstroiEventos() {
  // Each builder finds its record's rows from the key it is given, whatever
  // another read (a grid, a query, another page, the lots just settled) left
  // current since the record was prepared.
  GeraEventosSelecionados(amb_, emCurso_, entrada_);
  if (const std::optional<TRecusaEnvio>& recusa = emCurso_.Recusa())
    AvisaRecusa(amb_, acionamento_, *recusa);
}

bool TRodada::Gera(TFileBatch& arquivos) {
  ConstroiEventos();

  TLinhas& aguarde = amb_.Saida().Linhas(TTextoRodada::Aguarde);
  if (emCurso_.Envio().IsEmpty()) {
    aguarde.Add("");
    aguarde.Add(">>> Sem Eventos para Enviar <<<");
    return false;
  }
  if (amb_.ColetorValidacoes().HaValidacoes()) {
    amb_.Saida().ExibeValidacoes();
    return false;
  }
  TEventos& eventos = amb_.VrexeSocial1().Eventos();
  eventos.GerarXMLs();
  if (amb_.VrexeSocial1().Configuracoes().Geral().Salvar()) eventos.SaveToFiles(arquivos);
  return !entrada_.construcao.somenteValidar;
}

void TRodada::Envia(TFileBatch& arquivos) {
  // Nothing goes out whose history could not be written whole, nor whose
  // answer could not be written back.
  TRemessaLote remessa(amb_, acionamento_);
  try {
    remessa.ChecaChavesDoHistorico(emCurso_.Envio());
    remessa.ConfereTabelasDoLote(emCurso_.Envio());
  } catch (...) {
    // The files still go to disk, but a failure of theirs must not hide why
    // nothing was sent: the stages stop on a damaged table, not on a file.
    try {
      arquivos.Commit();
    } catch (const std::exception&) {
    }
    throw;
  }
  resultado_.lote =
      remessa.EnviaLoteGerado(emCurso_.Envio(), GrupoDoIndice(emCurso_.Contexto().grupo), arquivos);
}

void TRodada::Consulta() {
  consultou_ = true;
  TConsultaProtocolo consulta(amb_, &acionamento_);
  // The receipt the query ended with, whether it ended or raised.
  struct TLeva {
    const TConsultaProtocolo& consulta;
    std::string& recibo;
    ~TLeva() { recibo = consulta.Resultado().Recibo; }
  } leva{consulta, reciboConsulta_};
  consulta.ConsultaProtocolo(acionamento_.protocoloLote, *entrada_.consulta);
}

void TRodada::Apura() {
  TResultadoRodada& r = resultado_;
  r.validacoes = amb_.Saida().Linhas(TTextoRodada::Validacoes);
  r.msgErro = amb_.ColetorValidacoes().Texto();
  const TAcionamento& a = acionamento_;
  r.enviado = a.enviado;
  r.protocolo = a.protocoloLote;
  r.recusaEnvio = a.recusaEnvio;
  r.loteSemResposta = a.loteSemResposta;
  r.codigoRetorno = a.consulta.CodigoRetorno;
  if (consultou_ && TConsultaProtocolo::RespostaFinal(r.codigoRetorno)) r.recibo = reciboConsulta_;
  r.consulta = a.consulta;
  emCurso_.Apura(r);
  // The "Conferência" page shows the last run's events.
  amb_.Saida().MostraEnvio(r.envio);
}
