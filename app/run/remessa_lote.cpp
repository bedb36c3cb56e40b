// The lot road toward the service: each lot is recorded before it leaves
// (registro_lote.h), sent from its record, and its answer recorded with its
// history rows; a lot left without an answer (a crash, a cut answer, a
// time-out) is settled before anything new is sent, by sending the very
// same signed events again, never rebuilt under new Ids.

#include "app/run/remessa_lote.h"

#include <map>

#include "app/core/coletor_validacoes.h"
#include "app/core/dm_esocial.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/historico.h"
#include "app/core/marcas_alteracao.h"
#include "app/core/prompt.h"
#include "app/core/registro_lote.h"
#include "app/core/texto_coluna.h"
#include "app/run/ambiente_rodada.h"
#include "app/run/arquivos_rodada.h"
#include "app/run/consulta_protocolo.h"
#include "esocial/core/evento.h"
#include "esocial/events/eventos.h"
#include "esocial/service/esocial_web_services.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/code_tables.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/file_utils.h"
#include "foundation/util/text_utils.h"

namespace {

std::string Eventos(const TLoteGravado& lote) {
  const size_t n = lote.Documentos().size();
  return std::to_string(n) + (n == 1 ? " evento" : " eventos");
}

std::string NomeDoLote(const TLoteGravado& lote) {
  return "O lote " + std::to_string(lote.numero) + " (" + Eventos(lote) + ")";
}

std::string NomeDoAmbiente(const std::string& tpAmb) {
  if (tpAmb == "1") return "produção";
  if (tpAmb == "2") return "produção restrita";
  return "desconhecido";
}

// The send rows' keys that the history keeps, with their ES_HIST columns.
struct TChaveHistorico {
  const char* coluna;
  std::string TLinhaEnvio::*campo;
};
const TChaveHistorico kChaves[] = {
    {"EVENTO", &TLinhaEnvio::EVENTO},     {"REGISTRO", &TLinhaEnvio::REGISTRO},
    {"PERAPUR", &TLinhaEnvio::PERAPUR},   {"NR_ID", &TLinhaEnvio::NR_ID},
    {"IDEDMDEV", &TLinhaEnvio::IDEDMDEV},
};

}  // namespace

void TRemessaLote::ChecaTravaDaEmpresa(const std::string& lote) {
  if (amb_.DM().EmpresaTravada()) return;
  throw EKvError(lote +
                 " não foi enviado: esta cópia do programa só consulta protocolos, sem a empresa "
                 "reservada. Os lotes vão pela cópia aberta para enviar, que resolve antes "
                 "qualquer lote pendente.");
}

int64_t TRemessaLote::EnviaLoteGerado(TTabelaEnvio& envio, TeSocialGrupo grupo,
                                      TFileBatch& arquivos) {
  ChecaTravaDaEmpresa("O lote");
  // The signed documents of the run's events, each with its Id and its file.
  TEventos& eventos = amb_.VrexeSocial1().Eventos();
  std::map<std::string, std::string> arquivoDoId;
  for (const TGeradosCollectionItem& g : eventos.Gerados)
    arquivoDoId[g.idEvento] = NomeDoArquivoDoEvento(g.PathNome);
  TLoteEventos itens(amb_.VrexeSocial1());
  itens.Carregar(eventos);
  std::vector<TDocumentoLote> documentos;
  for (const TItemLoteEventos& item : itens) {
    TDocumentoLote& d = documentos.emplace_back();
    d.id = item.IDEvento();
    d.documento = item.XML;
    if (auto a = arquivoDoId.find(OnlyDigits(d.id)); a != arquivoDoId.end()) d.arquivo = a->second;
  }
  // The change marks its events settle are cleared with its record.
  std::vector<std::string> falhas;
  TLoteGravado lote = GravaLoteLimpandoMarcas(amb_.DM(), amb_.RegistroLote(), envio, documentos,
                                              eSocialGrupoToNumber(grupo), falhas);
  InformaMarcas(falhas, false);
  amb_.GanchosDoPrograma().Log("lote " + std::to_string(lote.numero) +
                               " gravado: " + Eventos(lote));
  // The files after the record, unflushed, a new one straight under its name: the record
  // writes again one a crash left missing or short.
  const size_t nArquivos = arquivos.Count();
  try {
    arquivos.Commit(TFileBatch::TNovos::NoLugar);
  } catch (...) {
    // Nothing left: the lot is not kept, and its records stay due.
    DescartaLote(lote);
    throw;
  }
  if (nArquivos > 0)
    amb_.GanchosDoPrograma().Log("lote " + std::to_string(lote.numero) + ": " +
                                 std::to_string(nArquivos) + " arquivos gravados");
  EnviaLoteGravado(lote, TEnvio::Primeiro, envio);
  return lote.numero;
}

void TRemessaLote::EnviaLoteGravado(TLoteGravado& lote, TEnvio envio, TTabelaEnvio& tabela) {
  const TGanchos& ganchos = amb_.GanchosDoPrograma();
  TLinhas& aguarde = amb_.Saida().Linhas(TTextoRodada::Aguarde);
  ganchos.Processa();
  try {
    amb_.VrexeSocial1().Enviar(static_cast<TeSocialGrupo>(lote.grupo), lote.Documentos());
  } catch (const std::exception& e) {
    const bool naoSaiu = !amb_.VrexeSocial1().WebServices().EnvioLote.RequisicaoPodeTerChegado();
    if (naoSaiu && envio == TEnvio::Primeiro) {
      // Nothing left: the lot is not kept, and its records stay due.
      DescartaLote(lote);
      throw;
    }
    acionamento_.loteSemResposta = true;
    if (naoSaiu) {
      // This send did not leave, but an earlier one may have reached the
      // service: the lot stays recorded until an answer settles it.
      ganchos.Log("lote " + std::to_string(lote.numero) + " não reenviado: " + e.what());
      aguarde.Add(NomeDoLote(lote) + " não pôde ser enviado de novo: " + e.what());
      throw ELoteSemResposta(NomeDoLote(lote) + " não pôde ser enviado de novo:\r" + e.what() +
                             "\r\rEle continua guardado como foi assinado e vai de novo antes de "
                             "qualquer outro envio, quando houver conexão. Nenhum evento dele "
                             "é gerado de novo.");
    }
    ganchos.Log("lote " + std::to_string(lote.numero) + " sem resposta: " + e.what());
    aguarde.Add(NomeDoLote(lote) + " foi enviado, mas o eSocial não respondeu.");
    aguarde.Add(
        "Os mesmos eventos assinados serão enviados de novo antes de qualquer outro envio.");
    throw ELoteSemResposta(NomeDoLote(lote) + " foi enviado, mas o eSocial não respondeu:\r" +
                           e.what() +
                           "\r\rNenhum evento dele será gerado de novo: no próximo envio os "
                           "mesmos eventos assinados vão de novo, e o eSocial devolve o "
                           "recibo de cada evento que já tinha recebido.");
  }
  ganchos.Processa();
  GravaRespostaEnvio(lote, envio, tabela);
}

void TRemessaLote::GravaRespostaEnvio(TLoteGravado& lote, TEnvio envio, TTabelaEnvio& tabela) {
  TLinhas& retornoEnvio = amb_.Saida().Linhas(TTextoRodada::RetornoEnvio);
  TSaidaRodada& saida = amb_.Saida();
  const TRetEnvioLote& ret = amb_.VrexeSocial1().WebServices().EnvioLote.RetEnvioLote();
  retornoEnvio.Add(" Código Retorno: " + std::to_string(ret.Status.cdResposta));
  retornoEnvio.Add(" Mensagem:       " + ret.Status.descResposta);
  const std::string recepcao =
      FormatDateTimeMask(ret.DadosRecLote.dhRecepcao, "dd/mm/yyyy hh:nn:ss");
  const bool aceito = ret.Status.cdResposta == 201 || ret.Status.cdResposta == 202;
  if (aceito) {
    retornoEnvio.Add("ideEmpregador");
    retornoEnvio.Add(" - NrInsc: " + ret.IdeEmpregador.NrInsc);
    retornoEnvio.Add("ideTransmissor");
    retornoEnvio.Add(" - NrInsc: " + ret.IdeTransmissor.NrInsc);
    retornoEnvio.Add("dadosRecepcaoLote");
    retornoEnvio.Add(" - dhRecepcao: " + recepcao);
    retornoEnvio.Add(" - versaoAplicativoRecepcao: " + ret.DadosRecLote.versaoAplicRecepcao);
    retornoEnvio.Add(" - protocoloEnvio: " + ret.DadosRecLote.Protocolo);
    acionamento_.protocoloLote = ret.DadosRecLote.Protocolo;
    saida.MostraProtocolo(ret.DadosRecLote.Protocolo);
  }
  amb_.VrexeSocial1().Eventos().Clear();
  acionamento_.enviado = true;

  TLinhas& aguarde = saida.Linhas(TTextoRodada::Aguarde);
  if (!aceito || TrimView(ret.DadosRecLote.Protocolo).empty()) {
    // Refused as a whole: nothing of this send was taken. A first send's
    // records stay due; one sent again may have been taken before.
    if (envio == TEnvio::Primeiro) DescartaLote(lote);
    aguarde.Add("Sem retorno de Protocolo");
    aguarde.Add("Sem retorno webservice eSocial");
    acionamento_.recusaEnvio =
        std::to_string(ret.Status.cdResposta) + " - " + ret.Status.descResposta;
    aguarde.Add("Lote recusado pelo eSocial: " + acionamento_.recusaEnvio);
    for (const auto& o : ret.Status.Ocorrencias)
      aguarde.Add("  " + std::to_string(o.Codigo) + " - " + o.Descricao);
    amb_.GanchosDoPrograma().Log("lote " + std::to_string(lote.numero) +
                                 " recusado: " + acionamento_.recusaEnvio);
    if (envio == TEnvio::Primeiro) return;
    acionamento_.loteSemResposta = true;
    throw ELoteSemResposta(
        NomeDoLote(lote) +
        " foi recusado pelo eSocial ao ser enviado de novo: " + acionamento_.recusaEnvio +
        ".\r\rUm envio anterior dele pode ter sido recebido: ele continua guardado como foi "
        "assinado e vai de novo antes de qualquer outro envio. Corrija o que a recusa diz (as "
        "ocorrências estão na janela Aguarde); se ela continuar, procure o suporte.");
  }
  TRespostaEnvio resposta;
  resposta.codigo = std::to_string(ret.Status.cdResposta);
  resposta.descricao = ret.Status.descResposta;
  resposta.data = recepcao.substr(0, 10);
  resposta.hora = recepcao.size() > 10 ? recepcao.substr(10, 10) : std::string();
  resposta.versao = ret.DadosRecLote.versaoAplicRecepcao;
  resposta.protocolo = ret.DadosRecLote.Protocolo;
  amb_.GanchosDoPrograma().Log("lote " + std::to_string(lote.numero) + " recebido: protocolo " +
                               resposta.protocolo);
  GravaHistoricoDoLote(lote, resposta, tabela);
}

void TRemessaLote::GravaHistoricoDoLote(TLoteGravado& lote, const TRespostaEnvio& resposta,
                                        TTabelaEnvio& tabela) {
  const std::string& protocolo = resposta.protocolo;
  if (tabela.IsEmpty()) lote.RefazTabelaEnvio(tabela);
  try {
    // The history rows and the lot's answer: both or neither.
    xbase::TWriteUnit unidade;
    amb_.DM().JuntaUnidade(unidade);
    amb_.Historico().VT_Atualiza_Protocolo(tabela, resposta.codigo, resposta.data, resposta.hora,
                                           protocolo, resposta.versao, resposta.descricao);
    amb_.RegistroLote().Aceito(lote, resposta, tabela.IsEmpty() ? 0 : tabela[0].CODIGO);
    unidade.Commit();
  } catch (const EHistorico&) {
    // The lot was received: its protocol is kept with it, so its history is
    // written from the record later; its documents are archived all the same.
    try {
      amb_.RegistroLote().SemHistorico(lote, resposta);
    } catch (const std::exception& e) {
      amb_.GanchosDoPrograma().Log("lote " + std::to_string(lote.numero) +
                                   ": protocolo não guardado: " + e.what());
    }
    amb_.Saida()
        .Linhas(TTextoRodada::Aguarde)
        .Add("Lote recebido com o protocolo " + protocolo + ", mas o histórico não foi gravado.");
    ArquivaXMLsProtocolo(amb_, protocolo);
    throw;
  }
  amb_.GanchosDoPrograma().Log("lote " + std::to_string(lote.numero) + ": histórico gravado");
  ArquivaXMLsProtocolo(amb_, protocolo);
}

void TRemessaLote::DescartaLote(TLoteGravado& lote) {
  std::vector<std::string> falhas;
  EncerraLoteRecusado(amb_.DM(), amb_.RegistroLote(), lote, falhas);
  InformaMarcas(falhas, true);
}

void TRemessaLote::InformaMarcas(const std::vector<std::string>& falhas, bool devolvidas) {
  if (falhas.empty()) return;
  std::string texto =
      devolvidas
          ? "O lote destes funcionários não foi recebido pelo eSocial, mas a sua marca de "
            "alteração (P_2205/P_2206) não pôde ser ligada de novo no cadastro da folha: "
            "ligue-a na folha, ou a alteração não será enviada:"
          : "A marca de alteração (P_2205/P_2206) destes funcionários não pôde ser limpa no "
            "cadastro da folha (outro programa segura a linha): a alteração vai no lote, e "
            "a marca continua ligada; limpe-a na folha, ou a alteração será enviada de novo:";
  for (const std::string& f : falhas) {
    texto += "\r" + f;
    amb_.GanchosDoPrograma().Log("marca de alteração: " + f);
  }
  amb_.Prompt().Informa(texto);
}

void TRemessaLote::RefazArquivosDoLote(const TLoteGravado& lote) {
  try {
    if (const size_t n = GravaArquivosDoLote(lote, true); n > 0)
      amb_.GanchosDoPrograma().Log("lote " + std::to_string(lote.numero) + ": " +
                                   std::to_string(n) + " arquivos refeitos");
  } catch (const std::exception& e) {
    // The files are copies of what the record holds: the lot goes on without them.
    amb_.GanchosDoPrograma().Log("lote " + std::to_string(lote.numero) +
                                 ": arquivos não refeitos: " + e.what());
    amb_.Saida()
        .Linhas(TTextoRodada::Aguarde)
        .Add(NomeDoLote(lote) + ": arquivos dos eventos não refeitos: " + e.what());
  }
}

bool TRemessaLote::HaLotesPendentes() {
  return amb_.RegistroLote().HaPendentes();
}

void TRemessaLote::ResolveLotesPendentes(bool consultaProtocolos, bool somenteValidar) {
  // Validating sends nothing: the lots wait for a press that sends.
  if (somenteValidar) return;
  TSaidaRodada& saida = amb_.Saida();
  TLinhas& aguarde = saida.Linhas(TTextoRodada::Aguarde);
  std::vector<TLoteGravado> lotes = amb_.RegistroLote().Pendentes(!consultaProtocolos);
  const std::string ambiente =
      TipoAmbienteToText(amb_.VrexeSocial1().Configuracoes().WebServices().Ambiente());
  for (const TLoteGravado& lote : lotes) {
    // A lot still to be sent holds records that are due again: nothing new
    // goes before it, and it goes to no other environment than its own.
    if (!lote.Enviado() || !lote.resposta.protocolo.empty() || lote.ambiente == ambiente) continue;
    const std::string motivo =
        lote.ambiente.empty()
            ? " ficou sem resposta, e os seus documentos não dizem para qual ambiente foram "
              "assinados.\rNada novo é enviado antes dele (os seus eventos iriam duas vezes): "
              "procure o suporte com o número do lote."
            : " foi assinado para o ambiente " + NomeDoAmbiente(lote.ambiente) +
                  " e ficou sem resposta; o programa está no ambiente " + NomeDoAmbiente(ambiente) +
                  ".\rEle só vai ao ambiente em que foi assinado, e nada novo é enviado antes "
                  "dele (os seus eventos iriam duas vezes). Volte a empresa ao ambiente " +
                  NomeDoAmbiente(lote.ambiente) +
                  " (campo ESOCIAL dos dados da empresa) e envie: ele é resolvido primeiro.";
    throw ELoteSemResposta(NomeDoLote(lote) + motivo);
  }
  std::vector<std::string> protocolos;
  // A protocol is asked of its own environment's service only.
  auto consulta = [&](const TLoteGravado& lote) {
    if (lote.ambiente == ambiente) {
      protocolos.push_back(lote.resposta.protocolo);
    } else {
      aguarde.Add(NomeDoLote(lote) + " espera a resposta do ambiente " +
                  NomeDoAmbiente(lote.ambiente) + ": é consultado nesse ambiente.");
    }
  };
  for (TLoteGravado& lote : lotes) {
    if (lote.Enviado()) {
      RefazArquivosDoLote(lote);
      // The lot's own send rows, from its record.
      TTabelaEnvio tabela;
      lote.RefazTabelaEnvio(tabela);
      if (lote.resposta.protocolo.empty()) {
        aguarde.Add(NomeDoLote(lote) + " foi enviado e ficou sem resposta do eSocial:");
        aguarde.Add(" enviando de novo os mesmos eventos assinados.");
        amb_.GanchosDoPrograma().Log("lote " + std::to_string(lote.numero) + " enviado de novo");
        saida.MostraProtocolo("");
        acionamento_.protocoloLote.clear();
        ChecaTravaDaEmpresa(NomeDoLote(lote));
        EnviaLoteGravado(lote, TEnvio::Reenvio, tabela);
        if (!lote.resposta.protocolo.empty()) protocolos.push_back(lote.resposta.protocolo);
      } else {
        aguarde.Add(NomeDoLote(lote) + " foi recebido com o protocolo " + lote.resposta.protocolo +
                    ": gravando o seu histórico.");
        GravaHistoricoDoLote(lote, lote.resposta, tabela);
        consulta(lote);
      }
    } else if (consultaProtocolos) {
      consulta(lote);
    }
  }
  if (protocolos.empty()) return;
  // Each protocol once, with the batch's short loop, quiet; a lot still
  // waiting keeps its records out of what is due until its answer comes.
  TPoliticaConsulta politica = kConsultaLote;
  politica.silenciosa = true;
  for (const std::string& protocolo : protocolos) {
    aguarde.Add("Protocolo sem resposta: " + protocolo);
    saida.MostraProtocolo(protocolo);
    TConsultaProtocolo(amb_, &acionamento_).ConsultaProtocolo(protocolo, politica);
  }
  // The last lot settled stays shown, with the receipt its query showed.
  acionamento_.protocoloLote.clear();
}

void TRemessaLote::ChecaChavesDoHistorico(const TTabelaEnvio& envio) {
  xbase::TTable& h = amb_.DM().adst_ES_HIST();
  for (const TChaveHistorico& chave : kChaves) {
    const int indice = h.FieldIndex(chave.coluna);
    if (indice < 0) continue;
    const int largura = h.FieldDefs()[static_cast<size_t>(indice)].length;
    for (const TLinhaEnvio& l : envio) {
      const std::string& valor = l.*chave.campo;
      if (!CabeNaColuna(valor, largura)) {
        throw EColunaCurta("O evento " + l.EVENTO + " do registro \"" + l.REGISTRO +
                           "\" não foi enviado: o valor \"" + valor + "\" não cabe na coluna " +
                           chave.coluna + " do histórico (ES_HIST, " + std::to_string(largura) +
                           " caracteres).");
      }
    }
  }
}

void TRemessaLote::ConfereTabelasDoLote(const TTabelaEnvio& envio) {
  std::vector<std::string> datasets = {"adst_ES_HIST"};
  for (const TLinhaEnvio& l : envio) {
    const std::string d = THistorico::DatasetDeDevolucao(l.TIPO_REG);
    if (!d.empty()) datasets.push_back(d);
  }
  for (const std::string& d : datasets) {
    if (!acionamento_.tabelasConferidas.insert(d).second) continue;
    try {
      amb_.DM().ConfereIndices(d);
    } catch (...) {
      acionamento_.tabelasConferidas.erase(d);
      throw;
    }
  }
}
