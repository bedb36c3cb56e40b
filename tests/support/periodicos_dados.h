/*
 * Builds complete periodic eSocial events for tests; each Preencher or Pagar function fills one
 * event object in place with fixed values for one employer and mostly for May 2019. Shared helpers
 * set the event identification, the employer's CNPJ identity, dates and rubric items, so most
 * events carry the same header fields. Events refer to one another through repeated demonstrative
 * ids, registration numbers and CPFs, so that a remuneration and its payment describe the same
 * worker. Where the code writes a total beside its parts, the total equals their sum.
 */
#pragma once
// Realistic periodic events for the tests: a bakery (Padaria Pão Quente Ltda)
// and its workers, suppliers and union in May 2019. Each filler completes an
// event so that it validates against every layout's XSD without alerts.

#include <functional>
#include <string>

#include "esocial/events/periodicos.h"

namespace periodicos_teste {

// Padaria Pão Quente Ltda, headquarters and branch.
inline const std::string kCnpjEmpregador = "45678912000155";
// Second establishment, used by the baker's and the intermittent worker's remunerations.
inline const std::string kCnpjFilial = "45678912000236";

// Arguments in year, month, day order, passed straight to TDateTime::FromDate.
inline TDateTime Data(int a, int m, int d) {
  return TDateTime::FromDate(a, m, d);
}

// CNPJ identity of the headquarters, copied into each event except the public-sector ones, which
// set a CNPJ of their own.
inline TIdeEmpregador Empregador() {
  TIdeEmpregador emp;
  emp.TpInsc = tpTpInsc::tiCNPJ;
  emp.NrInsc = kCnpjEmpregador;
  return emp;
}

// ideEvento of a monthly original event for May 2019.
inline void PreencherIdeEvento(TIdeEvento3& ide, const std::string& perApur = "2019-05") {
  // Original event, monthly period, restricted production environment; perApur defaults to May
  // 2019, and PreencherContribSind passes March.
  ide.indRetif = tpIndRetificacao::ireOriginal;
  ide.IndApuracao = tpIndApuracao::iapuMensal;
  ide.perApur = perApur;
  ide.TpAmb = TpTpAmb::taProducaoRestrita;
  ide.ProcEmi = TpProcEmi::peAplicEmpregador;
  ide.VerProc = "KVeSocial 1.0";
}

// Appends one item of the PADARIA rubric table with the four amounts as given, none derived: for
// "020" the caller passes 12.5 × 17.05 = 213.125 already rounded to 213.13.
inline void RubricaRemun(TRubricaCollection& itens, const char* cod, double qtd, double fator,
                         double unit, double valor) {
  auto& r = itens.Add();
  r.codRubr = cod;
  r.ideTabRubr = "PADARIA";
  r.qtdRubr = qtd;
  r.fatorRubr = fator;
  r.vrUnit = unit;
  r.vrRubr = valor;
}

// A baker with a monthly statement paid at the headquarters and the branch,
// a holiday statement, and differences of a collective agreement for March
// and April.
inline void PreencherEmpregado(TEvtRemun& e) {
  PreencherIdeEvento(e.ideEvento);
  e.ideEmpregador = Empregador();
  e.ideTrabalhador.cpfTrab = "52998224725";
  e.ideTrabalhador.nisTrab = "12056412547";

  // Multiple-link block naming one other CNPJ employer with category 101 and remuneration 1850.00.
  auto& mv = e.ideTrabalhador.infoMV();
  mv.indMV = tpIndMV::imvDescontadaempregador;
  auto& outra = mv.remunOutrEmpr.Add();
  outra.tpInsc = tpTpInsc::tiCNPJ;
  outra.nrInsc = "11222333000181";
  outra.codCateg = 101;
  outra.vlrRemunOE = 1850.00;

  auto& proc = e.ideTrabalhador.procJudTrab().Add();
  proc.tpTrib = tpTpTributo::tptIRRF;
  proc.nrProcJud = "00012345620195020001";
  proc.codSusp = 1;

  // First demonstrative; its id FOLHA-2019-05 is the one PagarNoExterior pays through PagarFolha.
  auto& mensal = e.dmDev.Add();
  mensal.ideDmDev = "FOLHA-2019-05";
  mensal.codCateg = 101;
  auto& matriz = mensal.infoPerApur().ideEstabLot.Add();
  matriz.tpInsc = tpTpInsc::tiCNPJ;
  matriz.nrInsc = kCnpjEmpregador;
  matriz.codLotacao = "PRODUCAO";
  matriz.qtdDiasAv = 2;
  auto& rm = matriz.remunPerApur.Add();
  rm.matricula = "000123";
  rm.indSimples = tpIndSimples::idsNenhum;
  RubricaRemun(rm.itensRemun, "001", 220, 0, 11.36, 2500.00);
  RubricaRemun(rm.itensRemun, "020", 12.5, 50, 17.05, 213.13);
  RubricaRemun(rm.itensRemun, "310", 0, 0, 0, 275.35);
  RubricaRemun(rm.itensRemun, "401", 0, 0, 0, 150.00);
  // Health plan with one dependant, whose CPF, birth date and name reappear as the alimony
  // beneficiary in Pensao.
  auto& op = rm.infoSaudeColet().detOper.Add();
  op.cnpjOper = "33445566000186";
  op.regANS = "123456";
  op.vrPgTit = 180.00;
  auto& plano = op.detPlano.Add();
  plano.tpDep = tpTpDep::tdFilhoOuEnteado;
  plano.cpfDep = "31846257026";
  plano.nmDep = "Lucas Ferreira Souza";
  plano.dtNascto = Data(2012, 8, 14);
  plano.vlrPgDep = 60.00;
  rm.infoAgNocivo().grauExp = tpGrauExp::ge1;

  // Second establishment and lotação for the same registration 000123, with no indSimples set.
  auto& filial = mensal.infoPerApur().ideEstabLot.Add();
  filial.tpInsc = tpTpInsc::tiCNPJ;
  filial.nrInsc = kCnpjFilial;
  filial.codLotacao = "LOJA-CENTRO";
  auto& rf = filial.remunPerApur.Add();
  rf.matricula = "000123";
  RubricaRemun(rf.itensRemun, "001", 40, 0, 11.36, 454.40);

  // Agreement dated 10 April with effect from 1 March; the loop adds one retroactive period per
  // month, each with rubric 050 at 87.50 and exposure grade 1.
  auto& adc = mensal.infoPerAnt().ideADC.Add();
  adc.dtAcConv = Data(2019, 4, 10);
  adc.tpAcConv = tpTpAcConv::tacConvencaoColTrab;
  adc.compAcConv = "2019-03";
  adc.dtEfAcConv = Data(2019, 3, 1);
  adc.dsc = "Convenção coletiva dos padeiros 2019/2020";
  adc.remunSuc = tpSimNao::tpNao;
  for (const char* per : {"2019-03", "2019-04"}) {
    auto& periodo = adc.idePeriodo.Add();
    periodo.perRef = per;
    auto& lot = periodo.ideEstabLot.Add();
    lot.tpInsc = tpTpInsc::tiCNPJ;
    lot.nrInsc = kCnpjEmpregador;
    lot.codLotacao = "PRODUCAO";
    auto& ra = lot.remunPerAnt.Add();
    ra.matricula = "000123";
    RubricaRemun(ra.itensRemun, "050", 0, 0, 0, 87.50);
    ra.infoAgNocivo().grauExp = tpGrauExp::ge1;
  }

  // Holiday demonstrative at the headquarters with rubrics 150 and 151, the same codes PagarFerias
  // pays for registration 000123.
  auto& ferias = e.dmDev.Add();
  ferias.ideDmDev = "FERIAS-2019-05";
  ferias.codCateg = 101;
  auto& lf = ferias.infoPerApur().ideEstabLot.Add();
  lf.tpInsc = tpTpInsc::tiCNPJ;
  lf.nrInsc = kCnpjEmpregador;
  lf.codLotacao = "PRODUCAO";
  auto& rfe = lf.remunPerApur.Add();
  rfe.matricula = "000123";
  RubricaRemun(rfe.itensRemun, "150", 30, 0, 83.33, 2500.00);
  RubricaRemun(rfe.itensRemun, "151", 0, 0, 0, 833.33);
}

// A self-employed delivery man without a registration event: his personal
// data go with the remuneration.
inline void PreencherSemVinculo(TEvtRemun& e) {
  PreencherIdeEvento(e.ideEvento);
  e.ideEmpregador = Empregador();
  // No nisTrab: the worker is known by CPF and infoComplem, which carries name, birth date, CBO
  // and a sucessaoVinc block from a previous CNPJ employer.
  e.ideTrabalhador.cpfTrab = "70421983604";
  auto& comp = e.ideTrabalhador.infoComplem();
  comp.nmTrab = "José Antônio Pereira";
  comp.dtNascto = Data(1985, 2, 20);
  comp.codCBO = "782310";
  comp.natAtividade = tpNatAtividade::navNaoInformar;
  comp.qtdDiasTrab = 12;
  auto& suc = comp.sucessaoVinc();
  suc.tpInscAnt = tpTpInsc::tiCNPJ;
  suc.cnpjEmpregAnt = "07321844000183";
  suc.matricAnt = "A-778";
  suc.dtAdm = Data(2017, 1, 9);
  suc.observacao = "Transferido por incorporação";

  // Category 701 demonstrative on lotação ENTREGAS with one rubric of 1 × 1320.00; the CBO, the
  // nature and the 12 days are repeated in infoComplCont.
  auto& dm = e.dmDev.Add();
  dm.ideDmDev = "RPA-2019-05";
  dm.codCateg = 701;
  auto& lot = dm.infoPerApur().ideEstabLot.Add();
  lot.tpInsc = tpTpInsc::tiCNPJ;
  lot.nrInsc = kCnpjEmpregador;
  lot.codLotacao = "ENTREGAS";
  auto& r = lot.remunPerApur.Add();
  r.indSimples = tpIndSimples::idsIntegralmente;
  RubricaRemun(r.itensRemun, "524", 1, 1, 1320.00, 1320.00);
  auto& cont = dm.infoComplCont();
  cont.codCBO = "782310";
  cont.natAtividade = tpNatAtividade::navUrbano;
  cont.qtdDiasTrab = 12;
}

// An intermittent worker called twice in the month.
inline void PreencherIntermitente(TEvtRemun& e) {
  PreencherIdeEvento(e.ideEvento);
  e.ideEmpregador = Empregador();
  e.ideTrabalhador.cpfTrab = "04587231002";
  e.ideTrabalhador.nisTrab = "17033259504";
  // Nine intermittent days, paid at the branch as 72 hours × 9.50 = 684.00.
  e.ideTrabalhador.infoInterm().qtdDiasInterm = 9;
  auto& dm = e.dmDev.Add();
  dm.ideDmDev = "INTERM-2019-05";
  dm.codCateg = 111;
  auto& lot = dm.infoPerApur().ideEstabLot.Add();
  lot.tpInsc = tpTpInsc::tiCNPJ;
  lot.nrInsc = kCnpjFilial;
  lot.codLotacao = "LOJA-CENTRO";
  auto& r = lot.remunPerApur.Add();
  r.matricula = "000456";
  RubricaRemun(r.itensRemun, "001", 72, 0, 9.50, 684.00);
  // Each convocation code goes into both the remuneration's and the demonstrative's
  // infoTrabInterm, so each list ends with the same two codes in the same order.
  for (const char* conv : {"CONV-0501", "CONV-0517"}) {
    r.infoTrabInterm.Add().codConv = conv;
    dm.infoTrabInterm.Add().codConv = conv;
  }
}

// Unlike RubricaRemun, sets only the code, the RPPS table and the amount; quantity, factor and
// unit value are not touched.
inline void RubricaRPPS(TRubricaCollection& itens, const char* cod, double valor) {
  auto& r = itens.Add();
  r.codRubr = cod;
  r.ideTabRubr = "RPPS";
  r.vrRubr = valor;
}

// A municipal teacher paid at two schools, with differences of a pay law for
// January and February.
inline void PreencherServidor(TEvtRemunRPPS& e) {
  PreencherIdeEvento(e.ideEvento);
  // Public employer with a CNPJ of its own instead of Empregador(), two dependants and a lawsuit
  // on the social-security contribution.
  e.ideEmpregador.TpInsc = tpTpInsc::tiCNPJ;
  e.ideEmpregador.NrInsc = "61020304000105";
  e.ideTrabalhador.cpfTrab = "86193540270";
  e.ideTrabalhador.nisTrab = "12797418451";
  e.ideTrabalhador.qtdDepFP = 2;
  auto& proc = e.ideTrabalhador.procJudTrab().Add();
  proc.tpTrib = tpTpTributo::tptPrevidenciaria;
  proc.nrProcJud = "50012345620194047000";
  proc.codSusp = 2;

  auto& dm = e.dmDev.Add();
  dm.ideDmDev = "PMF-2019-05";
  // One ideEstab per school, each with the same registration, category 301 and rubrics 1001 and
  // 2001.
  for (const char* escola : {"61020304000105", "61020304000288"}) {
    auto& estab = dm.infoPerApur().ideEstab.Add();
    estab.tpInsc = tpTpInsc::tiCNPJ;
    estab.nrInsc = escola;
    auto& r = estab.remunPerApur.Add();
    r.matricula = "SERV-00871";
    r.codCateg = 301;
    RubricaRPPS(r.itensRemun, "1001", 3214.55);
    RubricaRPPS(r.itensRemun, "2001", 353.60);
  }
  // Health plan only on the first school's first remuneration, reached through Items(0) after the
  // loop has added both schools.
  auto& op =
      dm.infoPerApur().ideEstab.Items(0).remunPerApur.Items(0).infoSaudeColet().detOper.Add();
  op.cnpjOper = "33445566000186";
  op.regANS = "654321";
  op.vrPgTit = 212.40;

  // Pay law dated 2 April with effect from 1 January; one retroactive period per month, only for
  // the first school, with rubric 1050 at 96.44.
  auto& lei = dm.infoPerAnt().ideADC.Add();
  lei.DtLei = Data(2019, 4, 2);
  lei.nrLei = "LC 187/2019";
  lei.DtEf = Data(2019, 1, 1);
  for (const char* per : {"2019-01", "2019-02"}) {
    auto& periodo = lei.idePeriodo.Add();
    periodo.perRef = per;
    auto& estab = periodo.ideEstab.Add();
    estab.tpInsc = tpTpInsc::tiCNPJ;
    estab.nrInsc = "61020304000105";
    auto& r = estab.remunPerAnt.Add();
    r.matricula = "SERV-00871";
    r.codCateg = 301;
    RubricaRPPS(r.itensRemun, "1050", 96.44);
  }
}

// A widow's pension and a retirement paid to the same beneficiary.
inline void PreencherBeneficiario(TEvtBenPrRP& e) {
  PreencherIdeEvento(e.ideEvento);
  e.ideEmpregador.TpInsc = tpTpInsc::tiCNPJ;
  e.ideEmpregador.NrInsc = "61020304000105";
  e.ideBenef.cpfBenef = "12345678909";
  // Each row becomes one demonstrative with benefit type, benefit number and ideDmDev, an item
  // 5001 with its amount and a deduction 5900 of 412.08; APOS-2019-05 is the id PagarBeneficio
  // pays.
  struct {
    int tp;
    const char* nr;
    const char* dm;
    double valor;
  } beneficios[] = {{1, "APOS-2011-0042", "APOS-2019-05", 4120.77},
                    {6, "PENS-2016-0310", "PENS-2019-05", 1980.10}};
  for (const auto& b : beneficios) {
    auto& dm = e.dmDev.Add();
    dm.tpBenef = b.tp;
    dm.nrBenefic = b.nr;
    dm.ideDmDev = b.dm;
    auto& item = dm.itens.Add();
    item.codRubr = "5001";
    item.ideTabRubr = "RPPS";
    item.vrRubr = b.valor;
    auto& desconto = dm.itens.Add();
    desconto.codRubr = "5900";
    desconto.ideTabRubr = "RPPS";
    desconto.vrRubr = 412.08;
  }
}

inline void RubricaPaga(TRubricaCollectionItem& r, const char* cod, double qtd, double valor) {
  r.codRubr = cod;
  r.ideTabRubr = "PADARIA";
  r.qtdRubr = qtd;
  r.fatorRubr = qtd > 0 ? 1 : 0;
  r.vrUnit = qtd > 0 ? valor / qtd : 0;
  r.vrRubr = valor;
}

// Adds one alimony entry of 412.50 to a paid rubric, for the dependant of PreencherEmpregado's
// health plan.
inline void Pensao(esS1210::TRubricasComPensaoItem& r) {
  auto& p = r.penAlim().Add();
  p.cpfBenef = "31846257026";
  p.dtNasctoBenef = Data(2012, 8, 14);
  p.nmBenefic = "Lucas Ferreira Souza";
  p.vlrPensao = 412.50;
}

// Fills the header and the beneficiary and returns the same event for chaining; the beneficiary is
// the baker of PreencherEmpregado, with a dependants' deduction of 379.18.
inline TEvtPgtos& Cabecalho(TEvtPgtos& e) {
  PreencherIdeEvento(e.IdeEvento);
  e.IdeEmpregador = Empregador();
  e.IdeBenef.CpfBenef = "52998224725";
  e.IdeBenef.deps().vrDedDep = 379.18;
  return e;
}

// Appends one payment with its date and type, marked resident in Brazil, and returns it for the
// caller to fill in detail.
inline esS1210::TInfoPgtoItem& Pagamento(TEvtPgtos& e, tpTpPgto tipo, TDateTime data) {
  auto& pg = e.IdeBenef.InfoPgto.Add();
  pg.DtPgto = data;
  pg.TpPgto = tipo;
  pg.IndResBr = tpSimNao::tpSim;
  return pg;
}

// Salary of May paid whole, with alimony, and an advance paid in part.
inline void PagarFolha(TEvtPgtos& e, tpTpPgto tipo, const char* dmDev) {
  // Dated 31 May: the demonstrative named by dmDev is paid in full at net 2350.87, while
  // ADTO-2019-05 is partial, with a receipt number and infoPgtoParc instead of retPagtoTot.
  auto& pg = Pagamento(e, tipo, Data(2019, 5, 31));
  auto& total = pg.detPgtoFl.Add();
  total.perRef = "2019-05";
  total.ideDmDev = dmDev;
  total.indPagtoTt = tpSimNao::tpSim;
  total.vrLiq = 2350.87;
  auto& salario = total.retPagtoTot().Add();
  RubricaPaga(salario, "001", 220, 2500.00);
  Pensao(salario);
  RubricaPaga(total.retPagtoTot().Add(), "401", 0, 275.35);
  auto& parcial = pg.detPgtoFl.Add();
  parcial.perRef = "2019-05";
  parcial.ideDmDev = "ADTO-2019-05";
  parcial.indPagtoTt = tpSimNao::tpNao;
  parcial.vrLiq = 1000.00;
  parcial.nrRecArq = "1.1.0000000001234567890";
  RubricaPaga(parcial.infoPgtoParc().Add(), "002", 0, 1000.00);
}

inline void PagarBeneficio(TEvtPgtos& e) {
  // Partial benefit payment on 30 May for APOS-2019-05 from PreencherBeneficiario; the net and its
  // single rubric are both 2060.38.
  auto& pg = Pagamento(e, tpTpPgto::tpPgtoBenefPrev1207, Data(2019, 5, 30));
  auto& ben = pg.detPgtoBenPr();
  ben.perRef = "2019-05";
  ben.ideDmDev = "APOS-2019-05";
  ben.indPgtoTt = tpSimNao::tpNao;
  ben.vrLiq = 2060.38;
  RubricaPaga(ben.infoPgtoParc().Add(), "5001", 0, 2060.38);
}

inline void PagarFerias(TEvtPgtos& e) {
  // Paid 2 May for 30 days starting 6 May; only rubric 150 carries alimony, and with quantity 30
  // RubricaPaga sets its unit to 2500.00 / 30 ≈ 83.33.
  auto& pg = Pagamento(e, tpTpPgto::tpPgtoFerias, Data(2019, 5, 2));
  auto& fer = pg.detPgtoFer().Add();
  fer.codCateg = 101;
  fer.matricula = "000123";
  fer.dtIniGoz = Data(2019, 5, 6);
  fer.qtDias = 30;
  fer.vrLiq = 2880.14;
  auto& ferias = fer.detRubrFer.Add();
  RubricaPaga(ferias, "150", 30, 2500.00);
  Pensao(ferias);
  RubricaPaga(fer.detRubrFer.Add(), "151", 0, 833.33);
}

inline void PagarAnterior(TEvtPgtos& e) {
  // Payment for an earlier period, given only as two IRRF rows: a monthly base of 1543.20 and the
  // tax of 22.44.
  auto& pg = Pagamento(e, tpTpPgto::tpPgtoCompAnt, Data(2019, 5, 15));
  auto& ant = pg.detPgtoAnt().Add();
  ant.codCateg = 101;
  auto& base = ant.infoPgtoAnt.Add();
  base.tpBcIRRF = tpCodIncIRRF::ciiBasedeCalculoIRRFRemMensal;
  base.vrBcIRRF = 1543.20;
  auto& imposto = ant.infoPgtoAnt.Add();
  imposto.tpBcIRRF = tpCodIncIRRF::ciiValorIRRFRemMensal;
  imposto.vrBcIRRF = 22.44;
}

// A salary paid into an account abroad.
inline void PagarNoExterior(TEvtPgtos& e) {
  PagarFolha(e, tpTpPgto::tpPgtoRemun1200, "FOLHA-2019-05");
  // Relies on PagarFolha having just added one payment, which is now the last item at Count() - 1.
  auto& pg = e.IdeBenef.InfoPgto.Items(e.IdeBenef.InfoPgto.Count() - 1);
  pg.IndResBr = tpSimNao::tpNao;
  // Country code, NIF indicator and number, then the foreign address fields in the aggregate's
  // order.
  pg.IdePgtoExt.idePais = {"063", tpIndNIF::infBeneficiaNIF, "20-12345678-9"};
  pg.IdePgtoExt.endExt = {"Avenida Corrientes", "1234",         "Piso 5",
                          "San Nicolás",        "Buenos Aires", "C1043AAZ"};
}

inline void NotaFiscal(TNfsColecao& nfs, const char* serie, const char* numero, double bruto) {
  auto& nf = nfs.Add();
  nf.serie = serie;
  nf.nrDocto = numero;
  nf.dtEmisNF = Data(2019, 5, 17);
  nf.vlrBruto = bruto;
  nf.vrCPDescPR = bruto * 0.012;
  nf.vrRatDescPR = bruto * 0.001;
  nf.vrSenarDesc = bruto * 0.002;
}

// A dairy buying milk from two family farmers and from a rural company.
inline void PreencherAquisicao(TEvtAqProd& e) {
  PreencherIdeEvento(e.IdeEvento);
  e.IdeEmpregador = Empregador();
  auto& estab = e.InfoAquisProd.IdeEstabAdquir;
  estab.tpInscAdq = tpTpInsc::tiCNPJ;
  estab.nrInscAdq = kCnpjEmpregador;

  auto& pf = estab.TpAquis.Add();
  pf.indAquis = tpIdAquis::iaAquiProducaoProdutorRuralPessoaFisSegEspGeral;
  // vlrTotAquis equals the two producers' gross below: 11250.40 + 7500.00 = 18750.40.
  pf.vlrTotAquis = 18750.40;
  const struct {
    const char* cpf;
    double valor;
  } produtores[] = {{"12345678909", 11250.40}, {"31846257026", 7500.00}};
  // Each producer's deductions use NotaFiscal's rates and get one invoice, series 1, number
  // 000451, for the whole gross.
  for (const auto& p : produtores) {
    auto& prod = pf.IdeProdutor.Add();
    prod.tpInscProd = tpTpInsc::tiCPF;
    prod.nrInscProd = p.cpf;
    prod.vlrBruto = p.valor;
    prod.vrCPDescPR = p.valor * 0.012;
    prod.vrRatDescPR = p.valor * 0.001;
    prod.vrSenarDesc = p.valor * 0.002;
    prod.IndOpcCP = TpIndOpcCP::icpComercializacao;
    NotaFiscal(prod.Nfs, "1", "000451", p.valor);
  }
  // Only the second producer gets a lawsuit; Items(1) needs the loop above to have added both.
  auto& proc = pf.IdeProdutor.Items(1).InfoProcJud.Add();
  proc.nrProcJud = "50007891220184047100";
  proc.codSusp = 3;
  proc.vrCPNRet = 90.00;
  proc.vrRatNRet = 7.50;
  proc.vrSenarNRet = 15.00;

  // Second acquisition type, one CPF producer and no invoice; its deductions are written out, but
  // equal NotaFiscal's rates on 4200.00: 50.40, 4.20 and 8.40.
  auto& pj = estab.TpAquis.Add();
  pj.indAquis = tpIdAquis::iaAquiProducaoProdutorRuralPessoaFisSegEspGeralEntPAA;
  pj.vlrTotAquis = 4200.00;
  auto& coop = pj.IdeProdutor.Add();
  coop.tpInscProd = tpTpInsc::tiCPF;
  coop.nrInscProd = "70421983604";
  coop.vlrBruto = 4200.00;
  coop.vrCPDescPR = 50.40;
  coop.vrRatDescPR = 4.20;
  coop.vrSenarDesc = 8.40;
  coop.IndOpcCP = TpIndOpcCP::icpFolhaPagamento;
}

// A farmer selling coffee to a trading company and at the farm gate, with a
// lawsuit suspending the contribution on the company's sales.
inline void PreencherComercializacao(TEvtComProd& e) {
  PreencherIdeEvento(e.IdeEvento);
  e.IdeEmpregador = Empregador();
  auto& estab = e.InfoComProd.IdeEstabel;
  // Same digits as kCnpjFilial, written out instead of using the constant.
  estab.nrInscEstabRural = "45678912000236";
  auto& pj = estab.TpComerc.Add();
  pj.indComerc = tpIndComerc::icComProdPorProdRuralPFSegEspVendasPJOuIntermPF;
  pj.vrTotCom = 36400.00;
  auto& trading = pj.IdeAdquir.Add();
  trading.tpInsc = tpTpInsc::tiCNPJ;
  trading.nrInsc = "07321844000183";
  trading.vrComerc = 36400.00;
  // The two invoices, 20000.00 + 16400.00, sum to the 36400.00 given as both vrComerc and
  // vrTotCom.
  NotaFiscal(trading.nfs(), "2", "001877", 20000.00);
  NotaFiscal(trading.nfs(), "2", "001902", 16400.00);
  // The suspended amounts follow the invoice rates on 36400.00: 1.2 % is 436.80 and 0.1 % is
  // 36.40.
  auto& proc = pj.InfoProcJud.Add();
  proc.tpProc = tpTpProc::tpJudicial;
  proc.nrProcJud = "00098765420174036102";
  proc.codSusp = 1;
  proc.vrCPSusp = 436.80;
  proc.vrRatSusp = 36.40;

  // Second sale type, to one CPF buyer for 1850.00, with no invoices.
  auto& varejo = estab.TpComerc.Add();
  varejo.indComerc = tpIndComerc::icComProdPorProdIsenta;
  varejo.vrTotCom = 1850.00;
  auto& feirante = varejo.IdeAdquir.Add();
  feirante.tpInsc = tpTpInsc::tiCPF;
  feirante.nrInsc = "86193540270";
  feirante.vrComerc = 1850.00;
}

inline void PreencherAvulsos(TEvtContratAvNP& e) {
  PreencherIdeEvento(e.IdeEvento);
  e.IdeEmpregador = Empregador();
  // Two rows that differ only in lotação.
  for (const char* lotacao : {"CARGA-DESCARGA", "ARMAZEM"}) {
    auto& r = e.remunAvNp.Add();
    r.tpInsc = tpTpInsc::tiCNPJ;
    r.nrInsc = kCnpjEmpregador;
    r.codLotacao = lotacao;
    r.vrBcCp00 = 8420.00;
    r.vrBcCp15 = 0;
    r.vrBcCp20 = 0;
    r.vrBcCp25 = 0;
    r.vrBcCp13 = 701.67;
    // vrBcFgts is vrBcCp00 plus vrBcCp13, 8420.00 + 701.67 = 9121.67, and vrDescCP is 10 % of
    // 8420.00.
    r.vrBcFgts = 9121.67;
    r.vrDescCP = 842.00;
  }
}

inline void PreencherComplementares(TEvtInfoComplPer& e) {
  PreencherIdeEvento(e.IdeEvento);
  e.IdeEmpregador = Empregador();
  // Partial substitution with reduction 37.5, one port-operator CNPJ, and the monthly and
  // 13th-salary factors of concurrent activity.
  e.InfoSubstPatr().indSubstPatr = tpIndSubstPatrOpPort::spParcialmenteSubstituida;
  e.InfoSubstPatr().percRedContrib = 37.5;
  e.InfoSubstPatrOpPort().Add().cnpjOpPortuario = "99887766000105";
  e.InfoAtivConcom().fatorMes = 62.5;
  e.InfoAtivConcom().fator13 = 58.33;
}

inline TIdeRespInf Responsavel() {
  // Aggregate of name, CPF, phone and e-mail in declaration order, shared by the
  // contingency-totals and closing events.
  return {"Marta Regina Albuquerque", "12345678909", "1133224455", "dp@paoquente.com.br"};
}

inline void PreencherTotConting(TEvtTotConting& e) {
  // Only the header, the employer and the responsible person are filled.
  PreencherIdeEvento(e.IdeEvento);
  e.IdeEmpregador = Empregador();
  e.IdeRespInf = Responsavel();
}

inline void PreencherReabertura(TEvtReabreEvPer& e) {
  // Does not call PreencherIdeEvento: it sets the same fields except indRetif, and the period is
  // April instead of May.
  e.IdeEvento.IndApuracao = tpIndApuracao::iapuMensal;
  e.IdeEvento.perApur = "2019-04";
  e.IdeEvento.TpAmb = TpTpAmb::taProducaoRestrita;
  e.IdeEvento.ProcEmi = TpProcEmi::peAplicEmpregador;
  e.IdeEvento.VerProc = "KVeSocial 1.0";
  e.IdeEmpregador = Empregador();
}

inline void PreencherFechamento(TEvtFechaEvPer& e) {
  PreencherIdeEvento(e.IdeEvento);
  e.IdeEmpregador = Empregador();
  e.IdeRespInf = Responsavel();
  auto& f = e.InfoFech;
  // Remuneration and payments are declared for the period; the four other event kinds are not.
  f.evtRemun = tpSimNao::tpSim;
  f.evtPgtos = tpSimNao::tpSim;
  f.evtAqProd = tpSimNao::tpNao;
  f.evtComProd = tpSimNao::tpNao;
  f.evtContratAvNP = tpSimNao::tpNao;
  f.evtInfoComplPer = tpSimNao::tpNao;
  f.compSemMovto = "2019-01";  // not written: the period has movement
}

inline void PreencherFechamentoSemMovimento(TEvtFechaEvPer& e) {
  // The same closing with all six flags tpNao; compSemMovto keeps the 2019-01 set by
  // PreencherFechamento.
  PreencherFechamento(e);
  e.InfoFech.evtRemun = tpSimNao::tpNao;
  e.InfoFech.evtPgtos = tpSimNao::tpNao;
}

inline void PreencherContribSind(TEvtContrSindPatr& e) {
  // March 2019 through the perApur argument; both contributions go to one union CNPJ, a syndical
  // one of 1284.66 and an assistance one of 350.00.
  PreencherIdeEvento(e.IdeEvento, "2019-03");
  e.IdeEmpregador = Empregador();
  const struct {
    const char* cnpj;
    tpTpContribSind tipo;
    double valor;
  } contribuicoes[] = {{"11222333000181", tpTpContribSind::csContribSindical, 1284.66},
                       {"11222333000181", tpTpContribSind::csContribAssistencial, 350.00}};
  for (const auto& c : contribuicoes) {
    auto& item = e.ContribSind.Add();
    item.cnpjSindic = c.cnpj;
    item.tpContribSind = c.tipo;
    item.vlrContribSind = c.valor;
  }
}

}  // namespace periodicos_teste
