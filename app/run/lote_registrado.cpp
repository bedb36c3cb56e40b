// The lot road toward the service: each lot is recorded before it leaves
// (registro_lote.h), sent from its record, and its answer recorded with its
// history rows; a lot left without an answer (a crash, a cut answer, a
// time-out) is settled before anything new is sent, by sending the very
// same signed events again, never rebuilt under new Ids.

#include <map>

#include "app/run/consulta_protocolo.h"
#include "app/window/frm_esocial.h"
#include "esocial/core/evento.h"
#include "esocial/events/eventos.h"
#include "esocial/service/esocial_web_services.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"

namespace {

std::string Eventos(const TLoteGravado& lote) {
  const size_t n = lote.Documentos().size();
  return std::to_string(n) + (n == 1 ? " evento" : " eventos");
}

std::string NomeDoLote(const TLoteGravado& lote) {
  return "O lote " + std::to_string(lote.numero) + " (" + Eventos(lote) + ")";
}

}  // namespace

int64_t TfrmeSocial::EnviaLoteGerado(TeSocialGrupo grupo, TFileBatch& arquivos) {
  // The signed documents of the run's events, each with its Id and its file.
  TEventos& eventos = VrexeSocial1.Eventos();
  std::map<std::string, std::string> arquivoDoId;
  for (const TGeradosCollectionItem& g : eventos.Gerados)
    arquivoDoId[g.idEvento] = NomeDoArquivoDoEvento(g.PathNome);
  TLoteEventos itens(VrexeSocial1);
  itens.Carregar(eventos);
  std::vector<TDocumentoLote> documentos;
  for (const TItemLoteEventos& item : itens) {
    TDocumentoLote& d = documentos.emplace_back();
    d.id = item.IDEvento();
    d.documento = item.XML;
    if (auto a = arquivoDoId.find(OnlyDigits(d.id)); a != arquivoDoId.end()) d.arquivo = a->second;
  }
  TLoteGravado lote =
      dm_.RegistroLote().Grava(dm_.vt_esENVIO, documentos, eSocialGrupoToNumber(grupo));
  Ganchos.Log("lote " + std::to_string(lote.numero) + " gravado: " + Eventos(lote));
  // The files after the record, unflushed: it writes them again after a crash.
  const size_t nArquivos = arquivos.Count();
  try {
    arquivos.Commit();
  } catch (...) {
    // Nothing left: the lot is not kept, and its records stay due.
    dm_.RegistroLote().Encerra(lote);
    throw;
  }
  if (nArquivos > 0)
    Ganchos.Log("lote " + std::to_string(lote.numero) + ": " + std::to_string(nArquivos) +
                " arquivos gravados");
  EnviaLoteGravado(lote);
  return lote.numero;
}

void TfrmeSocial::EnviaLoteGravado(TLoteGravado& lote) {
  TLinhas& aguarde = frmAguarde.Memo1.Lines;
  Ganchos.Processa();
  try {
    VrexeSocial1.Enviar(static_cast<TeSocialGrupo>(lote.grupo), lote.Documentos());
  } catch (const std::exception& e) {
    if (!VrexeSocial1.WebServices().EnvioLote.RequisicaoPodeTerChegado()) {
      // Nothing left: the lot is not kept, and its records stay due.
      dm_.RegistroLote().Encerra(lote);
      throw;
    }
    bLoteSemResposta = true;
    Ganchos.Log("lote " + std::to_string(lote.numero) + " sem resposta: " + e.what());
    aguarde.Add(NomeDoLote(lote) + " foi enviado, mas o eSocial não respondeu.");
    aguarde.Add(
        "Os mesmos eventos assinados serão enviados de novo antes de qualquer outro envio.");
    throw ELoteSemResposta(NomeDoLote(lote) + " foi enviado, mas o eSocial não respondeu:\r" +
                           e.what() +
                           "\r\rNenhum evento dele será gerado de novo: no próximo envio os "
                           "mesmos eventos assinados vão de novo, e o eSocial devolve o "
                           "recibo de cada evento que já tinha recebido.");
  }
  Ganchos.Processa();
  GravaRespostaEnvio(lote);
}

void TfrmeSocial::GravaRespostaEnvio(TLoteGravado& lote) {
  const TRetEnvioLote& ret = VrexeSocial1.WebServices().EnvioLote.RetEnvioLote();
  mmoRet.Lines.Add(" Código Retorno: " + std::to_string(ret.Status.cdResposta));
  mmoRet.Lines.Add(" Mensagem:       " + ret.Status.descResposta);
  const std::string recepcao =
      FormatDateTimeMask(ret.DadosRecLote.dhRecepcao, "dd/mm/yyyy hh:nn:ss");
  const bool aceito = ret.Status.cdResposta == 201 || ret.Status.cdResposta == 202;
  if (aceito) {
    mmoRet.Lines.Add("ideEmpregador");
    mmoRet.Lines.Add(" - NrInsc: " + ret.IdeEmpregador.NrInsc);
    mmoRet.Lines.Add("ideTransmissor");
    mmoRet.Lines.Add(" - NrInsc: " + ret.IdeTransmissor.NrInsc);
    mmoRet.Lines.Add("dadosRecepcaoLote");
    mmoRet.Lines.Add(" - dhRecepcao: " + recepcao);
    mmoRet.Lines.Add(" - versaoAplicativoRecepcao: " + ret.DadosRecLote.versaoAplicRecepcao);
    mmoRet.Lines.Add(" - protocoloEnvio: " + ret.DadosRecLote.Protocolo);
    edProtocolo.Text = sProtocoloLote = ret.DadosRecLote.Protocolo;
  }
  VrexeSocial1.Eventos().Clear();
  eEnvioueSocial = true;

  TLinhas& aguarde = frmAguarde.Memo1.Lines;
  if (!aceito || TrimView(ret.DadosRecLote.Protocolo).empty()) {
    // Refused as a whole: nothing of it was taken, its records stay due.
    dm_.RegistroLote().Encerra(lote);
    aguarde.Add("Sem retorno de Protocolo");
    aguarde.Add("Sem retorno webservice eSocial");
    sRecusaEnvio = std::to_string(ret.Status.cdResposta) + " - " + ret.Status.descResposta;
    aguarde.Add("Lote recusado pelo eSocial: " + sRecusaEnvio);
    for (const auto& o : ret.Status.Ocorrencias)
      aguarde.Add("  " + std::to_string(o.Codigo) + " - " + o.Descricao);
    Ganchos.Log("lote " + std::to_string(lote.numero) + " recusado: " + sRecusaEnvio);
    return;
  }
  TRespostaEnvio resposta;
  resposta.codigo = std::to_string(ret.Status.cdResposta);
  resposta.descricao = ret.Status.descResposta;
  resposta.data = recepcao.substr(0, 10);
  resposta.hora = recepcao.size() > 10 ? recepcao.substr(10, 10) : std::string();
  resposta.versao = ret.DadosRecLote.versaoAplicRecepcao;
  resposta.protocolo = ret.DadosRecLote.Protocolo;
  Ganchos.Log("lote " + std::to_string(lote.numero) + " recebido: protocolo " + resposta.protocolo);
  GravaHistoricoDoLote(lote, resposta);
}

void TfrmeSocial::GravaHistoricoDoLote(TLoteGravado& lote, const TRespostaEnvio& resposta) {
  const std::string& protocolo = resposta.protocolo;
  if (dm_.vt_esENVIO.IsEmpty()) lote.RefazTabelaEnvio(dm_.vt_esENVIO);
  try {
    // The history rows and the lot's answer: both or neither.
    xbase::TWriteUnit unidade;
    dm_.JuntaUnidade(unidade);
    dm_.VT_Atualiza_Protocolo(resposta.codigo, resposta.data, resposta.hora, protocolo,
                              resposta.versao, resposta.descricao);
    dm_.RegistroLote().Aceito(lote, resposta,
                              dm_.vt_esENVIO.IsEmpty() ? 0 : dm_.vt_esENVIO[0].CODIGO);
    unidade.Commit();
  } catch (const EHistorico&) {
    // The lot was received: its protocol is kept with it, so its history is
    // written from the record later; its documents are archived all the same.
    try {
      dm_.RegistroLote().SemHistorico(lote, resposta);
    } catch (const std::exception& e) {
      Ganchos.Log("lote " + std::to_string(lote.numero) + ": protocolo não guardado: " + e.what());
    }
    frmAguarde.Memo1.Lines.Add("Lote recebido com o protocolo " + protocolo +
                               ", mas o histórico não foi gravado.");
    ArquivaXMLsProtocolo(protocolo);
    throw;
  }
  Ganchos.Log("lote " + std::to_string(lote.numero) + ": histórico gravado");
  ArquivaXMLsProtocolo(protocolo);
}

void TfrmeSocial::RefazArquivosDoLote(const TLoteGravado& lote) {
  try {
    if (const size_t n = GravaArquivosDoLote(lote, true); n > 0)
      Ganchos.Log("lote " + std::to_string(lote.numero) + ": " + std::to_string(n) +
                  " arquivos refeitos");
  } catch (const std::exception& e) {
    // The files are copies of what the record holds: the lot goes on without them.
    Ganchos.Log("lote " + std::to_string(lote.numero) + ": arquivos não refeitos: " + e.what());
    frmAguarde.Memo1.Lines.Add(NomeDoLote(lote) +
                               ": arquivos dos eventos não refeitos: " + e.what());
  }
}

bool TfrmeSocial::HaLotesPendentes() {
  return dm_.RegistroLote().HaPendentes();
}

void TfrmeSocial::ResolveLotesPendentes(bool consultaProtocolos, bool somenteValidar) {
  TLinhas& aguarde = frmAguarde.Memo1.Lines;
  std::vector<std::string> protocolos;
  for (TLoteGravado& lote : dm_.RegistroLote().Pendentes(!consultaProtocolos)) {
    if (lote.Enviado()) {
      RefazArquivosDoLote(lote);
      dm_.vt_esENVIO.Clear();
      lote.RefazTabelaEnvio(dm_.vt_esENVIO);
      if (lote.resposta.protocolo.empty()) {
        aguarde.Add(NomeDoLote(lote) + " foi enviado e ficou sem resposta do eSocial:");
        aguarde.Add(" enviando de novo os mesmos eventos assinados.");
        Ganchos.Log("lote " + std::to_string(lote.numero) + " enviado de novo");
        edProtocolo.Text.clear();
        sProtocoloLote.clear();
        EnviaLoteGravado(lote);
        if (!lote.resposta.protocolo.empty()) protocolos.push_back(lote.resposta.protocolo);
      } else {
        aguarde.Add(NomeDoLote(lote) + " foi recebido com o protocolo " + lote.resposta.protocolo +
                    ": gravando o seu histórico.");
        GravaHistoricoDoLote(lote, lote.resposta);
        protocolos.push_back(lote.resposta.protocolo);
      }
    } else if (consultaProtocolos) {
      protocolos.push_back(lote.resposta.protocolo);
    }
  }
  dm_.vt_esENVIO.Clear();
  if (protocolos.empty()) return;
  // Each protocol once, with the short loop; a lot still waiting keeps its
  // records out of what is due until its answer comes.
  const bool gerando = bGerandoLote;
  bGerandoLote = true;
  struct TRestaura {
    bool& b;
    bool valor;
    ~TRestaura() { b = valor; }
  } restaura{bGerandoLote, gerando};
  for (const std::string& protocolo : protocolos) {
    aguarde.Add("Protocolo sem resposta: " + protocolo);
    edProtocolo.Text = protocolo;
    TConsultaProtocolo(*this).Consulta_Protocolo_Lote(protocolo, somenteValidar);
  }
  edProtocolo.Text.clear();
  sProtocoloLote.clear();
}
