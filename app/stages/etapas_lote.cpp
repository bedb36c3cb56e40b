// The batch page's three stages of the initial load.

#include "app/stages/etapas_lote.h"
#include "app/run/arquivos_rodada.h"
#include "app/run/consulta_protocolo.h"
#include "app/run/geracao_envio.h"
#include "app/run/remessa_lote.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <set>

#include "app/core/coletor_validacoes.h"
#include "app/core/dm_esocial.h"
#include "app/core/envio_devido.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/historico.h"
#include "app/core/prompt.h"
#include "app/core/registro_lote.h"
#include "app/core/tipos_registro.h"
#include "app/stages/botoes_consulta_protocolo.h"
#include "app/stages/envio_individual.h"
#include "app/stages/pagina_geracao.h"
#include "app/window/modo_janela.h"
#include "esocial/events/eventos.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/text_utils.h"

namespace {

std::string Texto(xbase::TTable& t, const char* campo) {
  return std::string(TrimView(t.FieldByName(campo).AsString()));
}

// A numeric column's value; a blank one counts as 0.
int64_t Numero(xbase::TTable& t, const char* campo) {
  xbase::TField f = t.FieldByName(campo);
  if (f.IsEmpty()) return 0;
  const std::string texto(TrimView(f.AsString()));
  int64_t v = 0;
  std::from_chars(texto.data(), texto.data() + texto.size(), v);
  return v;
}

}  // namespace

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
  if (resultado.etapasIniciadas) ctx_.Controles().check_Somente_Validar.Checked = false;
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
  const TEstadoJanela& f = ctx_.Controles();
  TEntradaLote e;
  for (const TEtapa& etapa : kEtapas)
    if ((f.*etapa.caixa).Checked) e.etapas.push_back(etapa.tipo);
  e.empresa = ctx_.Rodada().CamposEmpresa();
  e.funIni = f.edtFunIni.Text;
  e.funFim = f.edtFunFim.Text;
  e.mesFolha = f.edt_MES_FOLHA.Text;
  e.apuracaoAnual = f.cbbPerApurLote.Text() == "Anual";
  e.somenteValidar = f.check_Somente_Validar.Checked;
  // Each step builds its own kind: neither the exclusion page's direct
  // exclusion nor a shortcut's record goes with it.
  e.rodada = ctx_.Rodada().EntradaDaJanela();
  e.rodada.exclusaoDireta = false;
  e.rodada.registroArmado.reset();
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
  // Events of a lot the service took for processing.
  if (passo_ && r.enviado && !r.protocolo.empty()) passo_->eventosEnviados += r.eventos;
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

bool TEtapasLote::ExecutaEConsulta(const TEtapa& etapa) {
  const std::optional<TResultadoRodada> r = Executa(etapa);
  if (r) ConsultaLote(r->protocolo);
  return r.has_value();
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
    {&TEstadoJanela::c_Lote_1000, TConstrutor::S1000, 0, &TEtapasLote::PassoUnico, true},
    {&TEstadoJanela::c_Lote_1005, TConstrutor::S1005, 0, &TEtapasLote::PassoUnico, true},
    {&TEstadoJanela::c_Lote_1020, TConstrutor::S1020, 0, &TEtapasLote::PassoUnico, true},
    {&TEstadoJanela::c_Lote_1030, TConstrutor::S1030, 0, &TEtapasLote::PassoFuncoes, true},
    {&TEstadoJanela::c_Lote_1050, TConstrutor::S1050, 0, &TEtapasLote::PassoUnico, true},
    {&TEstadoJanela::c_Lote_1010, TConstrutor::S1010, 0, &TEtapasLote::PassoRubricas, true},
    // Stage 2: the existing workers.
    {&TEstadoJanela::c_Lote_2200, TConstrutor::S2200, 1, &TEtapasLote::PassoAdmissoes, true},
    {&TEstadoJanela::c_Lote_2206, TConstrutor::S2206, 1, &TEtapasLote::PassoAlteracoes, false},
    {&TEstadoJanela::c_Lote_2300, TConstrutor::S2300, 1, &TEtapasLote::PassoSemVinculo, true},
    {&TEstadoJanela::c_Lote_2230, TConstrutor::S2230, 1, &TEtapasLote::PassoAfastamentos, false},
    // Stage 3: the payroll month.
    {&TEstadoJanela::c_Lote_1200, TConstrutor::S1200, 2, &TEtapasLote::PassoRemuneracoes, true},
    {&TEstadoJanela::c_Lote_1210, TConstrutor::S1210, 2, &TEtapasLote::PassoPagamentos, false},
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

void TEtapasLote::PassoUnico(const TEtapa& etapa) {
  ExecutaEConsulta(etapa);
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
  for (t.First(); !t.Eof(); t.Next()) {
    if (!devido(t)) continue;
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
               RegistroDevido(ctx_.DM(), Numero(TTipoRegistro::Funcao), cod);
      },
      "COD_FUNC");
}

void TEtapasLote::PassoRubricas(const TEtapa& etapa) {
  ctx_.Progresso().Add("");
  PercorreCompartilhado(
      etapa, ctx_.DM().adst_EVENTOS(),
      [&](xbase::TTable& t) {
        return Texto(t, "STATUS_EVE") != "N" &&
               RegistroDevido(ctx_.DM(), Numero(TTipoRegistro::Rubrica), Texto(t, "CODIGO_EVE"));
      },
      "CODIGO_EVE");
}

// ---- stage 2 ------------------------------------------------------------------

void TEtapasLote::PassoAdmissoes(const TEtapa& etapa) {
  TDMeSocial& dm = ctx_.DM();
  // The step's own query: the builders read the data module's employee
  // query, which must not move under the walk.
  auto q = dm.NovaConsulta("FUNCIONA", "select * from FUNCIONA ORDER BY CODIGO_FUN");
  q->Open();
  std::vector<TChaveRegistro> devidos;
  for (q->First(); !q->Eof(); q->Next()) {
    const std::string codigo(TrimView(q->FieldByName("CODIGO_FUN").AsString()));
    if (codigo.empty() || q->FieldByName("SITUAC_FUN").AsString() == "D") continue;
    const int64_t marca =
        q->FieldByName("CDES_REG").IsNull() ? 0 : q->FieldByName("CDES_REG").AsInteger();
    if (RegistroDevido(dm, Numero(TTipoRegistro::Admissao), codigo, marca))
      devidos.push_back({etapa.tipo, codigo});
  }
  q.reset();
  EnviaRegistros(etapa, devidos);
  ConsultaPendentes();
}

void TEtapasLote::EnviaRegistros(const TEtapa& etapa, const std::vector<TChaveRegistro>& chaves) {
  for (size_t i = 0; i < chaves.size(); ++i) {
    if (EnviaRegistro(etapa, chaves[i])) continue;
    for (size_t j = i + 1; j < chaves.size(); ++j)
      passo_->naoAlcancados.push_back(chaves[j].Nome());
    return;
  }
}

void TEtapasLote::PassoAlteracoes(const TEtapa&) {
  // The range is bound, never joined into the statement.
  auto q = ctx_.DM().NovaConsulta("FUNCIONA",
                                  " SELECT CODIGO_FUN                                     \r"
                                  " FROM FUNCIONA                                         \r"
                                  " WHERE SITUAC_FUN <> 'D'                             \r"
                                  " AND CODIGO_FUN BETWEEN :xFunIni AND :xFunFim\r"
                                  " ORDER BY CODIGO_FUN");
  q->ParamByName("xFunIni") = xbase::TValue(PreencheEsquerda(entrada_.funIni, 5, 0));
  q->ParamByName("xFunFim") = xbase::TValue(PreencheEsquerda(entrada_.funFim, 5, 0));
  q->Open();
  std::vector<std::string> codigos;
  for (q->First(); !q->Eof(); q->Next()) codigos.push_back(q->FieldByName("CODIGO_FUN").AsString());
  // Each employee's run is a run of this press: what it left (a lot without
  // an answer, the lot sent and its answer) is the press's.
  TEnvioIndividual envio(ctx_.DoAcionamento(acionamento_), TEnvioIndividual::TRoteiro::EtapaDoLote);
  size_t enviados = 0;
  for (const std::string& codigo : codigos) {
    ++enviados;
    try {
      envio.Envia(TAtalho::AlteracaoContratual, codigo);
    } catch (const EHistorico&) {
      envio.Conclui();
      throw;
    } catch (const ELoteSemResposta&) {
      throw;
    } catch (const std::exception& e) {
      ctx_.Saida().MostraErro(e);
      break;
    }
    // A lot left without an answer is sent again first: no other goes on.
    if (acionamento_.loteSemResposta || acionamento_.interrompido) break;
  }
  // The later runs of the stages build their own kinds only: the contract
  // change of the last employee is not built again in front of them. Every
  // employee's validation lines stay to the end of the stages; as no stop
  // test follows this step, they do not keep the next steps from running.
  envio.Conclui();
  for (const std::string& linha : envio.NaoEnviados()) passo_->recusados.push_back(linha);
  for (size_t i = enviados; i < codigos.size(); ++i)
    passo_->naoAlcancados.push_back(NomeRegistro(Numero(TAtalho::AlteracaoContratual), codigos[i]));
  ctx_.Validacoes().Limpa();
  msgErro_.clear();
}

void TEtapasLote::PassoSemVinculo(const TEtapa& etapa) {
  TDMeSocial& dm = ctx_.DM();
  ctx_.Progresso().Add(" ");
  xbase::TTable& pagamentos = dm.adst_FOAUTONOMO();
  xbase::TTable& trabalhadores = dm.adst_FOCADAUT();
  // One S-2300 per worker, however many payments the worker has.
  std::set<std::string> vistos;
  std::vector<TChaveRegistro> devidos;
  for (pagamentos.First(); !pagamentos.Eof(); pagamentos.Next()) {
    const std::string codigo = Texto(pagamentos, "CODAUT_AUT");
    if (!vistos.insert(codigo).second) continue;
    if (!trabalhadores.Locate({"CODCAD_AUT"}, {xbase::TValue(codigo)})) continue;
    if (!RegistroDevido(dm, Numero(TTipoRegistro::InicioSemVinculo),
                        Texto(trabalhadores, "CODCAD_AUT"), Numero(trabalhadores, "CDES_REG")))
      continue;
    if (Checa_Categoria_TSV(Texto(trabalhadores, "CODCATEG"))) continue;
    devidos.push_back({etapa.tipo, codigo});
  }
  EnviaRegistros(etapa, devidos);
  ConsultaPendentes();
}

void TEtapasLote::PassoAfastamentos(const TEtapa& etapa) {
  TDMeSocial& dm = ctx_.DM();
  ctx_.Progresso().Add(" ");
  std::set<int64_t> profissionais;
  xbase::TTable& profs = dm.adst_ES_PROFS();
  for (profs.First(); !profs.Eof(); profs.Next()) profissionais.insert(Numero(profs, "NO_REG"));
  xbase::TTable& afa = dm.adst_FUNAFA();
  // Once the step stopped on a leave, the due leaves after it are named as
  // not reached, and the walk adds no line of its own.
  bool parou = false;
  for (afa.First(); !afa.Eof(); afa.Next()) {
    if (!profissionais.count(Numero(afa, "COD_PROFS"))) {
      if (parou) continue;
      // The line is headed by the leave's own worker, not by the event the
      // step built before it.
      const std::string codigo = Texto(afa, "CODFUN_AFA");
      xbase::TTable& funcionarios = dm.adst_FUNCIONARIOS();
      const bool achou =
          !codigo.empty() && funcionarios.Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)});
      ctx_.Validacoes().DefineEvento(
          "S-2230", "Funcionário:" + (achou ? Texto(funcionarios, "NOME_FUN") : codigo));
      ctx_.Validacoes().ChecaCampoObrigatorio(
          "Profissioal Saude não econtrado", "",
          std::to_string(Numero(afa, "COD_PROFS")) + " AFastamento:" + Texto(afa, "CODIGO_AFA"));
      continue;
    }
    if (Texto(afa, "ST_ES") != "S" ||
        !RegistroDevido(dm, Numero(TTipoRegistro::Afastamento), Texto(afa, "CODIGO_AFA"),
                        Numero(afa, "CDES_REG")))
      continue;
    const TChaveRegistro chave{etapa.tipo, Texto(afa, "CODIGO_AFA"), afa.RecNo()};
    if (parou) {
      passo_->naoAlcancados.push_back(chave.Nome());
      continue;
    }
    parou = !EnviaRegistro(etapa, chave);
    // The run's answer writes receipts back through this table, which moves it.
    afa.GoTo(chave.linha);
  }
  ConsultaPendentes();
}

// ---- stage 3 ------------------------------------------------------------------

// The month's workers, in groups of whole CPFs: one run sends the groups
// the dispatcher takes from the row the step names on, and the walk goes on
// after the last group the run consumed (its result says which). A run that
// raised, or left validation lines, sent nothing: its groups and the ones
// after them are named as not reached.
void TEtapasLote::PercorreCpfs(const TEtapa& etapa, xbase::TQuery& cpfs) {
  std::optional<int> parouEm;
  for (cpfs.First(); !cpfs.Eof(); cpfs.Next()) {
    const int inicio = cpfs.RecNo();
    const std::optional<TResultadoRodada> r = Executa(etapa, static_cast<uint32_t>(inicio));
    if (!r || !TrimView(r->msgErro).empty()) {
      parouEm = inicio;
      break;
    }
    const std::optional<TParadaPercurso>& parada = r->paradaPercurso;
    if (!parada || parada->fim || !cpfs.SetRecNo(static_cast<int>(parada->linha))) break;
  }
  if (!parouEm || !cpfs.SetRecNo(*parouEm)) return;
  for (; !cpfs.Eof(); cpfs.Next())
    passo_->naoAlcancados.push_back("CPF " +
                                    std::string(TrimView(cpfs.FieldByName("CPF").AsString())));
}

void TEtapasLote::SemMovimento() {
  ctx_.Progresso().Add(kSemMovimento);
  passo_->semMovimento = true;
}

void TEtapasLote::PassoRemuneracoes(const TEtapa& etapa) {
  xbase::TQuery& cpfs = ctx_.DM().ADSq_ES1200CPFMes();
  cpfs.Close();
  cpfs.ParamByName("xPeriodo") = xbase::TValue(entrada_.mesFolha);
  cpfs.ParamByName("xIndApur") = xbase::TValue(entrada_.apuracaoAnual ? "2" : "1");
  cpfs.Open();
  if (cpfs.IsEmpty()) SemMovimento();
  PercorreCpfs(etapa, cpfs);
  // The month's CPFs are walked: their rows (a few dozen bytes a worker) are
  // given back before the next stage rather than kept to the end of the run.
  cpfs.Close();
  ConsultaPendentes();
}

void TEtapasLote::PassoPagamentos(const TEtapa& etapa) {
  xbase::TQuery& cpfs = ctx_.DM().ADSq_ES1210CPFMes();
  cpfs.Close();
  cpfs.ParamByName("xPeriodo") = xbase::TValue(entrada_.mesFolha);
  cpfs.ParamByName("xIndApur") = xbase::TValue("1");
  cpfs.Open();
  if (cpfs.IsEmpty()) SemMovimento();
  PercorreCpfs(etapa, cpfs);
  cpfs.Close();
  ConsultaPendentes();
}
