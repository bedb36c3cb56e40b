// "Gerar Arquivos e Enviar": one generate-and-send run (TRodada), from the
// checks of the company and settings to the closing report in the wait
// window.

#include "app/run/geracao_envio.h"

#include <filesystem>

#include "app/core/texto_coluna.h"
#include "app/run/consulta_protocolo.h"
#include "app/run/remessa_lote.h"
#include "app/run/rodada.h"
#include "app/window/frm_esocial.h"
#include "esocial/events/eventos.h"
#include "esocial/service/esocial_web_services.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"

// Fills the validation lines for the company and settings fields, and takes the non-periodic start
// date from DADOS.DT_INIES when that field is filled.
void TGeracaoEnvio::Valida_Campos_Iniciais(const TCamposEmpresa& campos) {
  xbase::TTable& dados = f_.DM().adst_DADOS();
  // With DADOS at end of file, the start date counts as blank and only adds its validation line.
  const std::string inicio = dados.Eof() ? std::string() : dados.FieldByName("DT_INIES").AsString();
  if (f_.ChecaVazio(inicio)) {
    f_.Validacoes.ChecaCampoObrigatorio("Dados da Empresa Aba F7 Data Inicio eSocial", "", "");
  } else {
    f_.dDataInicio_eSocial_NaoPeriodicos = dados.FieldByName("DT_INIES").AsDateTime();
  }
  f_.Validacoes.ChecaCampoObrigatorio("Natureza Jurídica", campos.naturezaJuridica, "");
  f_.Validacoes.ChecaCampoObrigatorio("CNAE", campos.cnae, "");
  // The certificate file and its password are required only when neither a certificate serial nor
  // a file is set.
  if (TrimView(campos.certificadoSerie).empty() && TrimView(campos.certificadoArquivo).empty()) {
    f_.Validacoes.ChecaCampoObrigatorio("Certificado", campos.certificadoArquivo, "");
    f_.Validacoes.ChecaCampoObrigatorio("Certificado Senha", campos.certificadoSenha, "");
  }
  f_.Validacoes.ChecaCampoObrigatorio("UF", campos.uf, "");
  f_.Validacoes.ChecaCampoObrigatorio("ID TRANSMISSOR", campos.idTransmissor, "");
  f_.Validacoes.ChecaCampoObrigatorio("Inscrição(CNPJ)", campos.idEmpregador, "");
  f_.Validacoes.ChecaCampoObrigatorio("Inscrição(CNPJ)", campos.idEmpregador, "");
  f_.Validacoes.ChecaCampoObrigatorio("iniValid Tabelas", campos.inicioValidadeTabelas, "");
}

// Checks the selection first, then runs the input read from the window.
void TGeracaoEnvio::btnGerarClick() {
  f_.ChecaSelecionados();
  ExecutaRodada(f_.EntradaDaJanela());
}

TResultadoRodada TGeracaoEnvio::ExecutaRodada(const TEntradaRodada& entrada) {
  // The run takes the user to the validations itself when the builders
  // found missing data.
  bool loteGerado = false;
  // Clearing sMsgErro here matters because whether it is still blank after the checks decides
  // whether the lot is generated.
  f_.Estado().sMsgErro.clear();
  f_.Estado().bGerandoLote = false;
  const bool somenteValidar = entrada.construcao.somenteValidar;
  TResultadoRodada resultado;
  try {
    f_.Limpamemos();
    f_.VrexeSocial1().Eventos().Clear();
    // Every flag RelatorioFinal reads is reset, so the closing report describes this run only.
    f_.Estado().sCodRetorno_ConsultaProtocolo = 0;
    f_.Estado().Resultado = {};
    f_.Estado().bLoteSemResposta = false;
    f_.Estado().sRecusaEnvio.clear();
    f_.Estado().tabelasConferidas.clear();
    f_.ApagaXMLs();
    f_.DM().vt_esENVIO.Clear();
    f_.Estado().eEnvioueSocial = false;
    f_.memo_Validacoes.Lines.Clear();

    // The wait window is shown and messages are pumped so it paints before the checks. The button
    // disabled here is enabled again by RelatorioFinal.
    f_.MostraAguarde(false);
    f_.Estado().eMostraMsgAguarde = true;
    f_.frmAguarde.Memo1.Lines.Clear();
    f_.Ganchos().Processa();
    f_.frmAguarde.Memo1.Lines.Add("Validando campos");
    f_.btnGerar.Enabled = false;

    Valida_Campos_Iniciais(entrada.empresa);
    const std::string certificado = f_.VrexeSocial1().SSL().CertCNPJ();
    // The transmitter id must be the certificate's CNPJ. A mismatch adds two lines, one showing
    // each value.
    if (entrada.empresa.idTransmissor != certificado) {
      f_.Validacoes.ChecaCampoObrigatorio(
          "IDTransmissor", "", "ID Transmissor deve ser o do Certificado Digital:" + certificado);
      f_.Validacoes.ChecaCampoObrigatorio(
          "IDTransmissor", "", "ID Transmissor Configurado:" + entrada.empresa.idTransmissor);
    }
    f_.Validacoes.ChecaCampoObrigatorio("CPF_BU",
                                        f_.DM().adst_DADOS().FieldByName("CPF_BU").AsString(),
                                        "Dados da Empresa, CPF Responsavel");

    // The lot is generated only when no check above left text in sMsgErro.
    if (TrimView(f_.Estado().sMsgErro).empty()) {
      loteGerado = true;
      // The lots left unsettled before: sent again or queried, first.
      TRemessaLote(f_).ResolveLotesPendentes(true, somenteValidar);
      TEntradaRodada comConsulta = entrada;
      comConsulta.consulta = &kConsultaRodada;
      TRodada rodada(f_, std::move(comConsulta));
      // The guard's destructor copies the run's result even when Executa throws. It runs during
      // unwinding, before the catch below reads resultado.
      struct TGuarda {
        TRodada& rodada;
        TResultadoRodada& resultado;
        ~TGuarda() { resultado = rodada.Resultado(); }
      } guarda{rodada, resultado};
      rodada.Executa();
      // The wait window is hidden only when Executa returns normally.
      f_.EscondeAguarde();
    }
  } catch (const std::exception& e) {
    RelatorioFinal(somenteValidar);
    f_.MostraErro(e);
    resultado.validacoes = f_.memo_Validacoes.Lines;
    resultado.msgErro = f_.Estado().sMsgErro;
    return resultado;
  }
  RelatorioFinal(somenteValidar);
  // Validations are opened only when the checks stopped the run before a lot was generated.
  if (!loteGerado && !TrimView(f_.Estado().sMsgErro).empty()) f_.ExibeValidacoes();
  resultado.validacoes = f_.memo_Validacoes.Lines;
  resultado.msgErro = f_.Estado().sMsgErro;
  return resultado;
}

void TGeracaoEnvio::RelatorioFinal(bool somenteValidar) {
  TLinhas& linhas = f_.frmAguarde.Memo1.Lines;
  f_.frmAguarde.btnFechar.Enabled = true;
  f_.TrazAguardeFrente();
  linhas.Add("");
  if (!f_.memo_Validacoes.Lines.Empty()) linhas.Add("Favor verificar as Validações.");
  // The branches are tried in order, so a lot without an answer wins over every other outcome.
  if (f_.Estado().bLoteSemResposta) {
    linhas.Add("Lote sem resposta do eSocial: os mesmos eventos vão de novo no próximo envio.");
  } else if (f_.Estado().eEnvioueSocial &&
             TConsultaProtocolo::RespostaFinal(f_.Estado().sCodRetorno_ConsultaProtocolo)) {
    linhas.Add("Geração Finalizada.");
    // Rejections are never left behind a plain "finished": the user is told
    // how many and where to read them, and the window stays open.
    const TResultadoConsulta& r = f_.Estado().Resultado;
    if (r.LoteRecusado) {
      linhas.Add("Lote recusado no processamento: " + std::to_string(r.CodigoLote) + " - " +
                 r.MensagemLote);
      linhas.Add("Os retornos estão na página Consulta Status.");
    } else if (r.EventosRejeitados > 0) {
      linhas.Add("Eventos rejeitados: " + std::to_string(r.EventosRejeitados) + " de " +
                 std::to_string(r.EventosRespondidos) + ".");
      linhas.Add("Os retornos estão na página Consulta Status.");
    } else {
      // Only with no rejection does the window close by itself, after a one-second pause and a
      // message pump.
      f_.Ganchos().Espera(1000);
      f_.Ganchos().Processa();
      f_.FechaAguarde();
    }
  } else if (f_.Estado().eEnvioueSocial && !f_.Estado().sRecusaEnvio.empty() &&
             f_.Estado().sCodRetorno_ConsultaProtocolo == 0) {
    linhas.Add("Lote recusado no envio: " + f_.Estado().sRecusaEnvio);
  } else if (f_.Estado().eEnvioueSocial) {
    linhas.Add("Consulta Protocolo abortada");
  } else if (somenteValidar) {
    linhas.Add("Simulação sem enviar selecionado.");
  } else {
    linhas.Add("Não enviado, favor verificar o motivo");
  }
  f_.ExibeXMLs();
  // After an individual event is sent, the button stays disabled.
  f_.btnGerar.Enabled = !(f_.Estado().eEnvioueSocial && f_.Estado().bEvento_Individual);
}
