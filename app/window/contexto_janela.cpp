// The builders' context as the window lends it: the run's parts the core
// owns and the input of the run in progress (TRodadaEmCurso), which the
// window reads from its controls once, into a run's input (EntradaDaJanela);
// what the builders changed of it goes back to the controls when the run
// ends.

#include <algorithm>

#include "app/window/frm_esocial.h"
#include "app/window/rodada_em_curso.h"

TContextoConstrucao TfrmeSocial::ContextoDaJanela() {
  return {
      .dm = dm_,
      .prompt = prompt_,
      .validacoes = validacoes_,
      .estado = {.sEvento_Codigo = estado_.sEvento_Codigo,
                 .sEvento_Descricao = estado_.sEvento_Descricao,
                 .i_TIPO_REG = estado_.i_TIPO_REG,
                 .eMostraMsgAguarde = estado_.eMostraMsgAguarde,
                 .sTipoTrabalhador = estado_.sTipoTrabalhador,
                 .codIDEDMDEV = estado_.codIDEDMDEV,
                 .dDataInicio_eSocial_NaoPeriodicos = estado_.dDataInicio_eSocial_NaoPeriodicos},
      .entrada = entradaConstrucao_,
      .softwareHouse = softwareHouse_,
      .construtores = construtores_,
      .eventos = VrexeSocial1().Eventos(),
      .progresso = frmAguarde.Memo1.Lines,
      .grupo = grupoConstrucao_,
      .idsEvento = idsEvento_,
      .agora = [this] { return Ganchos().Agora(); },
      .fechaComMensagem = [this](const std::string& texto) { FechaComMensagem(texto); },
  };
}

TEntradaConstrucao TfrmeSocial::EntradaConstrucaoDaJanela() {
  TEntradaConstrucao e;
  e.operacao = rdgOperacao.ItemIndex;
  e.retificacao = chb_Retificacao.Checked;
  e.recibo = edRecibo.Text;
  e.idEmpregador = edt_IDEMPREGADO.Text;
  e.nomeEmpresa = edt_EMPRESANOME.Text;
  e.inicioValidadeTabelas = edt_INI_VALIDAD_TABELAS.Text;
  e.mesFolha = edt_MES_FOLHA.Text;
  e.apuracaoAnual = cbbPerApur.ItemIndex != 0;
  e.somenteValidar = check_Somente_Validar.Checked;
  e.excluiEmpregador = chkS1000Excluir.Checked;
  // Before a company is open there is no DADOS to read (the progress line
  // and the send row need none of it).
  e.ambiente = dm_.EmpresaAberta() ? BuscaTpAmb() : TpcnTipoAmbiente::taHomologacao;
  e.inicioPeriodicos = estado_.dDataInicioPeriodicos;
  e.eventosExclusao = cbEvento.Items;
  e.eventoExclusao = cbEvento.ItemIndex;
  e.reciboExcluido = edRetificador.Text;
  e.cpfExcluido = edCPF.Text;
  e.nisExcluido = edNIS.Text;
  e.fechamento = {.remuneracao = cb_Renum.Checked,
                  .pagamentos = cb_Pgto.Checked,
                  .aquisicaoProducao = cb_AqProd.Checked,
                  .comercializacaoProducao = cb_ComProd.Checked,
                  .contratacaoAvulsos = cb_ContratAvNP.Checked,
                  .desoneracaoSimples = cb_Deso_Simples.Checked,
                  .semMovimento = cb_Sem_Movim.Checked,
                  .mesSemMovimento = edt_Mes_sem_Movimento.Text};
  return e;
}

void TfrmeSocial::DevolveEntradaConstrucao() {
  const TEntradaConstrucao& e = entradaConstrucao_;
  rdgOperacao.ItemIndex = e.operacao;
  cbEvento.ItemIndex = e.eventoExclusao;
  edCPF.Text = e.cpfExcluido;
  edNIS.Text = e.nisExcluido;
  rdgGrupo.ItemIndex = grupoConstrucao_;
}

TContextoConstrucao& TfrmeSocial::ContextoConstrucao() {
  return contextoConstrucao_;
}

void TfrmeSocial::Constroi(TConstrutor construtor, const std::string& argumento) {
  if (rodadaEmCurso_) {
    construtores_.Gera(contextoConstrucao_, construtor, argumento);
    return;
  }
  // A build of its own is a run of its own, over the controls as they stand.
  TRodadaEmCurso rodada(*this);
  construtores_.Gera(contextoConstrucao_, construtor, argumento);
}

namespace {

// The event-kind boxes the "Gerar" run walks, with their kinds (the batch
// page's absence box counts as the non-periodic page's).
struct TCaixaTipo {
  TCheckBox TfrmeSocial::*caixa;
  TConstrutor tipo;
};
const TCaixaTipo kCaixasTipo[] = {
    {&TfrmeSocial::cbS1000, TConstrutor::S1000},     {&TfrmeSocial::cbS1005, TConstrutor::S1005},
    {&TfrmeSocial::cbS1010, TConstrutor::S1010},     {&TfrmeSocial::cbS1020, TConstrutor::S1020},
    {&TfrmeSocial::cbS1030, TConstrutor::S1030},     {&TfrmeSocial::cbS1050, TConstrutor::S1050},
    {&TfrmeSocial::cbS1070, TConstrutor::S1070},     {&TfrmeSocial::cbS1200, TConstrutor::S1200},
    {&TfrmeSocial::cbS1210, TConstrutor::S1210},     {&TfrmeSocial::cbS1295, TConstrutor::S1295},
    {&TfrmeSocial::cbS1298, TConstrutor::S1298},     {&TfrmeSocial::cbS1299, TConstrutor::S1299},
    {&TfrmeSocial::cbS2200, TConstrutor::S2200},     {&TfrmeSocial::cbS2300, TConstrutor::S2300},
    {&TfrmeSocial::c_Lote_2230, TConstrutor::S2230}, {&TfrmeSocial::cbS2230, TConstrutor::S2230},
};

// The table boxes ChecaSelecionados keeps one of, with their kinds.
const TCaixaTipo kCaixasTabela[] = {
    {&TfrmeSocial::cbS1000, TConstrutor::S1000}, {&TfrmeSocial::cbS1005, TConstrutor::S1005},
    {&TfrmeSocial::cbS1010, TConstrutor::S1010}, {&TfrmeSocial::cbS1020, TConstrutor::S1020},
    {&TfrmeSocial::cbS1030, TConstrutor::S1030}, {&TfrmeSocial::cbS1050, TConstrutor::S1050},
    {&TfrmeSocial::cbS1070, TConstrutor::S1070},
};

}  // namespace

std::vector<TConstrutor> TfrmeSocial::TiposMarcados(bool comAfastamentoDoLote) const {
  std::vector<TConstrutor> tipos;
  for (const TCaixaTipo& c : kCaixasTipo) {
    if (!comAfastamentoDoLote && c.caixa == &TfrmeSocial::c_Lote_2230) continue;
    if ((this->*c.caixa).Checked && std::find(tipos.begin(), tipos.end(), c.tipo) == tipos.end())
      tipos.push_back(c.tipo);
  }
  return tipos;
}

TCamposEmpresa TfrmeSocial::CamposEmpresa() const {
  return {.naturezaJuridica = edt_EMPRESA_NATJURIDICA.Text,
          .cnae = edt_EMPRESA_CNAE.Text,
          .certificadoSerie = eCertificadoNoSerie.Text,
          .certificadoArquivo = edtCertificadoDiretorio.Text,
          .certificadoSenha = eCertificadoSenha.Text,
          .uf = edt_UF.Text,
          .idTransmissor = edt_IDTRANSMISSOR.Text,
          .idEmpregador = edt_IDEMPREGADO.Text,
          .inicioValidadeTabelas = edt_INI_VALIDAD_TABELAS.Text};
}

TEntradaRodada TfrmeSocial::EntradaDaJanela(bool comAfastamentoDoLote) {
  TEntradaRodada e;
  e.exclusaoDireta = cbS3000.Checked && Atalho() == TAtalho::Nenhum && rdgOperacao.ItemIndex == 2;
  e.registroAtalho = estado_.bEvento_Individual;
  e.atalho = estado_.iAtalho;
  e.chaveRegistro = estado_.chaveRegistroIndividual;
  e.tipos = TiposMarcados(comAfastamentoDoLote);
  e.cadastroInicial = cCadastroInicial.Checked;
  e.construcao = EntradaConstrucaoDaJanela();
  e.grupo = rdgGrupo.ItemIndex;
  e.empresa = CamposEmpresa();
  return e;
}

void TfrmeSocial::MostraSelecao(const TEntradaRodada& entrada) {
  for (const TCaixaTipo& c : kCaixasTabela)
    if (!entrada.Inclui(c.tipo)) (this->*c.caixa).Checked = false;
  cCadastroInicial.Checked = entrada.cadastroInicial;
  rdgGrupo.ItemIndex = entrada.grupo;
  c_Lote_2200.Checked = false;
  c_Lote_2300.Checked = false;
}

void TfrmeSocial::ChecaSelecionados() {
  if (estado_.bGerandoLote) return;
  TEntradaRodada e;
  e.tipos = TiposMarcados(true);
  e.cadastroInicial = cCadastroInicial.Checked;
  e.grupo = rdgGrupo.ItemIndex;
  e.MantemPrimeiraTabela();
  MostraSelecao(e);
}

void TfrmeSocial::ComecaRodada(const TEntradaRodada& entrada) {
  entradaConstrucao_ = entrada.construcao;
  grupoConstrucao_ = entrada.grupo;
  rodadaEmCurso_ = true;
}

void TfrmeSocial::TerminaRodada() {
  rodadaEmCurso_ = false;
  DevolveEntradaConstrucao();
}
