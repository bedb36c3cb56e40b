/*
 * Builds and caches the catalogue of the sample company's tables: name, file, folder, columns and
 * index files. Columns come from a compact text spec in which a leading "+" marks a column as
 * added. The partsOnly accessors drop those added columns, and where an index file gives separate
 * parts tags they are used instead. The same definitions thus describe a table with or without its
 * added columns. Catalogue builds the list on its first call, and TableDef finds a table in it by
 * exact name.
 */
#include "catalogue.h"

#include <sstream>
#include <stdexcept>
#include <utility>

namespace sample {
namespace {

using xbase::TFieldDef;
using xbase::TTagDef;

// "NAME C10, VALUE N12.2, DAY D, FLAG L, NOTE M, +OURS C1": a leading "+"
// marks a column this project added (it goes to `added`).
std::vector<TFieldDef> Fields(const std::string& columns, std::set<std::string>& added) {
  // Example: "NAME C10, +OURS N12.2" gives NAME (type C, length 10) and OURS (type N, length 12,
  // decimals 2), and puts OURS in `added`.
  std::vector<TFieldDef> out;
  std::istringstream in(columns);
  std::string item;
  // Items are split on commas and each is read as two whitespace-separated words. Spaces after
  // commas and the joins between adjacent string literals therefore never matter: "FAP " "N6.4"
  // reads as FAP N6.4.
  while (std::getline(in, item, ',')) {
    std::istringstream one(item);
    std::string name, type;
    one >> name >> type;
    // An empty item, such as one after a trailing comma, adds no column.
    if (name.empty()) continue;
    if (name[0] == '+') {
      name.erase(0, 1);
      added.insert(name);
    }
    TFieldDef f;
    f.name = name;
    f.type = type[0];
    std::string size = type.substr(1);
    size_t dot = size.find('.');
    // The letter is the type and the rest is "length[.decimals]". Example: "N14.2" gives length 14
    // and decimals 2, and "C7" gives length 7. A bare "D", "L" or "M" leaves both at TFieldDef's
    // defaults, and non-digits make std::stoi throw.
    if (!size.empty()) f.length = static_cast<uint16_t>(std::stoi(size.substr(0, dot)));
    if (dot != std::string::npos)
      f.decimals = static_cast<uint8_t>(std::stoi(size.substr(dot + 1)));
    out.push_back(f);
  }
  return out;
}

// The index file is named after its one tag plus the extension. Example: One("FOCODFUN",
// "CODIGO_FUN") gives FOCODFUN.CDX holding tag FOCODFUN keyed on CODIGO_FUN, with no parts tags.
TIndexFileDef One(const std::string& tag, const std::string& key, const std::string& ext = ".CDX") {
  return {tag + ext, {TTagDef{tag, key, "", "", false, false}}, {}};
}

// A tag whose key names an added column, and its key over the parts' columns.
TIndexFileDef One(const std::string& tag, const std::string& key, const std::string& partsKey,
                  const std::string& ext) {
  // The parts tag keeps the tag name, so Tags(index, true) opens the same tag with a key that
  // names no added column.
  TIndexFileDef index = One(tag, key, ext);
  index.partsTags = {TTagDef{tag, partsKey, "", "", false, false}};
  return index;
}

std::vector<TTableDef> Build() {
  std::vector<TTableDef> t;
  // Each call parses the column spec, collects its added names and appends the table. The
  // catalogue keeps call order, and TableDef returns the first table of a name.
  auto add = [&](std::string name, std::string file, TFolder folder, const std::string& fields,
                 std::vector<TIndexFileDef> indexes = {}) {
    std::set<std::string> added;
    std::vector<TFieldDef> defs = Fields(fields, added);
    t.push_back({std::move(name), std::move(file), folder, std::move(defs), std::move(indexes),
                 std::move(added)});
  };
  // Most tables live in the company folder, a few in the shared one, and CONTROLE in the root.
  const TFolder C = TFolder::Company, S = TFolder::Shared;

  // A .KV file with one added column, so its parts form has only CAMPO1.
  add("CONTROLE", "CONTROLE.KV", TFolder::Root, "CAMPO1 C100, +CAMPO2 C40");

  // CIDADE and ESTADO are added; every other company column is a parts column.
  add("DADOS", "DADOS.DBF", C,
      "EMPRESA C60, CGC C18, CNAE C7, RESP_BU C40, CPF_BU C11, FONE_BU C15, EMAIL_BU C60, "
      "EDINI_TAB C7, "
      "MES_FO C7, DT_INIES D, NRREGETT C20, ESOCIAL C1, ARQ_ENT C1, ARQ_EVE C1, ARQ_FUN C1, "
      "ARQ_HOR C1, "
      "ARQ_SID C1, +CIDADE C30, +ESTADO C2");
  add("ES_1000", "ES_1000.DBF", C,
      "NO_REG N5, TPINSC C1, NRINSC C14, INIVALID C7, FIMVALID C7, NMRAZAO C100, CLASSTRIB C2, "
      "NATJURID C4, "
      "INDCOOP C1, INDCONSTR C1, INDDESFOL C1, INDOPREGP C1, INDENTED C1, INDETT C1, NRREGETT C20, "
      "NMCTT C60, "
      "CPFCTT C11, FONEFIXO C13, FONECEL C13, EMAIL C60, INDSITPJ C1, INDSITPF C1, CDES_REG N10");
  add("ES_1005", "ES_1005.DBF", C,
      "NO_REG N5, TPINSC C1, NRINSC C14, INIVALID C7, FIMVALID C7, CNAEPREP C7, ALIQRAT N1, FAP "
      "N6.4, "
      "R_NRPROC C20, R_CODSUSP C14, F_NRPROC C20, F_CODSUSP C14, INDSUBSPOB C1, REGPT C1, APR_CONT "
      "C1, "
      "APR_NRPROC C20, NRINS_ED C14, CONTENTED C1, PCD_CONT C1, PCD_NRPROC C20, DESCCOMP C60, "
      "CDES_REG N10");
  // COD_S1005 and CDES_REG are added here, while ES_1000 and ES_1005 keep CDES_REG as a parts
  // column.
  add("ES_1020", "ES_1020.DBF", C,
      "NO_REG N5, CD_ESOCIAL C30, INIVALID C7, FIMVALID C7, TP_LOTA C2, TPINSC C1, NRINSC C14, "
      "O_TPINS C1, "
      "O_NRINS C14, FPAS C3, CDTERC C4, CDTERC_SUS C4, +COD_S1005 N5, CDES_REG N10");
  add("ES_PROCJ", "ES_PROCJ.DBF", C,
      "COD_REG N5, TPPROC C1, NRPROC C21, INI_VALID C7, FIM_VALID C7, INDAUTORI C1, INDMATPRO N2, "
      "UFVARA C2, "
      "CODMUNIC N7, IDVARA C4, CODSUSP C14, INDSUSP C2, DTDECISAO D, INDDEPOS C1, CDES_REG N10");
  add("ES_PROFS", "ES_PROFS.DBF", C, "NO_REG N5, NOME C40, OC_IDE C1, OC_NR C14, OC_UF C2");
  // Among the ES_22xx tables, only CDES_REG is added.
  add("ES_2260", "ES_2260.DBF", C,
      "NO_REG N5, CODIGO_FUN C5, CD_ESOCIAL C30, DTINICIO D, DTFIM D, DTPREVPGTO D, DSC_JOR C60, "
      "LOC_IND C1, "
      "LOC_TPLOG C4, LOC_DSC C60, LOC_NRLOG C10, LOC_COMPL C30, LOC_BAIRRO C30, LOC_CEP C8, "
      "LOC_CODMUN N7, "
      "LOC_UF C2, COD_ESC C3, +CDES_REG N10");
  add("ES_2298", "ES_2298.DBF", C,
      "NO_REG N5, CODIGO_FUN C5, TPREINT C1, NRPROCJUD C20, DTEFTRET D, DTEFEITO D, INDPGTOJUI C1, "
      "+CDES_REG N10");
  add("ES_1250", "ES_1250.DBF", C,
      "NO_REG N5, PERAPUR C7, INDAPUR N1, COD_S1005 N5, +CDES_REG N10");
  add("ES_1250P", "ES_1250P.DBF", C,
      "NO_REG N5, NO_S1250 N5, ADQ_IND C1, PRO_TPINS C1, PRO_NRINS C14, PRO_VRBRUT N14.2, "
      "PRO_VRCPD N14.2, "
      "PRO_VRRATD N14.2, PRO_VRSEND N14.2, PJD_NR C20, PJD_CODSUS N14, PJD_VRCPNR N14.2, "
      "PJD_VRRATR N14.2, "
      "PJD_VRSENR N14.2");
  add("ES_1250N", "ES_1250N.DBF", C,
      "NO_REG N5, NO_S1250P N5, NF_SERIE C5, NF_NRDOC C20, NF_DTEMIS D, NF_VRBRUTO N14.2, "
      "NF_VRCPDPR N14.2, "
      "NF_RATDPR N14.2, NF_VRSEND N14.2");
  add("ES_1260", "ES_1260.DBF", C,
      "NO_REG N5, PERAPUR C7, INDAPUR N1, COD_S1005 N5, +CDES_REG N10");
  add("ES_1260A", "ES_1260A.DBF", C,
      "NO_REG N5, NO_S1260 N5, COM_IND C1, ADQ_TPINS C1, ADQ_NRINS C14, ADQ_VRCOM N14.2, PJD_NR "
      "C20, PJD_TP C1, "
      "PJD_CODSUS N14, PJD_VRCPS N14.2, PJD_VRRATS N14.2, PJD_VRSENA N14.2");
  add("ES_1260N", "ES_1260N.DBF", C,
      "NO_REG N5, NO_S1260A N5, NF_SERIE C5, NF_NRDOC C20, NF_DTEMIS D, NF_VRBRUTO N14.2, "
      "NF_VRCPDPR N14.2, "
      "NF_RATDPR N14.2, NF_VRSEND N14.2");
  add("ES_1270", "ES_1270.DBF", C,
      "NO_REG N5, PERAPUR C7, INDAPUR N1, COD_S1020 C30, VRBCCP_00 N14.2, VRBCCP_15 N14.2, "
      "VRBCCP_20 N14.2, "
      "VRBCCP_25 N14.2, VRBCCP_13 N14.2, VRBCFGTS N14.2, VRDESCCP N14.2, +CDES_REG N10");
  // INDSUBPAT is added in the middle of the columns; Fields(true) keeps the remaining columns in
  // their order.
  add("ES_1280", "ES_1280.DBF", C,
      "NO_REG N5, PERAPUR C7, INDAPUR N1, COD_S1005 N5, +INDSUBPAT C1, PERCREDCON N6.2, "
      "FATORMES N6.2, FATOR13 N6.2, +CDES_REG N10");
  add("ES_1300", "ES_1300.DBF", C,
      "NO_REG N5, PERAPUR C7, INDAPUR N1, TPCONTRIB C1, VRCONTRIB N14.2, COD_ENT C3, +CDES_REG "
      "N10");

  // CIDADE_FUN and SECAO_FUN are added. None of the three index keys names an added column, so One
  // without a parts key is enough. The DTOS and UPPER keys are kept as expression text.
  add("FUNCIONA", "FUNCIONA.DBF", C,
      "CODIGO_FUN C5, NOME_FUN C40, CPF_FUN C11, NO_PIS_FUN C11, CD_ESOCIAL C30, SEXO_FUN C1, "
      "RACA_FUN C1, "
      "ESTCIV_FUN C1, GRAU_I_FUN C1, ES_1OEMP C1, NMSOC C40, DT_NAS_FUN D, COD_M_NAS C7, UF_NAS "
      "C2, "
      "PAIS_NASC C3, PAIS_NAC C3, MAE_FUN C40, PAI_FUN C40, CART_FUN C11, SERIE_FUN C5, UF_CART_FU "
      "C2, "
      "RIC_NO C14, RIC_EMIS C20, RIC_DTEXP D, CART_I_FUN C14, CI_EXP C20, CI_DTEXP D, RNE_NO C14, "
      "RNE_EMIS C20, RNE_DTEX D, OC_NO C14, OC_EMIS C20, OC_DTEXP D, OC_DTVAL D, CNH_NO C12, "
      "CNH_DTEXP D, "
      "CNH_UFEMIS C2, CNH_DTVAL D, CNH_DTPHAB D, CNH_CATEG C2, TP_LOGRAD C4, END_FUN C60, NRO_FUN "
      "C10, "
      "COMPL_FUN C30, BAIRRO_FUN C30, +CIDADE_FUN C30, CEP_FUN C9, COD_MUN C7, ESTADO_FUN C2, "
      "REX_PAIS C3, "
      "REX_L_DES C60, REX_L_NO C10, REX_COMPL C30, REX_BAIRRO C30, REX_CIDADE C30, REX_CEP C12, "
      "TE_DT_CHE D, "
      "E_CLASTRA C2, TE_CASADO C1, TE_FILHOS C1, DEF_MOT C1, DEF_VIS C1, DEF_AUD C1, DEF_MENT C1, "
      "DEF_INTE C1, DEF_REAB C1, DEF_COTA C1, DEF_OBS C60, CODCATEG C3, TRAAPOS C1, FONE_FUN C15, "
      "FONE2_FUN C15, EMAIL_FUN C60, EMAIL2_FUN C60, TP_REG_TRA C1, TP_REG_PRE C1, REG_PRELIM C40, "
      "DT_ADM_FUN D, TP_ADM_ES C1, SITAFA_ES C2, DT_DEM_FUN D, IND_ADMIS C1, TPREGJOR C1, "
      "NATATIVIDA C1, "
      "SINDICAL C1, DT_OPC_FUN D, T_HIPLEG C1, T_JUSTCONT C60, T_TPCONT C1, T_CPFTSUBS C11, "
      "CPF_ANT C11, "
      "NO_PRO_JUD C20, SAL_CONT N12.2, TP_SAL_FUN C1, DSCSALVAR C60, CONT_TP C1, CONT_DTTER D, "
      "CLAUASSEC C1, "
      "CD_LOTRA C5, NO_HOR_SEM N3, NO_HOR_FUN N3, TPJORNADA C1, TMPDSCTPJO C60, HORARIO C3, "
      "OBS_FUN M, "
      "MENNR_PROC C20, EANT_CNPJ C14, DT_TRANSF D, EANT_MAT C30, EANT_OBS C60, SITUAC_FUN C1, "
      "SINDIC_FUN C3, "
      "FUNCAO_FUN C5, +SECAO_FUN C5, COD_PLANO C5, NOR_S1005 N5, OCOR_FUN C2, P_2205 C1, P_2206 "
      "C1, "
      "CDES_REG N10",
      {One("FOCODFUN", "CODIGO_FUN"), One("FODATFUN", "DTOS(DT_ADM_FUN)+CODIGO_FUN"),
       One("FONOMFUN", "UPPER(NOME_FUN)")});
  // One index file keyed on the employee code; the table has no added columns.
  add("FODEPEND", "FODEPEND.DBF", C,
      "CODIGO_FUN C5, TIPO_DEP C1, TP_E_DEP C2, NOME_DEP C40, DTNASC_DEP D, DEP_CPF C11, DEP_IRRF "
      "C1, "
      "DEP_SF C1, DEP_INCT C1",
      {One("FOCODDEP", "CODIGO_FUN")});
  add("FUNCAO", "FUNCAO.DBF", C,
      "COD_FUNC C5, DESC_FUNC C40, CD_ESOCIAL C30, INI_VALID C7, FIM_VALID C7, CBO_FUNC C6, "
      "CDES_REG N10",
      {One("FOCODFC", "COD_FUNC"), One("FONOMFC", "UPPER(DESC_FUNC)")});
  add("EVENTOS", "EVENTOS.DBF", C,
      "CODIGO_EVE C4, DESC_EVE C40, CD_ESOCIAL C30, INI_VALID C7, FIM_VALID C7, NATRUBR C4, "
      "TIPO_EVE C1, "
      "TPRUBR C1, CODINCCP C2, CODINCIRRF C2, CODINCFGTS C2, CODINCSIND C2, OBS C60, STATUS_EVE "
      "C1, "
      "CDES_REG N10",
      {One("FOCODEVE", "CODIGO_EVE"), One("FODESEVE", "UPPER(DESC_EVE)")});
  // The plan dataset names the tag FOCODEVE inside FOCODPLA.CDX; both names
  // are kept so that either opens it.
  add("FOPLANO", "FOPLANO.DBF", C, "COD_PLA C5, +DESC_PLA C40, CNPJ_PLA C14, REG_ANS C10",
      {{"FOCODPLA.CDX",
        {TTagDef{"FOCODPLA", "COD_PLA", "", "", false, false},
         TTagDef{"FOCODEVE", "COD_PLA", "", "", false, false}},
        {}}});
  // DESC_SEC is added; the one index keys on CODIGO_SEC only, so it needs no parts key.
  add("SECAO", "SECAO.DBF", C,
      "CODIGO_SEC C5, +DESC_SEC C40, SEFIP C1, CD_ESOCIAL C30, S_1020 C30, CDES_REG N10",
      {One("FOCODSEC", "CODIGO_SEC")});
  // Shared-folder table with NOME_SID added; its index keys on the code only.
  add("SINDICAT", "SINDICAT.DBF", S, "CODIGO_SID C3, +NOME_SID C40, CODENTIDA C3, MES_DTBASE C2",
      {One("FOCODSID", "CODIGO_SID")});
  // Shared-folder table with no added columns.
  add("FOENTIDA", "FOENTIDA.DBF", S, "CODIGO_ENT C3, DESC_ENT C40, CGC_ENT C18",
      {One("FOCODENT", "CODIGO_ENT")});
  // The extension is given in lower case, so the index file is FOCODHOR.cdx.
  add("FOHORAR", "FOHORAR.DBF", C, "CODIGO_HOR C3, +DESC_HOR C40",
      {One("FOCODHOR", "CODIGO_HOR", ".cdx")});
  add("FOHORESC", "FOHORESC.DBF", C, "COD_HOR C3, COD_ESC C3, DIA_ESC C2");
  add("FOTABESC", "FOTABESC.DBF", C,
      "COD_ESC C3, DESC_ESC C40, CD_ESOCIAL C30, INI_VALID C7, FIM_VALID C7, ENT_01 C5, SAI_01 C5, "
      "DURJORNADA N4, PERHORFLEX C1, TPINTERV C1, DURINTERV N4, INIINTERV C5, TERMINTERV C5, TIPO "
      "C1, "
      "CDES_REG N10");
  add("FOCADAUT", "FOCADAUT.DBF", C,
      "CODCAD_AUT C5, NOME_AUT C40, CPF_AUT C11, INSC_AUT C11, SEXO C1, RACACOR N1, GRAUINSTR C1, "
      "ESTCIV N1, "
      "DATA_NAS D, NAS_CODMU N7, NAS_UF C2, NAS_PAIS C3, NAS_P_NAC C3, DEF_FIS C1, DEF_VIS C1, "
      "DEF_AUD C1, "
      "DEF_MENT C1, DEF_INTE C1, DEF_REAB C1, MAE_AUT C40, PAI_AUT C40, END_TP C4, END_AUT C60, "
      "NRO_AUT C10, "
      "COMPL_AUT C30, BAIRRO_AUT C30, CIDADE_AUT C30, CEP_AUT C9, END_CODM N7, ESTADO_AUT C2, "
      "TRABAPOS C1, "
      "FONE_AUT C15, DATA_ADM D, CODCATEG N3, CBO_AUT C6, TP_SAL_AUT N1, VR_SAL_AUT N12.2, "
      "CODFUN_AUT C5, "
      "DSCSALVAR C60, NATESTAGIO C1, NIVESTAGIO N1, EST_AREA C50, EST_NRAPOL C30, EST_VRBOLS "
      "N12.2, "
      "DTPREVTERM D, IENS_CNPJ C14, IENS_RAZ C60, EST_CPFSUP C11, EST_NOMSUP C40, NATATIVIDA C1, "
      "DESLIG_MTV C2, +DESLIG_DT D, SITUAC_AUT C1, CDES_REG N10",
      {One("FOCCDAUT", "CODCAD_AUT")});
  // DATA_PAG is added and FONOMAUT's key names it. The parts key drops it, so without the added
  // columns the tag orders by CODAUT_AUT only.
  add("FOAUTONO", "FOAUTONO.DBF", C,
      "CODIGO_AUT N5, CODAUT_AUT C5, SECAO_AUT C5, VRSAL_AUT N12.2, VR_GPS N12.2, DIAS_TRAB N3, "
      "+DATA_PAG D, "
      "CDES_REG N10",
      {One("FOCODAUT", "CODAUT_AUT"),
       One("FONOMAUT", "CODAUT_AUT+DTOS(DATA_PAG)", "CODAUT_AUT", ".CDX")});
  // No index files and only parts columns.
  add("FO_AVISOP", "FO_AVISOP.DBF", C,
      "NO_REG N5, CODIGO_FUN C5, DTAVPRV D, DTPREVDES D, TPAVPREV C1, OBS C60, DTCANCAV D, MTVCANC "
      "C1, "
      "OBS_CANC C60, CDES_REG N10");
  // The leaves of employees (FUNAFA) and of workers without bond (AUTAFA)
  // share their layout; the columns of the assignment, the certificate's
  // days and issuer, the send flag and the mark are the employees' only.
  auto afastamentos = [](const char* soDeEmpregado) {
    // e is "" or "+" and is placed before each employee-only column. With "+" those columns become
    // added, so Fields(true) drops them. Example: afastamentos("+") contains "+DIAS_AFA N3" where
    // afastamentos("") contains "DIAS_AFA N3". INFONUS is added in both.
    const std::string e = soDeEmpregado;
    return "CODIGO_AFA C6, CODFUN_AFA C5, DTINI_AFA D, CODMOTAFA C2, CODAFA_AFA C2, INFOMTV C1, "
           "TPACIDTRA C1, OBS_AFA C60, DTFIM_AFA D, " +
           e +
           "CNPJCESS C14, CODCID01 C4, CODCID02 C4, CODCID03 C4, CODCID04 C4, "
           "CODCID05 C4, CODCID06 C4, CODCID07 C4, CODCID08 C4, CODCID09 C4, " +
           e + "DIAS_AFA N3, " + e + "COD_PROFS N5, " + e + "ST_ES C1, +INFONUS C1, " + e +
           "CDES_REG N10";
  };
  // With "" the employee-only columns are ordinary parts columns; only INFONUS is added.
  add("FUNAFA", "FUNAFA.DBF", C, afastamentos(""),
      {One("FOCODAFA", "CODIGO_AFA"), One("FOFUNAFA", "CODFUN_AFA+DTOS(DTINI_AFA)")});
  // Same layout with the employee-only columns added; the index keys name only shared columns, so
  // no parts keys are needed.
  add("AUTAFA", "AUTAFA.DBF", C, afastamentos("+"),
      {One("FOCODAAU", "CODIGO_AFA"), One("FOFUNAAU", "CODFUN_AFA+DTOS(DTINI_AFA)")});
  // QTDDIASAV is the only added column among the settlement's many value columns.
  add("FORECISA", "FORECISA.DBF", C,
      "CODFUN_REC C5, DT_DEM D, MTVDESL C2, AVISOTRAB C1, PENSALIM C1, PERCALIM N6.2, VRALIM "
      "N12.2, "
      "NRCERTO C40, NRPROCT C20, INDCUMAV C1, OBS_RES C60, CNPJSUC C14, INDSIMP C1, DT_FIMQU D, "
      "CONS_ID C1, "
      "CONS_INS C14, CONS_NRC C40, CAM26_2 N12.2, CAM28_2 N12.2, CAM29_2 N12.2, CAM31_2 N12.2, "
      "CAM32_2 N12.2, CAM33_2 N12.2, CAM34_2 N12.2, CAM35_2 N12.2, CAM36_2 N12.2, CAM37_2 N12.2, "
      "CAM38_2 N12.2, CAM39_2 N12.2, CAM40_2 N12.2, CAM41_2 N12.2, CAM42_2 N12.2, CAM43_2 N12.2, "
      "CAM45_2 N12.2, CAM46_2 N12.2, CAM47_2 N12.2, CA44_2 N12.2, CA45_2 N12.2, CA52_2 N12.2, "
      "CA53_2 N12.2, "
      "EVE42 C3, EVE43 C3, EVE44 C3, EVE45 C3, EVE51 C3, EVE53 C3, +QTDDIASAV N3, CDES_REG N10",
      {One("FOCODREC", "CODFUN_REC")});
  add("FOREC_MOV", "FOREC_MOV.DBF", C,
      "CODFUN_REC C5, CODEVE_REC C3, QTDEVE_REC N10.2, VR_EVE_REC N12.2");
  add("LOCTRAB", "LOCTRAB.DBF", C,
      "CODIGO_LT C5, NRINSC C14, LOGRAD_LT C4, DESC_LT C60, NUMERO_LT C10, COMPL_LT C30, BAIRRO_LT "
      "C30, "
      "CEP_LT C8, CODMUN_LT N7, UF_LT C2");
  {
    // CODFUN_MOV and MES_MOV are added, then 20 pairs follow: EVE_01_MOV to EVE_20_MOV as parts
    // columns and VAL_01_MOV to VAL_20_MOV as added. The parts form of FOMOVIM is therefore only
    // the 20 event columns.
    std::string mov = "+CODFUN_MOV C5, +MES_MOV C7";
    for (int i = 1; i <= 20; ++i) {
      char buf[40];
      // Example for i = 3: ", EVE_03_MOV C3, +VAL_03_MOV N12.2", well within the 40-byte buffer
      // for any two-digit i.
      std::snprintf(buf, sizeof buf, ", EVE_%02d_MOV C3, +VAL_%02d_MOV N12.2", i, i);
      mov += buf;
    }
    add("FOMOVIM", "FOMOVIM.DBF", C, mov);
  }
  // The value columns of both temporary tables are added, so their parts forms hold only the
  // codes.
  add("FOTMP1", "FOTMP1.DBF", C, "CODFUN_TMP C5, CODEVE_TMP C3, +VALOR_TMP N12.2");
  add("FOTMP4", "FOTMP4.DBF", C, "CODFUN_TMP C5, +VALOR_TMP N12.2");

  // The payroll tables from here to ES1210IA have no added columns and no index files.
  add("ES1200", "ES1200.DBF", C,
      "NO_REG N10, TP_TRAB C1, CODTRAB C5, CPF C11, PERAPUR C7, INDAPUR N1, IDEDMDEV C30, INDMV "
      "C1, "
      "CODCATEG C3, CODLOTACAO C30, COD_SECAO C5, QTDDIASAV N3, INDSIMPLES C1, GRAUEXP N2");
  add("ES1200RE", "ES1200RE.DBF", C,
      "NO_REG N10, IDEDMDEV C30, CODIGO_EVE C3, QTDE N10.2, FATOR_EVE N10.2, VR_UNIT N12.2, "
      "VR_TOTAL N12.2");
  add("ES1200OE", "ES1200OE.DBF", C,
      "NO_REG N10, TPINSC C1, NRINSC C14, CODCATEG C3, VLRRENUMOE N12.2");
  add("ES1200SA", "ES1200SA.DBF", C,
      "NO_REG N10, COD_PLANO C5, VLRPGTIT N12.2, VLRPGDEP N12.2, TPDEP C2, CPFDEP C11, NMDEP C40, "
      "DTNASCTO D");
  add("ES1210", "ES1210.DBF", C,
      "NO_REG N10, TP_TRAB C1, CODTRAB C5, CPF C11, PERAPUR C7, INDAPUR N1, IDEDMDEV C30, PER_REF "
      "C7, "
      "DT_PGTO D, TP_PGTO N2, INDRESBR C1, INDPGTOTOT C1, VRDEDDEP N12.2, VR_LIQUI N12.2");
  add("ES1210RP", "ES1210RP.DBF", C, "NO_REG N10, CODIGO_EVE C3, QTDE N10.2, VR_TOTAL N12.2");
  // Three payment tables come without the .DBF extension.
  add("ES1210PA", "ES1210PA", C,
      "NO_REG N10, CODIGO_EVE C3, CPFBENIF C11, DTNASCBEN D, NMBENEFIC C40, VRPENSAO N12.2");
  // File name without the .DBF extension.
  add("ES1210F", "ES1210F", C, "NO_REG N10, CATEGOR C3, DTINIGOZ D, QTDDIAS N3, VR_LIQ N12.2");
  add("ES1210RF", "ES1210RF.DBF", C,
      "NO_REG N10, CODIGO_EVE C3, QTDE N10.2, FATOR_EVE N10.2, VR_UNIT N12.2, VR_TOTAL N12.2, "
      "+DTINIGOZ D");
  // File name without the .DBF extension.
  add("ES1210IA", "ES1210IA", C, "NO_REG N10, CODCATEG C3, TIPO_BASE C2, VALOR_BASE N12.2");

  // NR_ID is added; neither index key names it.
  add("ES_HIST", "ES_HIST.DBF", C,
      "COD_REG N10, EVENTO C10, TIPO C30, TIPO_REG N3, REGISTRO C10, OPCAO N1, DATA D, HORA C10, "
      "PROTOCOLO C35, VERS_LOTE C20, PERAPUR C7, NR_RECIBO C40, COD_RET C5, DESCRICAO C200, "
      "IDEDMDEV C30, "
      "ST_WEB C1, +NR_ID C40",
      // ESREGHIS keeps a record's rows together in the order they were
      // appended; lookups by period or demonstrative id filter within the key.
      {One("ESCODHIS", "COD_REG"), One("ESREGHIS", "STR(TIPO_REG,3)+REGISTRO")});
  add("ES_HINFB", "ES_HINFB.DBF", C,
      "COD_REG N10, EVENTO C5, TIPO_REG N3, REGISTRO C10, LOTACAO C30, IND13 C1, CATEGOR C3, TIPO "
      "C2, "
      "VALOR N16.4",
      {One("ESCODHFB", "COD_REG")});
  // File name without the .DBF extension, unlike ES_HINFB.
  add("ES_HINFC", "ES_HINFC", C,
      "COD_REG N10, EVENTO C5, TIPO_REG N3, REGISTRO C10, TPCR C6, VRCPSEG N16.4, VRDESCSEG N16.4",
      {One("ESCODHFC", "COD_REG")});
  return t;
}

}  // namespace

// A function-local static: built once on the first call, with initialisation the language makes
// thread-safe. The returned reference stays valid to the end of the program.
const std::vector<TTableDef>& Catalogue() {
  static const std::vector<TTableDef> tables = Build();
  return tables;
}

// A linear, case-sensitive scan in catalogue order; an unknown name throws std::runtime_error
// carrying the name.
const TTableDef& TableDef(const std::string& name) {
  for (const auto& t : Catalogue()) {
    if (t.name == name) return t;
  }
  throw std::runtime_error("tabela fora do catálogo: " + name);
}

// Without partsOnly every column is returned, added ones included. With it, the columns for which
// Added holds are dropped and the order of the rest is kept.
std::vector<xbase::TFieldDef> TTableDef::Fields(bool partsOnly) const {
  if (!partsOnly) return fields;
  std::vector<xbase::TFieldDef> out;
  for (const auto& f : fields) {
    if (!Added(f.name)) out.push_back(f);
  }
  return out;
}

// The parts column names, in the table's column order.
std::vector<std::string> TTableDef::PartsColumns() const {
  std::vector<std::string> out;
  for (const auto& f : Fields(true)) out.push_back(f.name);
  return out;
}

// Example: FOAUTONO's FONOMAUT index with partsOnly yields the tag keyed on CODAUT_AUT. An index
// without parts tags yields its own tags either way, and the reference points into `index`, so it
// lives only as long as `index` does.
const std::vector<xbase::TTagDef>& TTableDef::Tags(const TIndexFileDef& index,
                                                   bool partsOnly) const {
  return partsOnly && !index.partsTags.empty() ? index.partsTags : index.tags;
}

}  // namespace sample
