/*
 * Fills eSocial table events with fixed data for tests. Each filler first calls PreencherComum
 * with its own sequence number (1 for S-1000 up to 11 for S-1080) and a fixed clock. It then sets
 * the validity through PreencherValidade and fills the data group. Variant fillers call a base
 * filler first and then overwrite fields, so anything they leave untouched keeps the base value.
 */
#pragma once
// Realistic employer and table events for tests: a clothing manufacturer
// from São Paulo (CNPJ 11.222.333/0001-81) registering its tables. Each
// Preencher* fills an event for one operation; the data groups are filled
// for every operation, so an exclusion shows that only the identification
// is written.

#include <string>

#include "esocial/events/s1000_info_empregador.h"
#include "esocial/events/s1005_tab_estab.h"
#include "esocial/events/s1010_tab_rubrica.h"
#include "esocial/events/s1020_tab_lotacao.h"
#include "esocial/events/s1030_tab_cargo.h"
#include "esocial/events/s1035_tab_carreira.h"
#include "esocial/events/s1040_tab_funcao.h"
#include "esocial/events/s1050_tab_hor_tur.h"
#include "esocial/events/s1060_tab_ambiente.h"
#include "esocial/events/s1070_tab_processo.h"
#include "esocial/events/s1080_tab_oper_port.h"

namespace tabelas_teste {

// The operations of a table event; an alteration with or without a new
// validity period.
enum class Operacao { Inclusao, Alteracao, AlteracaoNovaValidade, Exclusao };

// An empty string is returned only for a value outside the four enumerators.
inline const char* NomeOperacao(Operacao op) {
  switch (op) {
    case Operacao::Inclusao:
      return "inclusao";
    case Operacao::Alteracao:
      return "alteracao";
    case Operacao::AlteracaoNovaValidade:
      return "alteracao_novaValidade";
    case Operacao::Exclusao:
      return "exclusao";
  }
  return "";
}

// Arguments are year, month and day, e.g. Data(2019, 2, 15).
inline TDateTime Data(int a, int m, int d) {
  return TDateTime::FromDate(a, m, d);
}

// 05/03/2019 14:07:09.
inline TDateTime Emissao() {
  return TDateTime::FromDateTime(2019, 3, 5, 14, 7, 9, 0);
}

// The part every table event shares: operation, identification, a fixed
// emission time and sequence so Ids repeat.
inline void PreencherComum(TeSocialEventoTabela& evento, Operacao op, int sequencial) {
  // Both kinds of alteration map to mlAlteracao; only PreencherValidade tells them apart, by
  // filling novaValidade.
  evento.ModoLancamento = op == Operacao::Inclusao   ? TModoLancamento::mlInclusao
                          : op == Operacao::Exclusao ? TModoLancamento::mlExclusao
                                                     : TModoLancamento::mlAlteracao;
  // The number differs per event kind, so two kinds filled at the same fixed time still get
  // different Ids.
  evento.Sequencial = sequencial;
  // The event asks this clock for its emission time, so every run sees 05/03/2019 14:07:09.
  evento.Relogio = [] { return Emissao(); };
  evento.ideEvento.TpAmb = TpTpAmb::taProducaoRestrita;
  evento.ideEvento.ProcEmi = TpProcEmi::peAplicEmpregador;
  evento.ideEvento.VerProc = "1.0";
  evento.ideEmpregador.TpInsc = tpTpInsc::tiCNPJ;
  evento.ideEmpregador.NrInsc = "11222333000181";
}

// Sets the validity period; for an alteration with a new validity, also
// novaValidade (reading it is what makes it written).
template <class Ide>
void PreencherValidade(Ide& ide, Operacao op, auto novaValidade) {
  // Validity periods use "YYYY-MM".
  ide.iniValid = "2019-01";
  if (op == Operacao::AlteracaoNovaValidade) {
    // The accessor is passed as a lambda because the info types spell it differently (NovaValidade
    // or novaValidade). It is called only for an alteration with a new validity.
    TIdePeriodo& nova = novaValidade();
    nova.IniValid = "2020-01";
    nova.FimValid = "2020-12";
  }
}

// What every employer below has in common.
inline void PreencherEmpregador(TevtInfoEmpregador& e, Operacao op) {
  // Sequence 1 is shared by all three employer variants.
  PreencherComum(e, op, 1);
  TInfoEmpregador& info = e.infoEmpregador;
  info.idePeriodo.IniValid = "2019-01";
  // S-1000 sets only the start of the new validity; PreencherValidade also sets an end (2020-12)
  // for the other tables.
  if (op == Operacao::AlteracaoNovaValidade) info.novaValidade().IniValid = "2020-01";
  TInfoCadastro& cad = info.infoCadastro();
  cad.NmRazao = "Confecções Santa Clara Ltda";
  cad.ClassTrib = TpClassTrib::ct99;
  cad.NatJurid = "2062";
  cad.IndCoop = TpIndCoop::icNaoecooperativa;
  cad.IndConstr = TpIndConstr::iconNaoeConstrutora;
  cad.IndDesFolha = TpIndDesFolha::idfEmpresaenquadradanosArt7_9;
  cad.IndOptRegEletron = TpIndOptRegEletron::iorNaooptou;
  cad.IndEntEd = tpSimNao::tpNao;
  cad.IndEtt = tpSimNao::tpNao;
  // The contact is assigned by a brace list, so its values follow the member order of its type.
  cad.Contato = {"Mariana Souza Lima", "52998224725", "1133224455", "11987654321",
                 "rh@santaclara.com.br"};
  // Add appends a software house and returns it, so it is filled in place.
  auto& sh = cad.SoftwareHouse.Add();
  sh.CnpjSoftHouse = "08765432000103";
  sh.NmRazao = "KV Sistemas Contábeis Ltda";
  sh.NmCont = "Paulo Henrique Alves";
  sh.Telefone = "1140028922";
  sh.email = "suporte@kvsistemas.com.br";
}

// A private company in general (class 99) with its software house.
inline void PreencherS1000(TevtInfoEmpregador& e, Operacao op) {
  PreencherEmpregador(e, op);
  // Only this filler and the public-body variant built on it set the legal-entity situation.
  e.infoEmpregador.infoCadastro().InfoComplementares.SituacaoPJ().IndSitPJ =
      tpIndSitPJ::isPJSitNormal;
}

// A rural producer who is a natural person (class 21) and chose to
// contribute on the payroll.
inline void PreencherS1000ProdutorRural(TevtInfoEmpregador& e, Operacao op) {
  // This starts from the common employer data, not from PreencherS1000, so no legal-entity
  // situation is set. It then switches the registration to a CPF.
  PreencherEmpregador(e, op);
  e.ideEmpregador.TpInsc = tpTpInsc::tiCPF;
  e.ideEmpregador.NrInsc = "12345678909";
  TInfoCadastro& cad = e.infoEmpregador.infoCadastro();
  cad.NmRazao = "José Carlos Pereira";
  cad.ClassTrib = TpClassTrib::ct21;
  cad.IndDesFolha = TpIndDesFolha::idfNaoAplicavel;
  cad.IndOpcCP = TpIndOpcCP::icpFolhaPagamento;
  // The natural-person situation takes the place of the legal-entity one.
  cad.InfoComplementares.SituacaoPF().IndSitPF = tpIndSitPF::isPFSitNormal;
}

// A municipality (class 85): public-body data, federative entity and no
// software house of its own; plus an exemption certificate and an
// international agreement to cover those groups.
inline void PreencherS1000OrgaoPublico(TevtInfoEmpregador& e, Operacao op) {
  // This starts from PreencherS1000, so everything it sets, the software house included, stays
  // unless overwritten below.
  PreencherS1000(e, op);
  e.ideEmpregador.NrInsc = "46395000000139";
  TInfoCadastro& cad = e.infoEmpregador.infoCadastro();
  cad.NmRazao = "Prefeitura Municipal de Campinas";
  cad.ClassTrib = TpClassTrib::ct85;
  cad.NatJurid = "1244";
  cad.IndDesFolha = TpIndDesFolha::idfNaoAplicavel;
  TDadosIsencao& isencao = cad.DadosIsencao();
  isencao.IdeMinLei = "Ministério do Desenvolvimento Social";
  isencao.NrCertif = "71000.012345/2017-11";
  isencao.DtEmisCertif = Data(2017, 6, 1);
  isencao.DtVencCertif = Data(2020, 5, 31);
  isencao.NrProtRenov = "71000.054321/2020-01";
  isencao.DtProtRenov = Data(2020, 3, 2);
  isencao.DtDou = Data(2017, 6, 12);
  isencao.PagDou = "45";
  cad.InfoOp.nrSiafi = "985410";
  // The brace list follows the member order of infoEFR's type.
  cad.InfoOp.infoEFR = {tpSimNao::tpNao, "00394460000141"};
  TInfoEnte& ente = cad.InfoOp.infoEnte;
  ente.nmEnte = "Município de Campinas";
  ente.uf = tpuf::ufSP;
  ente.codMunic = 3509502;
  ente.indRPPS = tpSimNao::tpSim;
  ente.subteto = tpIdeSubteto::isExecutivo;
  ente.vrSubteto = 24117.62;
  cad.InfoOrgInternacional().IndAcordoIsenMulta = tpIndAcordoIsencaoMulta::iaiSemacordo;
}

// The head office's factory, with a FAP lawsuit and apprentice and
// disabled-worker quotas.
inline void PreencherS1005(TEvtTabEstab& e, Operacao op) {
  // Sequence 2.
  PreencherComum(e, op, 2);
  esS1005::TInfoEstab& info = e.infoEstab;
  info.IdeEstab.tpInsc = tpTpInsc::tiCNPJ;
  info.IdeEstab.nrInsc = "11222333000262";
  // S-1005 spells its accessor NovaValidade.
  PreencherValidade(info.IdeEstab, op, [&]() -> TIdePeriodo& { return info.NovaValidade(); });
  TDadosEstab& dados = info.DadosEstab();
  dados.cnaePrep = "1412601";
  dados.aliqGilrat.AliqRat = tpAliqRat::arat2;
  dados.aliqGilrat.Fap = 1.0243;
  // 2 (arat2) × 1.0243 (FAP) = 2.0486, the adjusted rate.
  dados.aliqGilrat.AliqRatAjust = 2.0486;
  TProcAdmJudFap& fap = dados.aliqGilrat.ProcAdmJudFap();
  fap.tpProc = tpTpProc::tpJudicial;
  fap.nrProc = "50012345620194036100";
  fap.codSusp = "1234567";
  dados.infoTrab.regPt = tpRegPt::rpEletronico;
  TInfoApr& apr = dados.infoTrab.infoApr;
  apr.contApr = tpContApr::caObrigado;
  apr.contEntEd = tpSimNao::tpSim;
  // The new entity item is filled through the reference that Add returns.
  apr.infoEntEduc.Add().nrInsc = "33445566000186";
  dados.infoTrab.infoPCD().contPCD = tpContPCD::cpcdObrigado;
}

inline void PreencherS1010(TEvtTabRubrica& e, Operacao op) {
  // Sequence 3.
  PreencherComum(e, op, 3);
  TInfoRubrica& info = e.InfoRubrica;
  info.ideRubrica.CodRubr = "1001";
  info.ideRubrica.ideTabRubr = "KV01";
  PreencherValidade(info.ideRubrica, op, [&]() -> TIdePeriodo& { return info.novaValidade(); });
  TDadosRubrica& dados = info.DadosRubrica();
  dados.dscRubr = "Salário mensal";
  dados.natRubr = 1000;
  dados.tpRubr = tpTpRubr::tpVencimento;
  dados.codIncCP = tpCodIncCP::cicBasedeCalculodoSalariodeContribuicaoMensal;
  dados.codIncIRRF = tpCodIncIRRF::ciiBasedeCalculoIRRFRemMensal;
  dados.codIncFGTS = tpCodIncFGTS::cdfBasedeCalculoFGTS;
  dados.codIncSIND = tpCodIncSIND::cisBasedecalculo;
  dados.observacao = "Salário base da convenção coletiva dos trabalhadores do vestuário";
  auto& cp = dados.IdeProcessoCP().Add();
  cp.tpProc = tpTpProc::tpJudicial;
  cp.nrProc = "00012345620194036100";
  cp.ExtDecisao = tpExtDecisao::edContribPatronais;
  cp.codSusp = "1";
  // The IRRF process item is assigned whole by a brace list, in its type's member order.
  dados.IdeProcessoIRRF().Add() = {"50012345620194036100", "2"};
  dados.IdeProcessoFGTS().Add().nrProc = "50098765420184036100";
  dados.IdeProcessoSIND().Add().nrProc = "10045678920174036100";
}

// The manufacturer's own section (tpLotacao 01), with a lawsuit on the
// contribution to a third-party entity.
inline void PreencherS1020(TevtTabLotacao& e, Operacao op) {
  // Sequence 4.
  PreencherComum(e, op, 4);
  TInfoLotacao& info = e.infoLotacao;
  info.ideLotacao.codLotacao = "LOT-FABRICA";
  PreencherValidade(info.ideLotacao, op, [&]() -> TIdePeriodo& { return info.novaValidade(); });
  TDadosLotacao& dados = info.dadosLotacao();
  dados.tpLotacao = "01";
  dados.fPasLotacao.Fpas = "507";
  dados.fPasLotacao.codTercs = "0079";
  dados.fPasLotacao.codTercsSusp = "0064";
  auto& proc = dados.fPasLotacao.infoProcJudTerceiros().procJudTerceiro.Add();
  proc.codTerc = "0064";
  // nrProcJud() returns a reference, and the assignment goes through it.
  proc.nrProcJud() = "00012345620194036100";
  proc.codSusp = "12345678901234";
}

// A construction work contracted in part (tpLotacao 04): the work's CNO
// and the contracting and owning companies.
inline void PreencherS1020ObraParcial(TevtTabLotacao& e, Operacao op) {
  // This starts from the factory section, so its FPAS, third-party codes and lawsuit remain; only
  // the code, the type and the CNO data change.
  PreencherS1020(e, op);
  // The reference is taken after PreencherS1020 has filled the group, so the writes below change
  // those values.
  TDadosLotacao& dados = e.infoLotacao.dadosLotacao();
  e.infoLotacao.ideLotacao.codLotacao = "OBRA-0042";
  dados.tpLotacao = "04";
  dados.tpInsc = tpTpInsc::tiCNO;
  dados.nrInsc = "900123456789";
  dados.infoEmprParcial = {TptpInscContratante::icCNPJ, "55667788000186", TpTpInscProp::tpCNPJ,
                           "99887766000105"};
}

inline void PreencherS1030(TEvtTabCargo& e, Operacao op) {
  // Sequence 5.
  PreencherComum(e, op, 5);
  TInfoCargo& info = e.InfoCargo;
  info.IdeCargo.CodCargo = "COSTUREIRA";
  PreencherValidade(info.IdeCargo, op, [&]() -> TIdePeriodo& { return info.NovaValidade(); });
  info.DadosCargo().nmCargo = "Costureira de máquina reta e overloque";
  info.DadosCargo().codCBO = "763210";
}

// A public position created by municipal law.
inline void PreencherS1030Publico(TEvtTabCargo& e, Operacao op) {
  // This starts from the seamstress position, and then the code, name, CBO and the public-position
  // group are replaced or added.
  PreencherS1030(e, op);
  e.InfoCargo.IdeCargo.CodCargo = "PROF-EF";
  TDadosCargo& dados = e.InfoCargo.DadosCargo();
  dados.nmCargo = "Professor de ensino fundamental";
  dados.codCBO = "231205";
  TCargoPublico& publico = dados.cargoPublico();
  publico.acumCargo = tpAcumCargo::acProfessor;
  publico.contagemEsp = tpContagemEsp::ceProfInfantilFundamentalMedio;
  publico.dedicExcl = tpSimNao::tpNao;
  // The law is given by a brace list: number, date and situation.
  publico.leiCargo = {"4321/2015", Data(2015, 3, 10), tpSitCargo::scCriacao};
}

inline void PreencherS1035(TEvtTabCarreira& e, Operacao op) {
  // Sequence 6.
  PreencherComum(e, op, 6);
  TInfoCarreira& info = e.InfoCarreira;
  info.ideCarreira.codCarreira = "MAGISTERIO";
  PreencherValidade(info.ideCarreira, op, [&]() -> TIdePeriodo& { return info.NovaValidade(); });
  // The brace list follows the member order of dadosCarreira's type.
  info.dadosCarreira = {"Magistério público municipal", "1234/2010", Data(2010, 5, 20),
                        tpSitCargo::scReestruturacao};
}

inline void PreencherS1040(TEvtTabFuncao& e, Operacao op) {
  // Sequence 7.
  PreencherComum(e, op, 7);
  TInfoFuncao& info = e.InfoFuncao;
  info.IdeFuncao.codFuncao = "CHEFE-CORTE";
  PreencherValidade(info.IdeFuncao, op, [&]() -> TIdePeriodo& { return info.NovaValidade(); });
  info.DadosFuncao() = {"Chefe do setor de corte", "760305"};
}

// 08:00 to 17:48 with a fixed lunch hour and a variable coffee break.
inline void PreencherS1050(TEvtTabHorTur& e, Operacao op) {
  // Sequence 8.
  PreencherComum(e, op, 8);
  TInfoHorContratual& info = e.InfoHorContratual;
  info.ideHorContratual.codHorContrat = "COM-0800";
  PreencherValidade(info.ideHorContratual, op,
                    [&]() -> TIdePeriodo& { return info.novaValidade(); });
  TDadosHorContratual& dados = info.dadosHorContratual();
  dados.hrEntr = "0800";
  dados.hrSaida = "1748";
  // 08:00 to 17:48 is 588 minutes; minus the 60-minute lunch that gives 528. The 15-minute break
  // is not deducted.
  dados.durJornada = 528;
  dados.perHorFlexivel = tpSimNao::tpNao;
  // A fixed 60-minute interval from 12:00 to 13:00.
  dados.horarioIntervalo.Add() = {tpTpIntervalo::tinHorarioFixo, 60, "1200", "1300"};
  // A variable break has no set start or end, so both times are empty.
  dados.horarioIntervalo.Add() = {tpTpIntervalo::tinHorarioVariavel, 15, "", ""};
}

inline void PreencherS1060(TEvtTabAmbiente& e, Operacao op) {
  // Sequence 9.
  PreencherComum(e, op, 9);
  TInfoAmbiente& info = e.infoAmbiente;
  info.ideAmbiente.codAmb = "CORTE-01";
  PreencherValidade(info.ideAmbiente, op, [&]() -> TIdePeriodo& { return info.novaValidade(); });
  TDadosAmbiente& dados = info.dadosAmbiente();
  dados.dscAmb = "Galpão de corte de tecidos com mesas de corte e serras de fita";
  dados.localAmb = tpLocalAmb::laEstabProprioEmpregador;
  dados.tpInsc = tpTpInscAmbTab::atCNPJ;
  dados.nrInsc = "11222333000262";
  // Two risk factors are added as separate items.
  dados.fatorRisco.Add().codFatRis = "02.01.001";
  dados.fatorRisco.Add().codFatRis = "05.01.001";
}

// A writ of mandamus against a contribution, with a suspension.
inline void PreencherS1070(TEvtTabProcesso& e, Operacao op) {
  // Sequence 10.
  PreencherComum(e, op, 10);
  TInfoProcesso& info = e.InfoProcesso;
  info.ideProcesso.tpProc = tpTpProc::tpJudicial;
  info.ideProcesso.nrProc = "00012345620194036100";
  PreencherValidade(info.ideProcesso, op, [&]() -> TIdePeriodo& { return info.novaValidade(); });
  TDadosProc& dados = info.dadosProc();
  dados.indAutoria = tpindAutoria::iaProprioContribuinte;
  dados.indMatProc = tpIndMatProc::impTributaria;
  dados.observacao = "Mandado de segurança contra a contribuição ao salário-educação";
  // The court data is assigned by a brace list in its type's member order.
  dados.DadosProcJud() = {"SP", 3550308, "12"};
  // The new suspension item is filled through the reference that Add returns.
  auto& susp = dados.infoSusp().Add();
  susp.codSusp = "12345678901234";
  susp.indSusp = tpIndSusp::siLiminarMandadoSeguranca;
  susp.dtDecisao = Data(2019, 2, 15);
  susp.indDeposito = tpSimNao::tpNao;
}

inline void PreencherS1080(TEvtTabOperPort& e, Operacao op) {
  // Sequence 11.
  PreencherComum(e, op, 11);
  TInfoOperPortuario& info = e.InfoOperPortuario;
  info.ideOperPortuario.cnpjOpPortuario = "55667788000186";
  PreencherValidade(info.ideOperPortuario, op,
                    [&]() -> TIdePeriodo& { return info.novaValidade(); });
  // 3 (arat3) × 1.05 (FAP) = 3.15, the adjusted rate.
  info.dadosOperPortuario() = {tpAliqRat::arat3, 1.05, 3.15};
}

}  // namespace tabelas_teste
