// The employer and establishment builders: S-1000 from the company's
// ES_1000 row, S-1005 from one ES_1005 row.

#include "app/builders/construtor.h"
#include "app/builders/mapeador.h"
#include "app/core/tabela_envio.h"

namespace {

// Each table maps a row's code text to its enum; the builders assign a field only when Codigo
// finds the code, so a code outside a table leaves that field untouched.
constexpr TParCodigo<TpIndCoop> kIndCoop[] = {{"0", TpIndCoop::icNaoecooperativa},
                                              {"1", TpIndCoop::icCooperativadeTrabalho},
                                              {"2", TpIndCoop::icCooperativadeProducao},
                                              {"3", TpIndCoop::icOutrasCooperativas}};
// GeraS1000 reads this table first and uses kIndSitPF only when INDSITPJ is blank.
constexpr TParCodigo<tpIndSitPJ> kIndSitPJ[] = {{"0", tpIndSitPJ::isPJSitNormal},
                                                {"1", tpIndSitPJ::isPJExtincao},
                                                {"2", tpIndSitPJ::isPJFusao},
                                                {"3", tpIndSitPJ::isPJCisao},
                                                {"4", tpIndSitPJ::isPJIncorporacao}};
constexpr TParCodigo<tpIndSitPF> kIndSitPF[] = {{"0", tpIndSitPF::isPFSitNormal},
                                                {"1", tpIndSitPF::isPFEncerrEspolio},
                                                {"2", tpIndSitPF::isPFSaidaPaisCaraterPermanente}};
// No "0" entry, so "0" or a blank never touches infoObra in GeraS1005.
constexpr TParCodigo<tpIndSubstPatronalObra> kIndSubstPatrObra[] = {
    {"1", tpIndSubstPatronalObra::ispPatronalSubstituida},
    {"2", tpIndSubstPatronalObra::ispPatronalNaoSubstituida}};
constexpr TParCodigo<tpRegPt> kRegPt[] = {{"0", tpRegPt::rpNaoUtiliza},
                                          {"1", tpRegPt::rpManual},
                                          {"2", tpRegPt::rpMecanico},
                                          {"3", tpRegPt::rpEletronico},
                                          {"4", tpRegPt::rpNaoEletronicoAlternativo},
                                          {"5", tpRegPt::rpEletronicoAlternativo},
                                          {"6", tpRegPt::rpEletronicoOutros}};
constexpr TParCodigo<tpContApr> kContApr[] = {{"0", tpContApr::caDispensado},
                                              {"1", tpContApr::caDispensadoParcialmente},
                                              {"2", tpContApr::caObrigado}};
// "Obrigado" is "9", not "3"; GeraS1005 reads a PCD process number only for "1".
constexpr TParCodigo<tpContPCD> kContPCD[] = {{"0", tpContPCD::cpcdDispensado},
                                              {"1", tpContPCD::cpcdDispensadoParcialmente},
                                              {"2", tpContPCD::cpcdExigibilidadeSuspensa},
                                              {"9", tpContPCD::cpcdObrigado}};
// The process types of the process register (ES_PROCJ.TPPROC).
constexpr TParCodigo<tpTpProc> kTpProc[] = {{"1", tpTpProc::tpAdministrativo},
                                            {"2", tpTpProc::tpJudicial},
                                            {"3", tpTpProc::tpINSS},
                                            {"4", tpTpProc::tpFAP}};

// N is deduced from the array, so a table needs no separate count; the empty string is the
// TTabelaCodigos name argument.
template <class T, size_t N>
std::optional<T> Codigo(const TParCodigo<T> (&tabela)[N], const std::string& codigo) {
  return Procura(TTabelaCodigos<T>{"", tabela}, codigo);
}

// Only text equal to "S" is yes: "s", "N" or a blank all give tpNao.
tpSimNao SimSeS(const std::string& texto) {
  return texto == "S" ? tpSimNao::tpSim : tpSimNao::tpNao;
}

// Stands in NmRazao when GeraS1000 sends the employer removal in the homologation environment.
const char kNomeRemocao[] = "RemoverEmpregadorDaBaseDeDadosDaProducaoRestrita";

// The type of a RAT or FAP process of the establishment row: the establishment
// has no column for it, the process register has (the row of the same number).
// A process the register lacks gets a line, never a guessed type.
template <class TProcesso>
void ProcessoDaAliquota(TApoioConstrucao& ap, TLeitor& r, const char* numero, const char* suspensao,
                        TProcesso& proc) {
  // Number and suspension code are copied as read, while the ES_PROCJ search below uses the
  // trimmed number.
  proc.nrProc = r.Texto(numero);
  proc.codSusp = r.Texto(suspensao);
  xbase::TTable& processos = ap.DM().adst_ES_PROCJ();
  const std::string nr = r.TextoAparado(numero);
  // Locate moves the ES_PROCJ cursor to the matching row, and the TLeitor below reads TPPROC from
  // that row, so the search must come first.
  const bool registrado = processos.Locate({"NRPROC"}, {xbase::TValue(nr)});
  std::optional<tpTpProc> tipo;
  // A TPPROC outside "1" to "4" leaves tipo empty, just like a missing row, but the message below
  // still says the row exists.
  if (registrado) tipo = Codigo(kTpProc, TLeitor(ap, processos).TextoAparado("TPPROC"));
  // For number 123, a register row with a blank type gives "123 sem tipo de processo em ES_PROCJ",
  // and no row gives "123 não encontrado em ES_PROCJ", under the row's name plus the column.
  if (tipo)
    proc.tpProc = *tipo;
  else
    ap.ChecaCampoObrigatorio(
        r.Nome() + "." + numero, "",
        nr + (registrado ? " sem tipo de processo em ES_PROCJ" : " não encontrado em ES_PROCJ"));
}

}  // namespace

void TConstrutoresEventos::GeraS1000(const TChaveRegistro& chave) {
  // Reads the current row of the S1000 dataset; the caller positions it.
  TLeitor r(*this, DM().adst_S1000());
  const std::string noReg = r.Texto("NO_REG");
  TS1000Collection& lista = Eventos().Iniciais.S1000;
  lista.Clear();  // a run sends only the last S-1000 built
  // The description, key and sequence all come from NO_REG, and the event is added to the list
  // that was just cleared.
  TevtInfoEmpregador* e =
      Prologo(*this, chave, {"Empresa Raiz:" + noReg, noReg, SequencialDe(r, "NO_REG")}, lista);
  TInfoEmpregador& info = e->infoEmpregador;
  info.idePeriodo = PeriodoValidade(*this, r, "INIVALID", "FIMVALID");

  TInfoCadastro& cad = info.infoCadastro();
  // Normal path: name from the run's entry, classification from the row. If the removal is chosen
  // outside homologation, neither branch runs, so NmRazao and ClassTrib are not set here and the
  // checks at the end test whatever they hold.
  if (!Entrada().excluiEmpregador) {
    cad.NmRazao = Entrada().nomeEmpresa;
    cad.ClassTrib = BuscaClassTrib(r.Texto("CLASSTRIB"));
  } else if (BuscaTpAmb() == TpcnTipoAmbiente::taHomologacao) {
    // Removing the employer from restricted production is an inclusion with
    // the removal name: the event goes as one whatever operation was chosen.
    Entrada().operacao = 0;
    Contexto().grupo = 0;
    e->ModoLancamento = TModoLancamento::mlInclusao;
    Contexto().envio.Ultima().OPCAO = 1;  // the send row says what goes
    cad.NmRazao = kNomeRemocao;
    cad.ClassTrib = TpClassTrib::ct00;
    Contexto().progresso.Add("Esta operação pode falhar se tiver Consulta de Protocolo Pendentes");
  }

  cad.NatJurid = r.Texto("NATJURID");
  // An unknown INDCOOP leaves IndCoop at whatever the event already holds.
  if (auto v = Codigo(kIndCoop, r.Texto("INDCOOP"))) cad.IndCoop = *v;
  // Only "0" says no: any other text, blanks included, says yes.
  cad.IndConstr = r.Texto("INDCONSTR") == "0" ? TpIndConstr::iconNaoeConstrutora
                                              : TpIndConstr::iconEmpresaConstrutora;
  // The same rule as INDCONSTR: only "0" gives the not-applicable value.
  cad.IndDesFolha = r.Texto("INDDESFOL") == "0" ? TpIndDesFolha::idfNaoAplicavel
                                                : TpIndDesFolha::idfEmpresaenquadradanosArt7_9;
  cad.IndOptRegEletron = r.Texto("INDOPREGP") == "0" ? TpIndOptRegEletron::iorNaooptou
                                                     : TpIndOptRegEletron::iorOptoupeloregistro;
  cad.IndEntEd = SimSeS(r.Texto("INDENTED"));
  cad.IndEtt = SimSeS(r.Texto("INDETT"));
  // The registration number is looked for only for a temporary-work company; for any other it is
  // never set.
  if (cad.IndEtt == tpSimNao::tpSim) {
    // The registration of a temporary-work company: the S-1000 row's own,
    // else the company record's; tested where it is taken.
    std::string registro = r.TextoAparado("NRREGETT");
    if (registro.empty()) {
      TLeitor dados(*this, DM().adst_DADOS());
      registro = dados.TextoAparado("NRREGETT");
    }
    // When both the S-1000 row and the DADOS row are blank, nrRegEtt stays unset.
    if (!registro.empty()) cad.nrRegEtt = registro;
  }

  cad.Contato.NmCtt = r.Texto("NMCTT");
  cad.Contato.CpfCtt = r.Texto("CPFCTT");
  cad.Contato.FoneFixo = r.Texto("FONEFIXO");
  cad.Contato.FoneCel = r.Texto("FONECEL");
  cad.Contato.Email = r.Texto("EMAIL");
  // One software-house item per event, filled from the run's context, not from the row.
  TSoftwareHouseCollectionItem& sh = cad.SoftwareHouse.Add();
  const TSoftwareHouse& softwareHouse = Contexto().softwareHouse;
  sh.CnpjSoftHouse = softwareHouse.CnpjSoftHouse;
  sh.NmRazao = softwareHouse.NmRazao;
  sh.NmCont = softwareHouse.NmCont;
  sh.Telefone = softwareHouse.Telefone;
  sh.email = softwareHouse.email;

  // A PJ code wins. A filled INDSITPJ outside the table (say "7") sets neither situation, because
  // PF is tried only when INDSITPJ is blank.
  if (auto pj = Codigo(kIndSitPJ, r.Texto("INDSITPJ"))) {
    cad.InfoComplementares.SituacaoPJ().IndSitPJ = *pj;
  } else if (r.Vazio("INDSITPJ")) {
    if (auto pf = Codigo(kIndSitPF, r.Texto("INDSITPF")))
      cad.InfoComplementares.SituacaoPF().IndSitPF = *pf;
  }

  // The checks run after every assignment, so they test the final values, including the removal
  // name.
  ChecaCampoObrigatorio("NmRazao", cad.NmRazao, "");
  ChecaCampoObrigatorio("NmCtt", cad.Contato.NmCtt, "");
  ChecaCampoObrigatorio("CpfCtt", cad.Contato.CpfCtt, "");
  ChecaCampoObrigatorio("NatJurid", cad.NatJurid, "");
}

void TConstrutoresEventos::GeraS1005(const TChaveRegistro& chave) {
  // Reads the current row of the S1005 dataset.
  TLeitor r(*this, DM().adst_S1005());
  const std::string noReg = r.Texto("NO_REG");
  TEvtTabEstab* e = Prologo(
      *this, chave, {"Empresa/Departamento/Seção: " + noReg, noReg, SequencialDe(r, "NO_REG")},
      Eventos().Iniciais.S1005);
  TIdeEstab& ide = e->infoEstab.IdeEstab;
  ide.tpInsc = BuscaTpInsc(r.Texto("TPINSC"));
  ide.nrInsc = r.Texto("NRINSC");
  // Validity is computed once and split into the two fields of IdeEstab.
  const TIdePeriodo validade = PeriodoValidade(*this, r, "INIVALID", "FIMVALID");
  ide.iniValid = validade.IniValid;
  ide.fimValid = validade.FimValid;

  TDadosEstab& dados = e->infoEstab.DadosEstab();
  dados.cnaePrep = r.Texto("CNAEPREP");

  TAliqGilRat& rat = dados.aliqGilrat;
  // A blank rate is a missing value, not rate 1 with an adjusted rate of 0.
  const int64_t aliq = r.InteiroObrigatorio("ALIQRAT");
  // 3 and 2 map to their own values; every other integer, 1 included, maps to arat1.
  rat.AliqRat = aliq == 3 ? tpAliqRat::arat3 : aliq == 2 ? tpAliqRat::arat2 : tpAliqRat::arat1;
  rat.Fap = r.NumeroOuZero("FAP");  // blank: no FAP (an optional value)
  // The adjusted rate multiplies the raw ALIQRAT by FAP: ALIQRAT 2 with FAP 1.2 gives 2.4, and a
  // blank FAP (0) gives 0.
  rat.AliqRatAjust = static_cast<double>(aliq) * rat.Fap;
  // Each process is built only when its number is filled; the RAT and FAP processes fill separate
  // groups, and each call moves the ES_PROCJ cursor.
  if (!r.Vazio("R_NRPROC"))
    ProcessoDaAliquota(*this, r, "R_NRPROC", "R_CODSUSP", rat.ProcAdmJudRat());
  if (!r.Vazio("F_NRPROC"))
    ProcessoDaAliquota(*this, r, "F_NRPROC", "F_CODSUSP", rat.ProcAdmJudFap());

  if (auto obra = Codigo(kIndSubstPatrObra, r.Texto("INDSUBSPOB")))
    dados.infoObra().indSubstPatrObra = *obra;

  // Only presence is checked here: a filled code outside kRegPt leaves trab.regPt untouched.
  const std::string regPt = r.Texto("REGPT");
  ChecaCampoObrigatorio("Tipo de Ponto", regPt, "");
  TInfoTrab& trab = dados.infoTrab;
  if (auto v = Codigo(kRegPt, regPt)) trab.regPt = *v;

  const std::string contApr = r.Texto("APR_CONT");
  if (auto v = Codigo(kContApr, contApr)) trab.infoApr.contApr = *v;
  // A judicial process number belongs only to partial dispensation ("1") and is copied only when
  // filled.
  if (contApr == "1" && !r.Vazio("APR_NRPROC")) trab.infoApr.nrProcJud = r.Texto("APR_NRPROC");
  // A blank NRINS_ED means no, whatever CONTENTED says; with a number, only CONTENTED "S" says yes
  // and adds one educational entity with it.
  if (r.Vazio("NRINS_ED")) {
    trab.infoApr.contEntEd = tpSimNao::tpNao;
  } else if (r.Texto("CONTENTED") == "S") {
    trab.infoApr.contEntEd = tpSimNao::tpSim;
    trab.infoApr.infoEntEduc.Add().nrInsc = r.Texto("NRINS_ED");
  } else {
    trab.infoApr.contEntEd = tpSimNao::tpNao;
  }

  const std::string contPcd = r.Texto("PCD_CONT");
  // infoPCD is touched only for a known code, so a blank or unknown PCD_CONT creates nothing here
  // and is reported by the check below.
  if (auto v = Codigo(kContPCD, contPcd)) {
    trab.infoPCD().contPCD = *v;
    if (contPcd == "1" && !r.Vazio("PCD_NRPROC")) trab.infoPCD().nrProcJud = r.Texto("PCD_NRPROC");
  }

  ChecaCampoObrigatorio("infoEstab.DadosEstab.cnaePrep", dados.cnaePrep, "");
  ChecaCampoObrigatorio("infoEstab.DadosEstab.infoTrab.infoPCD.contPCD", contPcd, "");
  ChecaCampoObrigatorio("infoEstab.DadosEstab.infoTrab.regPt", regPt, "");
}
