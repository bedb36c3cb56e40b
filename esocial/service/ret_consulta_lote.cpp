/*
 * Reads the batch query answer through the levels of a TLeitor, as numbered by Nivel. LerXml finds
 * the root and limits the batch header to the text before retornoEventos. It reads the batch
 * groups from that header and requires a status code. It then walks each evento of retornoEventos
 * once. LerEvento, LerRetornoEvento and LerContrato go deeper through reception, processing,
 * receipt and contract, and LerTotalizador hands each tot's inner document to the matching
 * totalizer class. Each method reads from the levels its caller has just filled, so they only work
 * in the order LerXml drives them.
 */
#include "esocial/service/ret_consulta_lote.h"

#include <exception>

#include "esocial/service/leitura_retorno.h"
#include "esocial/service/resposta_servico.h"
#include "esocial/service/s5001.h"
#include "esocial/service/s5002.h"
#include "esocial/service/s5003.h"
#include "esocial/service/s5011.h"
#include "esocial/service/s5012.h"
#include "esocial/service/s5013.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

using namespace leitura_retorno;

namespace {

// The root name, used to find the document and to name it in error messages.
constexpr std::string_view kRaiz = "retornoProcessamentoLoteEventos";

// Levels of TLeitor used below.
enum Nivel {
  kNivelRaiz = 1,
  kNivelLote = 2,  // batch groups and retornoEventos
  kNivelEvento = 3,
  kNivelDocumento = 4,  // the event's eSocial document, or a tot
  kNivelRetorno = 5,
  kNivelGrupo = 6,  // ideEmpregador, recepcao, processamento, recibo
  kNivelContrato = 7,
  kNivelParte = 8,
};

// The batch part of the root: the text before retornoEventos, so that a batch
// group the answer leaves out is never taken from an event's document.
std::string_view CabecalhoDoLote(std::string_view raiz) {
  // The search is case-sensitive and tries each "<retornoEventos" hit in turn.
  for (std::size_t p = raiz.find("<retornoEventos"); p != std::string_view::npos;
       p = raiz.find("<retornoEventos", p + 1)) {
    // 15 is the length of "<retornoEventos". A hit at the end of the text counts as a tag, while
    // "<retornoEventosX" is skipped.
    char c = p + 15 < raiz.size() ? raiz[p + 15] : '>';
    if (c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n') return raiz.substr(0, p);
  }
  // Without retornoEventos, the whole root is the batch header.
  return raiz;
}

// evtDupl is an xs:boolean: "true"/"false" (any letter case) or a number (true
// unless 0). Any other text is not understood and leaves the flag false.
bool EventoDuplicado(const std::string& texto) {
  // " TRUE " gives "true" and so true. "1" gives true, "0" gives false, and "sim" fails
  // TryTextToInt and gives false.
  std::string t = LowerCaseAscii(TrimText(texto));
  if (t == "true") return true;
  if (t == "false" || t.empty()) return false;
  int64_t numero = 0;
  return TryTextToInt(t, numero) && numero != 0;
}

// dtBase is the month of the collective agreement; the answer may carry it as
// a date ("2024-05-01"), whose month is taken, or as the month number.
int MesDataBase(TLeitor& L) {
  std::string texto = Texto(L, "dtBase");
  int64_t mes = 0;
  // A text with '-' at index 4 has its two characters after the dash taken as the month; if those
  // are not a number, the result is 0.
  if (texto.size() >= 7 && texto[4] == '-') {
    if (TryTextToInt(texto.substr(5, 2), mes)) return static_cast<int>(mes);
    return 0;
  }
  // Otherwise dtBase is read again as a plain integer.
  return Inteiro(L, "dtBase");
}

// A field whose element has two spellings: the schema's, else the other one.
std::string TextoDeUmDos(TLeitor& L, std::string_view tag, std::string_view outra) {
  std::string texto = Texto(L, tag);
  return texto.empty() ? Texto(L, outra) : texto;
}

// The tipo match is exact and case-sensitive. Any other tipo gives nullptr, and the tot then keeps
// only its XML.
std::shared_ptr<IEventoeSocial> NovoTotalizador(const std::string& tipo,
                                                const TOnMensagemRetorno& onMensagem) {
  if (tipo == "S5001") return std::make_shared<TS5001>();
  if (tipo == "S5002") return std::make_shared<TS5002>();
  if (tipo == "S5003") {
    auto s5003 = std::make_shared<TS5003>();
    // The S-5003 handler is set before SetXml reads the document, so that reading's failures reach
    // OnMensagem.
    s5003->EvtBasesFGTS().OnMensagem = onMensagem;
    return s5003;
  }
  if (tipo == "S5011") return std::make_shared<TS5011>();
  if (tipo == "S5012") return std::make_shared<TS5012>();
  if (tipo == "S5013") return std::make_shared<TS5013>();
  return nullptr;
}

}  // namespace

// Leitor is kept, so Leitor.Arquivo survives and LerXml can still read it.
void TRetConsultaLote::Limpar() {
  IdeEmpregador = {};
  IdeTransmissor = {};
  Status = {};
  DadosRecLote = {};
  DadosProcLote = {};
  RetEventos.Clear();
  FMsgErro.clear();
}

bool TRetConsultaLote::LerXml() {
  Limpar();
  TLeitor& L = Leitor;
  try {
    // An answer of thousands of events runs to many megabytes: its root and
    // its list of events are read where they lie in the text, and only the
    // batch's header and one event at a time are copied into the levels.
    if (TrimView(L.Arquivo).empty()) {
      FMsgErro = MsgRespostaVazia();
      return false;
    }
    const std::string_view raiz = TLeitor::Procura(L.TextoDoNivel(0), kRaiz, kRaiz);
    if (raiz.empty()) {
      FMsgErro = MsgSemDocumento(kRaiz);
      return false;
    }

    // Level 1 gets only the header, so the level-2 batch groups below are read from the header
    // alone.
    L.Nivel[kNivelRaiz] = CabecalhoDoLote(raiz);
    L.Grupo = L.Nivel[kNivelRaiz];
    if (Extrai(L, kNivelLote, "ideEmpregador")) LerInscricao(L, IdeEmpregador);
    if (Extrai(L, kNivelLote, "ideTransmissor")) LerInscricao(L, IdeTransmissor);
    bool temCodigo = false;
    // The status is the only group whose absence fails the answer; temCodigo stays false when it
    // is missing or has no code.
    if (Extrai(L, kNivelLote, "status")) temCodigo = LerStatus(L, kNivelLote, Status, true);
    if (Extrai(L, kNivelLote, "dadosRecepcaoLote")) LerDadosRecepcao(L, DadosRecLote);
    if (Extrai(L, kNivelLote, "dadosProcessamentoLote"))
      DadosProcLote.versaoAplicProcLote = Texto(L, "versaoAplicativoProcessamentoLote");

    // The check comes after every batch group is read, so whatever was found stays in the record
    // on failure.
    if (!temCodigo) {
      FMsgErro = MsgSemStatus(kRaiz);
      return false;
    }
    const std::string_view eventos = TLeitor::Procura(raiz, "retornoEventos", "retornoEventos");
    // A batch still being processed has no retornoEventos, and that is a success with no events.
    if (eventos.empty()) return true;
    // Each event in document order, one pass over the list.
    for (std::size_t posicao = 0; posicao < eventos.size();) {
      std::size_t proximo = std::string_view::npos;
      // proximo is an offset within the substring: if an event is found in eventos.substr(200) and
      // proximo is 150, the next search starts at 350.
      const std::string_view evento =
          TLeitor::Procura(eventos.substr(posicao), "evento", "evento", &proximo);
      if (evento.empty()) break;
      L.Nivel[kNivelEvento] = evento;
      L.Grupo = L.Nivel[kNivelEvento];
      // The item is added before it is read, so an exception partway leaves a partly filled event
      // in RetEventos.
      LerEvento(RetEventos.Add());
      posicao = proximo == std::string_view::npos ? eventos.size() : posicao + proximo;
    }
    return true;
  } catch (const std::exception& e) {
    FMsgErro = MsgErroLeitura(kRaiz, e.what());
    return false;
  }
}

bool TRetConsultaLote::LerResposta(std::string_view soap) {
  std::string erro;
  if (!DocumentoDaResposta(soap, kResultadoConsultaLote, Leitor.Arquivo, erro)) {
    // Results of an earlier answer are discarded before the error is set.
    Limpar();
    FMsgErro = erro;
    return false;
  }
  return LerXml();
}

void TRetConsultaLote::LerEvento(TRetEventosCollectionItem& evento) {
  TLeitor& L = Leitor;
  // Id and evtDupl are attributes of the evento start tag.
  evento.Id = AtributoInicial(L, "Id=");
  evento.evtDupl = EventoDuplicado(AtributoInicial(L, "evtDupl="));

  // retornoEvento is read only inside the event's eSocial document.
  if (Extrai(L, kNivelDocumento, "eSocial") && Extrai(L, kNivelRetorno, "retornoEvento"))
    LerRetornoEvento(evento);

  // Each tot at level 4 becomes one entry of evento.tot, in document order.
  ParaCada(L, kNivelDocumento, "tot", [&] { LerTotalizador(evento.tot.Add()); });
}

void TRetConsultaLote::LerRetornoEvento(TRetEventosCollectionItem& evento) {
  TLeitor& L = Leitor;
  if (Extrai(L, kNivelGrupo, "ideEmpregador")) LerInscricao(L, evento.IdeEmpregador);

  if (Extrai(L, kNivelGrupo, "recepcao")) {
    TRecepcao& rec = evento.Recepcao;
    rec.tpAmb = Codigo(L, "tpAmb", TextToTpAmb);
    rec.dhRecepcao = Data(L, "dhRecepcao", tcDatHor);
    rec.versaoAplicRecepcao = Texto(L, "versaoAppRecepcao");
    rec.Protocolo = Texto(L, "protocoloEnvioLote");
  }

  if (Extrai(L, kNivelGrupo, "processamento")) {
    TProcessamento& proc = evento.Processamento;
    proc.cdResposta = Inteiro(L, "cdResposta");
    proc.descResposta = Texto(L, "descResposta");
    proc.versaoAplicProcLote = Texto(L, "versaoAppProcessamento");
    proc.dhProcessamento = Data(L, "dhProcessamento", tcDatHor);
    LerOcorrencias(L, kNivelGrupo, proc.Ocorrencias);
  }

  if (Extrai(L, kNivelGrupo, "recibo")) {
    evento.Recibo.nrRecibo = Texto(L, "nrRecibo");
    evento.Recibo.Hash = Texto(L, "hash");
    // The contract portrait is read only inside the receipt.
    if (Extrai(L, kNivelContrato, "contrato")) LerContrato(evento.Recibo.Contrato);
  }
}

void TRetConsultaLote::LerContrato(TContrato& contrato) {
  TLeitor& L = Leitor;
  if (Extrai(L, kNivelParte, "ideEmpregador")) LerInscricao(L, contrato.IdeEmpregador);
  if (Extrai(L, kNivelParte, "trabalhador")) {
    contrato.Trabalhador.CpfTrab = Texto(L, "cpfTrab");
    contrato.Trabalhador.NisTrab = Texto(L, "nisTrab");
    contrato.Trabalhador.NmTrab = Texto(L, "nmTrab");
  }
  if (Extrai(L, kNivelParte, "infoDeficiencia"))
    contrato.InfoDeficiencia.infoCota = Texto(L, "infoCota");
  if (Extrai(L, kNivelParte, "vinculo")) contrato.Vinculo.Matricula = Texto(L, "matricula");
  if (Extrai(L, kNivelParte, "infoCeletista")) {
    TInfoCeletistaConsulta& clt = contrato.InfoCeletista;
    clt.DtAdm = Data(L, "dtAdm");
    clt.TpRegJor = Codigo(L, "tpRegJor", TextToTpRegJor);
    clt.dtBase = MesDataBase(L);
    clt.cnpjSindCategProf = Texto(L, "cnpjSindCategProf");
  }
  if (Extrai(L, kNivelParte, "infoEstatutario")) {
    contrato.InfoEstatutario.DtPosse = Data(L, "dtPosse");
    contrato.InfoEstatutario.DtExercicio = Data(L, "dtExercicio");
  }
  if (Extrai(L, kNivelParte, "infoContrato")) {
    TinfoContratoConsulta& info = contrato.InfoContrato;
    info.codCateg = Texto(L, "codCateg");
    // cargo and funcao lie one level below infoContrato.
    if (Extrai(L, kNivelParte + 1, "cargo")) {
      info.Cargo.codCargo = Texto(L, "codCargo");
      info.Cargo.nmCargo = Texto(L, "nmCargo");
      info.Cargo.codCBO = Texto(L, "codCBO");
    }
    if (Extrai(L, kNivelParte + 1, "funcao")) {
      info.Funcao.codFuncao = Texto(L, "codFuncao");
      // The dscFuncao spelling is tried first, then nmFuncao.
      info.Funcao.nmFuncao = TextoDeUmDos(L, "dscFuncao", "nmFuncao");
      info.Funcao.codCBO = Texto(L, "codCBO");
    }
  }
  if (Extrai(L, kNivelParte, "remuneracao")) {
    contrato.Remuneracao.VrSalFx = Decimal(L, "vrSalFx");
    contrato.Remuneracao.UndSalFixo = Codigo(L, "undSalFixo", TextToUndSalFixo);
    contrato.Remuneracao.DscSalVar = Texto(L, "dscSalVar");
  }
  if (Extrai(L, kNivelParte, "duracao")) {
    bool ok = false;
    // The value goes through its integer, so "01" and "1" give the same text to convert.
    contrato.Duracao.TpContr = TextToTpContr(ok, std::to_string(Inteiro(L, "tpContr")));
    contrato.Duracao.dtTerm = Data(L, "dtTerm");
    // clauAsseg is tried first, then clauAssec.
    contrato.Duracao.clauAssec = TextToSimNao(ok, TextoDeUmDos(L, "clauAsseg", "clauAssec"));
  }
  if (Extrai(L, kNivelParte, "localTrabGeral")) {
    bool ok = false;
    contrato.LocalTrabGeral.TpInsc = TextToTpInsc(ok, std::to_string(Inteiro(L, "tpInsc")));
    contrato.LocalTrabGeral.NrInsc = Texto(L, "nrInsc");
    contrato.LocalTrabGeral.Cnae = Texto(L, "cnae");
  }
  if (Extrai(L, kNivelParte, "horContratual")) {
    THorContratualConsulta& hor = contrato.HorContratual;
    hor.QtdHrsSem = Decimal(L, "qtdHrsSem");
    hor.TpJornada = Codigo(L, "tpJornada", TextToTpJornada);
    hor.DscTpJorn = Texto(L, "dscTpJorn");
    hor.tmpParc = Codigo(L, "tmpParc", TextToTmpParc);
    // Each horario is added and then its intervals are read one level deeper, so every interval
    // lands in the horario just added.
    ParaCada(L, kNivelParte + 1, "horario", [&] {
      auto& horario = hor.horario.Add();
      horario.dia = Codigo(L, "dia", TextToTpDia);
      horario.codHorContrat = Texto(L, "codHorContrat");
      horario.hrEntr = Texto(L, "hrEntr");
      horario.hrSaida = Texto(L, "hrSaida");
      horario.durJornada = Inteiro(L, "durJornada");
      horario.perHorFlexivel = Texto(L, "perHorFlexivel");
      ParaCada(L, kNivelParte + 2, "horarioIntervalo", [&] {
        auto& intervalo = horario.horarioIntervalo.Add();
        intervalo.tpInterv = Codigo(L, "tpInterv", TextToTpIntervalo);
        intervalo.durInterv = Inteiro(L, "durInterv");
        intervalo.iniInterv = Texto(L, "iniInterv");
        intervalo.termInterv = Texto(L, "termInterv");
      });
    });
  }
}

void TRetConsultaLote::LerTotalizador(TtotCollectionItem& tot) {
  TLeitor& L = Leitor;
  // A copy of the current tot element, from its start tag to its closing tag.
  const std::string grupo = L.Grupo;
  tot.tipo = AtributoInicial(L, "tipo=");
  // The totalizer document: after the tot start tag, up to its closing tag.
  std::size_t inicio = grupo.find('>');
  // For "<tot tipo=\"S5001\"><eSocial>..</eSocial></tot>", inicio is the start tag's '>' and fim
  // the "</tot", so XML is "<eSocial>..</eSocial>". A self-closing tot leaves XML empty.
  std::size_t fim = grupo.rfind("</tot");
  if (inicio != std::string::npos && inicio > 0 && grupo[inicio - 1] != '/' &&
      fim != std::string::npos && fim > inicio)
    tot.XML = grupo.substr(inicio + 1, fim - inicio - 1);

  // SetXml hands the document to the totalizer to read. A failed reading there does not fail the
  // answer.
  tot.Evento = NovoTotalizador(tot.tipo, OnMensagem);
  if (tot.Evento) tot.Evento->SetXml(tot.XML);
}
