#include "app/core/catalogo_dados.h"

#include <cstdio>
#include <stdexcept>

#include "foundation/util/text_utils.h"

std::string_view FlagDoGrupo(TGrupoTabelas grupo) {
  switch (grupo) {
    case TGrupoTabelas::Entidades:
      return "ARQ_ENT";
    case TGrupoTabelas::Eventos:
      return "ARQ_EVE";
    case TGrupoTabelas::Funcoes:
      return "ARQ_FUN";
    case TGrupoTabelas::Horarios:
      return "ARQ_HOR";
    case TGrupoTabelas::Sindicatos:
      return "ARQ_SID";
    case TGrupoTabelas::Proprio:
      break;
  }
  return {};
}

TGrupoTabelas GrupoDaTabela(std::string_view tabela) {
  const std::string t = UpperCaseAscii(TrimView(tabela));
  if (t == "FOENTIDA") return TGrupoTabelas::Entidades;
  if (t == "EVENTOS" || t == "FOPLANO") return TGrupoTabelas::Eventos;
  if (t == "FUNCAO") return TGrupoTabelas::Funcoes;
  // The schedule tables travel together: the schedule query joins FOHORESC
  // with FOTABESC, and the schedule events are read and marked in one place.
  if (t == "FOHORESC" || t == "FOHORAR" || t == "FOTABESC") return TGrupoTabelas::Horarios;
  if (t == "SINDICAT") return TGrupoTabelas::Sindicatos;
  return TGrupoTabelas::Proprio;
}

const std::vector<TDefTabela>& TabelasDoModulo() {
  static const std::vector<TDefTabela> tabelas = {
      {"adst_DADOS", "DADOS", {}, {}},
      {"adst_S1000", "ES_1000", {}, {}},
      {"adst_S1005", "ES_1005", {}, {}},
      {"adst_S1020", "ES_1020", {}, {}},
      {"adst_ES_PROCJ", "ES_PROCJ", {}, {}},
      {"adst_ES_PROFS", "ES_PROFS", {}, {}},
      {"adst_S2260", "ES_2260", {}, {}},
      {"adst_S2298", "ES_2298", {}, {}},
      {"adst_S1250", "ES_1250", {}, {}},
      {"adst_S1260", "ES_1260", {}, {}},
      {"adst_S1270", "ES_1270", {}, {}},
      {"adst_S1280", "ES_1280", {}, {}},
      {"adst_S1300", "ES_1300", {}, {}},
      {"adst_FUNCIONARIOS",
       "FUNCIONA",
       {"FOCODFUN.CDX", "FODATFUN.CDX", "FONOMFUN.CDX"},
       {"FOCODFUN"}},
      {"adst_DEPENDENTES", "FODEPEND", {"FOCODDEP.CDX"}, {"FOCODDEP"}},
      {"adst_FUNCAO", "FUNCAO", {"FOCODFC.CDX", "FONOMFC.CDX"}, {"FOCODFC"}},
      {"adst_EVENTOS", "EVENTOS", {"FOCODEVE.CDX", "FODESEVE.CDX"}, {"FOCODEVE"}},
      // The plan's own tag on COD_PLA; older files name it after the payroll
      // items' tag.
      {"adst_FOPLANO", "FOPLANO", {"FOCODPLA.CDX"}, {"FOCODPLA", "FOCODEVE"}},
      {"adst_SECAO", "SECAO", {"FOCODSEC.CDX"}, {"FOCODSEC"}},
      {"adst_SINDICATOS", "SINDICAT", {"FOCODSID.CDX"}, {"FOCODSID"}},
      {"adst_FOENTIDADE", "FOENTIDA", {"FOCODENT.CDX"}, {"FOCODENT"}},
      {"adst_FOHORESC", "FOHORESC", {}, {}},
      {"adst_FOTABESC", "FOTABESC", {}, {}},
      {"adst_FOHORAR", "FOHORAR", {"FOCODHOR.cdx"}, {"FOCODHOR"}},
      {"adst_FOCADAUT", "FOCADAUT", {"FOCCDAUT.CDX"}, {"FOCCDAUT"}},
      {"adst_FOAUTONOMO", "FOAUTONO", {"FOCODAUT.CDX", "FONOMAUT.CDX"}, {"FOCODAUT"}},
      {"adst_FOAVISOP", "FO_AVISOP", {}, {}},
      {"adst_FUNAFA", "FUNAFA", {"FOCODAFA.CDX", "FOFUNAFA.CDX"}, {"FOCODAFA"}},
      {"adst_AUTAFA", "AUTAFA", {"FOCODAAU.CDX", "FOFUNAAU.CDX"}, {}},
      {"adst_FORECISA", "FORECISA", {"FOCODREC.CDX"}, {"FOCODREC"}},
      {"ibdES1210PA", "ES1210PA", {}, {}},
      {"ibdES1210F", "ES1210F", {}, {}},
      {"ibdES1210IA", "ES1210IA", {}, {}},
      {"ibdFunciona", "FUNCIONA", {"FOCODFUN.CDX", "FODATFUN.CDX", "FONOMFUN.CDX"}, {"FOCODFUN"}},
      {"adst_ES_HIST", "ES_HIST", {"ESCODHIS.CDX", "ESREGHIS.CDX"}, {"ESCODHIS"}},
      {"adst_ES_HINFB", "ES_HINFB", {"ESCODHFB.CDX"}, {}},
      {"adst_ES_HINFC", "ES_HINFC", {"ESCODHFC.CDX"}, {}},
      // This program's own record of the lots it sends (registro_lote.h).
      {"adst_ES_LOTE", "ES_LOTE", {}, {}},
  };
  return tabelas;
}

namespace {

// The items used in the month's movement: the twenty item columns of FOMOVIM
// and the work table FOTMP1 (both in the company folder).
std::string EventosDoMovimento() {
  std::string sql = " SELECT DISTINCT EVENTO FROM (";
  for (int i = 1; i <= 20; ++i) {
    char coluna[16];
    std::snprintf(coluna, sizeof coluna, "EVE_%02d_MOV", i);
    sql += std::string(i > 1 ? " UNION" : "") + " SELECT " + coluna + " EVENTO FROM FOMOVIM";
  }
  return sql + " UNION SELECT CODEVE_TMP EVENTO FROM FOTMP1) WHERE EVENTO <> '' ORDER BY EVENTO";
}

}  // namespace

const std::vector<TDefConsulta>& ConsultasDoModulo() {
  static const std::string nl = "\r\n";
  static const std::vector<TDefConsulta> consultas = {
      {"adsq_FUNCIONARIOS", "FUNCIONA", "select * from Funciona" + nl + "ORDER BY CODIGO_FUN"},
      {"adsq_SECAO", "SECAO", "select * from SECAO" + nl + "order by CODIGO_SEC"},
      {"adsq_Eventos", "EVENTOS", "select * from eventos" + nl + "ORDER BY CODIGO_EVE"},
      {"adsq_FUNCAO", "FUNCAO", "select * from FUNCAO" + nl + "ORDER BY COD_FUNC"},
      {"adsq_SINDICATOS", "SINDICAT", "select * from SINDICAT" + nl + "ORDER BY CODIGO_SID"},
      {"adsq_FOHORARIO", "FOHORAR", "select * from FOHORAR"},
      {"adsq_FOHORESC", "FOHORESC", "select * from FOHORESC"},
      {"adsq_FOTABESC", "FOTABESC", "select * from FOTABESC"},
      {"adsq_Auxiliar_HORARIO", "FOHORESC",
       "SELECT H.COD_ESC, H.DIA_ESC, T.* FROM FOHORESC H JOIN FOTABESC T ON T.COD_ESC = H.COD_ESC" +
           nl + "WHERE H.COD_HOR = :XCODHORARIO ORDER BY H.DIA_ESC"},
      {"adsq_FOTMP1", "FOTMP1", "select * from FOTMP1 where CODFUN_TMP = :XCOD_FUN"},
      {"adsq_FOTMPAgrupado", "FOTMP1", "select distinct CODFUN_TMP from FOTMP1"},
      {"adsq_FOTMP4", "FOTMP4", "select * from FOTMP4 order by CODFUN_TMP"},
      {"adsq_FODEPEND", "FODEPEND", "select * from FODEPEND where CODIGO_FUN = :xCodigoFun"},
      {"adsq_FOREC_MOV", "FOREC_MOV", "select * from FOREC_MOV where CODFUN_REC = :xCodigoFun"},
      {"adsq_LOCTRAB", "LOCTRAB", "select * from LOCTRAB where CODIGO_LT = :XCODLOCTRAB"},
      // The lowest and highest code of the employees not dismissed.
      {"adsq_MaiorMenorFuncionario", "FUNCIONA",
       " SELECT MAX(CODIGO_FUN) MAIOR, MIN(CODIGO_FUN) MINIMO      \r"
       " FROM FUNCIONA WHERE SITUAC_FUN <> 'D'"},
      // A worker's payments without bond, by date.
      {"adsq_FOAUTONO_Pagamentos", "FOAUTONO",
       "select * from FOAUTONO where CODAUT_AUT = :xCodigo order by DATA_PAG"},
      // The items the month's movement uses, and the register they are
      // matched against (EVENTOS may live in the shared folder).
      {"adsq_EventosDoMovimento", "FOMOVIM", EventosDoMovimento()},
      {"adsq_EVENTOS_Cadastro", "EVENTOS",
       "SELECT CODIGO_EVE, DESC_EVE DESCRICAO, CDES_REG FROM EVENTOS"},
      // The establishment a contract names.
      {"adsq_ES1005_Local", "ES_1005",
       "select TPINSC, NRINSC, DESCCOMP from ES_1005 where NO_REG = :xNoReg"},
      {"adsq_s1250P", "ES_1250P",
       "select * from ES_1250P where NO_S1250 = :xNoReg and ADQ_IND = :xAdqInd order by NO_REG"},
      {"adsq_s1250N", "ES_1250N",
       "select * from ES_1250N where NO_S1250P = :xNoReg order by NO_REG"},
      {"adsq_s1250Adq", "ES_1250P",
       "select ADQ_IND as IndAquis, SUM(PRO_VRBRUT) as VrTotAquis from ES_1250P where NO_S1250 = "
       ":xNoReg group by ADQ_IND order by ADQ_IND"},
      {"adsq_s1260A", "ES_1260A",
       "select * from ES_1260A where NO_S1260 = :xNoReg and COM_IND = :xComInd order by NO_REG"},
      {"adsq_s1260N", "ES_1260N",
       "select * from ES_1260N where NO_S1260A = :xNoReg order by NO_REG"},
      {"adsq_s1260IndCom", "ES_1260A",
       "select COM_IND as IndCom, SUM(ADQ_VRCOM) as VrTotCom from ES_1260A where NO_S1260 = "
       ":xNoReg group by COM_IND order by COM_IND"},
      {"ADSq_ES1200", "ES1200",
       // A worker is its type and its code: an employee and a worker without
       // bond may share a code.
       "select * from ES1200 where perapur = :xPeriodo and INDAPUR = :xIndApur and CODTRAB = "
       ":xCodTrab and TP_TRAB = :xTpTrab" +
           nl + "ORDER BY PERAPUR,CODCATEG,IDEDMDEV,CPF"},
      // Every remuneration row of a worker, by type and code.
      {"ADSq_ES1200_Trabalhador", "ES1200",
       "select * from ES1200 where TP_TRAB = :xTipo and CODTRAB = :xCodTrab"},
      // A remuneration or payment row by its record number.
      {"ADSq_ES1200_Registro", "ES1200", "select * from ES1200 WHERE No_reg = :xNoReg"},
      {"ADSq_ES1210_Registro", "ES1210", "select * from ES1210 WHERE No_reg = :xNoReg"},
      // The month's CPFs, each once: grouped, which SQLite answers with the
      // one sort its order needs (a distinct list builds a second structure).
      {"ADSq_ES1200CPFMes", "ES1200",
       "select PERAPUR, INDAPUR, CPF from ES1200 where PERAPUR = :xPeriodo and INDAPUR = "
       ":xIndApur" +
           nl + "group by PERAPUR, INDAPUR, CPF order by PERAPUR,indapur,CPF"},
      {"ADSq_ES1210CPFMes", "ES1210",
       "select PERAPUR, INDAPUR, CPF from ES1210 where PERAPUR = :xPeriodo and INDAPUR = "
       ":xIndApur" +
           nl + "group by PERAPUR, INDAPUR, CPF order by PERAPUR,indapur,CPF"},
      // One CPF's rows of a month (every bond of the person): the month's
      // walk reads them, and a remuneration or payment key by CPF finds them.
      {"ADSq_ES1200CPF", "ES1200",
       "select * from ES1200 where PERAPUR = :xPeriodo and INDAPUR = :xIndApur and CPF = :xCPF "
       "order by PERAPUR,CPF,CODCATEG,IDEDMDEV"},
      {"ADSq_ES1210CPF", "ES1210",
       "select * from ES1210 where PERAPUR = :xPeriodo and INDAPUR = :xIndApur and CPF = :xCPF"},
      {"ADSq_ES1200RE", "ES1200RE",
       "select * from ES1200RE where NO_REG = :xNoReg order by NO_REG,IDEDMDEV"},
      {"ADSq_ES1200OE", "ES1200OE",
       "select * from ES1200OE where NO_REG = :xNoReg order by NO_REG"},
      {"ADSq_ES1200SA", "ES1200SA",
       "select * from ES1200SA where NO_REG = :xNoReg order by NO_REG,COD_PLANO"},
      {"ADSq_ES1200TotSA", "ES1200SA",
       "select COD_PLANO, SUM(VLRPGTIT + VLRPGDEP) TOTAL from ES1200SA where NO_REG = :xNoReg "
       "group by COD_PLANO order by NO_REG,COD_PLANO"},
      {"ADSq_ES1210", "ES1210", "select * from ES1210 where PERAPUR = :xPerApur and CPF = :xCPF"},
      {"ADSq_ES1210rp", "ES1210RP", "select * from ES1210rp where no_reg = :xNoReg"},
      {"ADSq_ES1210F", "ES1210F", "select * from ES1210F where no_reg = :xNoReg"},
      {"ADSq_ES1210IA", "ES1210IA", "select * from ES1210IA where no_reg = :xNoReg"},
      {"ADSq_ES1210RF", "ES1210RF", "select * from ES1210RF where no_reg = :xNoReg"},
      {"ADSq_ES1210PA", "ES1210PA",
       "select * from ES1210PA where no_reg = :xNoReg and CODIGO_EVE = :xCodEve"},
      // The bonds of a CPF's remuneration (of one apuration) or payment
      // event (of one apuration, or of any) in a month.
      {"ADSq_ES1200_VinculosDoCpf", "ES1200",
       "select TP_TRAB, CODTRAB from ES1200 where PERAPUR = :xPeriodo and CPF = :xCPF and "
       "INDAPUR = :xIndApur"},
      {"ADSq_ES1210_VinculosDoCpf", "ES1210",
       "select TP_TRAB, CODTRAB from ES1210 where PERAPUR = :xPeriodo and CPF = :xCPF and "
       "INDAPUR = :xIndApur"},
      {"ADSq_ES1210_VinculosDoCpfNoMes", "ES1210",
       "select TP_TRAB, CODTRAB from ES1210 where PERAPUR = :xPeriodo and CPF = :xCPF"},
      // The employees not dismissed whose codes fall in a range.
      {"adsq_FuncionariosAtivosDaFaixa", "FUNCIONA",
       " SELECT CODIGO_FUN                                     \r"
       " FROM FUNCIONA                                         \r"
       " WHERE SITUAC_FUN <> 'D'                             \r"
       " AND CODIGO_FUN BETWEEN :xFunIni AND :xFunFim\r"
       " ORDER BY CODIGO_FUN"},
      {"adsq_Consulta_Protocolo_ES_HIST", "ES_HIST",
       "select * from ES_HIST" + nl + "WHERE COD_REG=:xCodigoREg"},
      {"adsq_Consulta_Protocolo_Auxiliar", "ES_HIST",
       "select * from ES_HIST" + nl + "WHERE COD_REG=:xCodigoREg"},
      // The rows of one protocol, in the history's order.
      {"adsq_ES_HIST_Protocolo", "ES_HIST",
       "select * from ES_HIST WHERE PROTOCOLO = :xCodPROTOCOLO"},
      {"adsq_ES_HISTExporta", "ES_HIST", ""},
      {"ibqAuxiliar", "ES_HIST", ""},
  };
  return consultas;
}

namespace {

// The definition whose `campo` is `nome`, without case; null when none is.
template <class Def, class Nome>
const Def* Acha(const std::vector<Def>& defs, std::string_view nome, Nome campo) {
  for (const auto& d : defs) {
    if (SameTextAscii(d.*campo, nome)) return &d;
  }
  return nullptr;
}

template <class Def, class Nome>
const Def& Procura(const std::vector<Def>& defs, std::string_view nome, Nome campo,
                   const char* tipo) {
  if (const Def* d = Acha(defs, nome, campo)) return *d;
  throw std::out_of_range(std::string(tipo) +
                          " desconhecido no módulo de dados: " + std::string(nome));
}

}  // namespace

const TDefTabela& DefTabela(std::string_view dataset) {
  return Procura(TabelasDoModulo(), dataset, &TDefTabela::dataset, "Dataset");
}

const TDefConsulta& DefConsulta(std::string_view consulta) {
  if (const TDefConsulta* d = Acha(ConsultasDasPendencias(), consulta, &TDefConsulta::consulta))
    return *d;
  return Procura(ConsultasDoModulo(), consulta, &TDefConsulta::consulta, "Consulta");
}

std::vector<std::string> IndicesDaTabela(std::string_view tabela) {
  // The first dataset on the table names its index files.
  const TDefTabela* d = Acha(TabelasDoModulo(), tabela, &TDefTabela::tabela);
  return d ? d->indices : std::vector<std::string>{};
}
