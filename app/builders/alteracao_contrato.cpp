// The change builders: S-2205 (the worker's registration data) and S-2206
// (the employment contract), as of today, from the key's employee in the
// employee query; they resend what the admission sent.

#include "app/builders/construtor.h"
#include "app/builders/dados_contrato.h"
#include "app/builders/dados_trabalhador.h"
#include "foundation/util/code_page.h"
#include "foundation/util/text_utils.h"

namespace {

// The limit on OBS_FUN, counted in UTF-8 characters. A longer observation records a line and is
// left out, never cut short. The line's message spells 255 out, so changing this value also means
// changing that text.
constexpr size_t kMaximoObservacao = 255;

// A date whose blank records the line `rotulo` (a text with no character at
// all is the blank one; a value that is not a date records its own line).
TDateTime DataComLinha(TLeitor& f, const char* campo, const char* rotulo) {
  return f.DataObrigatoria(campo, rotulo);
}

// Documents of the registration change: no RIC, and the work-abroad card
// without its validity.
void PreencheDocumentosAlteracao(TApoioConstrucao& ap, TLeitor& f, TDocumentos& d) {
  // The work card is always filled from the raw, untrimmed texts, even when blank. Unlike the
  // documents below, it has no presence test.
  d.CTPS.NrCtps = f.Texto("CART_FUN");
  d.CTPS.SerieCtps = f.Texto("SERIE_FUN");
  d.CTPS.UfCtps = f.Texto("UF_CART_FU");
  // RG, RNE, OC and CNH are each filled only when their trimmed number is non-empty. Only then are
  // their dates asked for through DataComLinha, so a document given a number but no date records
  // its own line.
  if (!f.TextoAparado("CART_I_FUN").empty()) {
    d.RG.NrRg = f.Texto("CART_I_FUN");
    d.RG.OrgaoEmissor = f.Texto("CI_EXP");
    ap.ChecaCampoObrigatorio("RG.OrgaoEmissor", d.RG.OrgaoEmissor, "");
    d.RG.DtExped = DataComLinha(f, "CI_DTEXP", "Trabalhador.Documentos.RG.DtExped");
  }
  if (!f.TextoAparado("RNE_NO").empty()) {
    d.RNE.NrRne = f.Texto("RNE_NO");
    d.RNE.OrgaoEmissor = f.Texto("RNE_EMIS");
    d.RNE.DtExped = DataComLinha(f, "RNE_DTEX", "Trabalhador.RNE.DtExped");
  }
  if (!f.TextoAparado("OC_NO").empty()) {
    d.OC.NrOc = f.Texto("OC_NO");
    d.OC.OrgaoEmissor = f.Texto("OC_EMIS");
    d.OC.DtExped = DataComLinha(f, "OC_DTEXP", "Trabalhador.OC.DtExped");
  }
  if (!f.TextoAparado("CNH_NO").empty()) {
    d.CNH.nrRegCnh = f.Texto("CNH_NO");
    d.CNH.DtExped = DataComLinha(f, "CNH_DTEXP", "Trabalhador.CNH.DtExped");
    d.CNH.ufCnh = ap.Busca_UF(f.Texto("CNH_UFEMIS"));
    d.CNH.DtValid = DataComLinha(f, "CNH_DTVAL", "Trabalhador.CNH.DtVal");
    d.CNH.dtPriHab = DataComLinha(f, "CNH_DTPHAB", "Trabalhador.Documentos.CNH.dtPriHab");
    d.CNH.categoriaCnh = ap.Busca_Categoria_Cnh(f.Texto("CNH_CATEG"));
  }
}

// CONT_TP "2" or "3" means a fixed-term contract. Any other value, blank included, gives an
// indefinite contract and leaves dtTerm untouched. For example, "1" gives PrazoIndeterminado.
void PreencheDuracaoAlteracao(TApoioConstrucao& ap, TLeitor& f, TDuracao& d) {
  const std::string tipo = f.Texto("CONT_TP");
  if (tipo != "2" && tipo != "3") {
    d.TpContr = tpTpContr::PrazoIndeterminado;
    return;
  }
  d.TpContr = tpTpContr::PrazoDeterminado;
  // A fixed-term contract whose CONT_DTTER trims to empty goes without an end date and without a
  // line. Only a text that has characters but still counts as empty to Vazio records the dtTerm
  // line.
  if (f.TextoAparado("CONT_DTTER").empty()) return;
  if (f.Vazio("CONT_DTTER"))  // an empty date mask
    ap.ChecaCampoObrigatorio("Trabalhador.InfoContrato.Duracao.dtTerm", "", "");
  else
    d.dtTerm = f.Data("CONT_DTTER");
}

}  // namespace

// Resends the registration data of the employee LeitorFuncionario reads. Nothing is filled when
// Prologo returns no event.
void TConstrutoresEventos::GeraS2205(const TChaveRegistro& chave) {
  TLeitor f = LeitorFuncionario(*this);
  const std::string codigo = f.Texto("CODIGO_FUN");
  TEvtAltCadastral* e = Prologo(
      *this, chave, {"Funcionário:" + f.Texto("NOME_FUN"), codigo, SequencialDe(f, "CODIGO_FUN")},
      Eventos().NaoPeriodicos.S2205);
  if (!e) return;
  e->IdeTrabalhador.cpfTrab = f.Texto("CPF_FUN");
  // The full build time, with its time part. S-2206 below keeps only the date part of Agora.
  e->dtAlteracao = Agora();
  TTrabalhador& t = e->Trabalhador;
  PreencheIdentidade(*this, f, t);
  PreencheNascimento(*this, f, t.Nascimento, false);
  PreencheDocumentosAlteracao(*this, f, t.Documentos);
  PreencheEnderecoBrasil(*this, f, t.Endereco.Brasil);
  PreencheDeficiencia(f, t.InfoDeficiencia);
  t.Aposentadoria.TrabAposent = SimSeS(f.Texto("TRAAPOS"));
  PreencheContato(f, t.Contato);
  PreencheDependentes(*this, codigo, t.Dependente, "Depedend.DtNacto");
}

// cad stays default-built unless Prologo runs the callback. The union base date, the union CNPJs
// and the job code below all read what that callback stored.
void TConstrutoresEventos::GeraS2206(const TChaveRegistro& chave) {
  TLeitor f = LeitorFuncionario(*this);
  TCadastrosFuncionario cad;
  TEvtAltContratual* e = Prologo(
      *this, chave,
      {"Funcionário:" + f.Texto("NOME_FUN"), f.Texto("CODIGO_FUN"), SequencialDe(f, "CODIGO_FUN")},
      Eventos().NaoPeriodicos.S2206, [&] { cad = LeCadastrosFuncionario(*this, f); });
  if (!e) return;
  // Gives the registration number (CD_ESOCIAL) and the category (CODCATEG). The employee row does
  // not supply these.
  TLeitor tabela = LeitorTabelaFuncionario(*this);
  e->IdeVinculo.cpfTrab = f.Texto("CPF_FUN");
  e->IdeVinculo.nisTrab = f.Texto("NO_PIS_FUN");
  e->IdeVinculo.matricula = tabela.Texto("CD_ESOCIAL");

  TAltContratual& alt = e->AltContratual;
  alt.dtALteracao = Agora().DatePart();
  PreencheRegimes(f, alt.Vinculo);
  TInfoCeletista& clt = alt.infoRegimeTrab.InfoCeletista;
  clt.TpRegJor = BuscaTpRegJor(f.Texto("TPREGJOR"));
  clt.NatAtividade = BuscaNatAtividade(f.Texto("NATATIVIDA"));
  clt.dtBase = DataBaseSindicato(*this, cad);
  clt.cnpjSindCategProf = cad.cnpjSindicato;

  TInfoContratoS2206& ct = alt.infoContrato;
  ct.CodCargo = cad.codCargo;
  PreencheRemuneracao(*this, f, ct.Remuneracao);
  ct.CodCateg = static_cast<int>(tabela.InteiroObrigatorio("CODCATEG"));
  PreencheDuracaoAlteracao(*this, f, ct.Duracao);
  PreencheHorario(*this, f, ct.HorContratual);
  // Set after PreencheHorario, so this is the part-time value that is sent, whatever the row says.
  ct.HorContratual.tmpParc = tpTmpParc::tpNaoeTempoParcial;
  PreencheLocalTrabalho(*this, f, ct.LocalTrabalho, nullptr);
  // At most one union affiliation is added, and only when the registrations gave its CNPJ.
  if (!cad.cnpjFiliacao.empty()) ct.FiliacaoSindical.Add().CnpjSindTrab = cad.cnpjFiliacao;
  if (!f.TextoAparado("MENNR_PROC").empty()) ct.AlvaraJudicial.NrProcJud = f.Texto("MENNR_PROC");
  const std::string obs = f.TextoAparado("OBS_FUN");
  // Characters are counted, not bytes, so accented letters count once. An observation of 255
  // characters is sent; one of 256 records the line and sends no observation.
  if (UTF8Length(obs) > kMaximoObservacao)
    ChecaCampoObrigatorio("Observacoes.observacao", "",
                          "mais de 255 caracteres (FUNCIONA.OBS_FUN)");
  else if (!obs.empty())
    ct.observacoes.Add().observacao = obs;
}
