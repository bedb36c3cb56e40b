/*
 * Ties each coded field of the documents to its code list. Each enumeration with a list gets a
 * kEnumCodes specialization naming that list and the enumeration's last value, and its named
 * wrappers forward to the generic EnumToCode and CodeToEnum. A value takes the list entry at its
 * own ordinal, as the tpTmpParc note shows, so reordering or inserting enumerators shifts every
 * later code unless the list moves with them. The enumerators carry no explicit values, so a field
 * written `{}` holds the first value, which is also what a failed TextTo call returns; only ok
 * tells a real first value from a miss.
 */
#pragma once
// The eSocial code enumerations: each field with a closed list of codes is an
// enumeration bound to its code list (code_lists.h) with kEnumCodes, plus the
// named pair of conversions the writers and readers call:
//   <Base>ToText(value)        -> the value's code ("" for a value without one)
//   TextTo<Base>(ok, code)     -> the value; ok=false and the first value when
//                                 the code is not one of the enumeration
// Codes compare without regard to letter case.

#include <string>

#include "esocial/core/code_enum_mapping.h"
#include "esocial/core/code_lists.h"

// Each specialization sits above its wrappers because an explicit specialization must be declared
// before any use that would instantiate it. If a read meets an environment code outside the list,
// TextToTpAmb sets ok false and returns taProducao; a caller ignoring ok would take the first
// value.
enum class TpTpAmb { taProducao, taProducaoRestrita };
template <>
inline constexpr TEnumCodes<TpTpAmb> kEnumCodes<TpTpAmb>{kCodes_1_2, TpTpAmb::taProducaoRestrita};
inline std::string TpAmbToText(TpTpAmb value) {
  return EnumToCode(value);
}
inline TpTpAmb TextToTpAmb(bool& ok, const std::string& code) {
  return CodeToEnum<TpTpAmb>(ok, code);
}

// Bound to kCodesSimNao, not to a numeric list. Since tpSim comes first, every tpSimNao field in
// the groups starts as tpSim, and TextToSimNao also returns tpSim on an unknown code.
enum class tpSimNao { tpSim, tpNao };
template <>
inline constexpr TEnumCodes<tpSimNao> kEnumCodes<tpSimNao>{kCodesSimNao, tpSimNao::tpNao};
inline std::string SimNaoToText(tpSimNao value) {
  return EnumToCode(value);
}
inline tpSimNao TextToSimNao(bool& ok, const std::string& code) {
  return CodeToEnum<tpSimNao>(ok, code);
}

// Shares kCodes_1_2 with TpTpAmb, so peAplicEmpregador and taProducao take the same first entry;
// only the type tells them apart.
enum class TpProcEmi { peAplicEmpregador, peAplicGovernamental };
template <>
inline constexpr TEnumCodes<TpProcEmi> kEnumCodes<TpProcEmi>{kCodes_1_2,
                                                             TpProcEmi::peAplicGovernamental};
inline std::string ProcEmiToText(TpProcEmi value) {
  return EnumToCode(value);
}
inline TpProcEmi TextToProcEmi(bool& ok, const std::string& code) {
  return CodeToEnum<TpProcEmi>(ok, code);
}

// Four values on kCodes_1_2_3_4, one entry each by ordinal: tiCNO is ordinal 3 and takes the
// fourth entry. An inscription never set holds tiCNPJ.
enum class tpTpInsc { tiCNPJ, tiCPF, tiCAEPF, tiCNO };
template <>
inline constexpr TEnumCodes<tpTpInsc> kEnumCodes<tpTpInsc>{kCodes_1_2_3_4, tpTpInsc::tiCNO};
inline std::string TpInscToText(tpTpInsc value) {
  return EnumToCode(value);
}
inline tpTpInsc TextToTpInsc(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpInsc>(ok, code);
}

// A two-value type of its own on kCodes_1_2. Being a distinct enum class, a tpTpInsc value cannot
// stand in for it without a cast.
enum class TpTpInscProp { tpCNPJ, tpCPF };
template <>
inline constexpr TEnumCodes<TpTpInscProp> kEnumCodes<TpTpInscProp>{kCodes_1_2, TpTpInscProp::tpCPF};
inline std::string TpInscPropToText(TpTpInscProp value) {
  return EnumToCode(value);
}
inline TpTpInscProp TextToTpInscProp(bool& ok, const std::string& code) {
  return CodeToEnum<TpTpInscProp>(ok, code);
}

// kCodes_0_1_2_3 gives "0" to "3" in order, so icNaoecooperativa is "0" and icOutrasCooperativas
// is "3"; here the code equals the ordinal.
enum class TpIndCoop {
  icNaoecooperativa,
  icCooperativadeTrabalho,
  icCooperativadeProducao,
  icOutrasCooperativas
};
template <>
inline constexpr TEnumCodes<TpIndCoop> kEnumCodes<TpIndCoop>{kCodes_0_1_2_3,
                                                             TpIndCoop::icOutrasCooperativas};
inline std::string IndCoopToText(TpIndCoop value) {
  return EnumToCode(value);
}
inline TpIndCoop TextToIndCoop(bool& ok, const std::string& code) {
  return CodeToEnum<TpIndCoop>(ok, code);
}

// A two-value flag on kCodes_0_1, like the two that follow. The first value is both the default of
// an unset field and the fallback of a failed read.
enum class TpIndConstr { iconNaoeConstrutora, iconEmpresaConstrutora };
template <>
inline constexpr TEnumCodes<TpIndConstr> kEnumCodes<TpIndConstr>{
    kCodes_0_1, TpIndConstr::iconEmpresaConstrutora};
inline std::string IndConstrToText(TpIndConstr value) {
  return EnumToCode(value);
}
inline TpIndConstr TextToIndConstr(bool& ok, const std::string& code) {
  return CodeToEnum<TpIndConstr>(ok, code);
}

enum class TpIndDesFolha { idfNaoAplicavel, idfEmpresaenquadradanosArt7_9 };
template <>
inline constexpr TEnumCodes<TpIndDesFolha> kEnumCodes<TpIndDesFolha>{
    kCodes_0_1, TpIndDesFolha::idfEmpresaenquadradanosArt7_9};
inline std::string IndDesFolhaToText(TpIndDesFolha value) {
  return EnumToCode(value);
}
inline TpIndDesFolha TextToIndDesFolha(bool& ok, const std::string& code) {
  return CodeToEnum<TpIndDesFolha>(ok, code);
}

enum class TpIndOptRegEletron { iorNaooptou, iorOptoupeloregistro };
template <>
inline constexpr TEnumCodes<TpIndOptRegEletron> kEnumCodes<TpIndOptRegEletron>{
    kCodes_0_1, TpIndOptRegEletron::iorOptoupeloregistro};
inline std::string IndOptRegEletronToText(TpIndOptRegEletron value) {
  return EnumToCode(value);
}
inline TpIndOptRegEletron TextToIndOptRegEletron(bool& ok, const std::string& code) {
  return CodeToEnum<TpIndOptRegEletron>(ok, code);
}

// icpNenhum has no code: the field is left out for it.
enum class TpIndOpcCP { icpComercializacao, icpFolhaPagamento, icpNenhum };
// The two-entry list covers only the first two values, so icpNenhum has no entry and
// IndOpcCPToText returns "" for it. A failed TextToIndOpcCP returns icpComercializacao, never
// icpNenhum.
template <>
inline constexpr TEnumCodes<TpIndOpcCP> kEnumCodes<TpIndOpcCP>{kCodes_1_2, TpIndOpcCP::icpNenhum};
inline std::string IndOpcCPToText(TpIndOpcCP value) {
  return EnumToCode(value);
}
inline TpIndOpcCP TextToIndOpcCP(bool& ok, const std::string& code) {
  return CodeToEnum<TpIndOpcCP>(ok, code);
}

// Three values on kCodes_1_2_3; TAliqGilRat::AliqRat starts at arat1.
enum class tpAliqRat { arat1, arat2, arat3 };
template <>
inline constexpr TEnumCodes<tpAliqRat> kEnumCodes<tpAliqRat>{kCodes_1_2_3, tpAliqRat::arat3};
inline std::string AliqRatToText(tpAliqRat value) {
  return EnumToCode(value);
}
inline tpAliqRat TextToAliqRat(bool& ok, const std::string& code) {
  return CodeToEnum<tpAliqRat>(ok, code);
}

// Used by the process groups, such as TProcAdmJudRat, TProcAdmJudFap and TInfoProcJudItem. Their
// tpProc starts at tpAdministrativo, and tpFAP, ordinal 3, takes the fourth entry.
enum class tpTpProc { tpAdministrativo, tpJudicial, tpINSS, tpFAP };
template <>
inline constexpr TEnumCodes<tpTpProc> kEnumCodes<tpTpProc>{kCodes_1_2_3_4, tpTpProc::tpFAP};
inline std::string TpProcToText(tpTpProc value) {
  return EnumToCode(value);
}
inline tpTpProc TextToTpProc(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpProc>(ok, code);
}

enum class tpIndAcordoIsencaoMulta { iaiSemacordo, iaiComacordo };
template <>
inline constexpr TEnumCodes<tpIndAcordoIsencaoMulta> kEnumCodes<tpIndAcordoIsencaoMulta>{
    kCodes_0_1, tpIndAcordoIsencaoMulta::iaiComacordo};
inline std::string IndAcordoIsencaoMultaToText(tpIndAcordoIsencaoMulta value) {
  return EnumToCode(value);
}
inline tpIndAcordoIsencaoMulta TextToIndAcordoIsencaoMulta(bool& ok, const std::string& code) {
  return CodeToEnum<tpIndAcordoIsencaoMulta>(ok, code);
}

// Same shape as TpTpInscProp but a separate type, so the two cannot be mixed without a cast.
enum class TptpInscContratante { icCNPJ, icCPF };
template <>
inline constexpr TEnumCodes<TptpInscContratante> kEnumCodes<TptpInscContratante>{
    kCodes_1_2, TptpInscContratante::icCPF};
inline std::string TpInscContratanteToText(TptpInscContratante value) {
  return EnumToCode(value);
}
inline TptpInscContratante TextToTpInscContratante(bool& ok, const std::string& code) {
  return CodeToEnum<TptpInscContratante>(ok, code);
}

// Federative units in alphabetical order of their full names.
enum class tpuf {
  // 27 values in the order kCodesUf must share: by full name, not by the two-letter code, so ufAM
  // follows ufAP and ufMT precedes ufMS. Moving an enumerator would hand it another unit's code.
  // Unset tpuf fields hold ufAC.
  ufAC,
  ufAL,
  ufAP,
  ufAM,
  ufBA,
  ufCE,
  ufDF,
  ufES,
  ufGO,
  ufMA,
  ufMT,
  ufMS,
  ufMG,
  ufPA,
  ufPB,
  ufPR,
  ufPE,
  ufPI,
  ufRJ,
  ufRN,
  ufRS,
  ufRO,
  ufRR,
  ufSC,
  ufSP,
  ufSE,
  ufTO
};
template <>
inline constexpr TEnumCodes<tpuf> kEnumCodes<tpuf>{kCodesUf, tpuf::ufTO};
inline std::string UfToText(tpuf value) {
  return EnumToCode(value);
}
inline tpuf TextToUf(bool& ok, const std::string& code) {
  return CodeToEnum<tpuf>(ok, code);
}

enum class tpCodIncCP {
  // 28 values; kCodesCodIncCP must hold its codes in this same order, so the 28th value takes the
  // 28th entry. The differing name prefixes play no part in conversion.
  cicNaoeBasedeCalculo,
  cicNaoeBasedeCalculoAcordoInternacionalPrevidenciaSocial,
  cicBasedeCalculodoSalariodeContribuicaoMensal,
  cicBasedeCalculodaContribPrevsobre13oSalario,
  cicBasedeCalculodaContribExclusivaEmpregadorMensal,
  cicBasedeCalculodaContribExclusivaEmpregador13oSalario,
  cicBasedeCalculodaContribExclusivaSeguradoMensal,
  cicBasedeCalculodaContribExclusivaSegurado13oSalario,
  cicBasedeCalculodaContribPrevSalMaternidade,
  cicBasedeCalculodaContribPrevSalMaternidade13oSalario,
  ciBasedeCalcContribPrevAuxilioDoencaRegPropriodePrevSocial,
  ciBasedeCalcContribPrevAuxDoenca13oSalDoencaRegPropPrevSocial,
  cicBasedeCalculodaContribMaternidadeINSS,
  cicBasedeCalculodaContribMaternidade13INSS,
  cicContribuicaoDescontadadoSegurado,
  cicContribuicaoDescontadadoSegurado13oSalario,
  cicContribuicaoDescontadadoSeguradoSEST,
  cicContribuicaoDescontadadoSeguradoSENAT,
  cicSalarioFamilia,
  ciComplementodeSalMinRegimePropriodePrevSocial,
  cicIncidsuspensajudicialBCSCMensal,
  cicIncidsuspensajudicialBC13oSalario,
  cicIncidsuspensajudicialBCSalMaternidade,
  cicIncidsuspensajudicialBCSalMaternidade13oSalario,
  cicIncidExclusivaEmpregadorMensal,
  cicIncidExclusivaEmpregador13osalario,
  cicIncidExclusivaEmpregadorSalMaternidade,
  cicIncidExclusivaEmpregadorSalMaternidade13oSalario
};
template <>
inline constexpr TEnumCodes<tpCodIncCP> kEnumCodes<tpCodIncCP>{
    kCodesCodIncCP, tpCodIncCP::cicIncidExclusivaEmpregadorSalMaternidade13oSalario};
inline std::string CodIncCPToText(tpCodIncCP value) {
  return EnumToCode(value);
}
inline tpCodIncCP TextToCodIncCP(bool& ok, const std::string& code) {
  return CodeToEnum<tpCodIncCP>(ok, code);
}

enum class tpCodIncIRRF {
  // 46 values on kCodesCodIncIRRF, matched by position only. Inserting a value in the middle moves
  // the code of every value after it.
  ciiNaoeBasedeCalculo,
  ciiNaoeBasedeCalculoAcordoInternacional,
  ciiOutrasVerbasNaoConsideradas,
  ciiBasedeCalculoIRRFRemMensal,
  ciiBasedeCalculoIRRF13oSalario,
  ciiBasedeCalculoIRRFFerias,
  ciiBasedeCalculoIRRFPLR,
  ciiBasedeCalculoIRRFRRA,
  ciiValorIRRFRemMensal,
  ciiValorIRRF13oSalario,
  ciiValorIRRFFerias,
  ciiValorIRRFPLR,
  ciiValorIRRFPLRRRA,
  ciPrevSocialOficialRemMensal,
  ciPrevSocialOficial13Salario,
  ciPrevSocialOficialFerias,
  ciPrevSocialOficialRRA,
  ciPrevPrivadaSalarioMensal,
  ciPrevPrivada13Salario,
  ciPensaoAlimenticiaRemMensal,
  ciPensaoAlimenticia13Salario,
  ciPensaoAlimenticiaFerias,
  ciPensaoAlimenticiaPLR,
  ciPensaoAlimenticiaRRA,
  ciFundoAposentadoriaProgIndFAPIRemMensal,
  ciFundoAposentadoriaProgIndFAPI13Salario,
  ciFundacaoPrevCompServidorPubFederalFunprespRemMensal,
  ciFundacaoPrevCompServidorPubFederalFunpresp13Salario,
  ciParcelaIsenta65AnosRemMensal,
  ciParcelaIsenta65Anos13Salario,
  ciDiaria,
  ciAjudaDeCusto,
  ciIndenizacaoRescisaoContratoInclusiveAtituloPDV,
  ciAbonoPecuniario,
  ciPensaoAposOureformaPorMolestiaGraveOuAcidServicoRemMensal,
  ciPensaoAposOureformaPorMolestiaGraveOuAcidServico13Salario,
  ciValPagosATitOuSocioMicroEmpOuEmpPeqPorteExcProLaboreEAlugueis,
  ciOutros,
  ciDepositoJudicial,
  ciCompJudicialAnoCalendario,
  ciCompJudicialAnosAnteriores,
  ciiIncidenciasuspensajudicialBCIRRF,
  ciiIncidenciasuspensajudicialBCIRRF13Salario,
  ciiIncidenciasuspensajudicialBCIRRFFerias,
  ciiIncidenciasuspensajudicialBCIRRFPLR,
  ciiIncidenciasuspensajudicialBCIRRFRRA
};
template <>
inline constexpr TEnumCodes<tpCodIncIRRF> kEnumCodes<tpCodIncIRRF>{
    kCodesCodIncIRRF, tpCodIncIRRF::ciiIncidenciasuspensajudicialBCIRRFRRA};
inline std::string CodIncIRRFToText(tpCodIncIRRF value) {
  return EnumToCode(value);
}
inline tpCodIncIRRF TextToCodIncIRRF(bool& ok, const std::string& code) {
  return CodeToEnum<tpCodIncIRRF>(ok, code);
}

// Five values on kCodesCodIncFGTS. The first, cdfNaoeBasedeCalculo, is the default and the
// fallback.
enum class tpCodIncFGTS {
  cdfNaoeBasedeCalculo,
  cdfBasedeCalculoFGTS,
  cdfBasedeCalculoFGTS13Sal,
  cdfBasedeCalculoFGTSRescisorio,
  cdfIncidenciadecisaojudicial
};
template <>
inline constexpr TEnumCodes<tpCodIncFGTS> kEnumCodes<tpCodIncFGTS>{
    kCodesCodIncFGTS, tpCodIncFGTS::cdfIncidenciadecisaojudicial};
inline std::string CodIncFGTSToText(tpCodIncFGTS value) {
  return EnumToCode(value);
}
inline tpCodIncFGTS TextToCodIncFGTS(bool& ok, const std::string& code) {
  return CodeToEnum<tpCodIncFGTS>(ok, code);
}

// Four values, yet bound to its own kCodesCodIncSIND rather than the shared kCodes_1_2_3_4, so its
// codes follow that list alone.
enum class tpCodIncSIND {
  cisNaoebasedecalculo,
  cisBasedecalculo,
  cisValorlaboraldescontada,
  cisIncidenciasuspensajudicial
};
template <>
inline constexpr TEnumCodes<tpCodIncSIND> kEnumCodes<tpCodIncSIND>{
    kCodesCodIncSIND, tpCodIncSIND::cisIncidenciasuspensajudicial};
inline std::string CodIncSINDToText(tpCodIncSIND value) {
  return EnumToCode(value);
}
inline tpCodIncSIND TextToCodIncSIND(bool& ok, const std::string& code) {
  return CodeToEnum<tpCodIncSIND>(ok, code);
}

// Two values on kCodes_1_2. A read with an unknown code yields edContribPatronais and ok false.
enum class tpExtDecisao { edContribPatronais, edContribPatronaisSegurados };
template <>
inline constexpr TEnumCodes<tpExtDecisao> kEnumCodes<tpExtDecisao>{
    kCodes_1_2, tpExtDecisao::edContribPatronaisSegurados};
inline std::string ExtDecisaoToText(tpExtDecisao value) {
  return EnumToCode(value);
}
inline tpExtDecisao TextToExtDecisao(bool& ok, const std::string& code) {
  return CodeToEnum<tpExtDecisao>(ok, code);
}

// THorarioIntervaloCollectionItem::tpInterv starts at tinHorarioFixo, the first entry of
// kCodes_1_2.
enum class tpTpIntervalo { tinHorarioFixo, tinHorarioVariavel };
template <>
inline constexpr TEnumCodes<tpTpIntervalo> kEnumCodes<tpTpIntervalo>{
    kCodes_1_2, tpTpIntervalo::tinHorarioVariavel};
inline std::string TpIntervaloToText(tpTpIntervalo value) {
  return EnumToCode(value);
}
inline tpTpIntervalo TextToTpIntervalo(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpIntervalo>(ok, code);
}

enum class tpIndSubstPatronalObra { ispPatronalSubstituida, ispPatronalNaoSubstituida };
template <>
inline constexpr TEnumCodes<tpIndSubstPatronalObra> kEnumCodes<tpIndSubstPatronalObra>{
    kCodes_1_2, tpIndSubstPatronalObra::ispPatronalNaoSubstituida};
inline std::string IndSubstPatronalObraToText(tpIndSubstPatronalObra value) {
  return EnumToCode(value);
}
inline tpIndSubstPatronalObra TextToIndSubstPatronalObra(bool& ok, const std::string& code) {
  return CodeToEnum<tpIndSubstPatronalObra>(ok, code);
}

enum class tpindAutoria { iaProprioContribuinte, iaOutraEntidade };
template <>
inline constexpr TEnumCodes<tpindAutoria> kEnumCodes<tpindAutoria>{kCodes_1_2,
                                                                   tpindAutoria::iaOutraEntidade};
inline std::string IndAutoriaToText(tpindAutoria value) {
  return EnumToCode(value);
}
inline tpindAutoria TextToIndAutoria(bool& ok, const std::string& code) {
  return CodeToEnum<tpindAutoria>(ok, code);
}

// Nine values on kCodesIndMatProc; impOutros, ordinal 8, takes the ninth entry.
enum class tpIndMatProc {
  impTributaria,
  impAutorizacaoTrabalhadorMenor,
  impDispensaPCD,
  impDispensaAprendiz,
  impSegurancaoeSaudeTrabalhador,
  impConversaoLicencaSaudeAcidenteTrabalho,
  impFGTS,
  impContribuicaoSindical,
  impOutros
};
template <>
inline constexpr TEnumCodes<tpIndMatProc> kEnumCodes<tpIndMatProc>{kCodesIndMatProc,
                                                                   tpIndMatProc::impOutros};
inline std::string IndMatProcToText(tpIndMatProc value) {
  return EnumToCode(value);
}
inline tpIndMatProc TextToIndMatProc(bool& ok, const std::string& code) {
  return CodeToEnum<tpIndMatProc>(ok, code);
}

// TIdeEvento2::indRetif starts at ireOriginal. A failed read also yields ireOriginal, so ok must
// be checked before treating a document as original.
enum class tpIndRetificacao { ireOriginal, ireRetificacao };
template <>
inline constexpr TEnumCodes<tpIndRetificacao> kEnumCodes<tpIndRetificacao>{
    kCodes_1_2, tpIndRetificacao::ireRetificacao};
inline std::string IndRetificacaoToText(tpIndRetificacao value) {
  return EnumToCode(value);
}
inline tpIndRetificacao TextToIndRetificacao(bool& ok, const std::string& code) {
  return CodeToEnum<tpIndRetificacao>(ok, code);
}

// Used by TIdeEvento3, TIdeEvento4, TIdeEvento5 and TIdeFolhaPagto; each starts at iapuMensal.
enum class tpIndApuracao { iapuMensal, ipaAnual };
template <>
inline constexpr TEnumCodes<tpIndApuracao> kEnumCodes<tpIndApuracao>{kCodes_1_2,
                                                                     tpIndApuracao::ipaAnual};
inline std::string IndApuracaoToText(tpIndApuracao value) {
  return EnumToCode(value);
}
inline tpIndApuracao TextToIndApuracao(bool& ok, const std::string& code) {
  return CodeToEnum<tpIndApuracao>(ok, code);
}

// TInfoMV::indMV starts at imvDescontadaempregador; imvSobrelimite takes the third entry of
// kCodes_1_2_3.
enum class tpIndMV { imvDescontadaempregador, imvDescontadaoutras, imvSobrelimite };
template <>
inline constexpr TEnumCodes<tpIndMV> kEnumCodes<tpIndMV>{kCodes_1_2_3, tpIndMV::imvSobrelimite};
inline std::string IndMVToText(tpIndMV value) {
  return EnumToCode(value);
}
inline tpIndMV TextToIndMV(bool& ok, const std::string& code) {
  return CodeToEnum<tpIndMV>(ok, code);
}

// Codes equal the ordinals.
enum class tpIndSimples { idsNenhum, idsIntegralmente, idsNaosubstituida, idsConcomitante };
// Since codes equal ordinals, idsNaosubstituida, ordinal 2, converts to "2", and "2" reads back as
// idsNaosubstituida with ok true.
template <>
inline constexpr TEnumCodes<tpIndSimples> kEnumCodes<tpIndSimples>{kCodes_0_1_2_3,
                                                                   tpIndSimples::idsConcomitante};
inline std::string IndSimplesToText(tpIndSimples value) {
  return EnumToCode(value);
}
inline tpIndSimples TextToIndSimples(bool& ok, const std::string& code) {
  return CodeToEnum<tpIndSimples>(ok, code);
}

// On kCodes_0_1_2, navNaoInformar converts to "0" and navRural to "2". An unset NatAtividade
// therefore yields "0", not "".
enum class tpNatAtividade { navNaoInformar, navUrbano, navRural };
template <>
inline constexpr TEnumCodes<tpNatAtividade> kEnumCodes<tpNatAtividade>{kCodes_0_1_2,
                                                                       tpNatAtividade::navRural};
inline std::string NatAtividadeToText(tpNatAtividade value) {
  return EnumToCode(value);
}
inline tpNatAtividade TextToNatAtividade(bool& ok, const std::string& code) {
  return CodeToEnum<tpNatAtividade>(ok, code);
}

// The tpTrib of the process items starts at tptIRRF; tptContribSind, ordinal 3, takes the fourth
// entry.
enum class tpTpTributo { tptIRRF, tptPrevidenciaria, tptFGTS, tptContribSind };
template <>
inline constexpr TEnumCodes<tpTpTributo> kEnumCodes<tpTpTributo>{kCodes_1_2_3_4,
                                                                 tpTpTributo::tptContribSind};
inline std::string TpTributoToText(tpTpTributo value) {
  return EnumToCode(value);
}
inline tpTpTributo TextToTpTributo(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpTributo>(ok, code);
}

// TInfoAgNocivo::grauExp starts at ge1, the first entry of kCodes_1_2_3_4.
enum class tpGrauExp { ge1, ge2, ge3, ge4 };
template <>
inline constexpr TEnumCodes<tpGrauExp> kEnumCodes<tpGrauExp>{kCodes_1_2_3_4, tpGrauExp::ge4};
inline std::string GrauExpToText(tpGrauExp value) {
  return EnumToCode(value);
}
inline tpGrauExp TextToGrauExp(bool& ok, const std::string& code) {
  return CodeToEnum<tpGrauExp>(ok, code);
}

// TIdePais::indNIF starts at infBeneficiaNIF.
enum class tpIndNIF { infBeneficiaNIF, infDispensadoNIF, infPaisnaoNIF };
template <>
inline constexpr TEnumCodes<tpIndNIF> kEnumCodes<tpIndNIF>{kCodes_1_2_3, tpIndNIF::infPaisnaoNIF};
inline std::string IndNIFToText(tpIndNIF value) {
  return EnumToCode(value);
}
inline tpIndNIF TextToIndNIF(bool& ok, const std::string& code) {
  return CodeToEnum<tpIndNIF>(ok, code);
}

// On kCodes_1_2_3_9, isTodosPoderes is the fourth value and takes the fourth entry. tpTpJornada,
// tpMtvCancAvPrevio and tpMtvAlt share this list.
enum class tpIdeSubteto { isExecutivo, isLegislativo, isJudiciario, isTodosPoderes };
template <>
inline constexpr TEnumCodes<tpIdeSubteto> kEnumCodes<tpIdeSubteto>{kCodes_1_2_3_9,
                                                                   tpIdeSubteto::isTodosPoderes};
inline std::string IdeSubtetoToText(tpIdeSubteto value) {
  return EnumToCode(value);
}
inline tpIdeSubteto TextToIdeSubteto(bool& ok, const std::string& code) {
  return CodeToEnum<tpIdeSubteto>(ok, code);
}

// On kCodes_0_1_2, isPFSitNormal converts to "0" and isPFSaidaPaisCaraterPermanente to "2".
enum class tpIndSitPF { isPFSitNormal, isPFEncerrEspolio, isPFSaidaPaisCaraterPermanente };
template <>
inline constexpr TEnumCodes<tpIndSitPF> kEnumCodes<tpIndSitPF>{
    kCodes_0_1_2, tpIndSitPF::isPFSaidaPaisCaraterPermanente};
inline std::string IndSitPFToText(tpIndSitPF value) {
  return EnumToCode(value);
}
inline tpIndSitPF TextToIndSitPF(bool& ok, const std::string& code) {
  return CodeToEnum<tpIndSitPF>(ok, code);
}

// Five values on kCodes_0_1_2_3_4, matched by position. isPJIncorporacao takes the fifth entry.
enum class tpIndSitPJ { isPJSitNormal, isPJExtincao, isPJFusao, isPJCisao, isPJIncorporacao };
template <>
inline constexpr TEnumCodes<tpIndSitPJ> kEnumCodes<tpIndSitPJ>{kCodes_0_1_2_3_4,
                                                               tpIndSitPJ::isPJIncorporacao};
inline std::string IndSitPJToText(tpIndSitPJ value) {
  return EnumToCode(value);
}
inline tpIndSitPJ TextToIndSitPJ(bool& ok, const std::string& code) {
  return CodeToEnum<tpIndSitPJ>(ok, code);
}

// Four values on kCodes_1_2_3_4; tpInformativaDedutora takes the fourth entry.
enum class tpTpRubr { tpVencimento, tpDesconto, tpInformativa, tpInformativaDedutora };
template <>
inline constexpr TEnumCodes<tpTpRubr> kEnumCodes<tpTpRubr>{kCodes_1_2_3_4,
                                                           tpTpRubr::tpInformativaDedutora};
inline std::string TpRubrToText(tpTpRubr value) {
  return EnumToCode(value);
}
inline tpTpRubr TextToTpRubr(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpRubr>(ok, code);
}

// Two identical pairs: SitCargo for sitCargo (S-1030), SitCarr for sitCarr (S-1035).
enum class tpSitCargo { scCriacao, scExtincao, scReestruturacao };
// Both wrapper pairs read this single binding, so changing it changes sitCargo and sitCarr
// together. TextToSitCarr returns a tpSitCargo.
template <>
inline constexpr TEnumCodes<tpSitCargo> kEnumCodes<tpSitCargo>{kCodes_1_2_3,
                                                               tpSitCargo::scReestruturacao};
inline std::string SitCargoToText(tpSitCargo value) {
  return EnumToCode(value);
}
inline tpSitCargo TextToSitCargo(bool& ok, const std::string& code) {
  return CodeToEnum<tpSitCargo>(ok, code);
}
inline std::string SitCarrToText(tpSitCargo value) {
  return EnumToCode(value);
}
inline tpSitCargo TextToSitCarr(bool& ok, const std::string& code) {
  return CodeToEnum<tpSitCargo>(ok, code);
}

// Four values on kCodes_1_2_3_4; acNaoAcumulavel is the default and the fallback.
enum class tpAcumCargo { acNaoAcumulavel, acProfSaude, acProfessor, acTecCientifico };
template <>
inline constexpr TEnumCodes<tpAcumCargo> kEnumCodes<tpAcumCargo>{kCodes_1_2_3_4,
                                                                 tpAcumCargo::acTecCientifico};
inline std::string AcumCargoToText(tpAcumCargo value) {
  return EnumToCode(value);
}
inline tpAcumCargo TextToAcumCargo(bool& ok, const std::string& code) {
  return CodeToEnum<tpAcumCargo>(ok, code);
}

// ceNao comes first, so it is both the default and the fallback; ceAtividadedeRisco takes the
// fourth entry.
enum class tpContagemEsp {
  ceNao,
  ceProfInfantilFundamentalMedio,
  ceProfEnsSuperiorMagistradoMembroMinisPublicoTribContas,
  ceAtividadedeRisco
};
template <>
inline constexpr TEnumCodes<tpContagemEsp> kEnumCodes<tpContagemEsp>{
    kCodes_1_2_3_4, tpContagemEsp::ceAtividadedeRisco};
inline std::string ContagemEspToText(tpContagemEsp value) {
  return EnumToCode(value);
}
inline tpContagemEsp TextToContagemEsp(bool& ok, const std::string& code) {
  return CodeToEnum<tpContagemEsp>(ok, code);
}

// On kCodes_0_1_2, uEPCNaoAplica is "0" and uEPCUtilizado is "2". TEpcEpi::utilizEPC starts at
// uEPCNaoAplica.
enum class tpUtilizEPC { uEPCNaoAplica, uEPCNaoUtilizado, uEPCUtilizado };
template <>
inline constexpr TEnumCodes<tpUtilizEPC> kEnumCodes<tpUtilizEPC>{kCodes_0_1_2,
                                                                 tpUtilizEPC::uEPCUtilizado};
inline std::string UtilizEPCToText(tpUtilizEPC value) {
  return EnumToCode(value);
}
inline tpUtilizEPC TextToUtilizEPC(bool& ok, const std::string& code) {
  return CodeToEnum<tpUtilizEPC>(ok, code);
}

// Same list and layout as tpUtilizEPC: uEPINaoAplica is "0" and uEPIUtilizado is "2".
// TEpcEpi::utilizEPI starts at uEPINaoAplica.
enum class tpUtilizEPI { uEPINaoAplica, uEPINaoUtilizado, uEPIUtilizado };
template <>
inline constexpr TEnumCodes<tpUtilizEPI> kEnumCodes<tpUtilizEPI>{kCodes_0_1_2,
                                                                 tpUtilizEPI::uEPIUtilizado};
inline std::string UtilizEPIToText(tpUtilizEPI value) {
  return EnumToCode(value);
}
inline tpUtilizEPI TextToUtilizEPI(bool& ok, const std::string& code) {
  return CodeToEnum<tpUtilizEPI>(ok, code);
}

// Two values on kCodes_1_2; laEstabProprioEmpregador is the default.
enum class tpLocalAmb { laEstabProprioEmpregador, laEstabTerceiro };
template <>
inline constexpr TEnumCodes<tpLocalAmb> kEnumCodes<tpLocalAmb>{kCodes_1_2,
                                                               tpLocalAmb::laEstabTerceiro};
inline std::string LocalAmbToText(tpLocalAmb value) {
  return EnumToCode(value);
}
inline tpLocalAmb TextToLocalAmb(bool& ok, const std::string& code) {
  return CodeToEnum<tpLocalAmb>(ok, code);
}

// Six values on kCodesTpAcConv; tacOutrasVerbas, ordinal 5, takes the sixth entry.
enum class tpTpAcConv {
  tacAcordoColTrab,
  tacLegislacaoFederalEstadualMunicipalDistrital,
  tacConvencaoColTrab,
  tacSetencNormativa,
  tacConversaoLicenSaudeAcidTrabalho,
  tacOutrasVerbas
};
template <>
inline constexpr TEnumCodes<tpTpAcConv> kEnumCodes<tpTpAcConv>{kCodesTpAcConv,
                                                               tpTpAcConv::tacOutrasVerbas};
inline std::string TpAcConvToText(tpTpAcConv value) {
  return EnumToCode(value);
}
inline tpTpAcConv TextToTpAcConv(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpAcConv>(ok, code);
}

// 14 values on kCodesIndSusp, matched by position. siSemSuspensaoDaExigibilidade takes the
// fourteenth entry.
enum class tpIndSusp {
  siLiminarMandadoSeguranca,
  siDepositoJudicial,
  siDepositoAdministrativo,
  siAntecipacaoTutela,
  siLiminarMedidaCautelar,
  siSentencaMandadoSegurancaFavoravelContribuinte,
  siSentencaAcaoOrdinariaFavContribuinteConfirmadaPeloTRF,
  siAcordaoTRFFavoravelContribuinte,
  siAcordaoSTJRecursoEspecialFavoravelContribuinte,
  siAcordaoSTFRecursoExtraordinarioFavoravelContribuinte,
  siSentenca1instanciaNaoTransitadaJulgadoEfeitoSusp,
  siContestacaoAdministrativaFAP,
  siDecisaoDefinitivaAFavorDoContribuinte,
  siSemSuspensaoDaExigibilidade
};
template <>
inline constexpr TEnumCodes<tpIndSusp> kEnumCodes<tpIndSusp>{
    kCodesIndSusp, tpIndSusp::siSemSuspensaoDaExigibilidade};
inline std::string IndSuspToText(tpIndSusp value) {
  return EnumToCode(value);
}
inline tpIndSusp TextToIndSusp(bool& ok, const std::string& code) {
  return CodeToEnum<tpIndSusp>(ok, code);
}

// Two values on its own kCodesTpInscAmbTab, apart from tpTpInsc, so its codes need not match those
// of tpTpInsc.
enum class tpTpInscAmbTab { atCNPJ, atCAEPF };
template <>
inline constexpr TEnumCodes<tpTpInscAmbTab> kEnumCodes<tpTpInscAmbTab>{kCodesTpInscAmbTab,
                                                                       tpTpInscAmbTab::atCAEPF};
inline std::string TpInscAmbTabToText(tpTpInscAmbTab value) {
  return EnumToCode(value);
}
inline tpTpInscAmbTab TextToTpInscAmbTab(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpInscAmbTab>(ok, code);
}

// Nine values on kCodesCnh, matched by position; TCNH::categoriaCnh starts at cnA.
enum class tpCnh { cnA, cnB, cnC, cnD, cnE, cnAB, cnAC, cnAD, cnAE };
template <>
inline constexpr TEnumCodes<tpCnh> kEnumCodes<tpCnh>{kCodesCnh, tpCnh::cnAE};
inline std::string CnhToText(tpCnh value) {
  return EnumToCode(value);
}
inline tpCnh TextToCnh(bool& ok, const std::string& code) {
  return CodeToEnum<tpCnh>(ok, code);
}

// The list also holds "99", which no value carries.
enum class tpClassTrabEstrang {
  ctVistoPermanente,
  ctVistoTemporario,
  ctAsilado,
  ctRefugiado,
  ctSolicitanteRefugio,
  ctResidentePaisFrontBrasil,
  ctDefFisicoMais51Anos,
  ctComResidenciaProvAnistiadoSituacaoIrregular,
  ctPermanenciaBrasilRazaoFilhosOuConjugeBras,
  ctBeneficiadoAcordoPaisesMercosul,
  ctDependenteAgenteDiplomaticoOuConsular,
  ctBeneficiadoTratadoAmizade
};
// Twelve values; TTrabEstrangeiro::ClassTrabEstrang starts at ctVistoPermanente.
template <>
inline constexpr TEnumCodes<tpClassTrabEstrang> kEnumCodes<tpClassTrabEstrang>{
    kCodesClassTrabEstrang, tpClassTrabEstrang::ctBeneficiadoTratadoAmizade};
inline std::string ClassTrabEstrangToText(tpClassTrabEstrang value) {
  return EnumToCode(value);
}
inline tpClassTrabEstrang TextToClassTrabEstrang(bool& ok, const std::string& code) {
  return CodeToEnum<tpClassTrabEstrang>(ok, code);
}

// Eleven values, shared by the worker's dependents and the health-plan dependents; both start at
// tdConjuge.
enum class tpTpDep {
  tdConjuge,
  tdCompanheiroComFilhoOuVivaMais5Anos,
  tdFilhoOuEnteado,
  tdFilhoOuEnteadoUniverOuEscolaTec,
  tdIrmaoNetoBisnetoGuardaJudicial,
  tdIrmaoNetoBisnetoUniverOuEscolaTecGuardaJudicial,
  tdPaisAvosBisavos,
  tdMenorPobreGuardaJudicial,
  tdPessoaIncapazTutorOuCurador,
  tdExConjuge,
  tdAgregadoOutros
};
template <>
inline constexpr TEnumCodes<tpTpDep> kEnumCodes<tpTpDep>{kCodesTpDep, tpTpDep::tdAgregadoOutros};
inline std::string TpDepToText(tpTpDep value) {
  return EnumToCode(value);
}
inline tpTpDep TextToTpDep(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpDep>(ok, code);
}

// TVinculo::TpRegTrab starts at trCLT.
enum class tpTpRegTrab { trCLT, trEstatutario };
template <>
inline constexpr TEnumCodes<tpTpRegTrab> kEnumCodes<tpTpRegTrab>{kCodes_1_2,
                                                                 tpTpRegTrab::trEstatutario};
inline std::string TpRegTrabToText(tpTpRegTrab value) {
  return EnumToCode(value);
}
inline tpTpRegTrab TextToTpRegTrab(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpRegTrab>(ok, code);
}

// TVinculo::TpRegPrev starts at rpRGPS; rpRPPE takes the third entry of kCodes_1_2_3.
enum class tpTpRegPrev { rpRGPS, rpRPPS, rpRPPE };
template <>
inline constexpr TEnumCodes<tpTpRegPrev> kEnumCodes<tpTpRegPrev>{kCodes_1_2_3, tpTpRegPrev::rpRPPE};
inline std::string TpRegPrevToText(tpTpRegPrev value) {
  return EnumToCode(value);
}
inline tpTpRegPrev TextToTpRegPrev(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpRegPrev>(ok, code);
}

// taMudancaDeCPF has no code.
enum class tpTpAdmissao {
  taAdmissao,
  taTransfEmpresaMesmoGrupoEconomico,
  taTransfEmpresaConsorciadaOuDeConsorcio,
  taTransfPorMotivoSucessaoIncorporacaoCisaoOuFuso,
  taTransfEmpregadoDomesticoParaOutroRepresentanteMesmaFamiliar,
  taMudancaDeCPF
};
// TpAdmissaoToText(taMudancaDeCPF) returns "", and no code reads back to it with ok true. A failed
// read yields taAdmissao.
template <>
inline constexpr TEnumCodes<tpTpAdmissao> kEnumCodes<tpTpAdmissao>{kCodesTpAdmissao,
                                                                   tpTpAdmissao::taMudancaDeCPF};
inline std::string TpAdmissaoToText(tpTpAdmissao value) {
  return EnumToCode(value);
}
inline tpTpAdmissao TextToTpAdmissao(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpAdmissao>(ok, code);
}

// TInfoCeletista::IndAdmissao starts at iaNormal.
enum class tpTpIndAdmissao { iaNormal, iaDecorrenteAcaoFiscal, iaDecorrenteDecisaoJudicial };
template <>
inline constexpr TEnumCodes<tpTpIndAdmissao> kEnumCodes<tpTpIndAdmissao>{
    kCodes_1_2_3, tpTpIndAdmissao::iaDecorrenteDecisaoJudicial};
inline std::string TpIndAdmissaoToText(tpTpIndAdmissao value) {
  return EnumToCode(value);
}
inline tpTpIndAdmissao TextToTpIndAdmissao(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpIndAdmissao>(ok, code);
}

// Four values on kCodes_1_2_3_4; TInfoCeletista::TpRegJor starts at rjSubmetidosHorarioTrabalho.
enum class tpTpRegJor {
  rjSubmetidosHorarioTrabalho,
  rjAtividadeExtEspecificadaIncisoIArt62CLT,
  rjFuncoesEspecificadasIncisoIIArt62CLT,
  rjTeletrabalhoPrevistoIncisoIIIArt62CLT
};
template <>
inline constexpr TEnumCodes<tpTpRegJor> kEnumCodes<tpTpRegJor>{
    kCodes_1_2_3_4, tpTpRegJor::rjTeletrabalhoPrevistoIncisoIIIArt62CLT};
inline std::string TpRegJorToText(tpTpRegJor value) {
  return EnumToCode(value);
}
inline tpTpRegJor TextToTpRegJor(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpRegJor>(ok, code);
}

// TFGTS::OpcFGTS starts at ofOptante, the first entry of kCodes_1_2.
enum class tpOpcFGTS { ofOptante, ofNaoOptante };
template <>
inline constexpr TEnumCodes<tpOpcFGTS> kEnumCodes<tpOpcFGTS>{kCodes_1_2, tpOpcFGTS::ofNaoOptante};
inline std::string OpcFGTSToText(tpOpcFGTS value) {
  return EnumToCode(value);
}
inline tpOpcFGTS TextToOpcFGTS(bool& ok, const std::string& code) {
  return CodeToEnum<tpOpcFGTS>(ok, code);
}

// TInfoEstatutario::IndProvim starts at ipNormal.
enum class tpIndProvim { ipNormal, ipDecorrenteDecisaoJudicial };
template <>
inline constexpr TEnumCodes<tpIndProvim> kEnumCodes<tpIndProvim>{
    kCodes_1_2, tpIndProvim::ipDecorrenteDecisaoJudicial};
inline std::string IndProvimToText(tpIndProvim value) {
  return EnumToCode(value);
}
inline tpIndProvim TextToIndProvim(bool& ok, const std::string& code) {
  return CodeToEnum<tpIndProvim>(ok, code);
}

// Seven values on kCodesTpProv; tpOutros, ordinal 6, takes the seventh entry.
enum class tpTpProv {
  tpNomeacaoCargoEfetivo,
  tpNomeacaoCargoComissao,
  tpIncorporacao,
  tpMatricula,
  tpReinclusao,
  tpDiplomacao,
  tpOutros
};
template <>
inline constexpr TEnumCodes<tpTpProv> kEnumCodes<tpTpProv>{kCodesTpProv, tpTpProv::tpOutros};
inline std::string TpProvToText(tpTpProv value) {
  return EnumToCode(value);
}
inline tpTpProv TextToTpProv(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpProv>(ok, code);
}

// Seven values on kCodesUndSalFixo; sfNaoaplicavel, the last, takes the seventh entry.
enum class tpUndSalFixo {
  sfPorHora,
  sfPorDia,
  sfPorSemana,
  sfPorQuinzena,
  sfPorMes,
  sfPorTarefa,
  sfNaoaplicavel
};
template <>
inline constexpr TEnumCodes<tpUndSalFixo> kEnumCodes<tpUndSalFixo>{kCodesUndSalFixo,
                                                                   tpUndSalFixo::sfNaoaplicavel};
inline std::string UndSalFixoToText(tpUndSalFixo value) {
  return EnumToCode(value);
}
inline tpUndSalFixo TextToUndSalFixo(bool& ok, const std::string& code) {
  return CodeToEnum<tpUndSalFixo>(ok, code);
}

// TDuracao::TpContr starts at PrazoIndeterminado. A failed read yields the same value with ok
// false.
enum class tpTpContr { PrazoIndeterminado, PrazoDeterminado };
template <>
inline constexpr TEnumCodes<tpTpContr> kEnumCodes<tpTpContr>{kCodes_1_2,
                                                             tpTpContr::PrazoDeterminado};
inline std::string TpContrToText(tpTpContr value) {
  return EnumToCode(value);
}
inline tpTpContr TextToTpContr(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpContr>(ok, code);
}

// On kCodes_1_2_3_9, tjDemaisTiposJornada is the fourth value and takes the fourth entry;
// THorContratual::TpJornada starts at the first.
enum class tpTpJornada {
  tjJornadaComHorarioDiarioFolgaFixos,
  tjJornada12x36,
  tjJornadaComHorarioDiarioFixoFolgaVariavel,
  tjDemaisTiposJornada
};
template <>
inline constexpr TEnumCodes<tpTpJornada> kEnumCodes<tpTpJornada>{kCodes_1_2_3_9,
                                                                 tpTpJornada::tjDemaisTiposJornada};
inline std::string TpJornadaToText(tpTpJornada value) {
  return EnumToCode(value);
}
inline tpTpJornada TextToTpJornada(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpJornada>(ok, code);
}

// Eight values on kCodesTpDia; THorarioCollectionItem::Dia starts at diSegundaFeira.
enum class tpTpDia {
  diSegundaFeira,
  diTercaFeira,
  diQuartaFeira,
  diQuintaFeira,
  diSextaFeira,
  diSabado,
  diDomingo,
  diDiaVariavel
};
template <>
inline constexpr TEnumCodes<tpTpDia> kEnumCodes<tpTpDia>{kCodesTpDia, tpTpDia::diDiaVariavel};
inline std::string TpDiaToText(tpTpDia value) {
  return EnumToCode(value);
}
inline tpTpDia TextToTpDia(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpDia>(ok, code);
}

// Six values on kCodesTpAso, matched by position; taDemissional takes the sixth entry.
enum class tpTpAso {
  taAdmissional,
  taPeriodico,
  taRetornoAoTrabalho,
  taMudancaDeFuncao,
  taMonitoracaoPontual,
  taDemissional
};
template <>
inline constexpr TEnumCodes<tpTpAso> kEnumCodes<tpTpAso>{kCodesTpAso, tpTpAso::taDemissional};
inline std::string TpAsoToText(tpTpAso value) {
  return EnumToCode(value);
}
inline tpTpAso TextToTpAso(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpAso>(ok, code);
}

enum class tpResAso { raApto, raInapto };
template <>
inline constexpr TEnumCodes<tpResAso> kEnumCodes<tpResAso>{kCodes_1_2, tpResAso::raInapto};
inline std::string ResAsoToText(tpResAso value) {
  return EnumToCode(value);
}
inline tpResAso TextToResAso(bool& ok, const std::string& code) {
  return CodeToEnum<tpResAso>(ok, code);
}

// Three values on kCodes_1_2_3; a failed read yields ieEE.
enum class tpInterprExm { ieEE, ieSC, ieSCMais };
template <>
inline constexpr TEnumCodes<tpInterprExm> kEnumCodes<tpInterprExm>{kCodes_1_2_3,
                                                                   tpInterprExm::ieSCMais};
inline std::string InterprExmToText(tpInterprExm value) {
  return EnumToCode(value);
}
inline tpInterprExm TextToInterprExm(bool& ok, const std::string& code) {
  return CodeToEnum<tpInterprExm>(ok, code);
}

enum class tpOrdExame { orReferencial, oeSequencial };
template <>
inline constexpr TEnumCodes<tpOrdExame> kEnumCodes<tpOrdExame>{kCodes_1_2,
                                                               tpOrdExame::oeSequencial};
inline std::string OrdExameToText(tpOrdExame value) {
  return EnumToCode(value);
}
inline tpOrdExame TextToOrdExame(bool& ok, const std::string& code) {
  return CodeToEnum<tpOrdExame>(ok, code);
}

// Four values on kCodes_1_2_3_4; irAgravamento takes the fourth entry.
enum class tpIndResult { irNormal, irAlterado, irEstavel, irAgravamento };
template <>
inline constexpr TEnumCodes<tpIndResult> kEnumCodes<tpIndResult>{kCodes_1_2_3_4,
                                                                 tpIndResult::irAgravamento};
inline std::string IndResultToText(tpIndResult value) {
  return EnumToCode(value);
}
inline tpIndResult TextToIndResult(bool& ok, const std::string& code) {
  return CodeToEnum<tpIndResult>(ok, code);
}

enum class tpTpCat { tcInicial, tcReabertura, tcComunicacaoObito };
template <>
inline constexpr TEnumCodes<tpTpCat> kEnumCodes<tpTpCat>{kCodes_1_2_3, tpTpCat::tcComunicacaoObito};
inline std::string TpCatToText(tpTpCat value) {
  return EnumToCode(value);
}
inline tpTpCat TextToTpCat(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpCat>(ok, code);
}

// Nine values on kCodesTpRegistrador; trAutoridadePublica, ordinal 8, takes the ninth entry.
enum class tpTpRegistrador {
  trEmpregador,
  trCooperativa,
  trSindicatoTrabAvulsosNaoPortuarios,
  trOrgaoGestorMaoObra,
  trEmpregado,
  trDependenteEmpregado,
  trEntidadeSindicalCompetente,
  trMedicoAssistente,
  trAutoridadePublica
};
template <>
inline constexpr TEnumCodes<tpTpRegistrador> kEnumCodes<tpTpRegistrador>{
    kCodesTpRegistrador, tpTpRegistrador::trAutoridadePublica};
inline std::string TpRegistradorToText(tpTpRegistrador value) {
  return EnumToCode(value);
}
inline tpTpRegistrador TextToTpRegistrador(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpRegistrador>(ok, code);
}

enum class tpIniciatCAT {
  icIniciativaEmpregador,
  icOrdemJudicial,
  icDeterminacaoOrgaoFiscalizador
};
template <>
inline constexpr TEnumCodes<tpIniciatCAT> kEnumCodes<tpIniciatCAT>{
    kCodes_1_2_3, tpIniciatCAT::icDeterminacaoOrgaoFiscalizador};
inline std::string IniciatCATToText(tpIniciatCAT value) {
  return EnumToCode(value);
}
inline tpIniciatCAT TextToIniciatCAT(bool& ok, const std::string& code) {
  return CodeToEnum<tpIniciatCAT>(ok, code);
}

// On kCodes_1_2_3_4_5_9, tlOutros is the sixth value and takes the sixth entry. tpTpReint shares
// this list.
enum class tpTpLocal {
  tlEstabEmpregador,
  tlEmpresaOndeEmpregadorPrestaServico,
  tlViaPublica,
  tlAreaRural,
  tlEmbarcacao,
  tlOutros
};
template <>
inline constexpr TEnumCodes<tpTpLocal> kEnumCodes<tpTpLocal>{kCodes_1_2_3_4_5_9,
                                                             tpTpLocal::tlOutros};
inline std::string TpLocalToText(tpTpLocal value) {
  return EnumToCode(value);
}
inline tpTpLocal TextToTpLocal(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpLocal>(ok, code);
}

// On kCodes_0_1_2_3, laNaoAplicavel is "0" and laAmbas is "3", so the code equals the ordinal.
enum class tpLateralidade { laNaoAplicavel, laEsquerda, laDireita, laAmbas };
template <>
inline constexpr TEnumCodes<tpLateralidade> kEnumCodes<tpLateralidade>{kCodes_0_1_2_3,
                                                                       tpLateralidade::laAmbas};
inline std::string LateralidadeToText(tpLateralidade value) {
  return EnumToCode(value);
}
inline tpLateralidade TextToLateralidade(bool& ok, const std::string& code) {
  return CodeToEnum<tpLateralidade>(ok, code);
}

// TEmitente::ideOC starts at idCRM.
enum class tpIdeOC { idCRM, idCRO, idRMS };
template <>
inline constexpr TEnumCodes<tpIdeOC> kEnumCodes<tpIdeOC>{kCodes_1_2_3, tpIdeOC::idRMS};
inline std::string IdeOCToText(tpIdeOC value) {
  return EnumToCode(value);
}
inline tpIdeOC TextToIdeOC(bool& ok, const std::string& code) {
  return CodeToEnum<tpIdeOC>(ok, code);
}

// Five values on kCodesTpAvPrevio, matched by position only.
enum class tpTpAvPrevio {
  tpAvPrevTrabDadoPeloEmpregadorAoEmpregadoRed2horasDiarias,
  tpAvPrevTrabDadoPeloEmpregadorAoEmpregadoRedDiasCorridos,
  tpAvPrevPeloEmpregadoNaoDispensadoDeSeuCumprimento,
  tpAvPrevTrabDadoPeloEmpregadorRuralComRed1DiaporSemana,
  tpAvPrevTrabDecorrenteDeAcordoEmpregadoEmpregador
};
template <>
inline constexpr TEnumCodes<tpTpAvPrevio> kEnumCodes<tpTpAvPrevio>{
    kCodesTpAvPrevio, tpTpAvPrevio::tpAvPrevTrabDecorrenteDeAcordoEmpregadoEmpregador};
inline std::string TpAvPrevioToText(tpTpAvPrevio value) {
  return EnumToCode(value);
}
inline tpTpAvPrevio TextToTpAvPrevio(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpAvPrevio>(ok, code);
}

// On kCodes_1_2_3_9, mcOutros is the fourth value and takes the fourth entry.
enum class tpMtvCancAvPrevio {
  mcReconsideracaoPrevistaArt489CLT,
  mcDeterminacaoJudicial,
  mcCumprimentoNormaLegal,
  mcOutros
};
template <>
inline constexpr TEnumCodes<tpMtvCancAvPrevio> kEnumCodes<tpMtvCancAvPrevio>{
    kCodes_1_2_3_9, tpMtvCancAvPrevio::mcOutros};
inline std::string MtvCancAvPrevioToText(tpMtvCancAvPrevio value) {
  return EnumToCode(value);
}
inline tpMtvCancAvPrevio TextToMtvCancAvPrevio(bool& ok, const std::string& code) {
  return CodeToEnum<tpMtvCancAvPrevio>(ok, code);
}

// Six values on kCodes_1_2_3_4_5_9; trOutros takes the sixth entry.
enum class tpTpReint {
  trReintegracaoDecisaoJudicial,
  trReintegracaoAnistiaLegal,
  trReversaoServidorPublico,
  trReconducaoServidorPublico,
  trReinclusoMilitar,
  trOutros
};
template <>
inline constexpr TEnumCodes<tpTpReint> kEnumCodes<tpTpReint>{kCodes_1_2_3_4_5_9,
                                                             tpTpReint::trOutros};
inline std::string TpReintToText(tpTpReint value) {
  return EnumToCode(value);
}
inline tpTpReint TextToTpReint(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpReint>(ok, code);
}

// Codes come only from kCodesNrLeiAnistia by position. The digits inside the enumerator names are
// never read, and neither are the names themselves.
enum class tpNrLeiAnistia {
  nrLEI6683_1979,
  nrLEI8632_1993,
  nrLEI8878_1994,
  nrLEI10559_2002,
  nrLEI10790_2003,
  nrLEI11282_2006
};
template <>
inline constexpr TEnumCodes<tpNrLeiAnistia> kEnumCodes<tpNrLeiAnistia>{
    kCodesNrLeiAnistia, tpNrLeiAnistia::nrLEI11282_2006};
inline std::string NrLeiAnistiaToText(tpNrLeiAnistia value) {
  return EnumToCode(value);
}
inline tpNrLeiAnistia TextToNrLeiAnistia(bool& ok, const std::string& code) {
  return CodeToEnum<tpNrLeiAnistia>(ok, code);
}

// Four values on kCodes_1_2_3_4; csContribSindical is the default and the fallback.
enum class tpTpContribSind {
  csContribSindical,
  csContribAssociativa,
  csContribAssistencial,
  csContribConfederativa
};
template <>
inline constexpr TEnumCodes<tpTpContribSind> kEnumCodes<tpTpContribSind>{
    kCodes_1_2_3_4, tpTpContribSind::csContribConfederativa};
inline std::string TpContribSindToText(tpTpContribSind value) {
  return EnumToCode(value);
}
inline tpTpContribSind TextToTpContribSind(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpContribSind>(ok, code);
}

// Two values on kCodes_1_2; spIntegralmenteSubstituida is the default.
enum class tpIndSubstPatrOpPort { spIntegralmenteSubstituida, spParcialmenteSubstituida };
template <>
inline constexpr TEnumCodes<tpIndSubstPatrOpPort> kEnumCodes<tpIndSubstPatrOpPort>{
    kCodes_1_2, tpIndSubstPatrOpPort::spParcialmenteSubstituida};
inline std::string IndSubstPatrOpPortToText(tpIndSubstPatrOpPort value) {
  return EnumToCode(value);
}
inline tpIndSubstPatrOpPort TextToIndSubstPatrOpPort(bool& ok, const std::string& code) {
  return CodeToEnum<tpIndSubstPatrOpPort>(ok, code);
}

// Six values on kCodesIdAquis; the last takes the sixth entry.
enum class tpIdAquis {
  iaAquiProducaoProdutorRuralPessoaFisSegEspGeral,
  iaAquiProducaoProdutorRuralPessoaFisSegEspGeralEntPAA,
  iaAquiProducaoProdutorRuralPessoaJurEntPAA,
  iaAquiProducaoProdutorRuralPessoaFisSegEspGeralProdIsenta,
  iaAquiProducaoProdutorRuralPessoaFisSegEspGeralEntPAAProdIsenta,
  iaAquiProducaoProdutorRuralPessoaJurEntPAAProdIsenta
};
template <>
inline constexpr TEnumCodes<tpIdAquis> kEnumCodes<tpIdAquis>{
    kCodesIdAquis, tpIdAquis::iaAquiProducaoProdutorRuralPessoaJurEntPAAProdIsenta};
inline std::string IdAquisToText(tpIdAquis value) {
  return EnumToCode(value);
}
inline tpIdAquis TextToIdAquis(bool& ok, const std::string& code) {
  return CodeToEnum<tpIdAquis>(ok, code);
}

// Five values on kCodesIndComerc; icComProdMercadoExterno takes the fifth entry.
enum class tpIndComerc {
  icComProdPorProdRuralPFInclusiveSegEspEfetuadaDirVarejoConsFinal,
  icComProdPorProdRuralPFSegEspVendasPJOuIntermPF,
  icComProdPorProdIsenta,
  icComProdPorPFSegEspEntProgAquiAliPAA,
  icComProdMercadoExterno
};
template <>
inline constexpr TEnumCodes<tpIndComerc> kEnumCodes<tpIndComerc>{
    kCodesIndComerc, tpIndComerc::icComProdMercadoExterno};
inline std::string IndComercToText(tpIndComerc value) {
  return EnumToCode(value);
}
inline tpIndComerc TextToIndComerc(bool& ok, const std::string& code) {
  return CodeToEnum<tpIndComerc>(ok, code);
}

// Seven values on kCodesTpPgto, matched by position. The event numbers in the names play no part
// in conversion.
enum class tpTpPgto {
  tpPgtoRemun1200,
  tpPgtoResc2299,
  tpPgtoResc2399,
  tpPgtoRemun1202,
  tpPgtoBenefPrev1207,
  tpPgtoFerias,
  tpPgtoCompAnt
};
template <>
inline constexpr TEnumCodes<tpTpPgto> kEnumCodes<tpTpPgto>{kCodesTpPgto, tpTpPgto::tpPgtoCompAnt};
inline std::string TpPgtoToText(tpTpPgto value) {
  return EnumToCode(value);
}
inline tpTpPgto TextToTpPgto(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpPgto>(ok, code);
}

// 30 values on kCodesMotivosAfastamento. TAfastamento::codMotAfast starts at
// mtvAcidenteDoencaTrabalho, and mtvInatividadetrabalhadorAvulso90Dias takes the thirtieth entry.
enum class tpMotivosAfastamento {
  mtvAcidenteDoencaTrabalho,
  mtvAcidenteDoencaNaoTrabalho,
  mtvAfastLicencaRegimeProprioSemRemuneracao,
  mtvAposentadoriaInvalidez,
  mtvAcompanhamentoFamiliaEnfermo,
  mtvAfastamentoEmpregadoConCuradorFGTS,
  mtvAfastLicencaRegimeProprioComRemuneracao,
  mtvCarcere,
  mtvCargoEletivoCeletistasGeral,
  mtvCargoEletivoServidorPublico,
  mtvCessaoRequisicao,
  mtvGozoFeriasRecesso,
  mtvLicencaRemunerada,
  mtvLicencaMaternidade120Dias,
  mtvLicencaMaternidadeEmpresaCidada,
  mtvLicencaMaternidadeAbortoNaoCriminoso,
  mtvLicencaMaternidadeAdocaoGuardaJudicial,
  mtvLicencaNaoRemunerada,
  mtvMandatoEleitoralSemRemuneracao,
  mtvMandatoEleitoralComRemuneracao,
  mtvMandatoSindical,
  mtvMulherVitimaViolencia,
  mtvParticipacaoCNPS,
  mtvQualificacao,
  mtvRepresentanteSindical,
  mtvServicoMilitar,
  mtvSuspensaoDisciplinar,
  mtvServidorPublicoDisponibilidade,
  mtvLicencaMaternidade180Dias,
  mtvInatividadetrabalhadorAvulso90Dias
};
template <>
inline constexpr TEnumCodes<tpMotivosAfastamento> kEnumCodes<tpMotivosAfastamento>{
    kCodesMotivosAfastamento, tpMotivosAfastamento::mtvInatividadetrabalhadorAvulso90Dias};
inline std::string MotivosAfastamentoToText(tpMotivosAfastamento value) {
  return EnumToCode(value);
}
inline tpMotivosAfastamento TextToMotivosAfastamento(bool& ok, const std::string& code) {
  return CodeToEnum<tpMotivosAfastamento>(ok, code);
}

// tpatNao comes last here, so it takes the fourth entry of kCodes_1_2_3_4. An unset field holds
// tpatAtropelamento, not tpatNao.
enum class tpTpAcidTransito { tpatAtropelamento, tpatColisao, tpatOutros, tpatNao };
template <>
inline constexpr TEnumCodes<tpTpAcidTransito> kEnumCodes<tpTpAcidTransito>{
    kCodes_1_2_3_4, tpTpAcidTransito::tpatNao};
inline std::string TpAcidTransitoToText(tpTpAcidTransito value) {
  return EnumToCode(value);
}
inline tpTpAcidTransito TextToTpAcidTransito(bool& ok, const std::string& code) {
  return CodeToEnum<tpTpAcidTransito>(ok, code);
}

// Three values on kCodes_1_2_3; ocCedente is the default.
enum class tpInfOnus { ocCedente, ocCessionario, ocCedenteCessionario };
template <>
inline constexpr TEnumCodes<tpInfOnus> kEnumCodes<tpInfOnus>{kCodes_1_2_3,
                                                             tpInfOnus::ocCedenteCessionario};
inline std::string InfOnusToText(tpInfOnus value) {
  return EnumToCode(value);
}
inline tpInfOnus TextToInfOnus(bool& ok, const std::string& code) {
  return CodeToEnum<tpInfOnus>(ok, code);
}

// Three values on kCodes_1_2_3; orEmpregador is the default.
enum class tpOnusRemun { orEmpregador, orSindicato, orEmpregadorSindicato };
template <>
inline constexpr TEnumCodes<tpOnusRemun> kEnumCodes<tpOnusRemun>{
    kCodes_1_2_3, tpOnusRemun::orEmpregadorSindicato};
inline std::string OnusRemunToText(tpOnusRemun value) {
  return EnumToCode(value);
}
inline tpOnusRemun TextToOnusRemun(bool& ok, const std::string& code) {
  return CodeToEnum<tpOnusRemun>(ok, code);
}

// Two values on its own kCodesNatEstagio; TinfoEstagiario::natEstagio starts at neObrigatiorio.
enum class tpNatEstagio { neObrigatiorio, neNaoObrigatorio };
template <>
inline constexpr TEnumCodes<tpNatEstagio> kEnumCodes<tpNatEstagio>{kCodesNatEstagio,
                                                                   tpNatEstagio::neNaoObrigatorio};
inline std::string NatEstagioToText(tpNatEstagio value) {
  return EnumToCode(value);
}
inline tpNatEstagio TextToNatEstagio(bool& ok, const std::string& code) {
  return CodeToEnum<tpNatEstagio>(ok, code);
}

// Six values on kCodesNivelEstagio; TinfoEstagiario::nivEstagio starts at nvFundamental.
enum class tpNivelEstagio {
  nvFundamental,
  nvMedio,
  nvEnsinoProfis,
  nvSuperior,
  nvEspecial,
  nvMaeSocial
};
template <>
inline constexpr TEnumCodes<tpNivelEstagio> kEnumCodes<tpNivelEstagio>{kCodesNivelEstagio,
                                                                       tpNivelEstagio::nvMaeSocial};
inline std::string NivelEstagioToText(tpNivelEstagio value) {
  return EnumToCode(value);
}
inline tpNivelEstagio TextToNivelEstagio(bool& ok, const std::string& code) {
  return CodeToEnum<tpNivelEstagio>(ok, code);
}

// Three values on kCodes_1_2_3; tcSegEspecial takes the third entry.
enum class tpCaepf { tcContrIndividual, tcProdRural, tcSegEspecial };
template <>
inline constexpr TEnumCodes<tpCaepf> kEnumCodes<tpCaepf>{kCodes_1_2_3, tpCaepf::tcSegEspecial};
inline std::string CaepfToText(tpCaepf value) {
  return EnumToCode(value);
}
inline tpCaepf TextToCaepf(bool& ok, const std::string& code) {
  return CodeToEnum<tpCaepf>(ok, code);
}

// Seven values on kCodesRegPt; rpNaoUtiliza is the default and the fallback.
enum class tpRegPt {
  rpNaoUtiliza,
  rpManual,
  rpMecanico,
  rpEletronico,
  rpNaoEletronicoAlternativo,
  rpEletronicoAlternativo,
  rpEletronicoOutros
};
template <>
inline constexpr TEnumCodes<tpRegPt> kEnumCodes<tpRegPt>{kCodesRegPt, tpRegPt::rpEletronicoOutros};
inline std::string RegPtToText(tpRegPt value) {
  return EnumToCode(value);
}
inline tpRegPt TextToRegPt(bool& ok, const std::string& code) {
  return CodeToEnum<tpRegPt>(ok, code);
}

// On kCodes_0_1_2, caDispensado is "0" and caObrigado is "2".
enum class tpContApr { caDispensado, caDispensadoParcialmente, caObrigado };
template <>
inline constexpr TEnumCodes<tpContApr> kEnumCodes<tpContApr>{kCodes_0_1_2, tpContApr::caObrigado};
inline std::string ContAprToText(tpContApr value) {
  return EnumToCode(value);
}
inline tpContApr TextToContApr(bool& ok, const std::string& code) {
  return CodeToEnum<tpContApr>(ok, code);
}

// Four values on its own kCodesContPCD; cpcdObrigado takes the fourth entry.
enum class tpContPCD {
  cpcdDispensado,
  cpcdDispensadoParcialmente,
  cpcdExigibilidadeSuspensa,
  cpcdObrigado
};
template <>
inline constexpr TEnumCodes<tpContPCD> kEnumCodes<tpContPCD>{kCodesContPCD,
                                                             tpContPCD::cpcdObrigado};
inline std::string ContPCDToText(tpContPCD value) {
  return EnumToCode(value);
}
inline tpContPCD TextToContPCD(bool& ok, const std::string& code) {
  return CodeToEnum<tpContPCD>(ok, code);
}

// TTrabTemporario::tpinclContr starts at icLocaisSemFiliais.
enum class tpInclContr { icLocaisSemFiliais, icEstudoDeMercado, icContratacaoSuperior3Meses };
template <>
inline constexpr TEnumCodes<tpInclContr> kEnumCodes<tpInclContr>{
    kCodes_1_2_3, tpInclContr::icContratacaoSuperior3Meses};
inline std::string InclContrToText(tpInclContr value) {
  return EnumToCode(value);
}
inline tpInclContr TextToInclContr(bool& ok, const std::string& code) {
  return CodeToEnum<tpInclContr>(ok, code);
}

// Bound to the list "0", "1", "2": "2" is carried by no value.
enum class tpPlanRP { prpPlanoPrevidenciarioOuUnico, prpPlanoFinanceiro };
// On kCodes_0_1_2, prpPlanoPrevidenciarioOuUnico converts to "0" and prpPlanoFinanceiro to "1". An
// unset TInfoEstatutario plan therefore yields "0".
template <>
inline constexpr TEnumCodes<tpPlanRP> kEnumCodes<tpPlanRP>{kCodes_0_1_2,
                                                           tpPlanRP::prpPlanoFinanceiro};
inline std::string PlanRPToText(tpPlanRP value) {
  return EnumToCode(value);
}
inline tpPlanRP TextToPlanRP(bool& ok, const std::string& code) {
  return CodeToEnum<tpPlanRP>(ok, code);
}

// Four values on kCodes_1_2_3_9; maOutros is the fourth value and takes the fourth entry.
enum class tpMtvAlt { maPromocao, maReadaptacao, maAproveitamento, maOutros };
template <>
inline constexpr TEnumCodes<tpMtvAlt> kEnumCodes<tpMtvAlt>{kCodes_1_2_3_9, tpMtvAlt::maOutros};
inline std::string MtvAltToText(tpMtvAlt value) {
  return EnumToCode(value);
}
inline tpMtvAlt TextToMtvAlt(bool& ok, const std::string& code) {
  return CodeToEnum<tpMtvAlt>(ok, code);
}

// No code list: no document carries this value.
enum class tpOrigemAltAfast {
  // No kEnumCodes specialization and no named wrappers are declared for this type.
  oaaPorIniciativaDoEmpregador,
  oaaRevisaoAdministrativa,
  oaaDeterminacaoJudicial
};

// No code list: writers emit the ordinal (0 to 3) itself.
enum class tpPensaoAlim {
  // As an example of writing the ordinal, paValorDePensaoAlimenticia, ordinal 2, is written as 2.
  // No wrappers are declared for this type.
  paNaoExistePensaoAlimenticia,
  paPercentualDePensaoAlimenticia,
  paValorDePensaoAlimenticia,
  paPercentualeValordePensaoAlimenticia
};

enum class tpCumprParcialAviso {
  cpaCumprimentoTotal,
  cpaCumprimentoParcialNovoEmprego,
  cpaCumprimentoParcialEmpregador,
  cpaOutrasCumprimentoParcial,
  cpaAvisoprevioIndenizadoNaoExigivel
};
// On kCodes_0_1_2_3_4, cpaCumprimentoTotal takes the first entry and
// cpaAvisoprevioIndenizadoNaoExigivel the fifth.
template <>
inline constexpr TEnumCodes<tpCumprParcialAviso> kEnumCodes<tpCumprParcialAviso>{
    kCodes_0_1_2_3_4, tpCumprParcialAviso::cpaAvisoprevioIndenizadoNaoExigivel};
inline std::string CumprParcialAvisoToText(tpCumprParcialAviso value) {
  return EnumToCode(value);
}
inline tpCumprParcialAviso TextToCumprParcialAviso(bool& ok, const std::string& code) {
  return CodeToEnum<tpCumprParcialAviso>(ok, code);
}

// Order is not by hours: tpLimitado26HorasSemanais is "3".
enum class tpTmpParc {
  tpNaoeTempoParcial,
  tpLimitado25HorasSemanais,
  tpLimitado30HorasSemanais,
  tpLimitado26HorasSemanais
};
// tpLimitado30HorasSemanais, ordinal 2, converts to "2". THorContratual::tmpParc starts at
// tpNaoeTempoParcial.
template <>
inline constexpr TEnumCodes<tpTmpParc> kEnumCodes<tpTmpParc>{kCodes_0_1_2_3,
                                                             tpTmpParc::tpLimitado26HorasSemanais};
inline std::string TmpParcToText(tpTmpParc value) {
  return EnumToCode(value);
}
inline tpTmpParc TextToTmpParc(bool& ok, const std::string& code) {
  return CodeToEnum<tpTmpParc>(ok, code);
}

// 20 values on kCodesClassTrib, matched by position; the digits in the names are not read. ct00 is
// the default and the fallback, and ct99 takes the twentieth entry.
enum class TpClassTrib {
  ct00,
  ct01,
  ct02,
  ct03,
  ct04,
  ct06,
  ct07,
  ct08,
  ct09,
  ct10,
  ct11,
  ct13,
  ct14,
  ct21,
  ct22,
  ct60,
  ct70,
  ct80,
  ct85,
  ct99
};
template <>
inline constexpr TEnumCodes<TpClassTrib> kEnumCodes<TpClassTrib>{kCodesClassTrib,
                                                                 TpClassTrib::ct99};
inline std::string ClassTribToText(TpClassTrib value) {
  return EnumToCode(value);
}
inline TpClassTrib TextToClassTrib(bool& ok, const std::string& code) {
  return CodeToEnum<TpClassTrib>(ok, code);
}
