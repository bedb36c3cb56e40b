// The admission builders: S-2190 (preliminary registration) and S-2200
// (admission, or initial registration of a worker hired before the
// company's eSocial start) from the key's employee in the employee query.

#include "app/builders/construtor.h"
#include "app/builders/dados_contrato.h"
#include "app/builders/dados_trabalhador.h"
#include "app/core/funcoes_esocial.h"
#include "foundation/util/code_page.h"
#include "foundation/util/text_utils.h"

namespace {

// Counted in UTF-8 characters, not bytes. The message in PreencheObservacao repeats 255 as literal
// text.
constexpr size_t kMaximoObservacao = 255;

// Documents: work card always, the others when their number is set.
void PreencheDocumentos(TApoioConstrucao& ap, TLeitor& f, TDocumentos& d) {
  // The work card is copied even when its fields are blank. Each other document is filled only
  // when its trimmed number is set, and only then are its dates read.
  d.CTPS.NrCtps = f.Texto("CART_FUN");
  d.CTPS.SerieCtps = f.Texto("SERIE_FUN");
  d.CTPS.UfCtps = f.Texto("UF_CART_FU");
  if (!f.TextoAparado("RIC_NO").empty()) {
    d.RIC.NrRic = f.Texto("RIC_NO");
    d.RIC.OrgaoEmissor = f.Texto("RIC_EMIS");
    d.RIC.DtExped = f.DataObrigatoria("RIC_DTEXP", "Trabalhador.Documentos.RIC.dtExp");
  }
  if (!f.TextoAparado("CART_I_FUN").empty()) {
    d.RG.NrRg = f.Texto("CART_I_FUN");
    d.RG.OrgaoEmissor = f.Texto("CI_EXP");
    // The issuing body is checked as required only for a worker who has an RG.
    ap.ChecaCampoObrigatorio("RG.OrgaoEmissor", d.RG.OrgaoEmissor, "");
    d.RG.DtExped = f.DataObrigatoria("CI_DTEXP", "Trabalhador.Documentos.RG.dtExped");
  }
  if (!f.TextoAparado("RNE_NO").empty()) {
    d.RNE.NrRne = f.Texto("RNE_NO");
    d.RNE.OrgaoEmissor = f.Texto("RNE_EMIS");
    d.RNE.DtExped = f.DataObrigatoria("RNE_DTEX", "Trabalhador.Documentos.RNE.dtExped");
  }
  if (!f.TextoAparado("OC_NO").empty()) {
    d.OC.NrOc = f.Texto("OC_NO");
    d.OC.OrgaoEmissor = f.Texto("OC_EMIS");
    d.OC.DtExped = f.DataObrigatoria("OC_DTEXP");
    d.OC.DtValid = f.DataObrigatoria("OC_DTVAL");
  }
  if (!f.TextoAparado("CNH_NO").empty()) {
    d.CNH.nrRegCnh = f.Texto("CNH_NO");
    d.CNH.DtExped = f.DataObrigatoria("CNH_DTEXP", "Trabalhador.Documentos.CNH.dtExped");
    // The state and category go through the support lookups rather than being copied as stored.
    d.CNH.ufCnh = ap.Busca_UF(f.Texto("CNH_UFEMIS"));
    d.CNH.DtValid = f.DataObrigatoria("CNH_DTVAL", "Trabalhador.Documentos.CNH.dtVal");
    d.CNH.dtPriHab = f.DataObrigatoria("CNH_DTPHAB", "Trabalhador.Documentos.CNH.dtPriHab");
    d.CNH.categoriaCnh = ap.Busca_Categoria_Cnh(f.Texto("CNH_CATEG"));
  }
}

// The foreign address and the foreign worker's data, when REX_PAIS is set.
void PreencheEstrangeiro(TApoioConstrucao& ap, TLeitor& f, TTrabalhador& t) {
  // With a blank REX_PAIS, both the foreign address and the foreign-worker block stay unfilled.
  if (f.TextoAparado("REX_PAIS").empty()) return;
  TExterior& ex = t.Endereco.Exterior;
  ex.PaisResid = f.Texto("REX_PAIS");
  ex.DscLograd = f.Texto("REX_L_DES");
  ex.NrLograd = f.Texto("REX_L_NO");
  ex.Complemento = f.Texto("REX_COMPL");
  ex.Bairro = f.Texto("REX_BAIRRO");
  ex.NmCid = f.Texto("REX_CIDADE");
  ex.CodPostal = f.Texto("REX_CEP");
  TTrabEstrangeiro& te = t.TrabEstrangeiro;
  te.DtChegada = f.Data("TE_DT_CHE");
  te.ClassTrabEstrang = ap.BuscaClassTrabEstrang(f.Texto("E_CLASTRA"));
  // Anything other than exactly "S", including "s" or blank, is sent as "N".
  te.CasadoBr = f.Texto("TE_CASADO") == "S" ? "S" : "N";
  te.FilhosBr = f.Texto("TE_FILHOS") == "S" ? "S" : "N";
}

// cadIni and the leave at the start of a worker hired before the company's
// eSocial start; a new admission is never an initial registration.
void PreencheCadastroInicial(TApoioConstrucao& ap, TLeitor& f, TDateTime admissao, TVinculo& v) {
  v.cadIni = tpSimNao::tpNao;
  // An admission on or after the non-periodic start date keeps cadIni as no and gets no initial
  // leave.
  if (admissao >= ap.Entrada().dDataInicio_eSocial_NaoPeriodicos) return;
  // Admission type "6" keeps cadIni as no, but still goes on to read the leave.
  if (f.Texto("TP_ADM_ES") != "6") v.cadIni = tpSimNao::tpSim;
  if (f.TextoAparado("SITAFA_ES").empty()) return;
  const TDateTime inicio = f.Data("DT_DEM_FUN");
  // The leave start is read from DT_DEM_FUN. It counts as missing only when the date is zero and
  // the field's text is blank. In that case the missing field is reported and no leave is set.
  if (inicio.IsZero() && f.TextoAparado("DT_DEM_FUN").empty()) {
    ap.ChecaCampoObrigatorio("afastamento.DtIniAfast", "", "Motivo Afastamento sem data informada");
    return;
  }
  // The leave goes with its start date whatever the admission type.
  v.Afastamento.DtIniAfast = inicio;
  v.Afastamento.codMotAfast = ap.Busca_MotivoAfastamento(f.Texto("SITAFA_ES"));
}

void PreencheCeletista(TApoioConstrucao& ap, TLeitor& f, const TCadastrosFuncionario& cad,
                       TInfoCeletista& c) {
  c.DtAdm = f.Data("DT_ADM_FUN");
  c.TpAdmissao = ap.Busca_Tipo_Admissao(f.Texto("TP_ADM_ES"));
  const std::string ind = f.Texto("IND_ADMIS");
  // "2" is a fiscal action and "3" a judicial decision. Any other value, including blank, is a
  // normal admission.
  c.IndAdmissao = ind == "2"   ? tpTpIndAdmissao::iaDecorrenteAcaoFiscal
                  : ind == "3" ? tpTpIndAdmissao::iaDecorrenteDecisaoJudicial
                               : tpTpIndAdmissao::iaNormal;
  c.TpRegJor = ap.BuscaTpRegJor(f.Texto("TPREGJOR"));
  c.NatAtividade = ap.BuscaNatAtividade(f.Texto("NATATIVIDA"));
  const std::string categoria = f.Texto("CODCATEG");
  // Categories 104 and 102 override the stored NATATIVIDA with urban and rural respectively.
  if (categoria == "104") c.NatAtividade = tpNatAtividade::navUrbano;
  if (categoria == "102") c.NatAtividade = tpNatAtividade::navRural;
  c.dtBase = DataBaseSindicato(ap, cad);
  c.cnpjSindCategProf = cad.cnpjSindicato;
  if (c.cnpjSindCategProf.empty())
    ap.ChecaCampoObrigatorio("InfoCeletista.cnpjSindCategProf ", "", " Informar CNPJ do Sindicato");
  // Every worker is sent as an FGTS optant. Only the option date comes from the row.
  c.FGTS.OpcFGTS = tpOpcFGTS::ofOptante;
  c.FGTS.DtOpcFGTS = f.DataObrigatoria("DT_OPC_FUN");

  const std::string hipotese = f.TextoAparado("T_HIPLEG");
  TTrabTemporario& temp = c.TrabTemporario;
  // The temporary-work block is filled only when T_HIPLEG is neither blank nor "0". A non-numeric
  // T_HIPLEG gives hipLeg 0 through value_or.
  if (!hipotese.empty() && hipotese != "0") {
    temp.hipLeg = static_cast<int>(f.Inteiro("T_HIPLEG").value_or(0));
    temp.justContr = f.Texto("T_JUSTCONT");
    temp.tpinclContr = ap.Busca_TemporarioTipoContrato(f.Texto("T_TPCONT"));
  }
  // The substitute CPF is added whatever the hypothesis. GeraS2200 can add a second entry from
  // CPF_ANT when T_HIPLEG is "1".
  if (!f.TextoAparado("T_CPFTSUBS").empty())
    temp.IdeTrabSubstituido.Add().CpfTrabSubst = f.Texto("T_CPFTSUBS");
}

void PreencheContrato(TApoioConstrucao& ap, TLeitor& f, const TCadastrosFuncionario& cad,
                      TEvtAdmissao& e) {
  TInfoContrato& ct = e.Vinculo.InfoContrato;
  ct.CodCargo = cad.codCargo;
  ct.CodCateg = static_cast<int>(
      f.InteiroObrigatorio("CODCATEG", "Trabalhador.Vinculo.InfoContrato.CodCateg"));
  PreencheRemuneracao(ap, f, ct.Remuneracao);
  const std::string tipo = f.Texto("CONT_TP");
  // Contract types "2" and "3" are fixed-term. Their end date and clause are set only when
  // CONT_DTTER is filled. Every other type is open-ended.
  if (tipo == "2" || tipo == "3") {
    ct.Duracao.TpContr = tpTpContr::PrazoDeterminado;
    if (!f.TextoAparado("CONT_DTTER").empty()) {
      ct.Duracao.dtTerm = f.Data("CONT_DTTER");
      ct.Duracao.clauAssec = SimSeS(f.Texto("CLAUASSEC"));
    }
  } else {
    ct.Duracao.TpContr = tpTpContr::PrazoIndeterminado;
  }
  // The workplace helper also gets the temporary worker's client block to fill.
  PreencheLocalTrabalho(ap, f, ct.LocalTrabalho,
                        &e.Vinculo.InfoRegimeTrab.InfoCeletista.TrabTemporario.IdeTomadorServ);
  PreencheHorario(ap, f, ct.HorContratual);
  // A union affiliation entry is added only when its CNPJ is known.
  if (!cad.cnpjFiliacao.empty()) ct.FiliacaoSindical.Add().CnpjSindTrab = cad.cnpjFiliacao;
}

// False when the note is too long: the user is told, and the run stops
// before anything is generated.
bool PreencheObservacao(TApoioConstrucao& ap, TLeitor& f, TInfoContrato& ct) {
  const std::string obs = f.TextoAparado("OBS_FUN");
  if (obs.empty()) return true;
  // For example, a 300-character note shows the message naming the employee, reports the field as
  // missing and returns false. Nothing is appended to the observations.
  if (UTF8Length(obs) > kMaximoObservacao) {
    const std::string codigo = f.Texto("CODIGO_FUN");
    ap.Prompt().Informa(
        " Campo observação deve ter no máximo 255 caracteres. Favor corrigir antes de "
        "prosseguir. Funcionário: " +
        codigo);
    ap.ChecaCampoObrigatorio("Observacoes.observacao", "",
                             "mais de 255 caracteres (FUNCIONA.OBS_FUN)");
    return false;
  }
  ct.observacoes.Add().observacao = obs;
  return true;
}

void PreencheSucessao(TApoioConstrucao& ap, TVinculo& v) {
  TLeitor t = LeitorTabelaFuncionario(ap);
  // The two fields are joined and trimmed, so the block is skipped only when both the previous
  // CNPJ and the transfer date are blank. These fields are read through the employee-table reader,
  // not through f.
  if (TrimText(t.Texto("EANT_CNPJ") + t.Texto("DT_TRANSF")).empty()) return;
  TSucessaoVinc& s = v.SucessaoVinc;
  s.cnpjEmpregAnt = t.Texto("EANT_CNPJ");
  s.dtTransf = t.DataObrigatoria("DT_TRANSF", "Vinculo.SucessaoVinc.dtTransf");
  s.MatricAnt = t.Texto("EANT_MAT");
  s.Observacao = t.Texto("EANT_OBS");
}

}  // namespace

void TConstrutoresEventos::GeraS2190(const TChaveRegistro& chave) {
  TLeitor f = LeitorFuncionario(*this);
  TEvtAdmPrelim* e = Prologo(
      *this, chave,
      {"Funcionário:" + f.Texto("NOME_FUN"), f.Texto("CODIGO_FUN"), SequencialDe(f, "CODIGO_FUN")},
      Eventos().NaoPeriodicos.S2190);
  // Prologo returning nullptr ends the build with nothing filled.
  if (!e) return;
  TInfoRegPrelim& info = e->InfoRegPrelim;
  info.cpfTrab = f.Texto("CPF_FUN");
  // The CPF is checked as required before the two dates are read.
  ChecaCampoObrigatorio("Trabalhador.Nascimento.cpfTrab", info.cpfTrab, "");
  info.dtNascto = f.DataObrigatoria("DT_NAS_FUN", "Trabalhador.Nascimento.DtNascto");
  info.dtAdm = f.DataObrigatoria("DT_ADM_FUN", "Trabalhador.Nascimento.dtAdm");
}

void TConstrutoresEventos::GeraS2200(const TChaveRegistro& chave) {
  TLeitor f = LeitorFuncionario(*this);
  const std::string codigo = f.Texto("CODIGO_FUN");
  TCadastrosFuncionario cad;
  TEvtAdmissao* e = Prologo(
      *this, chave, {"Funcionário: " + f.Texto("NOME_FUN"), codigo, SequencialDe(f, "CODIGO_FUN")},
      Eventos().NaoPeriodicos.S2200, [&] { cad = LeCadastrosFuncionario(*this, f); });
  if (!e) return;

  TTrabalhador& t = e->Trabalhador;
  t.CpfTrab = f.Texto("CPF_FUN");
  e->Vinculo.Matricula = f.Texto("CD_ESOCIAL");
  PreencheIdentidade(*this, f, t);
  PreencheNascimento(*this, f, t.Nascimento, true);
  PreencheDocumentos(*this, f, t.Documentos);
  PreencheEnderecoBrasil(*this, f, t.Endereco.Brasil);
  PreencheEstrangeiro(*this, f, t);
  PreencheDeficiencia(f, t.InfoDeficiencia);
  // A retired worker is told only for domestic workers up to the end of 2017.
  const bool aposentadoInformado =
      f.Texto("CODCATEG") == "104" && Agora() <= TDateTime::FromDateTime(2017, 12, 31, 0, 0, 0);
  t.Aposentadoria.TrabAposent = aposentadoInformado ? SimSeS(f.Texto("TRAAPOS")) : tpSimNao::tpNao;
  PreencheContato(f, t.Contato);

  TVinculo& v = e->Vinculo;
  PreencheRegimes(f, v);
  // The trimmed preliminary receipt is kept only when present. It links this admission to an
  // earlier S-2190.
  if (!f.TextoAparado("REG_PRELIM").empty()) v.NrRecInfPrelim = f.TextoAparado("REG_PRELIM");
  TDateTime admissao;
  // A blank admission date is reported, and admissao keeps its default value for the
  // initial-registration check.
  if (f.TextoAparado("DT_ADM_FUN").empty())
    ChecaCampoObrigatorio("Data de Admissão não informada", "", "");
  else
    admissao = f.Data("DT_ADM_FUN");
  PreencheCadastroInicial(*this, f, admissao, v);
  PreencheCeletista(*this, f, cad, v.InfoRegimeTrab.InfoCeletista);
  if (!f.TextoAparado("NO_PRO_JUD").empty())
    v.InfoRegimeTrab.InfoEstatutario.infoDecJud.nrProcJud = f.Texto("NO_PRO_JUD");
  PreencheContrato(*this, f, cad, *e);
  // A note that is too long ends the build here. The court order, succession, dependents and the
  // final required-field checks below are then skipped.
  if (!PreencheObservacao(*this, f, v.InfoContrato)) return;
  if (!f.TextoAparado("MENNR_PROC").empty())
    v.InfoContrato.AlvaraJudicial.NrProcJud = f.Texto("MENNR_PROC");
  PreencheSucessao(*this, v);
  PreencheDependentes(*this, codigo, t.Dependente, "FODEPEND.DTNASC_DEP");
  // The previous worker's CPF is added as a substitute when T_HIPLEG is "1". This is in addition
  // to any T_CPFTSUBS entry.
  if (f.TextoAparado("T_HIPLEG") == "1" && !f.TextoAparado("CPF_ANT").empty()) {
    v.InfoRegimeTrab.InfoCeletista.TrabTemporario.IdeTrabSubstituido.Add().CpfTrabSubst =
        f.Texto("CPF_ANT");
  }

  // These checks run after every helper has filled the event, so they see the final values.
  ChecaCampoObrigatorio("Trabalhador.CpfTrab", t.CpfTrab, "");
  ChecaCampoObrigatorio("Trabalhador.NisTrab", t.NisTrab, "");
  ChecaCampoObrigatorio("Nascimento.PaisNac", t.Nascimento.PaisNac, "");
  // The state of birth is required only for a worker born in Brazil.
  if (NascidoNoBrasil(t.Nascimento)) ChecaCampoObrigatorio("Nascimento.UF", t.Nascimento.UF, "");
  const TBrasil& b = t.Endereco.Brasil;
  ChecaCampoObrigatorio("Trabalhador.Endereco.Brasil.TpLograd", b.TpLograd, "");
  ChecaCampoObrigatorio("Trabalhador.Endereco.Brasil.DscLograd", b.DscLograd, "");
  ChecaCampoObrigatorio("Trabalhador.Endereco.Brasil.NrLograd", b.NrLograd, "");
  ChecaCampoObrigatorio("Trabalhador.Endereco.Brasil.Bairro", b.Bairro, "");
  ChecaCampoObrigatorio("Trabalhador.Endereco.Brasil.Cep", b.Cep, "");
  // A country code of "0" is treated as missing and reported as a required field.
  if (t.Nascimento.PaisNascto == "0")
    ChecaCampoObrigatorio("Trabalhador.Nascimento.PaisNascto", "", "");
  if (t.Nascimento.PaisNac == "0") ChecaCampoObrigatorio("Trabalhador.Nascimento.PaisNac", "", "");
}
