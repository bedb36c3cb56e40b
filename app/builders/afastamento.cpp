// The leave builders (S-2230): a leave of an employee (FUNAFA) and of a
// worker without bond (AUTAFA), with the medical certificates of the
// leave's disease codes.

#include "app/builders/construtor.h"
#include "app/builders/mapeador.h"
#include "app/builders/trabalhador_vinculo.h"
#include "app/core/funcoes_esocial.h"
#include "foundation/util/text_utils.h"

namespace {

constexpr TParCodigo<tpTpAcidTransito> kAcidTransito[] = {
    {"1", tpTpAcidTransito::tpatAtropelamento},
    {"2", tpTpAcidTransito::tpatColisao},
    {"3", tpTpAcidTransito::tpatOutros}};
// Who bears the pay of an employee assigned to another body.
constexpr TParCodigo<tpInfOnus> kInfOnus[] = {{"1", tpInfOnus::ocCedente},
                                              {"2", tpInfOnus::ocCessionario},
                                              {"3", tpInfOnus::ocCedenteCessionario}};
constexpr TParCodigo<tpIdeOC> kIdeOC[] = {
    {"1", tpIdeOC::idCRM}, {"2", tpIdeOC::idCRO}, {"3", tpIdeOC::idRMS}};

constexpr const char* kColunasCID[] = {"CODCID01", "CODCID02", "CODCID03", "CODCID04", "CODCID05",
                                       "CODCID06", "CODCID07", "CODCID08", "CODCID09"};

// The start, reason, accident type, observation and end of a leave row
// (FUNAFA and AUTAFA share their columns).
void PreencheAfastamento(TApoioConstrucao& ap, TLeitor& afa, TinfoAfastamento& info) {
  TiniAfastamento& ini = info.iniAfastamento;
  const std::string motivo = afa.Texto("CODMOTAFA");
  ini.codMotAfast = ap.Busca_MotivoAfastamento(motivo);
  ini.infoMesmoMtv = afa.TextoAparado("INFOMTV") == "N" ? tpSimNao::tpNao : tpSimNao::tpSim;
  // Only a work accident is a traffic accident or not.
  if (motivo == "01" || motivo == "03") {
    if (auto tipo = Procura(TTabelaCodigos<tpTpAcidTransito>{"", kAcidTransito},
                            afa.TextoAparado("TPACIDTRA")))
      ini.tpAcidTransito = *tipo;
  }
  ini.Observacao = afa.TextoAparado("OBS_AFA");
  if (!afa.Vazio("DTFIM_AFA")) info.fimAfastamento.dtTermAfast = afa.Data("DTFIM_AFA");
}

// The days of the leave's certificates: the row's DIAS_AFA. A leave table
// without that column (the payroll product's AUTAFA) has the leave's own
// start and end: the certificates cover the days between them; a leave not
// yet ended cannot tell them.
int DiasDosAtestados(TApoioConstrucao& ap, TLeitor& afa, const TinfoAfastamento& info) {
  if (afa.TemCampo("DIAS_AFA")) return static_cast<int>(afa.InteiroObrigatorio("DIAS_AFA"));
  const TDateTime inicio = info.iniAfastamento.DtIniAfast;
  const TDateTime fim = info.fimAfastamento.dtTermAfast;
  if (inicio.value > 0 && fim.value >= inicio.value)
    return static_cast<int>(fim.value - inicio.value) + 1;
  ap.ChecaCampoObrigatorio(afa.Nome() + ".DTFIM_AFA", "",
                           "dias de afastamento dos atestados não informados: sem a data de "
                           "término do afastamento");
  return 0;
}

// One certificate per disease code of the row, each with the leave's days and
// the professional the row names (COD_PROFS in ES_PROFS). The days and the
// professional are the row's own: a leave table without those columns (the
// payroll product's AUTAFA) never takes them from another leave.
void PreencheAtestados(TApoioConstrucao& ap, TLeitor& afa, TinfoAfastamento& info) {
  TiniAfastamento& ini = info.iniAfastamento;
  bool algum = false;
  for (const char* coluna : kColunasCID) algum = algum || !afa.Vazio(coluna);
  if (!algum) return;
  xbase::TTable& profissionais = ap.DM().adst_ES_PROFS();
  // A certificate may go without its issuer; a professional the row names
  // but the register lacks is a mistake of the row.
  bool temEmitente = false;
  std::optional<int64_t> prof;
  if (afa.TemCampo("COD_PROFS")) prof = afa.Inteiro("COD_PROFS");
  if (prof && *prof > 0) {
    temEmitente = profissionais.Locate({"NO_REG"}, {xbase::TValue(*prof)});
    if (!temEmitente)
      ap.ChecaCampoObrigatorio(afa.Nome() + ".COD_PROFS", "",
                               std::to_string(*prof) + " não encontrado em ES_PROFS");
  }
  const int dias = DiasDosAtestados(ap, afa, info);
  TLeitor emitente(ap, profissionais);
  for (const char* coluna : kColunasCID) {
    const std::string cid = afa.TextoAparado(coluna);
    if (ap.ChecaVazio(cid)) continue;
    TinfoAtestadoItem& atestado = ini.infoAtestado().Add();
    atestado.codCID = cid;
    atestado.qtDiasAfast = dias;
    if (!temEmitente) continue;
    TEmitente& e = atestado.Emitente();
    e.nmEmit = emitente.TextoAparado("NOME");
    if (auto oc = Procura(TTabelaCodigos<tpIdeOC>{"", kIdeOC}, emitente.TextoAparado("OC_IDE")))
      e.ideOC = *oc;
    e.nrOc = emitente.TextoAparado("OC_NR");
    e.ufOC = ap.BuscaUfOC(emitente.TextoAparado("OC_UF"));
  }
}

}  // namespace

void TConstrutoresEventos::GeraS2230(const TChaveRegistro& chave) {
  TLeitor afa(*this, DM().adst_FUNAFA());
  // The leave's own employee: one the register lacks is a line, never the
  // employee another step left current.
  const std::string codFun = afa.TextoAparado("CODFUN_AFA");
  const bool cadastrado = LocalizaFuncionario(*this, codFun);
  TLeitor fun(*this, DM().adst_FUNCIONARIOS());
  TEvtAfastTemp* e = Prologo(*this, chave,
                             {"Funcionário:" + (cadastrado ? fun.Texto("NOME_FUN") : std::string()),
                              afa.Texto("CODIGO_AFA"), SequencialDe(afa, "CODIGO_AFA")},
                             Eventos().NaoPeriodicos.S2230);
  if (!e) return;
  if (cadastrado)
    PreencheIdeVinculo(fun, e->IdeVinculo);
  else
    LinhaFuncionarioNaoCadastrado(*this, codFun);

  TiniAfastamento& ini = e->infoAfastamento.iniAfastamento;
  // A leave begun before the company's start in eSocial goes without its
  // start: only its end is sent.
  const TDateTime inicio = afa.Data("DTINI_AFA");
  if (inicio.value > 0 && inicio.value >= Entrada().dDataInicio_eSocial_NaoPeriodicos.value)
    ini.DtIniAfast = inicio;
  // A leave without its start and its end dates tells nothing to send: the
  // line names the leave, before anything goes.
  if (afa.Vazio("DTINI_AFA") && afa.Vazio("DTFIM_AFA"))
    ChecaCampoObrigatorio(
        afa.Nome() + ".DTINI_AFA", "",
        "afastamento " + afa.TextoAparado("CODIGO_AFA") + " sem data de início nem de término");
  if (afa.Vazio("INFOMTV"))
    ChecaCampoObrigatorio("infoAfastamento.InfoMtv", "",
                          "INformar se s,n Afastamento com o mesmo motivo");
  PreencheAfastamento(*this, afa, e->infoAfastamento);
  if (!afa.Vazio("CNPJCESS")) {
    ini.infoCessao.cnpjCess = LimpaPontuacao(afa.Texto("CNPJCESS"));
    // Who bears the pay: the burden's own column where the table has it,
    // else the code the payroll product keeps in the accident type's column.
    const char* coluna = afa.TemCampo("INFONUS") ? "INFONUS" : "TPACIDTRA";
    const std::string onus = afa.TextoAparado(coluna);
    if (auto o = Procura(TTabelaCodigos<tpInfOnus>{"", kInfOnus}, onus))
      ini.infoCessao.infOnus = *o;
    else
      ChecaCampoObrigatorio(afa.Nome() + "." + coluna, "", onus);
  }
  PreencheAtestados(*this, afa, e->infoAfastamento);
}

void TConstrutoresEventos::GeraS2230TSV(const TChaveRegistro& chave) {
  TLeitor afa(*this, DM().adst_AUTAFA());
  // The leave's own worker (CODFUN_AFA): one the register lacks is a line.
  xbase::TTable& cadastro = DM().adst_FOCADAUT();
  const std::string codigo = afa.TextoAparado("CODFUN_AFA");
  const bool cadastrado =
      !codigo.empty() && cadastro.Locate({"CODCAD_AUT"}, {xbase::TValue(codigo)});
  TLeitor tsv(*this, cadastro);
  TEvtAfastTemp* e = Prologo(*this, chave,
                             {"TSV:" + (cadastrado ? tsv.Texto("NOME_AUT") : std::string()),
                              afa.Texto("CODIGO_AFA"), SequencialDe(afa, "CODIGO_AFA")},
                             Eventos().NaoPeriodicos.S2230);
  if (!e) return;
  if (cadastrado) {
    e->IdeVinculo.cpfTrab = tsv.TextoAparado("CPF_AUT");
    e->IdeVinculo.nisTrab = tsv.TextoAparado("INSC_AUT");
    e->IdeVinculo.codCateg = static_cast<int>(tsv.InteiroObrigatorio("CODCATEG"));
  } else {
    ChecaCampoObrigatorio("TSV  não Cadastrado", "", codigo.empty() ? " " : codigo);
  }

  TiniAfastamento& ini = e->infoAfastamento.iniAfastamento;
  ini.DtIniAfast = afa.DataObrigatoria("DTINI_AFA");
  PreencheAfastamento(*this, afa, e->infoAfastamento);
  PreencheAtestados(*this, afa, e->infoAfastamento);
}
