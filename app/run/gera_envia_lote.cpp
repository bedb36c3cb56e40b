// "Gerar Arquivos e Enviar": one generate-and-send run (TRodada), from the
// checks of the company and settings to the closing report in the wait
// window.

#include <filesystem>

#include "app/core/texto_coluna.h"
#include "app/run/consulta_protocolo.h"
#include "app/run/rodada.h"
#include "app/window/frm_esocial.h"
#include "esocial/events/eventos.h"
#include "esocial/service/esocial_web_services.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"

namespace {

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

void TfrmeSocial::ChecaChavesDoHistorico() {
  xbase::TTable& h = dm_.adst_ES_HIST();
  for (const TChaveHistorico& chave : kChaves) {
    const int indice = h.FieldIndex(chave.coluna);
    if (indice < 0) continue;
    const int largura = h.FieldDefs()[static_cast<size_t>(indice)].length;
    for (const TLinhaEnvio& l : dm_.vt_esENVIO) {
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

void TfrmeSocial::ConfereTabelasDoLote() {
  std::vector<std::string> datasets = {"adst_ES_HIST"};
  for (const TLinhaEnvio& l : dm_.vt_esENVIO) {
    const std::string d = TDMeSocial::DatasetDeDevolucao(l.TIPO_REG);
    if (!d.empty()) datasets.push_back(d);
  }
  for (const std::string& d : datasets) {
    if (!tabelasConferidas.insert(d).second) continue;
    try {
      dm_.ConfereIndices(d);
    } catch (...) {
      tabelasConferidas.erase(d);
      throw;
    }
  }
}

void TfrmeSocial::Valida_Campos_Iniciais(const TCamposEmpresa& campos) {
  xbase::TTable& dados = dm_.adst_DADOS();
  const std::string inicio = dados.Eof() ? std::string() : dados.FieldByName("DT_INIES").AsString();
  if (ChecaVazio(inicio)) {
    Validacoes.ChecaCampoObrigatorio("Dados da Empresa Aba F7 Data Inicio eSocial", "", "");
  } else {
    dDataInicio_eSocial_NaoPeriodicos = dados.FieldByName("DT_INIES").AsDateTime();
  }
  Validacoes.ChecaCampoObrigatorio("Natureza Jurídica", campos.naturezaJuridica, "");
  Validacoes.ChecaCampoObrigatorio("CNAE", campos.cnae, "");
  if (TrimView(campos.certificadoSerie).empty() && TrimView(campos.certificadoArquivo).empty()) {
    Validacoes.ChecaCampoObrigatorio("Certificado", campos.certificadoArquivo, "");
    Validacoes.ChecaCampoObrigatorio("Certificado Senha", campos.certificadoSenha, "");
  }
  Validacoes.ChecaCampoObrigatorio("UF", campos.uf, "");
  Validacoes.ChecaCampoObrigatorio("ID TRANSMISSOR", campos.idTransmissor, "");
  Validacoes.ChecaCampoObrigatorio("Inscrição(CNPJ)", campos.idEmpregador, "");
  Validacoes.ChecaCampoObrigatorio("Inscrição(CNPJ)", campos.idEmpregador, "");
  Validacoes.ChecaCampoObrigatorio("iniValid Tabelas", campos.inicioValidadeTabelas, "");
}

void TfrmeSocial::btnGerarClick() {
  ChecaSelecionados();
  ExecutaRodada(EntradaDaJanela());
}

TResultadoRodada TfrmeSocial::ExecutaRodada(const TEntradaRodada& entrada) {
  // The run takes the user to the validations itself when the builders
  // found missing data.
  bool loteGerado = false;
  sMsgErro.clear();
  bGerandoLote = false;
  const bool somenteValidar = entrada.construcao.somenteValidar;
  TResultadoRodada resultado;
  try {
    Limpamemos();
    VrexeSocial1.Eventos().Clear();
    sCodRetorno_ConsultaProtocolo = 0;
    Resultado = {};
    bLoteSemResposta = false;
    sRecusaEnvio.clear();
    tabelasConferidas.clear();
    ApagaXMLs();
    dm_.vt_esENVIO.Clear();
    eEnvioueSocial = false;
    memo_Validacoes.Lines.Clear();

    MostraAguarde(false);
    eMostraMsgAguarde = true;
    frmAguarde.Memo1.Lines.Clear();
    Ganchos.Processa();
    frmAguarde.Memo1.Lines.Add("Validando campos");
    btnGerar.Enabled = false;

    Valida_Campos_Iniciais(entrada.empresa);
    const std::string certificado = VrexeSocial1.SSL().CertCNPJ();
    if (entrada.empresa.idTransmissor != certificado) {
      Validacoes.ChecaCampoObrigatorio(
          "IDTransmissor", "", "ID Transmissor deve ser o do Certificado Digital:" + certificado);
      Validacoes.ChecaCampoObrigatorio(
          "IDTransmissor", "", "ID Transmissor Configurado:" + entrada.empresa.idTransmissor);
    }
    Validacoes.ChecaCampoObrigatorio("CPF_BU", dm_.adst_DADOS().FieldByName("CPF_BU").AsString(),
                                     "Dados da Empresa, CPF Responsavel");

    if (TrimView(sMsgErro).empty()) {
      loteGerado = true;
      // The lots left unsettled before: sent again or queried, first.
      ResolveLotesPendentes(true, somenteValidar);
      TEntradaRodada comConsulta = entrada;
      comConsulta.consulta = &kConsultaRodada;
      TRodada rodada(*this, std::move(comConsulta));
      struct TGuarda {
        TRodada& rodada;
        TResultadoRodada& resultado;
        ~TGuarda() { resultado = rodada.Resultado(); }
      } guarda{rodada, resultado};
      rodada.Executa();
      EscondeAguarde();
    }
  } catch (const std::exception& e) {
    RelatorioFinal(somenteValidar);
    MostraErro(e);
    resultado.validacoes = memo_Validacoes.Lines;
    resultado.msgErro = sMsgErro;
    return resultado;
  }
  RelatorioFinal(somenteValidar);
  if (!loteGerado && !TrimView(sMsgErro).empty()) ExibeValidacoes();
  resultado.validacoes = memo_Validacoes.Lines;
  resultado.msgErro = sMsgErro;
  return resultado;
}

void TfrmeSocial::RelatorioFinal(bool somenteValidar) {
  TLinhas& linhas = frmAguarde.Memo1.Lines;
  frmAguarde.btnFechar.Enabled = true;
  TrazAguardeFrente();
  linhas.Add("");
  if (!memo_Validacoes.Lines.Empty()) linhas.Add("Favor verificar as Validações.");
  if (bLoteSemResposta) {
    linhas.Add("Lote sem resposta do eSocial: os mesmos eventos vão de novo no próximo envio.");
  } else if (eEnvioueSocial && TConsultaProtocolo::RespostaFinal(sCodRetorno_ConsultaProtocolo)) {
    linhas.Add("Geração Finalizada.");
    // Rejections are never left behind a plain "finished": the user is told
    // how many and where to read them, and the window stays open.
    const TResultadoConsulta& r = Resultado;
    if (r.LoteRecusado) {
      linhas.Add("Lote recusado no processamento: " + std::to_string(r.CodigoLote) + " - " +
                 r.MensagemLote);
      linhas.Add("Os retornos estão na página Consulta Status.");
    } else if (r.EventosRejeitados > 0) {
      linhas.Add("Eventos rejeitados: " + std::to_string(r.EventosRejeitados) + " de " +
                 std::to_string(r.EventosRespondidos) + ".");
      linhas.Add("Os retornos estão na página Consulta Status.");
    } else {
      Ganchos.Espera(1000);
      Ganchos.Processa();
      FechaAguarde();
    }
  } else if (eEnvioueSocial && !sRecusaEnvio.empty() && sCodRetorno_ConsultaProtocolo == 0) {
    linhas.Add("Lote recusado no envio: " + sRecusaEnvio);
  } else if (eEnvioueSocial) {
    linhas.Add("Consulta Protocolo abortada");
  } else if (somenteValidar) {
    linhas.Add("Simulação sem enviar selecionado.");
  } else {
    linhas.Add("Não enviado, favor verificar o motivo");
  }
  ExibeXMLs();
  btnGerar.Enabled = !(eEnvioueSocial && bEvento_Individual);
}

void TfrmeSocial::Limpamemos() {
  for (TMemo* m : {&mConsultaRetorno, &mmoStatus, &mmoRet, &Memo_Envio, &Memo_Retorno})
    m->Lines.Clear();
  dm_.iNoEventos_Enviar = 0;
}
