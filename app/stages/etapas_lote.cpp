// The batch page's press and its first stage, the employer and the tables;
// the workers' steps are passos_trabalhadores.cpp.

#include "app/stages/etapas_lote.h"
#include "app/run/arquivos_rodada.h"
#include "app/run/consulta_protocolo.h"
#include "app/run/geracao_envio.h"
#include "app/run/remessa_lote.h"

#include <algorithm>
#include <functional>
#include <set>

#include "app/core/coletor_validacoes.h"
#include "app/core/devolve_memoria.h"
#include "app/core/dm_esocial.h"
#include "app/core/envio_devido.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/historico.h"
#include "app/core/prompt.h"
#include "app/core/registro_lote.h"
#include "app/core/tipos_registro.h"
#include "app/stages/botoes_consulta_protocolo.h"
#include "app/stages/campos_lote.h"
#include "app/stages/envio_individual.h"
#include "app/stages/pagina_geracao.h"
#include "app/window/modo_janela.h"
#include "esocial/events/eventos.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/text_utils.h"

using lote::Texto;

// ---- "Envia Lote" --------------------------------------------------------------

void TEtapasLote::Bnt_Lote_TabelasClick() {
  TModoJanela& modo = ctx_.Modo();
  TSaidaRodada& saida = ctx_.Saida();
  const TEntradaLote entrada = EntradaDaPagina();
  // The window in its batch mode while the stages run (the boxes' one-table
  // rule is off), whatever ends the press.
  struct TModoLote {
    TModoJanela& modo;
    explicit TModoLote(TModoJanela& m) : modo(m) { modo.bGerandoLote = true; }
    ~TModoLote() { modo.bGerandoLote = false; }
  };
  saida.MostraAguarde(false);
  saida.HabilitaGerar(false);
  TResultadoLote resultado;
  {
    const TModoLote lote(modo);
    resultado = EnviaLote(entrada);
  }
  // The stages always send: the box shows it.
  if (resultado.etapasIniciadas) ctx_.PaginaLote().MostraEtapasIniciadas();
  // What the last run's builders changed of their input (the operation, the
  // exclusion page's fields) is what the page shows.
  if (resultado.ultimaRodada) ctx_.Rodada().MostraConstrucao(*resultado.ultimaRodada);
  if (!resultado.erro) saida.EscondeAguarde();
  saida.HabilitaFecharAguarde();
  saida.TrazAguardeFrente();
  for (const TLinhaRelatorio& l : RelatorioLote(resultado)) {
    if (l.aviso)
      Avisa(saida, l.texto);
    else
      ctx_.Progresso().Add(l.texto);
  }
  // The press is over: the generate button is the clerk's again.
  TPaginaGeracao(ctx_.Rodada()).DevolveGerar();
  if (resultado.erro) {
    try {
      std::rethrow_exception(resultado.erro);
    } catch (const std::exception& e) {
      saida.MostraErro(e);
    }
    return;
  }
  if (resultado.validacoes) saida.ExibeValidacoes();
}

TResultadoLote TEtapasLote::EnviaLote(const TEntradaLote& entrada) {
  // The memory its thousands of runs freed goes back once, when the press ends.
  const TDevolveMemoria devolve;
  TLinhas& aguarde = ctx_.Progresso();
  TLinhas& validacoes = ctx_.LinhasValidacao();
  // The press's input: the stages read only this.
  entrada_ = entrada;
  resultado_ = {};
  for (TConstrutor tipo : entrada_.etapas) resultado_.passos.emplace_back().tipo = tipo;
  ctx_.Validacoes().Limpa();
  msgErro_.clear();
  // The press is the batch's (its query loops quiet).
  acionamento_ = {};
  acionamento_.emLote = true;
  validacoes.Clear();
  aguarde.Clear();
  ctx_.Ganchos().Processa();
  try {
    // The press's runs show their builders' progress, and take the start of
    // the non-periodic events the company gives.
    entrada_.rodada.construcao.dDataInicio_eSocial_NaoPeriodicos =
        TGeracaoEnvio(ctx_.Rodada()).Valida_Campos_Iniciais(entrada_.empresa);
    entrada_.rodada.construcao.eMostraMsgAguarde = true;
    if (!ctx_.Validacoes().HaValidacoes() && validacoes.Empty()) {
      resultado_.etapasIniciadas = true;
      aguarde.Add(" - - - - - - - - - - - - ");
      aguarde.Add(" ");
      aguarde.Add(" Enviando Lote ");
      // The lots left unsettled before: sent again or queried, first.
      TRemessaLote(ctx_.Rodada(), acionamento_).ResolveLotesPendentes(true, false);
      if (!acionamento_.interrompido) Gera_Lote_Envio(entrada_);
    }
  } catch (...) {
    resultado_.erro = std::current_exception();
  }
  TResultadoLote& r = resultado_;
  r.somenteValidar = entrada_.somenteValidar && !r.etapasIniciadas;
  r.loteEnviado = acionamento_.enviado;
  r.respostaFinal = TConsultaProtocolo::RespostaFinal(acionamento_.consulta.CodigoRetorno);
  r.loteSemResposta = acionamento_.loteSemResposta;
  r.interrompido = acionamento_.interrompido;
  r.rejeitados = acionamento_.rejeitados;
  r.validacoes = !validacoes.Empty() || ctx_.Validacoes().HaValidacoes();
  return std::move(resultado_);
}

TEntradaLote TEtapasLote::EntradaDaPagina() const {
  const TPaginaLote f = ctx_.PaginaLote();
  TEntradaLote e;
  for (const TEtapa& etapa : kEtapas)
    if ((f.*etapa.caixa)().Checked) e.etapas.push_back(etapa.tipo);
  e.empresa = ctx_.Rodada().CamposEmpresa();
  e.funIni = f.edtFunIni().Text;
  e.funFim = f.edtFunFim().Text;
  e.mesFolha = f.edt_MES_FOLHA().Text;
  e.apuracaoAnual = f.cbbPerApurLote().Text() == "Anual";
  e.somenteValidar = f.check_Somente_Validar().Checked;
  // Each step builds its own kind: neither the exclusion page's direct
  // exclusion nor a shortcut's record goes with it.
  e.rodada = ctx_.Rodada().EntradaDaJanela();
  e.rodada.exclusaoDireta = false;
  e.rodada.registroArmado.reset();
  e.rodada.registrosDasCaixas.clear();
  e.rodada.construcao.somenteValidar = false;
  return e;
}

bool TEtapasLote::Parar() const {
  return !TrimView(msgErro_).empty();
}

std::optional<TResultadoRodada> TEtapasLote::Executa(const TEtapa& etapa,
                                                     std::optional<uint32_t> inicio,
                                                     std::optional<TChaveRegistro> registro) {
  // The clerk closed the wait window during a query: the walks end here.
  if (acionamento_.interrompido) return std::nullopt;
  // The step's kind in the step's group, whatever else the pages hold; a
  // walk over runs from the row the step names.
  TEntradaRodada entrada = entrada_.rodada;
  entrada.tipos = {etapa.tipo};
  entrada.grupo = etapa.grupo;
  entrada.inicioPercurso.reset();
  if (inicio) entrada.inicioPercurso = TParadaPercurso{etapa.tipo, *inicio, false};
  entrada.chaveUmaVez = std::move(registro);
  TRodada rodada(ctx_.Rodada(), std::move(entrada), &acionamento_);
  // The run's result holds its builders' input as they left it, whether the
  // run ended or raised: the next run goes on from there (and the press's
  // result keeps the last, which the page shows); and the validation text so
  // far, which stops the steps.
  struct TLeva {
    const TRodada& rodada;
    TEtapasLote& etapas;
    ~TLeva() { etapas.Apura(rodada.Resultado()); }
  } leva{rodada, *this};
  try {
    return rodada.Executa();
  } catch (const EHistorico&) {
    throw;  // the lot went out without its history: nothing more is sent
  } catch (const ELoteSemResposta&) {
    throw;  // nor after a lot left without an answer
  } catch (const ETabelaDanificada&) {
    throw;  // nor while a table the answers go to is damaged
  } catch (const std::exception& e) {
    ctx_.Saida().MostraErro(e);
    return std::nullopt;
  }
}

void TEtapasLote::Apura(const TResultadoRodada& r) {
  entrada_.rodada.construcao = r.construcao;
  msgErro_ = r.msgErro;
  if (!r.iniciada) return;
  resultado_.ultimaRodada = r;
  if (!passo_) return;
  // Events of a lot the service took for processing; those of a lot it
  // refused on its way are named with why.
  if (r.enviado && !r.protocolo.empty())
    passo_->eventosEnviados += r.eventos;
  else if (!r.recusaEnvio.empty())
    NaoEnviados(r, "lote recusado no envio: " + r.recusaEnvio);
}

void TEtapasLote::NaoEnviados(const TResultadoRodada& r, const std::string& motivo) {
  std::vector<std::string> nomes;
  for (const TLinhaEnvio& l : r.envio)
    nomes.push_back(TChaveRegistro{passo_->tipo, TrimText(l.REGISTRO)}.Nome());
  passo_->recusados.push_back(nomes.empty()
                                  ? "não enviado, " + motivo
                                  : "não enviados, " + motivo + " (" +
                                        std::to_string(nomes.size()) + "): " + ListaNomes(nomes));
}

bool TEtapasLote::EnviaRegistro(const TEtapa& etapa, const TChaveRegistro& chave) {
  TPassoLote& passo = *passo_;
  // The clerk closed the wait window: this record and the ones after it
  // are not reached.
  if (acionamento_.interrompido) {
    passo.naoAlcancados.push_back(chave.Nome());
    return false;
  }
  const std::optional<TResultadoRodada> r = Executa(etapa, std::nullopt, chave);
  if (!r) {
    passo.recusados.push_back(chave.Nome() + ": não enviado, por erro no envio");
    return false;
  }
  if (!r->envioRepetido.empty()) passo.recusados.push_back(chave.Nome() + ": " + r->envioRepetido);
  if (Parar()) {
    passo.recusados.push_back(chave.Nome() + ": não enviado, validações pendentes");
    return false;
  }
  return !acionamento_.interrompido;
}

void TEtapasLote::ConsultaLote(const std::string& protocolo) {
  try {
    TConsultaProtocolo(ctx_.Rodada(), &acionamento_).Consulta_Protocolo_Lote(protocolo, false);
  } catch (const EHistorico&) {
    throw;
  } catch (const ELoteSemResposta&) {
    throw;
  } catch (const std::exception& e) {
    ctx_.Saida().MostraErro(e);
  }
}

void TEtapasLote::ConsultaPendentes() {
  if (acionamento_.interrompido) return;
  // Shows its own errors; the window stays in its batch mode.
  TBotoesConsultaProtocolo(ctx_.Rodada(), &acionamento_).btn_Consulta_Protocolo_loteClick();
}

// The steps of the three stages, in order.
const TEtapasLote::TEtapa TEtapasLote::kEtapas[] = {
    // Stage 1: the employer and the tables.
    {&TPaginaLote::c_Lote_1000, TConstrutor::S1000, 0, &TEtapasLote::PassoUnico, true},
    {&TPaginaLote::c_Lote_1005, TConstrutor::S1005, 0, &TEtapasLote::PassoUnico, true},
    {&TPaginaLote::c_Lote_1020, TConstrutor::S1020, 0, &TEtapasLote::PassoUnico, true},
    {&TPaginaLote::c_Lote_1030, TConstrutor::S1030, 0, &TEtapasLote::PassoFuncoes, true},
    {&TPaginaLote::c_Lote_1050, TConstrutor::S1050, 0, &TEtapasLote::PassoUnico, true},
    {&TPaginaLote::c_Lote_1010, TConstrutor::S1010, 0, &TEtapasLote::PassoRubricas, true},
    // Stage 2: the existing workers.
    {&TPaginaLote::c_Lote_2200, TConstrutor::S2200, 1, &TEtapasLote::PassoAdmissoes, true},
    {&TPaginaLote::c_Lote_2206, TConstrutor::S2206, 1, &TEtapasLote::PassoAlteracoes, false},
    {&TPaginaLote::c_Lote_2300, TConstrutor::S2300, 1, &TEtapasLote::PassoSemVinculo, true},
    {&TPaginaLote::c_Lote_2230, TConstrutor::S2230, 1, &TEtapasLote::PassoAfastamentos, false},
    // Stage 3: the payroll month.
    {&TPaginaLote::c_Lote_1200, TConstrutor::S1200, 2, &TEtapasLote::PassoRemuneracoes, true},
    {&TPaginaLote::c_Lote_1210, TConstrutor::S1210, 2, &TEtapasLote::PassoPagamentos, false},
};

void TEtapasLote::Gera_Lote_Envio(const TEntradaLote& entrada) {
  TJanelaRodada& r = ctx_.Rodada();
  r.Saida().Limpamemos();
  r.VrexeSocial1().Eventos().Clear();
  acionamento_.consulta = {};
  ApagaXMLs(r, entrada.empresa.idEmpregador);
  ctx_.Ganchos().Processa();
  if (Parar()) return;
  entrada_ = entrada;
  for (const TEtapa& etapa : kEtapas) {
    passo_ = resultado_.Passo(etapa.tipo);
    if (!passo_) continue;
    passo_->executado = true;
    (this->*etapa.percorre)(etapa);
    if ((etapa.paraComValidacoes && Parar()) || acionamento_.interrompido) break;
  }
  passo_ = nullptr;
}

// ---- stage 1 ------------------------------------------------------------------

// One run of the step's kind (the employer, the establishments, the
// allocations, the schedules: the whole register at once), then the batch
// query of its protocol. What it did not send is named with why.
void TEtapasLote::PassoUnico(const TEtapa& etapa) {
  const std::optional<TResultadoRodada> r = Executa(etapa);
  if (!r) {
    passo_->recusados.push_back("não enviado, por erro no envio");
    return;
  }
  if (Parar()) {
    NaoEnviados(*r, "validações pendentes");
    return;
  }
  if (r->eventos == 0) passo_->nadaDevido = true;
  ConsultaLote(r->protocolo);
}

// The walk of a table whose due rows the dispatcher consumes over several
// runs: each run starts on the due row the step found, and the step goes on
// after the row the run stopped on (its result says which; the query writes
// receipts back through the same table, which moves it, so the row is found
// again by its number). A run that raised, or left validation lines, sent
// nothing: its rows and the due rows after them are named as not reached.
template <class TDevido>
void TEtapasLote::PercorreCompartilhado(const TEtapa& etapa, xbase::TTable& t, TDevido devido,
                                        const char* chave) {
  std::optional<uint32_t> parouEm;
  passo_->nadaDevido = true;
  for (t.First(); !t.Eof(); t.Next()) {
    if (!devido(t)) continue;
    passo_->nadaDevido = false;
    const uint32_t inicio = t.RecNo();
    const std::optional<TResultadoRodada> r = Executa(etapa, inicio);
    if (!r || Parar()) {
      parouEm = inicio;
      break;
    }
    ConsultaLote(r->protocolo);
    // The walk reached the end, or goes on after the row it stopped on.
    const std::optional<TParadaPercurso>& parada = r->paradaPercurso;
    if (!parada || parada->fim || !t.GoTo(parada->linha)) break;
  }
  if (!parouEm || !t.GoTo(*parouEm)) return;
  for (; !t.Eof(); t.Next())
    if (devido(t))
      passo_->naoAlcancados.push_back(TChaveRegistro{etapa.tipo, Texto(t, chave)}.Nome());
}

void TEtapasLote::PassoFuncoes(const TEtapa& etapa) {
  PercorreCompartilhado(
      etapa, ctx_.DM().adst_FUNCAO(),
      [&](xbase::TTable& t) {
        const std::string cod = Texto(t, "COD_FUNC");
        return !cod.empty() && !Texto(t, "DESC_FUNC").empty() &&
               RegistroDevido(ctx_.Historico(), Numero(TTipoRegistro::Funcao), cod);
      },
      "COD_FUNC");
}

void TEtapasLote::PassoRubricas(const TEtapa& etapa) {
  ctx_.Progresso().Add("");
  PercorreCompartilhado(
      etapa, ctx_.DM().adst_EVENTOS(),
      [&](xbase::TTable& t) {
        return Texto(t, "STATUS_EVE") != "N" &&
               RegistroDevido(ctx_.Historico(), Numero(TTipoRegistro::Rubrica),
                              Texto(t, "CODIGO_EVE"));
      },
      "CODIGO_EVE");
}
