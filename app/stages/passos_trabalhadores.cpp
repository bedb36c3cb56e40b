// The batch page's steps of the workers: stage 2 (the existing workers'
// non-periodic events) and stage 3 (the payroll month's remuneration and
// payments).

#include <set>

#include "app/core/coletor_validacoes.h"
#include "app/core/dm_esocial.h"
#include "app/core/envio_devido.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/historico.h"
#include "app/core/registro_lote.h"
#include "app/core/tipos_registro.h"
#include "app/stages/campos_lote.h"
#include "app/stages/envio_individual.h"
#include "app/stages/etapas_lote.h"
#include "foundation/util/text_utils.h"

using lote::Numero;
using lote::Texto;

// ---- stage 2 ------------------------------------------------------------------

void TEtapasLote::PassoAdmissoes(const TEtapa& etapa) {
  TDMeSocial& dm = ctx_.DM();
  // The step's own copy of the employee query: the builders read the data
  // module's, which must not move under the walk.
  auto q = dm.NovaConsultaDoCatalogo("adsq_FUNCIONARIOS");
  q->Open();
  std::vector<TChaveRegistro> devidos;
  for (q->First(); !q->Eof(); q->Next()) {
    const std::string codigo(TrimView(q->FieldByName("CODIGO_FUN").AsString()));
    if (codigo.empty() || q->FieldByName("SITUAC_FUN").AsString() == "D") continue;
    const int64_t marca =
        q->FieldByName("CDES_REG").IsNull() ? 0 : q->FieldByName("CDES_REG").AsInteger();
    if (RegistroDevido(ctx_.Historico(), Numero(TTipoRegistro::Admissao), codigo, marca))
      devidos.push_back({etapa.tipo, codigo});
  }
  q.reset();
  passo_->nadaDevido = devidos.empty();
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
  auto q = ctx_.DM().NovaConsultaDoCatalogo("adsq_FuncionariosAtivosDaFaixa");
  q->ParamByName("xFunIni") = xbase::TValue(PreencheEsquerda(entrada_.funIni, 5, 0));
  q->ParamByName("xFunFim") = xbase::TValue(PreencheEsquerda(entrada_.funFim, 5, 0));
  q->Open();
  std::vector<std::string> codigos;
  for (q->First(); !q->Eof(); q->Next()) codigos.push_back(q->FieldByName("CODIGO_FUN").AsString());
  passo_->nadaDevido = codigos.empty();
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
  passo_->eventosEnviados += envio.EventosEnviados();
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
    if (!RegistroDevido(ctx_.Historico(), Numero(TTipoRegistro::InicioSemVinculo),
                        Texto(trabalhadores, "CODCAD_AUT"), Numero(trabalhadores, "CDES_REG")))
      continue;
    if (Checa_Categoria_TSV(Texto(trabalhadores, "CODCATEG"))) continue;
    devidos.push_back({etapa.tipo, codigo});
  }
  passo_->nadaDevido = devidos.empty();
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
  passo_->nadaDevido = true;
  for (afa.First(); !afa.Eof(); afa.Next()) {
    if (!profissionais.count(Numero(afa, "COD_PROFS"))) {
      if (parou) continue;
      passo_->nadaDevido = false;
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
        !RegistroDevido(ctx_.Historico(), Numero(TTipoRegistro::Afastamento),
                        Texto(afa, "CODIGO_AFA"), Numero(afa, "CDES_REG")))
      continue;
    const TChaveRegistro chave{etapa.tipo, Texto(afa, "CODIGO_AFA"), afa.RecNo()};
    passo_->nadaDevido = false;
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
  int eventos = 0;
  for (cpfs.First(); !cpfs.Eof(); cpfs.Next()) {
    const int inicio = cpfs.RecNo();
    const std::optional<TResultadoRodada> r = Executa(etapa, static_cast<uint32_t>(inicio));
    if (!r || !TrimView(r->msgErro).empty()) {
      parouEm = inicio;
      break;
    }
    eventos += r->eventos;
    const std::optional<TParadaPercurso>& parada = r->paradaPercurso;
    if (!parada || parada->fim || !cpfs.SetRecNo(static_cast<int>(parada->linha))) break;
  }
  // The month has workers, all of them sent before.
  passo_->nadaDevido = !parouEm && eventos == 0 && !cpfs.IsEmpty();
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
