// The window's side of a run: its input read from the controls once
// (EntradaDaJanela), and what a run's builders changed of it shown on them
// when the run is over (MostraConstrucao). The run's state in progress is
// the run's own (app/run/rodada_em_curso.h).

#include <algorithm>

#include "app/window/frm_esocial.h"

#include "app/core/dm_esocial.h"
#include "foundation/util/text_utils.h"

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
  e.inicioPeriodicos = inicio_.dDataInicioPeriodicos;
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

std::optional<TChaveRegistro> TfrmeSocial::RegistroDasCaixas(
    const std::vector<TConstrutor>& tipos) {
  if (!dm_.EmpresaAberta()) return std::nullopt;
  // The key of the register's row as it stands ("" at its end: found by none).
  auto chave = [](xbase::TTable& t, const char* campo) {
    return t.Eof() ? std::string() : std::string(TrimView(t.FieldByName(campo).AsString()));
  };
  for (TConstrutor tipo : tipos) {
    switch (tipo) {
      case TConstrutor::S2200:
        return TChaveRegistro{tipo, chave(dm_.adst_FUNCIONARIOS(), "CODIGO_FUN")};
      case TConstrutor::S2300:
        return TChaveRegistro{tipo, chave(dm_.adst_FOCADAUT(), "CODCAD_AUT")};
      case TConstrutor::S2230: {
        xbase::TTable& afastamentos = dm_.adst_FUNAFA();
        return TChaveRegistro{tipo, chave(afastamentos, "CODIGO_AFA"),
                              afastamentos.Eof() ? 0 : afastamentos.RecNo()};
      }
      default:
        break;
    }
  }
  return std::nullopt;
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
  e.registroArmado = modo_.registroArmado;
  e.tipos = TiposMarcados(comAfastamentoDoLote);
  // A walk goes on from where the last press's run of its kind stopped.
  for (TConstrutor tipo : e.tipos)
    if (auto p = modo_.paradasPercurso.find(tipo); p != modo_.paradasPercurso.end()) {
      e.inicioPercurso = TParadaPercurso{tipo, p->second, false};
      break;
    }
  // Without an armed record, the record of a kind built once, which the
  // page's boxes name.
  if (!e.registroArmado) e.chaveUmaVez = RegistroDasCaixas(e.tipos);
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
  if (modo_.bGerandoLote) return;
  TEntradaRodada e;
  e.tipos = TiposMarcados(true);
  e.cadastroInicial = cCadastroInicial.Checked;
  e.grupo = rdgGrupo.ItemIndex;
  e.MantemPrimeiraTabela();
  MostraSelecao(e);
}

void TfrmeSocial::MostraConstrucao(const TResultadoRodada& resultado) {
  if (!resultado.iniciada) return;
  const TEntradaConstrucao& e = resultado.construcao;
  rdgOperacao.ItemIndex = e.operacao;
  cbEvento.ItemIndex = e.eventoExclusao;
  edCPF.Text = e.cpfExcluido;
  edNIS.Text = e.nisExcluido;
  rdgGrupo.ItemIndex = resultado.grupo;
}
