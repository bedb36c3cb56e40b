// Writers of the worker and bond groups of the admission, registration
// change, contract change and worker-without-bond events.

#include "esocial/core/evento.h"
#include "esocial/core/evento_grupos_util.h"
#include "foundation/util/text_utils.h"

using namespace evento_grupos;

void TeSocialEvento::GerarTrabalhador(const TTrabalhador& pTrabalhador,
                                      const std::string& GroupName, int CodCateg, int Tipo) {
  // Opens the group here and closes it with "/" + GroupName at the end, so every early path below
  // must still reach the closing call.
  FGerador.wGrupo(GroupName);
  if (GroupName == "trabalhador")
    FGerador.wCampo(tcStr, "", "cpfTrab", 11, 11, 1, pTrabalhador.CpfTrab);
  // The sixth argument, which every other field fills with a literal 1 or 0, is computed from the
  // category code here, so nisTrab is the only field whose treatment depends on CodCateg.
  FGerador.wCampo(tcStr, "", "nisTrab", 1, 11, OcorrenciaNis(CodCateg), pTrabalhador.NisTrab);
  FGerador.wCampo(tcStr, "", "nmTrab", 1, 70, 1, pTrabalhador.NmTrab);
  FGerador.wCampo(tcStr, "", "sexo", 1, 1, 1, pTrabalhador.Sexo);
  FGerador.wCampo(tcStr, "", "racaCor", 1, 1, 1, pTrabalhador.RacaCor);
  // estCiv is written only for codes 1 through 5; a zero (unset) or out-of-range code such as 6
  // omits the element entirely instead of sending it.
  if (pTrabalhador.EstCiv >= 1 && pTrabalhador.EstCiv <= 5)
    FGerador.wCampo(tcStr, "", "estCiv", 1, 1, 0, pTrabalhador.EstCiv);
  FGerador.wCampo(tcStr, "", "grauInstr", 2, 2, 1, pTrabalhador.GrauInstr);
  // indPriEmpr is emitted only when Tipo is exactly 2; for Tipo 1 or 3 the IndPriEmpr value is
  // ignored.
  if (Tipo == 2)
    FGerador.wCampo(tcStr, "", "indPriEmpr", 1, 1, 0, SimNaoToText(pTrabalhador.IndPriEmpr));
  FGerador.wCampo(tcStr, "", "nmSoc", 1, 70, 0, pTrabalhador.nmSoc);
  // dadosTrabalhador carries the birth data from layout 2.4.02 on.
  if (GroupName != "dadosTrabalhador" || VersaoDF() >= TVersaoeSocial::ve02_04_02)
    GerarNascimento(pTrabalhador.Nascimento, "nascimento");
  GerarDocumentos(pTrabalhador.Documentos);
  // ExtrangeiroSN decides which one of the two address forms is written; the other branch of
  // Endereco is ignored even if filled.
  GerarEndereco(pTrabalhador.Endereco, pTrabalhador.ExtrangeiroSN);
  GerarTrabEstrangeiro(pTrabalhador.TrabEstrangeiro);
  // Tipo is forwarded so infoDeficiencia can drop infoCota when Tipo is 3.
  GerarInfoDeficiencia(pTrabalhador.InfoDeficiencia, Tipo);
  GerarDependente(pTrabalhador.Dependente);
  // Only Tipo 1 and 2 may carry aposentadoria; for Tipo 3 the Aposentadoria data is skipped even
  // when TrabAposent is tpSim.
  if (Tipo == 1 || Tipo == 2) GerarAposentadoria(pTrabalhador.Aposentadoria);
  GerarContato(pTrabalhador.Contato);
  FGerador.wGrupo("/" + GroupName);
}

// Writes the birth group under the caller's tag name; dtNascto and both country fields are always
// written, while codMunic is left out when it is 0.
void TeSocialEvento::GerarNascimento(const TNascimento& pNasc, const std::string& GroupName) {
  FGerador.wGrupo(GroupName);
  FGerador.wCampo(tcDat, "", "dtNascto", 10, 10, 1, pNasc.dtNascto);
  if (pNasc.codMunic != 0) FGerador.wCampo(tcStr, "", "codMunic", 1, 7, 0, pNasc.codMunic);
  FGerador.wCampo(tcStr, "", "uf", 2, 2, 0, pNasc.UF);
  FGerador.wCampo(tcStr, "", "paisNascto", 1, 3, 1, pNasc.PaisNascto);
  FGerador.wCampo(tcStr, "", "paisNac", 1, 3, 1, pNasc.PaisNac);
  FGerador.wCampo(tcStr, "", "nmMae", 1, 70, 0, pNasc.NmMae);
  FGerador.wCampo(tcStr, "", "nmPai", 1, 70, 0, pNasc.NmPai);
  FGerador.wGrupo("/" + GroupName);
}

// The documentos wrapper is always written. Each document writer below checks its own number field
// and returns early when it is empty, so an empty TDocumentos yields an empty documentos group.
void TeSocialEvento::GerarDocumentos(const TDocumentos& pDocumentos) {
  FGerador.wGrupo("documentos");
  GerarCTPS(pDocumentos.CTPS);
  GerarRIC(pDocumentos.RIC);
  GerarRG(pDocumentos.RG);
  GerarRNE(pDocumentos.RNE);
  GerarOC(pDocumentos.OC);
  GerarCNH(pDocumentos.CNH);
  FGerador.wGrupo("/documentos");
}

// An empty CTPS number suppresses the whole CTPS group, even if series or state are filled.
void TeSocialEvento::GerarCTPS(const TCTPS& pCTPS) {
  if (pCTPS.NrCtps.empty()) return;
  FGerador.wGrupo("CTPS");
  FGerador.wCampo(tcStr, "", "nrCtps", 1, 11, 1, pCTPS.NrCtps);
  FGerador.wCampo(tcStr, "", "serieCtps", 1, 5, 1, pCTPS.SerieCtps);
  FGerador.wCampo(tcStr, "", "ufCtps", 2, 2, 1, pCTPS.UfCtps);
  FGerador.wGrupo("/CTPS");
}

// An empty NrRic drops the group; organ and issue date are not checked on their own.
void TeSocialEvento::GerarRIC(const TRIC& pRic) {
  if (pRic.NrRic.empty()) return;
  FGerador.wGrupo("RIC");
  FGerador.wCampo(tcStr, "", "nrRic", 1, 14, 1, pRic.NrRic);
  FGerador.wCampo(tcStr, "", "orgaoEmissor", 1, 20, 1, pRic.OrgaoEmissor);
  FGerador.wCampo(tcDat, "", "dtExped", 10, 10, 0, pRic.DtExped);
  FGerador.wGrupo("/RIC");
}

// Same gate as RIC: the RG group exists only when NrRg has text.
void TeSocialEvento::GerarRG(const TRG& pRg) {
  if (pRg.NrRg.empty()) return;
  FGerador.wGrupo("RG");
  FGerador.wCampo(tcStr, "", "nrRg", 1, 14, 1, pRg.NrRg);
  FGerador.wCampo(tcStr, "", "orgaoEmissor", 1, 20, 1, pRg.OrgaoEmissor);
  FGerador.wCampo(tcDat, "", "dtExped", 10, 10, 0, pRg.DtExped);
  FGerador.wGrupo("/RG");
}

// The RNE group is keyed on NrRne alone; an empty number means nothing is written.
void TeSocialEvento::GerarRNE(const TRNE& pRne) {
  if (pRne.NrRne.empty()) return;
  FGerador.wGrupo("RNE");
  FGerador.wCampo(tcStr, "", "nrRne", 1, 14, 1, pRne.NrRne);
  FGerador.wCampo(tcStr, "", "orgaoEmissor", 1, 20, 1, pRne.OrgaoEmissor);
  FGerador.wCampo(tcDat, "", "dtExped", 10, 10, 0, pRne.DtExped);
  FGerador.wGrupo("/RNE");
}

// OC is the only document here that also writes dtValid; the whole group is skipped when NrOc is
// empty.
void TeSocialEvento::GerarOC(const TOC& pOc) {
  if (pOc.NrOc.empty()) return;
  FGerador.wGrupo("OC");
  FGerador.wCampo(tcStr, "", "nrOc", 1, 14, 1, pOc.NrOc);
  FGerador.wCampo(tcStr, "", "orgaoEmissor", 1, 20, 1, pOc.OrgaoEmissor);
  FGerador.wCampo(tcDat, "", "dtExped", 10, 10, 0, pOc.DtExped);
  FGerador.wCampo(tcDat, "", "dtValid", 10, 10, 0, pOc.DtValid);
  FGerador.wGrupo("/OC");
}

// The CNH group appears only when nrRegCnh is filled; state and category are converted to their
// text codes by UfToText and CnhToText before being written.
void TeSocialEvento::GerarCNH(const TCNH& pCnh) {
  if (pCnh.nrRegCnh.empty()) return;
  FGerador.wGrupo("CNH");
  FGerador.wCampo(tcStr, "", "nrRegCnh", 1, 12, 1, pCnh.nrRegCnh);
  FGerador.wCampo(tcDat, "", "dtExped", 10, 10, 0, pCnh.DtExped);
  FGerador.wCampo(tcStr, "", "ufCnh", 2, 2, 1, UfToText(pCnh.ufCnh));
  FGerador.wCampo(tcDat, "", "dtValid", 10, 10, 1, pCnh.DtValid);
  FGerador.wCampo(tcDat, "", "dtPriHab", 10, 10, 0, pCnh.dtPriHab);
  FGerador.wCampo(tcStr, "", "categoriaCnh", 1, 2, 1, CnhToText(pCnh.categoriaCnh));
  FGerador.wGrupo("/CNH");
}

// Writes exactly one of exterior or brasil inside endereco, selected by pExterior; the unselected
// structure is never read.
void TeSocialEvento::GerarEndereco(const TEndereco& pEndereco, bool pExterior) {
  FGerador.wGrupo("endereco");
  if (pExterior)
    GerarExterior(pEndereco.Exterior);
  else
    GerarBrasil(pEndereco.Brasil, "brasil");
  FGerador.wGrupo("/endereco");
}

// GroupName is a parameter so the same Brazilian address layout can be emitted under other tag
// names; here it is called with "brasil".
void TeSocialEvento::GerarBrasil(const TBrasil& pBrasil, const std::string& GroupName) {
  FGerador.wGrupo(GroupName);
  FGerador.wCampo(tcStr, "", "tpLograd", 1, 4, 1, pBrasil.TpLograd);
  FGerador.wCampo(tcStr, "", "dscLograd", 1, 80, 1, pBrasil.DscLograd);
  FGerador.wCampo(tcStr, "", "nrLograd", 1, 10, 1, pBrasil.NrLograd);
  FGerador.wCampo(tcStr, "", "complemento", 1, 30, 0, pBrasil.Complemento);
  FGerador.wCampo(tcStr, "", "bairro", 1, 60, 0, pBrasil.Bairro);
  FGerador.wCampo(tcStr, "", "cep", 1, 8, 1, pBrasil.Cep);
  FGerador.wCampo(tcStr, "", "codMunic", 7, 7, 1, pBrasil.CodMunic);
  // UF is stored as an enum and turned into its text code by UfToText.
  FGerador.wCampo(tcStr, "", "uf", 2, 2, 1, UfToText(pBrasil.UF));
  FGerador.wGrupo("/" + GroupName);
}

// Foreign address: it has no CEP or municipality code, and carries the city name and an optional
// postal code instead.
void TeSocialEvento::GerarExterior(const TExterior& pExterior) {
  FGerador.wGrupo("exterior");
  FGerador.wCampo(tcStr, "", "paisResid", 1, 3, 1, pExterior.PaisResid);
  FGerador.wCampo(tcStr, "", "dscLograd", 1, 80, 1, pExterior.DscLograd);
  FGerador.wCampo(tcStr, "", "nrLograd", 1, 10, 1, pExterior.NrLograd);
  FGerador.wCampo(tcStr, "", "complemento", 1, 30, 0, pExterior.Complemento);
  FGerador.wCampo(tcStr, "", "bairro", 1, 60, 0, pExterior.Bairro);
  FGerador.wCampo(tcStr, "", "nmCid", 1, 50, 1, pExterior.NmCid);
  FGerador.wCampo(tcStr, "", "codPostal", 1, 12, 0, pExterior.CodPostal);
  FGerador.wGrupo("/exterior");
}

void TeSocialEvento::GerarTrabEstrangeiro(const TTrabEstrangeiro& pTrabEstrangeiro) {
  // The foreign-worker group is driven only by the arrival date; if DataInformada reports it as
  // not filled, classification and the casadoBr and filhosBr flags are ignored.
  if (!DataInformada(pTrabEstrangeiro.DtChegada)) return;
  FGerador.wGrupo("trabEstrangeiro");
  FGerador.wCampo(tcDat, "", "dtChegada", 10, 10, 1, pTrabEstrangeiro.DtChegada);
  FGerador.wCampo(tcStr, "", "classTrabEstrang", 1, 2, 1,
                  ClassTrabEstrangToText(pTrabEstrangeiro.ClassTrabEstrang));
  FGerador.wCampo(tcStr, "", "casadoBr", 1, 1, 1, pTrabEstrangeiro.CasadoBr);
  FGerador.wCampo(tcStr, "", "filhosBr", 1, 1, 1, pTrabEstrangeiro.FilhosBr);
  FGerador.wGrupo("/trabEstrangeiro");
}

// Writes infoDeficiencia only when at least one of the six flags differs from tpNao. infoCota and
// Observacao are not checked, so a filled observation with all six flags at tpNao still writes
// nothing.
void TeSocialEvento::GerarInfoDeficiencia(const TInfoDeficiencia& pInfoDeficiencia, int Tipo) {
  const TInfoDeficiencia& d = pInfoDeficiencia;
  constexpr tpSimNao nao = tpSimNao::tpNao;
  // Example: DefVisual = tpSim and the rest tpNao passes this test, and all six flags are then
  // written, including the five tpNao ones.
  if (d.DefFisica == nao && d.DefVisual == nao && d.DefAuditiva == nao && d.DefMental == nao &&
      d.DefIntelectual == nao && d.ReabReadap == nao)
    return;
  FGerador.wGrupo("infoDeficiencia");
  FGerador.wCampo(tcStr, "", "defFisica", 1, 1, 1, SimNaoToText(d.DefFisica));
  FGerador.wCampo(tcStr, "", "defVisual", 1, 1, 1, SimNaoToText(d.DefVisual));
  FGerador.wCampo(tcStr, "", "defAuditiva", 1, 1, 1, SimNaoToText(d.DefAuditiva));
  FGerador.wCampo(tcStr, "", "defMental", 1, 1, 1, SimNaoToText(d.DefMental));
  FGerador.wCampo(tcStr, "", "defIntelectual", 1, 1, 1, SimNaoToText(d.DefIntelectual));
  FGerador.wCampo(tcStr, "", "reabReadap", 1, 1, 1, SimNaoToText(d.ReabReadap));
  // infoCota is omitted only for Tipo 3; Tipo 1 and 2 always write it once the group exists.
  if (Tipo != 3) FGerador.wCampo(tcStr, "", "infoCota", 1, 1, 1, SimNaoToText(d.infoCota));
  FGerador.wCampo(tcStr, "", "observacao", 1, 255, 0, d.Observacao);
  FGerador.wGrupo("/infoDeficiencia");
}

// The lambda writes only the fields of one dependent; the group tags and the iteration over the
// collection are handled by GerarGrupoRepetido, which also receives 99 and a descriptive label.
void TeSocialEvento::GerarDependente(const TDependenteCollection& pDependente) {
  GerarGrupoRepetido(pDependente, "dependente", 99, "Lista de Dependentes",
                     [&](const TDependenteCollectionItem& item) {
                       FGerador.wCampo(tcStr, "", "tpDep", 1, 2, 1, TpDepToText(item.tpDep));
                       FGerador.wCampo(tcStr, "", "nmDep", 1, 70, 1, item.nmDep);
                       FGerador.wCampo(tcDat, "", "dtNascto", 10, 10, 1, item.dtNascto);
                       // cpfDep is written with 11 for both of the first two numbers, the same
                       // pair used for cpfTrab.
                       FGerador.wCampo(tcStr, "", "cpfDep", 11, 11, 0, item.cpfDep);
                       FGerador.wCampo(tcStr, "", "depIRRF", 1, 1, 1, SimNaoToText(item.depIRRF));
                       FGerador.wCampo(tcStr, "", "depSF", 1, 1, 1, SimNaoToText(item.depSF));
                       FGerador.wCampo(tcStr, "", "incTrab", 1, 1, 1, SimNaoToText(item.incTrab));
                     });
}

void TeSocialEvento::GerarAposentadoria(const TAposentadoria& pAposentadoria) {
  // The group exists only when the worker is marked retired, so the single field inside always
  // carries the tpSim value; tpNao or any other value writes nothing.
  if (pAposentadoria.TrabAposent != tpSimNao::tpSim) return;
  FGerador.wGrupo("aposentadoria");
  FGerador.wCampo(tcStr, "", "trabAposent", 1, 1, 1, SimNaoToText(pAposentadoria.TrabAposent));
  FGerador.wGrupo("/aposentadoria");
}

// The contato tags are always written, even when all four phone and e-mail values are empty.
void TeSocialEvento::GerarContato(const TContatoTrabalhador& pContato) {
  FGerador.wGrupo("contato");
  FGerador.wCampo(tcStr, "", "fonePrinc", 0, 13, 0, pContato.FonePrinc);
  FGerador.wCampo(tcStr, "", "foneAlternat", 0, 13, 0, pContato.FoneAlternat);
  FGerador.wCampo(tcStr, "", "emailPrinc", 0, 60, 0, pContato.EmailPrinc);
  FGerador.wCampo(tcStr, "", "emailAlternat", 0, 60, 0, pContato.EmailAlternat);
  FGerador.wGrupo("/contato");
}

// Writes the bond group. Tipo 3 reduces it to tpRegPrev alone. Tipo 1 and 2 add registration,
// regime, contract, succession and transfer data. Afastamento and desligamento are written for
// Tipo 1 or 2, while nrRecInfPrelim and mudancaCPF are written only for Tipo 2.
void TeSocialEvento::GerarVinculo(const TVinculo& pVinculo, int Tipo) {
  FGerador.wGrupo("vinculo");
  if (Tipo != 3) {
    FGerador.wCampo(tcStr, "", "matricula", 1, 30, 1, pVinculo.Matricula);
    FGerador.wCampo(tcStr, "", "tpRegTrab", 1, 1, 1, TpRegTrabToText(pVinculo.TpRegTrab));
  }
  // tpRegPrev sits between the two Tipo != 3 blocks because the element order must be matricula,
  // tpRegTrab, tpRegPrev, then the rest.
  FGerador.wCampo(tcStr, "", "tpRegPrev", 1, 1, 1, TpRegPrevToText(pVinculo.TpRegPrev));
  if (Tipo != 3) {
    // The preliminary-info receipt number is written only for Tipo 2 and only when it is
    // non-empty.
    if (!pVinculo.NrRecInfPrelim.empty() && Tipo == 2)
      FGerador.wCampo(tcStr, "", "nrRecInfPrelim", 0, 40, 0, pVinculo.NrRecInfPrelim);
    FGerador.wCampo(tcStr, "", "cadIni", 1, 1, 1, SimNaoToText(pVinculo.cadIni));
    GerarInfoRegimeTrab(pVinculo.InfoRegimeTrab);
    // InfoRegimeTrab is passed along so the contract writer can decide on horContratual from the
    // celetista working-hours regime.
    GerarInfoContrato(pVinculo.InfoContrato, Tipo, pVinculo.InfoRegimeTrab);
    GerarSucessaoVinc(pVinculo.SucessaoVinc);
    GerarTransfDom(pVinculo.transfDom);
    if (Tipo == 2) GerarMudancaCPF(pVinculo.mudancaCPF);
    if (Tipo == 1 || Tipo == 2) {
      GerarAfastamento(pVinculo.Afastamento);
      GerarDesligamento(pVinculo.Desligamento);
    }
  }
  FGerador.wGrupo("/vinculo");
}

// Both sub-writers are always called; each gates on its own key (cnpjSindCategProf or DtNomeacao),
// so either one, both or neither may appear inside infoRegimeTrab.
void TeSocialEvento::GerarInfoRegimeTrab(const TInfoRegimeTrab& pInfoRegimeTrab) {
  FGerador.wGrupo("infoRegimeTrab");
  GerarInfoCeletista(pInfoRegimeTrab.InfoCeletista);
  GerarInfoEstatutario(pInfoRegimeTrab.InfoEstatutario);
  FGerador.wGrupo("/infoRegimeTrab");
}

void TeSocialEvento::GerarInfoCeletista(const TInfoCeletista& pInfoCeletista) {
  const TInfoCeletista& c = pInfoCeletista;
  // The union CNPJ is the presence key for the whole celetista block: with it empty, admission
  // date, FGTS, temporary-work and apprentice data are all dropped.
  if (c.cnpjSindCategProf.empty()) return;
  FGerador.wGrupo("infoCeletista");
  FGerador.wCampo(tcDat, "", "dtAdm", 10, 10, 1, c.DtAdm);
  FGerador.wCampo(tcStr, "", "tpAdmissao", 1, 1, 1, TpAdmissaoToText(c.TpAdmissao));
  FGerador.wCampo(tcStr, "", "indAdmissao", 1, 1, 1, TpIndAdmissaoToText(c.IndAdmissao));
  FGerador.wCampo(tcStr, "", "tpRegJor", 1, 1, 1, TpRegJorToText(c.TpRegJor));
  FGerador.wCampo(tcStr, "", "natAtividade", 1, 1, 1, NatAtividadeToText(c.NatAtividade));
  // dtBase is accepted only as a month number from 1 to 12 and is formatted by FormatIntZeros with
  // width 2; 0 or 13 omits it.
  if (c.dtBase >= 1 && c.dtBase <= 12)
    FGerador.wCampo(tcStr, "", "dtBase", 0, 2, 0, FormatIntZeros(c.dtBase, 2));
  FGerador.wCampo(tcStr, "", "cnpjSindCategProf", 14, 14, 1, c.cnpjSindCategProf);
  GerarFGTS(c.FGTS);
  GerarTrabTemporario(c.TrabTemporario);
  GerarAprend(c.aprend);
  FGerador.wGrupo("/infoCeletista");
}

// FGTS is always written inside infoCeletista; the option date follows only when the option is
// ofOptante, otherwise DtOpcFGTS is ignored.
void TeSocialEvento::GerarFGTS(const TFGTS& pFgts) {
  FGerador.wGrupo("FGTS");
  FGerador.wCampo(tcStr, "", "opcFGTS", 1, 1, 1, OpcFGTSToText(pFgts.OpcFGTS));
  if (pFgts.OpcFGTS == tpOpcFGTS::ofOptante)
    FGerador.wCampo(tcDat, "", "dtOpcFGTS", 0, 10, 0, pFgts.DtOpcFGTS);
  FGerador.wGrupo("/FGTS");
}

void TeSocialEvento::GerarTrabTemporario(const TTrabTemporario& pTrabTemporario) {
  // hipLeg is the presence key: zero or a negative value skips the whole temporary-work block,
  // including tomador and substitutes.
  if (pTrabTemporario.hipLeg <= 0) return;
  FGerador.wGrupo("trabTemporario");
  FGerador.wCampo(tcInt, "", "hipLeg", 1, 1, 1, pTrabTemporario.hipLeg);
  FGerador.wCampo(tcStr, "", "justContr", 1, 999, 1, pTrabTemporario.justContr);
  FGerador.wCampo(tcInt, "", "tpInclContr", 1, 1, 1, InclContrToText(pTrabTemporario.tpinclContr));
  // The service-taker group is always written once trabTemporario exists; only its nested
  // ideEstabVinc is optional.
  GerarIdeTomadorServ(pTrabTemporario.IdeTomadorServ);
  GerarIdeTrabSubstituido(pTrabTemporario.IdeTrabSubstituido);
  FGerador.wGrupo("/trabTemporario");
}

void TeSocialEvento::GerarIdeTomadorServ(const TIdeTomadorServ& pIdeTomadorServ) {
  FGerador.wGrupo("ideTomadorServ");
  FGerador.wCampo(tcStr, "", "tpInsc", 1, 1, 1, TpInscToText(pIdeTomadorServ.TpInsc));
  FGerador.wCampo(tcStr, "", "nrInsc", 1, 15, 1, pIdeTomadorServ.NrInsc);
  GerarIdeEstabVinc(pIdeTomadorServ.ideEstabVinc);
  FGerador.wGrupo("/ideTomadorServ");
}

void TeSocialEvento::GerarIdeEstabVinc(const TIdeEstabVinc& pIdeEstabVinc) {
  // ideEstabVinc is skipped when its NrInsc is empty, leaving ideTomadorServ with just tpInsc and
  // nrInsc.
  if (pIdeEstabVinc.NrInsc.empty()) return;
  FGerador.wGrupo("ideEstabVinc");
  FGerador.wCampo(tcStr, "", "tpInsc", 1, 1, 1, TpInscToText(pIdeEstabVinc.TpInsc));
  FGerador.wCampo(tcStr, "", "nrInsc", 1, 15, 1, pIdeEstabVinc.NrInsc);
  FGerador.wGrupo("/ideEstabVinc");
}

void TeSocialEvento::GerarIdeTrabSubstituido(
    const TIdeTrabSubstituidoCollection& pIdeTrabSubstituido) {
  // Each substituted worker contributes one cpfTrabSubst; GerarGrupoRepetido receives 9 here,
  // where the other repeated groups in this file receive 99 or 2.
  GerarGrupoRepetido(pIdeTrabSubstituido, "ideTrabSubstituido", 9,
                     "Lista de Trabalhadores Substituido",
                     [&](const TIdeTrabSubstituidoCollectionItem& item) {
                       FGerador.wCampo(tcStr, "", "cpfTrabSubst", 11, 11, 1, item.CpfTrabSubst);
                     });
}

void TeSocialEvento::GerarAprend(const TAprend& pAprend) {
  // The apprentice group appears only when an inscription number is given.
  if (pAprend.NrInsc.empty()) return;
  FGerador.wGrupo("aprend");
  FGerador.wCampo(tcStr, "", "tpInsc", 1, 1, 1, TpInscToText(pAprend.TpInsc));
  FGerador.wCampo(tcStr, "", "nrInsc", 1, 15, 1, pAprend.NrInsc);
  FGerador.wGrupo("/aprend");
}

void TeSocialEvento::GerarInfoEstatutario(const TInfoEstatutario& pInfoEstatutario) {
  const TInfoEstatutario& e = pInfoEstatutario;
  // A statutory bond is recognised by its appointment date; without it, none of the fields below
  // or infoDecJud are written.
  if (!DataInformada(e.DtNomeacao)) return;
  FGerador.wGrupo("infoEstatutario");
  FGerador.wCampo(tcStr, "", "indProvim", 1, 1, 1, IndProvimToText(e.IndProvim));
  FGerador.wCampo(tcStr, "", "tpProv", 1, 2, 1, TpProvToText(e.TpProv));
  FGerador.wCampo(tcDat, "", "dtNomeacao", 10, 10, 1, e.DtNomeacao);
  FGerador.wCampo(tcDat, "", "dtPosse", 10, 10, 0, e.DtPosse);
  FGerador.wCampo(tcDat, "", "dtExercicio", 10, 10, 0, e.DtExercicio);
  // tpPlanRP is omitted when PlanRPToText returns "0" for the stored value; any other text is
  // written.
  if (PlanRPToText(e.tpPlanRP) != "0")
    FGerador.wCampo(tcInt, "", "tpPlanRP", 0, 1, 0, PlanRPToText(e.tpPlanRP));
  GerarInfoDecJud(e.infoDecJud);
  FGerador.wGrupo("/infoEstatutario");
}

void TeSocialEvento::GerarInfoDecJud(const TInfoDecJud& pInfoDecJud) {
  // The court-decision group is keyed on the process number; an empty nrProcJud writes nothing.
  if (pInfoDecJud.nrProcJud.empty()) return;
  FGerador.wGrupo("infoDecJud");
  FGerador.wCampo(tcStr, "", "nrProcJud", 1, 20, 1, pInfoDecJud.nrProcJud);
  FGerador.wGrupo("/infoDecJud");
}

// Writes infoContrato and always includes remuneracao, duracao and localTrabalho. horContratual
// depends on the celetista regime passed in, and the filiation, alvara and observation groups each
// apply their own emptiness rules.
void TeSocialEvento::GerarInfoContrato(const TInfoContrato& pInfoContrato, int Tipo,
                                       const TInfoRegimeTrab& pInfoRegimeTrab) {
  const TInfoContrato& c = pInfoContrato;
  FGerador.wGrupo("infoContrato");
  FGerador.wCampo(tcStr, "", "codCargo", 0, 30, 0, c.CodCargo);
  FGerador.wCampo(tcStr, "", "codFuncao", 0, 30, 0, c.CodFuncao);
  FGerador.wCampo(tcStr, "", "codCateg", 1, 3, 1, c.CodCateg);
  FGerador.wCampo(tcStr, "", "codCarreira", 0, 30, 0, c.codCarreira);
  FGerador.wCampo(tcDat, "", "dtIngrCarr", 0, 10, 0, c.dtIngrCarr);
  GerarRemuneracao(c.Remuneracao);
  // Tipo reaches GerarDuracao, where it limits clauAssec to Tipo 1 and 2.
  GerarDuracao(c.Duracao, Tipo);
  GerarLocalTrabalho(c.LocalTrabalho);
  // The test reads InfoCeletista.TpRegJor directly, whether or not infoCeletista was emitted;
  // horContratual is written only for rjSubmetidosHorarioTrabalho.
  if (pInfoRegimeTrab.InfoCeletista.TpRegJor == tpTpRegJor::rjSubmetidosHorarioTrabalho)
    GerarHorContratual(c.HorContratual);
  GerarFiliacaoSindical(c.FiliacaoSindical);
  GerarAlvaraJudicial(c.AlvaraJudicial);
  GerarObservacoes(c.observacoes);
  FGerador.wGrupo("/infoContrato");
}

void TeSocialEvento::GerarRemuneracao(const TRemuneracao& pRemuneracao) {
  FGerador.wGrupo("remuneracao");
  FGerador.wCampo(tcDe2, "", "vrSalFx", 1, 14, 1, pRemuneracao.VrSalFx);
  FGerador.wCampo(tcStr, "", "undSalFixo", 1, 1, 1, UndSalFixoToText(pRemuneracao.UndSalFixo));
  // The variable-salary description is written only for sfPorTarefa or sfNaoaplicavel; for any
  // other unit DscSalVar is dropped even if filled.
  if (pRemuneracao.UndSalFixo == tpUndSalFixo::sfPorTarefa ||
      pRemuneracao.UndSalFixo == tpUndSalFixo::sfNaoaplicavel)
    FGerador.wCampo(tcStr, "", "dscSalVar", 0, 255, 0, pRemuneracao.DscSalVar);
  FGerador.wGrupo("/remuneracao");
}

void TeSocialEvento::GerarDuracao(const TDuracao& pDuracao, int Tipo) {
  FGerador.wGrupo("duracao");
  FGerador.wCampo(tcStr, "", "tpContr", 1, 1, 1, TpContrToText(pDuracao.TpContr));
  // dtTerm is omitted when the date IsZero, whatever the contract type.
  if (!pDuracao.dtTerm.IsZero()) FGerador.wCampo(tcDat, "", "dtTerm", 10, 10, 0, pDuracao.dtTerm);
  // clauAssec needs both a PrazoDeterminado contract and Tipo 1 or 2; Tipo 3 never writes it.
  if (pDuracao.TpContr == tpTpContr::PrazoDeterminado && (Tipo == 1 || Tipo == 2))
    FGerador.wCampo(tcStr, "", "clauAssec", 1, 1, 0, SimNaoToText(pDuracao.clauAssec));
  FGerador.wGrupo("/duracao");
}

// Both location writers run; each returns early on its own empty key (NrInsc or TpLograd), so
// localTrabalho can end up with either, both or neither child.
void TeSocialEvento::GerarLocalTrabalho(const TLocalTrabalho& pLocalTrabalho) {
  FGerador.wGrupo("localTrabalho");
  GerarLocalTrabGeral(pLocalTrabalho.LocalTrabGeral);
  GerarLocalTrabDom(pLocalTrabalho.LocalTrabDom);
  FGerador.wGrupo("/localTrabalho");
}

void TeSocialEvento::GerarLocalTrabGeral(const TLocalTrabGeral& pLocalTrabGeral) {
  if (pLocalTrabGeral.NrInsc.empty()) return;
  FGerador.wGrupo("localTrabGeral");
  FGerador.wCampo(tcStr, "", "tpInsc", 1, 1, 1, TpInscToText(pLocalTrabGeral.TpInsc));
  FGerador.wCampo(tcStr, "", "nrInsc", 1, 15, 1, pLocalTrabGeral.NrInsc);
  FGerador.wCampo(tcStr, "", "descComp", 0, 80, 0, pLocalTrabGeral.DescComp);
  FGerador.wGrupo("/localTrabGeral");
}

void TeSocialEvento::GerarLocalTrabDom(const TLocalTrabDom& pLocalTrabDom) {
  // The domestic work address is keyed on the street type; an empty TpLograd skips the group even
  // if other address fields are filled.
  if (pLocalTrabDom.TpLograd.empty()) return;
  FGerador.wGrupo("localTrabDom");
  FGerador.wCampo(tcStr, "", "tpLograd", 1, 4, 1, pLocalTrabDom.TpLograd);
  FGerador.wCampo(tcStr, "", "dscLograd", 1, 80, 1, pLocalTrabDom.DscLograd);
  FGerador.wCampo(tcStr, "", "nrLograd", 1, 10, 1, pLocalTrabDom.NrLograd);
  FGerador.wCampo(tcStr, "", "complemento", 0, 30, 0, pLocalTrabDom.Complemento);
  FGerador.wCampo(tcStr, "", "bairro", 0, 60, 0, pLocalTrabDom.Bairro);
  FGerador.wCampo(tcStr, "", "cep", 1, 8, 1, pLocalTrabDom.Cep);
  FGerador.wCampo(tcStr, "", "codMunic", 7, 7, 1, pLocalTrabDom.CodMunic);
  FGerador.wCampo(tcStr, "", "uf", 2, 2, 1, UfToText(pLocalTrabDom.Uf));
  FGerador.wGrupo("/localTrabDom");
}

// Writes localTrabInterm from a TBrasil address, keyed on TpLograd. It mirrors localTrabDom, but
// the complement goes out under the tag "complem" instead of "complemento".
void TeSocialEvento::GerarLocalTrabInterm(const TBrasil& pLocalTrabInterm) {
  if (pLocalTrabInterm.TpLograd.empty()) return;
  FGerador.wGrupo("localTrabInterm");
  FGerador.wCampo(tcStr, "", "tpLograd", 1, 4, 1, pLocalTrabInterm.TpLograd);
  FGerador.wCampo(tcStr, "", "dscLograd", 1, 80, 1, pLocalTrabInterm.DscLograd);
  FGerador.wCampo(tcStr, "", "nrLograd", 1, 10, 1, pLocalTrabInterm.NrLograd);
  FGerador.wCampo(tcStr, "", "complem", 0, 30, 0, pLocalTrabInterm.Complemento);
  FGerador.wCampo(tcStr, "", "bairro", 0, 60, 0, pLocalTrabInterm.Bairro);
  FGerador.wCampo(tcStr, "", "cep", 1, 8, 1, pLocalTrabInterm.Cep);
  FGerador.wCampo(tcStr, "", "codMunic", 7, 7, 1, pLocalTrabInterm.CodMunic);
  FGerador.wCampo(tcStr, "", "uf", 2, 2, 1, UfToText(pLocalTrabInterm.UF));
  FGerador.wGrupo("/localTrabInterm");
}

void TeSocialEvento::GerarHorContratual(const THorContratual& pHorContratual) {
  FGerador.wGrupo("horContratual");
  FGerador.wCampo(tcDe2, "", "qtdHrsSem", 0, 4, 0, pHorContratual.QtdHrsSem);
  FGerador.wCampo(tcStr, "", "tpJornada", 1, 1, 1, TpJornadaToText(pHorContratual.TpJornada));
  // dscTpJorn accompanies only tjDemaisTiposJornada; for other journey types the description is
  // ignored.
  if (pHorContratual.TpJornada == tpTpJornada::tjDemaisTiposJornada)
    FGerador.wCampo(tcStr, "", "dscTpJorn", 0, 100, 0, pHorContratual.DscTpJorn);
  FGerador.wCampo(tcStr, "", "tmpParc", 1, 1, 1, TmpParcToText(pHorContratual.tmpParc));
  // horario is written last inside horContratual, after tmpParc, as one entry per day item.
  GerarHorario(pHorContratual.horario);
  FGerador.wGrupo("/horContratual");
}

void TeSocialEvento::GerarHorario(const THorarioCollection& pHorario) {
  // Each entry writes the day code, converted by TpDiaToText, and the schedule code.
  GerarGrupoRepetido(pHorario, "horario", 99, "Lista de Diárias do Horário Contatual",
                     [&](const THorarioCollectionItem& item) {
                       FGerador.wCampo(tcStr, "", "dia", 1, 1, 1, TpDiaToText(item.Dia));
                       FGerador.wCampo(tcStr, "", "codHorContrat", 1, 30, 1, item.CodHorContrat);
                     });
}

void TeSocialEvento::GerarFiliacaoSindical(const TFiliacaoSindical& pFiliacaoSindical) {
  // GerarGrupoRepetido receives 2 here, the smallest value used in this file; each entry holds
  // only the union CNPJ.
  GerarGrupoRepetido(pFiliacaoSindical, "filiacaoSindical", 2, "Lista de Filiação Sindical",
                     [&](const TFiliacaoSindicalItem& item) {
                       FGerador.wCampo(tcStr, "", "cnpjSindTrab", 1, 14, 1, item.CnpjSindTrab);
                     });
}

void TeSocialEvento::GerarAlvaraJudicial(const TAlvaraJudicial& pAlvaraJudicial) {
  // The court authorisation appears only when a process number is present.
  if (pAlvaraJudicial.NrProcJud.empty()) return;
  FGerador.wGrupo("alvaraJudicial");
  FGerador.wCampo(tcStr, "", "nrProcJud", 1, 20, 1, pAlvaraJudicial.NrProcJud);
  FGerador.wGrupo("/alvaraJudicial");
}

void TeSocialEvento::GerarObservacoes(const TObservacoesCollection& pObservacoes) {
  // Each observation becomes its own observacoes entry with one observacao field.
  GerarGrupoRepetido(pObservacoes, "observacoes", 99, "Lista de Observações",
                     [&](const TObservacoesCollectionItem& item) {
                       FGerador.wCampo(tcStr, "", "observacao", 1, 255, 1, item.observacao);
                     });
}

void TeSocialEvento::GerarSucessaoVinc(const TSucessaoVinc& pSucessaoVinc) {
  const TSucessaoVinc& s = pSucessaoVinc;
  // The previous employer's CNPJ is the presence key for succession; an empty value drops the
  // whole group.
  if (s.cnpjEmpregAnt.empty()) return;
  FGerador.wGrupo("sucessaoVinc");
  // tpInscAnt exists only from layout 2.5.00 on; older layouts start sucessaoVinc at
  // cnpjEmpregAnt.
  if (VersaoDF() >= TVersaoeSocial::ve02_05_00)
    FGerador.wCampo(tcStr, "", "tpInscAnt", 1, 1, 1, TpInscToText(s.tpInscAnt));
  FGerador.wCampo(tcStr, "", "cnpjEmpregAnt", 14, 14, 1, s.cnpjEmpregAnt);
  FGerador.wCampo(tcStr, "", "matricAnt", 0, 30, 0, s.MatricAnt);
  FGerador.wCampo(tcDat, "", "dtTransf", 10, 10, 1, s.dtTransf);
  FGerador.wCampo(tcStr, "", "observacao", 0, 255, 0, s.Observacao);
  FGerador.wGrupo("/sucessaoVinc");
}

void TeSocialEvento::GerarTransfDom(const TtransfDom& pTransfDom) {
  // A domestic transfer is written only when the substituted CPF is filled.
  if (pTransfDom.cpfSubstituido.empty()) return;
  FGerador.wGrupo("transfDom");
  FGerador.wCampo(tcStr, "", "cpfSubstituido", 11, 11, 1, pTransfDom.cpfSubstituido);
  FGerador.wCampo(tcStr, "", "matricAnt", 0, 30, 0, pTransfDom.matricAnt);
  FGerador.wCampo(tcDat, "", "dtTransf", 10, 10, 1, pTransfDom.dtTransf);
  FGerador.wGrupo("/transfDom");
}

void TeSocialEvento::GerarMudancaCPF(const TMudancaCPF& pMudancaCPF) {
  // Both the version and the old CPF gate this group: below 2.5.00, or with cpfAnt empty, nothing
  // is written. GerarVinculo calls it only for Tipo 2.
  if (VersaoDF() < TVersaoeSocial::ve02_05_00 || pMudancaCPF.cpfAnt.empty()) return;
  FGerador.wGrupo("mudancaCPF");
  FGerador.wCampo(tcStr, "", "cpfAnt", 11, 11, 1, pMudancaCPF.cpfAnt);
  FGerador.wCampo(tcStr, "", "matricAnt", 1, 30, 1, pMudancaCPF.matricAnt);
  FGerador.wCampo(tcDat, "", "dtAltCPF", 10, 10, 1, pMudancaCPF.dtAltCPF);
  FGerador.wCampo(tcStr, "", "observacao", 1, 255, 0, pMudancaCPF.observacao);
  FGerador.wGrupo("/mudancaCPF");
}

void TeSocialEvento::GerarAfastamento(const TAfastamento& pAfastamento) {
  // The leave group needs a start date that DataInformada accepts; without one, codMotAfast is
  // ignored.
  if (!DataInformada(pAfastamento.DtIniAfast)) return;
  FGerador.wGrupo("afastamento");
  FGerador.wCampo(tcDat, "", "dtIniAfast", 10, 10, 1, pAfastamento.DtIniAfast);
  FGerador.wCampo(tcStr, "", "codMotAfast", 1, 2, 1,
                  MotivosAfastamentoToText(pAfastamento.codMotAfast));
  FGerador.wGrupo("/afastamento");
}

void TeSocialEvento::GerarDesligamento(const TDesligamento& pDesligamento) {
  // The termination group holds only the date and is skipped when DataInformada does not accept
  // DtDeslig.
  if (!DataInformada(pDesligamento.DtDeslig)) return;
  FGerador.wGrupo("desligamento");
  FGerador.wCampo(tcDat, "", "dtDeslig", 10, 10, 1, pDesligamento.DtDeslig);
  FGerador.wGrupo("/desligamento");
}
