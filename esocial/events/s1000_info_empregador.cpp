/*
 * Writes the S-1000 employer event through the shared table frame. GerarXML supplies idePeriodo as
 * the identification, GerarInfoCadastro as the data, and novaValidade only when that group already
 * exists. GerarInfoCadastro writes infoCadastro field by field and delegates its sub-groups to the
 * other methods. Optional groups are written when their Inst predicate reports them or when a key
 * field is non-empty. Each predicate is tested before its getter, so generating never creates an
 * optional group.
 */
#include "esocial/events/s1000_info_empregador.h"

bool TevtInfoEmpregador::GerarXML() {
  TInfoEmpregador& info = infoEmpregador;
  // novaValidadeInst is checked first because calling novaValidade() would create the group and
  // make it appear.
  return GerarEventoTabela(
      TTipoEvento::teS1000, "infoEmpregador", [&] { GerarIdePeriodo(info.idePeriodo); },
      [&] { GerarInfoCadastro(info.infoCadastro()); },
      info.novaValidadeInst() ? &info.novaValidade() : nullptr);
}

void TevtInfoEmpregador::GerarInfoCadastro(TInfoCadastro& info) {
  // natJurid, indCoop, indConstr and indEntEd are written only for a CNPJ employer.
  const bool cnpj = ideEmpregador.TpInsc == tpTpInsc::tiCNPJ;
  // indOpcCP needs all three conditions: layout 02.05.00 or later, class 07, 08 or 21, and an
  // option other than icpNenhum. For example, ct08 under an earlier layout writes no indOpcCP.
  const bool opcaoCP =
      VersaoDF() >= TVersaoeSocial::ve02_05_00 &&
      (info.ClassTrib == TpClassTrib::ct07 || info.ClassTrib == TpClassTrib::ct08 ||
       info.ClassTrib == TpClassTrib::ct21) &&
      info.IndOpcCP != TpIndOpcCP::icpNenhum;
  FGerador.wGrupo("infoCadastro");
  FGerador.wCampo(tcStr, "", "nmRazao", 1, 100, 1, info.NmRazao);
  FGerador.wCampo(tcStr, "", "classTrib", 2, 2, 1, ClassTribToText(info.ClassTrib));
  if (cnpj) {
    FGerador.wCampo(tcStr, "", "natJurid", 4, 4, 0, info.NatJurid);
    FGerador.wCampo(tcStr, "", "indCoop", 1, 1, 0, IndCoopToText(info.IndCoop));
    FGerador.wCampo(tcStr, "", "indConstr", 1, 1, 0, IndConstrToText(info.IndConstr));
  }
  FGerador.wCampo(tcStr, "", "indDesFolha", 1, 1, 1, IndDesFolhaToText(info.IndDesFolha));
  if (opcaoCP) FGerador.wCampo(tcStr, "", "indOpcCP", 1, 1, 0, IndOpcCPToText(info.IndOpcCP));
  FGerador.wCampo(tcStr, "", "indOptRegEletron", 1, 1, 1,
                  IndOptRegEletronToText(info.IndOptRegEletron));
  if (cnpj) FGerador.wCampo(tcStr, "", "indEntEd", 1, 1, 0, SimNaoToText(info.IndEntEd));
  FGerador.wCampo(tcStr, "", "indEtt", 1, 1, 1, SimNaoToText(info.IndEtt));
  // The minimum length of 0 lets an empty nrRegEtt pass as an optional field.
  FGerador.wCampo(tcStr, "", "nrRegEtt", 0, 30, 0, info.nrRegEtt);
  if (info.dadosIsencaoInst()) GerarDadosIsencao(info.DadosIsencao());
  // contato is always written; GerarInfoOP decides for itself whether infoOP appears.
  GerarContatoEmpregador(info.Contato);
  GerarInfoOP(info.InfoOp);
  // The predicate comes before the getter, so a group never read stays absent.
  if (info.infoOrgInternacionalInst()) {
    FGerador.wGrupo("infoOrgInternacional");
    FGerador.wCampo(tcStr, "", "indAcordoIsenMulta", 1, 1, 1,
                    IndAcordoIsencaoMultaToText(info.InfoOrgInternacional().IndAcordoIsenMulta));
    FGerador.wGrupo("/infoOrgInternacional");
  }
  GerarGrupoRepetido(info.SoftwareHouse, "softwareHouse", 99, "Lista de Software House",
                     [&](const TSoftwareHouseCollectionItem& sh) {
                       // Per item, cnpjSoftHouse (exactly 14 characters), nmRazao, nmCont and
                       // telefone are required; email is optional.
                       FGerador.wCampo(tcStr, "", "cnpjSoftHouse", 14, 14, 1, sh.CnpjSoftHouse);
                       FGerador.wCampo(tcStr, "", "nmRazao", 1, 100, 1, sh.NmRazao);
                       FGerador.wCampo(tcStr, "", "nmCont", 1, 70, 1, sh.NmCont);
                       FGerador.wCampo(tcStr, "", "telefone", 1, 13, 1, sh.Telefone);
                       FGerador.wCampo(tcStr, "", "email", 1, 60, 0, sh.email);
                     });
  GerarInfoComplementares(info.InfoComplementares);
  FGerador.wGrupo("/infoCadastro");
}

void TevtInfoEmpregador::GerarDadosIsencao(const TDadosIsencao& dados) {
  // The writer leaves out an optional date at the zero date.
  FGerador.wGrupo("dadosIsencao");
  FGerador.wCampo(tcStr, "", "ideMinLei", 1, 70, 1, dados.IdeMinLei);
  FGerador.wCampo(tcStr, "", "nrCertif", 1, 40, 1, dados.NrCertif);
  // Both certificate dates are required; dtProtRenov and dtDou below are optional (occurrence 0).
  FGerador.wCampo(tcDat, "", "dtEmisCertif", 10, 10, 1, dados.DtEmisCertif);
  FGerador.wCampo(tcDat, "", "dtVencCertif", 10, 10, 1, dados.DtVencCertif);
  FGerador.wCampo(tcStr, "", "nrProtRenov", 0, 40, 0, dados.NrProtRenov);
  FGerador.wCampo(tcDat, "", "dtProtRenov", 10, 10, 0, dados.DtProtRenov);
  FGerador.wCampo(tcDat, "", "dtDou", 10, 10, 0, dados.DtDou);
  FGerador.wCampo(tcStr, "", "pagDou", 1, 5, 0, dados.PagDou);
  FGerador.wGrupo("/dadosIsencao");
}

void TevtInfoEmpregador::GerarContatoEmpregador(const TContato& contato) {
  FGerador.wGrupo("contato");
  FGerador.wCampo(tcStr, "", "nmCtt", 1, 70, 1, contato.NmCtt);
  FGerador.wCampo(tcStr, "", "cpfCtt", 11, 11, 1, contato.CpfCtt);
  FGerador.wCampo(tcStr, "", "foneFixo", 1, 13, 0, contato.FoneFixo);
  FGerador.wCampo(tcStr, "", "foneCel", 1, 13, 0, contato.FoneCel);
  FGerador.wCampo(tcStr, "", "email", 1, 60, 0, contato.Email);
  FGerador.wGrupo("/contato");
}

void TevtInfoEmpregador::GerarInfoOP(const TInfoOP& info) {
  // An empty nrSiafi drops the whole infoOP group, including infoEFR and infoEnte.
  if (info.nrSiafi.empty()) return;
  FGerador.wGrupo("infoOP");
  FGerador.wCampo(tcStr, "", "nrSiafi", 1, 6, 1, info.nrSiafi);
  // infoEFR is written only when cnpjEFR is non-empty.
  if (!info.infoEFR.cnpjEFR.empty()) {
    FGerador.wGrupo("infoEFR");
    FGerador.wCampo(tcStr, "", "ideEFR", 1, 1, 1, SimNaoToText(info.infoEFR.ideEFR));
    FGerador.wCampo(tcStr, "", "cnpjEFR", 14, 14, 0, info.infoEFR.cnpjEFR);
    FGerador.wGrupo("/infoEFR");
  }
  const TInfoEnte& ente = info.infoEnte;
  // infoEnte is written only when nmEnte is non-empty; its uf, indRPPS, subteto and vrSubteto are
  // then required.
  if (!ente.nmEnte.empty()) {
    FGerador.wGrupo("infoEnte");
    FGerador.wCampo(tcStr, "", "nmEnte", 1, 100, 1, ente.nmEnte);
    FGerador.wCampo(tcStr, "", "uf", 2, 2, 1, UfToText(ente.uf));
    FGerador.wCampo(tcInt, "", "codMunic", 7, 7, 0, ente.codMunic);
    FGerador.wCampo(tcStr, "", "indRPPS", 1, 1, 1, SimNaoToText(ente.indRPPS));
    FGerador.wCampo(tcInt, "", "subteto", 1, 1, 1, IdeSubtetoToText(ente.subteto));
    FGerador.wCampo(tcDe2, "", "vrSubteto", 1, 14, 1, ente.vrSubteto);
    FGerador.wGrupo("/infoEnte");
  }
  FGerador.wGrupo("/infoOP");
}

// infoComplementares is always written, and stays empty when neither situation group was created.
void TevtInfoEmpregador::GerarInfoComplementares(TInfoComplementares& info) {
  FGerador.wGrupo("infoComplementares");
  if (info.situacaoPJInst()) {
    FGerador.wGrupo("situacaoPJ");
    FGerador.wCampo(tcStr, "", "indSitPJ", 1, 1, 1, IndSitPJToText(info.SituacaoPJ().IndSitPJ));
    FGerador.wGrupo("/situacaoPJ");
  }
  // situacaoPJ and situacaoPF are tested independently, so both can appear if both were read.
  if (info.situacaoPFInst()) {
    FGerador.wGrupo("situacaoPF");
    FGerador.wCampo(tcStr, "", "indSitPF", 1, 1, 1, IndSitPFToText(info.SituacaoPF().IndSitPF));
    FGerador.wGrupo("/situacaoPF");
  }
  FGerador.wGrupo("/infoComplementares");
}
