// One run toward the service: build, generate, send, query.

#include "app/run/rodada.h"
#include "app/run/consulta_protocolo.h"
#include "app/run/remessa_lote.h"

#include <algorithm>
#include <filesystem>

#include "app/run/gera_eventos.h"
#include "app/window/frm_esocial.h"
#include "esocial/events/eventos.h"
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

TRodada::TRodada(TfrmeSocial& frm, TEntradaRodada entrada)
    : frm_(frm), entrada_(std::move(entrada)) {
  frm_.ComecaRodada(entrada_);
}

TRodada::~TRodada() {
  frm_.TerminaRodada();
}

const TResultadoRodada& TRodada::Executa() {
  struct TApura {
    TRodada& r;
    ~TApura() { r.Apura(); }
  } apura{*this};
  GeraEnviaLote();
  if (entrada_.consulta && !frm_.ChecaVazio(frm_.Estado().sProtocoloLote)) Consulta();
  return resultado_;
}

void TRodada::GeraEnviaLote() {
  Prepara();
  // The run's event files: written once the lot is recorded (its record
  // writes them again after a crash), or at once when nothing goes out.
  TFileBatch arquivos;
  if (!Gera(arquivos)) {
    arquivos.Commit();
    return;
  }
  Envia(arquivos);
}

void TRodada::Prepara() {
  TfrmeSocial& f = frm_;
  f.ApagaXMLs();
  f.Ganchos().Espera(1000);
  f.Ganchos().Processa();
  f.DM().vt_esENVIO.Clear();
  // Each run counts its own events: one that builds nothing sends nothing,
  // whatever the runs before it in the same press sent.
  f.DM().iNoEventos_Enviar = 0;
  f.VrexeSocial1().Eventos().Clear();
  f.Estado().mPathSalvarArquivos = f.PastaTrabalho();
  std::filesystem::create_directories(f.Estado().mPathSalvarArquivos);
  f.chkClear.Checked = false;
  f.edProtocolo.Text.clear();
  f.Estado().sProtocoloLote.clear();
  f.mmoRet.Lines.Clear();
  // A lot sent before and left without an answer goes first, as it was.
  TRemessaLote(f).ResolveLotesPendentes(false, entrada_.construcao.somenteValidar);
}

void TRodada::ConstroiEventos() {
  GeraEventosSelecionados(frm_, entrada_);
}

bool TRodada::Gera(TFileBatch& arquivos) {
  TfrmeSocial& f = frm_;
  ConstroiEventos();

  TLinhas& aguarde = f.frmAguarde.Memo1.Lines;
  if (f.DM().iNoEventos_Enviar == 0) {
    aguarde.Add("");
    aguarde.Add(">>> Sem Eventos para Enviar <<<");
    return false;
  }
  if (!TrimView(f.Estado().sMsgErro).empty()) {
    f.ExibeValidacoes();
    return false;
  }
  TEventos& eventos = f.VrexeSocial1().Eventos();
  eventos.GerarXMLs();
  if (f.VrexeSocial1().Configuracoes().Geral().Salvar()) eventos.SaveToFiles(arquivos);
  return !entrada_.construcao.somenteValidar;
}

void TRodada::Envia(TFileBatch& arquivos) {
  // Nothing goes out whose history could not be written whole, nor whose
  // answer could not be written back.
  TRemessaLote remessa(frm_);
  try {
    remessa.ChecaChavesDoHistorico();
    remessa.ConfereTabelasDoLote();
  } catch (...) {
    arquivos.Commit();
    throw;
  }
  resultado_.lote = remessa.EnviaLoteGerado(GrupoDoIndice(frm_.GrupoConstrucao()), arquivos);
}

void TRodada::Consulta() {
  TConsultaProtocolo(frm_).ConsultaProtocolo(frm_.Estado().sProtocoloLote, *entrada_.consulta);
}

void TRodada::Apura() {
  TfrmeSocial& f = frm_;
  TResultadoRodada& r = resultado_;
  r.eventos = f.DM().iNoEventos_Enviar;
  r.validacoes = f.memo_Validacoes.Lines;
  r.msgErro = f.Estado().sMsgErro;
  r.enviado = f.Estado().eEnvioueSocial;
  r.protocolo = f.Estado().sProtocoloLote;
  r.recusaEnvio = f.Estado().sRecusaEnvio;
  r.loteSemResposta = f.Estado().bLoteSemResposta;
  r.codigoRetorno = f.Estado().sCodRetorno_ConsultaProtocolo;
  r.consulta = f.Estado().Resultado;
  r.construcao = f.EntradaConstrucao();
  r.grupo = f.GrupoConstrucao();
}
