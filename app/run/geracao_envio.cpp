// "Gerar Arquivos e Enviar": one generate-and-send run (TRodada), from the
// checks of the company and settings to the closing report in the wait
// window.

#include "app/run/geracao_envio.h"

#include <filesystem>

#include "app/core/coletor_validacoes.h"
#include "app/core/dm_esocial.h"
#include "app/core/envio_devido.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/prompt.h"
#include "app/core/texto_coluna.h"
#include "app/run/ambiente_rodada.h"
#include "app/run/arquivos_rodada.h"
#include "app/run/consulta_protocolo.h"
#include "app/run/remessa_lote.h"
#include "app/run/rodada.h"
#include "esocial/events/eventos.h"
#include "esocial/service/esocial_web_services.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"

TDateTime TGeracaoEnvio::Valida_Campos_Iniciais(const TCamposEmpresa& campos) {
  TColetorValidacoes& validacoes = amb_.ColetorValidacoes();
  xbase::TTable& dados = amb_.DM().adst_DADOS();
  const std::string inicio = dados.Eof() ? std::string() : dados.FieldByName("DT_INIES").AsString();
  TDateTime dDataInicio_eSocial_NaoPeriodicos;
  if (ChecaVazio(inicio)) {
    validacoes.ChecaCampoObrigatorio("Dados da Empresa Aba F7 Data Inicio eSocial", "", "");
  } else {
    dDataInicio_eSocial_NaoPeriodicos = dados.FieldByName("DT_INIES").AsDateTime();
  }
  validacoes.ChecaCampoObrigatorio("Natureza Jurídica", campos.naturezaJuridica, "");
  validacoes.ChecaCampoObrigatorio("CNAE", campos.cnae, "");
  if (TrimView(campos.certificadoSerie).empty() && TrimView(campos.certificadoArquivo).empty()) {
    validacoes.ChecaCampoObrigatorio("Certificado", campos.certificadoArquivo, "");
    validacoes.ChecaCampoObrigatorio("Certificado Senha", campos.certificadoSenha, "");
  }
  validacoes.ChecaCampoObrigatorio("UF", campos.uf, "");
  validacoes.ChecaCampoObrigatorio("ID TRANSMISSOR", campos.idTransmissor, "");
  // Twice on purpose: an empty employer id has always given the clerk two lines here, and
  // the validations page keeps that count (it is not a copy left by mistake).
  validacoes.ChecaCampoObrigatorio("Inscrição(CNPJ)", campos.idEmpregador, "");
  validacoes.ChecaCampoObrigatorio("Inscrição(CNPJ)", campos.idEmpregador, "");
  validacoes.ChecaCampoObrigatorio("iniValid Tabelas", campos.inicioValidadeTabelas, "");
  return dDataInicio_eSocial_NaoPeriodicos;
}

TResultadoRodada TGeracaoEnvio::ExecutaRodada(const TEntradaRodada& entrada,
                                              TAcionamento* emCurso) {
  TLinhas& aguarde = amb_.Saida().Linhas(TTextoRodada::Aguarde);
  TSaidaRodada& saida = amb_.Saida();
  // The press starts afresh, the one lent too, but for what it keeps
  // across its runs.
  TAcionamento proprio;
  TAcionamento& acionamento = emCurso ? *emCurso : proprio;
  acionamento.NovaRodada();
  // The run takes the user to the validations itself when the builders
  // found missing data.
  bool loteGerado = false;
  amb_.ColetorValidacoes().Limpa();
  const bool somenteValidar = entrada.construcao.somenteValidar;
  TResultadoRodada resultado;
  try {
    saida.Limpamemos();
    amb_.VrexeSocial1().Eventos().Clear();
    ApagaXMLs(amb_, entrada.empresa.idEmpregador);
    saida.Linhas(TTextoRodada::Validacoes).Clear();

    saida.MostraAguarde(false);
    aguarde.Clear();
    amb_.GanchosDoPrograma().Processa();
    aguarde.Add("Validando campos");
    saida.HabilitaGerar(false);

    // Boxes of two lot groups would make one lot the service refuses whole:
    // nothing is built, settled nor sent, and the clerk is told which boxes
    // to untick. A single record or the direct exclusion walks no box.
    const bool caixas = !entrada.registroArmado && !entrada.exclusaoDireta;
    if (const std::string mistura = caixas ? entrada.MisturaDeGrupos() : std::string();
        !mistura.empty()) {
      Avisa(saida, mistura);
      amb_.Prompt().Informa(mistura);
      RelatorioFinal(entrada, acionamento);
      return resultado;
    }

    const TDateTime dDataInicio_eSocial_NaoPeriodicos = Valida_Campos_Iniciais(entrada.empresa);
    const std::string certificado = amb_.VrexeSocial1().SSL().CertCNPJ();
    if (entrada.empresa.idTransmissor != certificado) {
      amb_.ColetorValidacoes().ChecaCampoObrigatorio(
          "IDTransmissor", "", "ID Transmissor deve ser o do Certificado Digital:" + certificado);
      amb_.ColetorValidacoes().ChecaCampoObrigatorio(
          "IDTransmissor", "", "ID Transmissor Configurado:" + entrada.empresa.idTransmissor);
    }
    amb_.ColetorValidacoes().ChecaCampoObrigatorio(
        "CPF_BU", amb_.DM().adst_DADOS().FieldByName("CPF_BU").AsString(),
        "Dados da Empresa, CPF Responsavel");

    if (!amb_.ColetorValidacoes().HaValidacoes()) {
      loteGerado = true;
      // The lots left unsettled before: sent again or queried, first.
      TRemessaLote remessa(amb_, acionamento);
      // A single record was prepared before the lots were settled, whose
      // receipts are written back into the payroll tables: the rows its
      // builder reads are found again after them.
      const bool preparaDeNovo = entrada.registroArmado && remessa.HaLotesPendentes();
      remessa.ResolveLotesPendentes(true, somenteValidar);
      if (acionamento.interrompido) {
        RelatorioFinal(entrada, acionamento);
        return resultado;
      }
      bool segue = !preparaDeNovo || PreparaRegistroDeNovo(entrada);
      if (segue) {
        resultado.envioRepetido = RecusaEnvioRepetido(entrada, acionamento);
        segue = resultado.envioRepetido.empty();
      }
      if (segue) {
        TEntradaRodada comConsulta = entrada;
        comConsulta.consulta = &kConsultaRodada;
        // The press shows its builders' progress.
        comConsulta.construcao.eMostraMsgAguarde = true;
        comConsulta.construcao.dDataInicio_eSocial_NaoPeriodicos =
            dDataInicio_eSocial_NaoPeriodicos;
        TRodada rodada(amb_, std::move(comConsulta), &acionamento);
        struct TGuarda {
          TRodada& rodada;
          TResultadoRodada& resultado;
          ~TGuarda() { resultado = rodada.Resultado(); }
        } guarda{rodada, resultado};
        rodada.Executa();
        saida.EscondeAguarde();
      }
    }
  } catch (const std::exception& e) {
    RelatorioFinal(entrada, acionamento);
    saida.MostraErro(e);
    resultado.validacoes = saida.Linhas(TTextoRodada::Validacoes);
    resultado.msgErro = amb_.ColetorValidacoes().Texto();
    return resultado;
  }
  RelatorioFinal(entrada, acionamento);
  if (!loteGerado && amb_.ColetorValidacoes().HaValidacoes()) saida.ExibeValidacoes();
  resultado.validacoes = saida.Linhas(TTextoRodada::Validacoes);
  resultado.msgErro = amb_.ColetorValidacoes().Texto();
  return resultado;
}

bool TGeracaoEnvio::PreparaRegistroDeNovo(const TEntradaRodada& entrada) {
  // The run keeps the operation and receipt it was pressed with, which the
  // history is checked against next.
  if (const std::optional<bool> encontrado =
          preparaDeNovo_ ? preparaDeNovo_(entrada) : std::nullopt)
    return *encontrado;
  Avisa(amb_.Saida(),
        "Registro preparado antes dos lotes pendentes: prepare-o de novo para enviar.");
  return false;
}

TRecusaEnvio EnvioRepetido(THistorico& historico, TRegistroLote& registroLote,
                           const TEntradaRodada& entrada) {
  if (!entrada.registroArmado) return {};
  return ::RecusaEnvioRepetido(historico, registroLote, entrada.registroArmado->historico,
                               entrada.NomeRegistro(), entrada.construcao.operacao,
                               entrada.construcao.recibo);
}

std::string TGeracaoEnvio::RecusaEnvioRepetido(const TEntradaRodada& entrada,
                                               TAcionamento& acionamento) {
  // The record named: a walk refuses one record after another.
  const TRecusaEnvio recusa = EnvioRepetido(amb_.Historico(), amb_.RegistroLote(), entrada);
  if (recusa.Recusado()) ::AvisaRecusa(amb_, acionamento, recusa);
  return recusa.motivo;
}

void TGeracaoEnvio::RelatorioFinal(const TEntradaRodada& entrada, const TAcionamento& acionamento) {
  const bool somenteValidar = entrada.construcao.somenteValidar;
  const int codigo = acionamento.consulta.CodigoRetorno;
  TSaidaRodada& saida = amb_.Saida();
  TLinhas& linhas = saida.Linhas(TTextoRodada::Aguarde);
  saida.HabilitaFecharAguarde();
  saida.TrazAguardeFrente();
  linhas.Add("");
  if (!saida.Linhas(TTextoRodada::Validacoes).Empty()) linhas.Add("Favor verificar as Validações.");
  if (acionamento.loteSemResposta) {
    linhas.Add("Lote sem resposta do eSocial: os mesmos eventos vão de novo no próximo envio.");
  } else if (acionamento.interrompido && !acionamento.enviado) {
    linhas.Add(kEnvioInterrompido);
  } else if (acionamento.enviado && TConsultaProtocolo::RespostaFinal(codigo)) {
    linhas.Add("Geração Finalizada.");
    // Rejections are never left behind a plain "finished": the user is told
    // how many and where to read them, and the window stays open.
    const TResultadoConsulta& r = acionamento.consulta;
    if (r.LoteRecusado) {
      Avisa(saida, "Lote recusado no processamento: " + std::to_string(r.CodigoLote) + " - " +
                       r.MensagemLote);
      linhas.Add("Os retornos estão na página Consulta Status.");
    } else if (r.EventosRejeitados > 0) {
      Avisa(saida, "Eventos rejeitados: " + std::to_string(r.EventosRejeitados) + " de " +
                       std::to_string(r.EventosRespondidos) + ".");
      linhas.Add("Os retornos estão na página Consulta Status.");
    } else {
      amb_.GanchosDoPrograma().Espera(1000);
      amb_.GanchosDoPrograma().Processa();
      saida.FechaAguarde();
    }
  } else if (acionamento.enviado && !acionamento.recusaEnvio.empty() && codigo == 0) {
    Avisa(saida, "Lote recusado no envio: " + acionamento.recusaEnvio);
  } else if (acionamento.enviado) {
    linhas.Add("Consulta Protocolo abortada");
  } else if (somenteValidar) {
    linhas.Add("Simulação sem enviar selecionado.");
  } else {
    linhas.Add("Não enviado, favor verificar o motivo");
  }
  saida.ExibeXMLs();
  // A single record sent is not sent again by the same button.
  saida.HabilitaGerar(!(acionamento.enviado && entrada.registroArmado));
}
