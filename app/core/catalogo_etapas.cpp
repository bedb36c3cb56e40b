// The catalogue's queries of the stages' pages: the pending list, united
// from one piece per kind, and the movement critique's query of one record,
// made for a table of its own list.

#include <stdexcept>

#include "app/core/catalogo_dados.h"
#include "foundation/util/text_utils.h"

namespace {

// Each piece splices these literals in, so every piece ends with the same etapa column; a UNION
// needs the same column count in each branch, and the label tells the page which stage a row
// belongs to.
#define TABELAS "'1ª etapa Tabelas' etapa"
#define NAO_PERIODICOS "'2ª etapa Não Periódicos' etapa"

// The pending list's pieces, one per kind, each giving registro, descricao,
// cdes_reg, tipo, desc_tipo and etapa of its table's rows.
const std::vector<TDefConsulta> kPendentes = {
    {"adsq_Pendentes_S1000", "ES_1000",
     "SELECT CAST(NO_REG AS SQL_VARCHAR) registro, NMRAZAO descricao, cdes_reg, 'S-1000' tipo, "
     "'Tabela do Empregador' desc_tipo, " TABELAS " FROM ES_1000"},
    {"adsq_Pendentes_S1005", "ES_1005",
     "SELECT CAST(NO_REG AS SQL_VARCHAR) registro, NRINSC descricao, cdes_reg, 'S-1005' tipo, "
     "'Tabela de Estabelecimentos' desc_tipo, " TABELAS " FROM ES_1005"},
    {"adsq_Pendentes_S1010", "EVENTOS",
     "SELECT CODIGO_EVE registro, desc_eve descricao, cdes_reg, 'S-1010' tipo, "
     "'Tabela de Rúbricas' desc_tipo, " TABELAS " FROM EVENTOS"},
    {"adsq_Pendentes_S1020", "ES_1020",
     "SELECT CAST(NO_REG AS SQL_VARCHAR) registro, NRINSC descricao, cdes_reg, 'S-1020' tipo, "
     "'Tabela de Lotação Tributária' desc_tipo, " TABELAS " FROM ES_1020"},
    {"adsq_Pendentes_S1030", "FUNCAO",
     "SELECT COD_FUNC registro, desc_func descricao, cdes_reg, 'S-1030' tipo, "
     "'Tabela de Funções' desc_tipo, " TABELAS " FROM FUNCAO"},
    {"adsq_Pendentes_S1050", "FOTABESC",
     "SELECT COD_ESC registro, DESC_ESC descricao, cdes_reg, 'S-1050' tipo, "
     "'Tabela de Horários' desc_tipo, " TABELAS " FROM FOTABESC"},
    {"adsq_Pendentes_S1070", "ES_PROCJ",
     "SELECT CAST(COD_REG AS SQL_VARCHAR) registro, NRPROC descricao, cdes_reg, 'S-1070' tipo, "
     "'Tabela de Processos Judiciais' desc_tipo, " TABELAS " FROM ES_PROCJ"},
    {"adsq_Pendentes_S2200", "FUNCIONA",
     "SELECT CODIGO_FUN registro, NOME_FUN descricao, cdes_reg, 'S-2200' tipo, "
     "'Cadastro inicial do Trabalhador' desc_tipo, " NAO_PERIODICOS
     " FROM FUNCIONA WHERE SITUAC_FUN <> 'D'"},
    {"adsq_Pendentes_S2250", "FO_AVISOP",
     "SELECT CAST(a.NO_REG AS SQL_VARCHAR) registro, f.CODIGO_FUN + ' - ' + f.NOME_FUN descricao, "
     "a.cdes_reg cdes_reg, 'S-2250' tipo, 'Aviso Prévio' desc_tipo, " NAO_PERIODICOS
     " FROM FO_AVISOP a INNER JOIN FUNCIONA f ON f.CODIGO_FUN = a.CODIGO_FUN"
     " WHERE f.SITUAC_FUN <> 'D'"},
    // A notice's number and the employee the history keeps its event under.
    {"adsq_Pendentes_S2250_Chaves", "FO_AVISOP",
     "SELECT CAST(NO_REG AS SQL_VARCHAR) registro, CODIGO_FUN chave FROM FO_AVISOP"},
    {"adsq_Pendentes_S2230", "FUNAFA",
     "SELECT a.CODIGO_AFA registro, a.CODFUN_AFA + ' - ' + f.NOME_FUN descricao, "
     "a.cdes_reg cdes_reg, 'S-2230' tipo, 'Afastamento Temporário' desc_tipo, " NAO_PERIODICOS
     " FROM FUNAFA a INNER JOIN FUNCIONA f ON f.CODIGO_FUN = a.CODFUN_AFA"
     " WHERE f.SITUAC_FUN <> 'D'"},
    {"adsq_Pendentes_S2260", "ES_2260",
     "SELECT CAST(c.NO_REG AS SQL_VARCHAR) registro, f.CODIGO_FUN + ' - ' + f.NOME_FUN descricao, "
     "0 cdes_reg, 'S-2260' tipo, 'Convocação para Trabalho Intermitente' desc_tipo, " NAO_PERIODICOS
     " FROM ES_2260 c INNER JOIN FUNCIONA f ON f.CODIGO_FUN = c.CODIGO_FUN"
     " WHERE f.SITUAC_FUN <> 'D'"},
    {"adsq_Pendentes_S2300", "FOCADAUT",
     "SELECT CODCAD_AUT registro, NOME_AUT descricao, cdes_reg, 'S-2300' tipo, "
     "'Trabalhador sem Vínculo' desc_tipo, " NAO_PERIODICOS
     " FROM FOCADAUT WHERE SITUAC_AUT <> 'D'"},
    {"adsq_Pendentes_S2206", "FUNCIONA",
     "SELECT CODIGO_FUN registro, NOME_FUN descricao, cdes_reg, 'S-2206' tipo, "
     "'Alteração Contratual do Trabalhador' desc_tipo, " NAO_PERIODICOS
     " FROM FUNCIONA WHERE SITUAC_FUN <> 'D'"},
};

#undef TABELAS
#undef NAO_PERIODICOS

// The outer list shows the mark as text: a positive cdes_reg shows 'Sim', and zero or null shows
// 'Não'. Pending rows pass only with no mark, so they always show 'Não'; candidates may show
// either.
constexpr const char* kColunasPendentes =
    " SELECT registro, descricao, iif(cdes_reg > 0, 'Sim', 'Não') cdes_reg, tipo, desc_tipo, "
    "etapa";

// Each name is resolved through DefConsulta, which looks in kPendentes first, so a name in neither
// list raises std::out_of_range. An empty list gives empty text. UNION, not UNION ALL, merges
// identical rows; pieces over the same table still differ by tipo ('S-2200' and 'S-2206' on
// FUNCIONA), so their rows stay apart.
std::string UnePendentes(const std::vector<std::string_view>& pecas) {
  std::string texto;
  for (std::string_view peca : pecas) {
    if (!texto.empty()) texto += "\n UNION \n";
    texto += DefConsulta(peca).sql;
  }
  return texto;
}

// The tables the movement critique reads one record of, each with its key.
struct TTabelaCritica {
  const char* tabela;
  const char* chave;
};
// The critique's lookup ignores case, but the query text uses the spelling written here (e.g. FROM
// fo_avisop WHERE no_reg = :registro).
constexpr TTabelaCritica kTabelasCritica[] = {
    {"ES_1000", "NO_REG"},   {"ES_1005", "NO_REG"},      {"EVENTOS", "codigo_eve"},
    {"ES_1020", "no_reg"},   {"FUNCAO", "cod_func"},     {"FOTABESC", "COD_ESC"},
    {"ES_PROCJ", "cod_reg"}, {"FUNCIONA", "codigo_fun"}, {"FUNAFA", "CODIGO_AFA"},
    {"fo_avisop", "no_reg"}, {"es_2260", "no_reg"},      {"FOCADAUT", "CODCAD_AUT"},
};

}  // namespace

// DefConsulta reaches these pieces through this list, so a piece needs no entry in
// ConsultasDoModulo.
const std::vector<TDefConsulta>& ConsultasDasPendencias() {
  return kPendentes;
}

std::string ConsultaDePendencias(const std::vector<std::string_view>& pendentes,
                                 const std::vector<std::string_view>& candidatos, bool filtraTipo) {
  // The unmarked rows of the union (a blank mark counts as none), then the
  // contract-change candidates whatever their mark.
  std::string texto;
  // The mark is tested on the united rows, after each piece has named its column cdes_reg. The
  // S-2260 piece sets cdes_reg to 0, so its rows always pass as pending.
  if (!pendentes.empty()) {
    texto = std::string(kColunasPendentes) + "\n FROM (\n" + UnePendentes(pendentes) +
            "\n ) pendentes\n WHERE IFNULL(cdes_reg, 0) = 0";
  }
  if (!candidatos.empty()) {
    // This UNION compares the shown columns, so a candidate row equal to a pending one (same
    // registro, tipo and 'Não') appears once.
    if (!texto.empty()) texto += "\n UNION \n";
    texto += std::string(kColunasPendentes) + "\n FROM (\n" + UnePendentes(candidatos) +
             "\n ) candidatos";
  }
  // The wrap applies :xTipo to both parts at once. For example, with :xTipo = 'S-2206' only the
  // contract-change rows remain, whichever part they came from.
  if (filtraTipo) texto = "SELECT * FROM (\n" + texto + "\n ) lista WHERE tipo = :xTipo";
  // The ORDER BY covers the whole compound statement. The tipo strings sort 'S-1000' before
  // 'S-2200', so the tables stage comes before the non-periodic events.
  return texto + "\n ORDER BY tipo, registro";
}

// The first list entry whose name matches wins. For example, "funafa" yields consulta
// "adsq_Critica_FUNAFA", table FUNAFA and " SELECT rowid KV_RECNO, * … FROM FUNAFA … WHERE
// CODIGO_AFA = :registro". The \r separators follow the module's other queries.
TDefConsulta ConsultaDaCritica(std::string_view tabela) {
  for (const TTabelaCritica& t : kTabelasCritica) {
    if (!SameTextAscii(t.tabela, tabela)) continue;
    const std::string nome(t.tabela);
    return {"adsq_Critica_" + nome, nome,
            " SELECT rowid KV_RECNO, *           \r FROM " + nome +
                "                      \r WHERE " + t.chave + " = :registro"};
  }
  // A table outside kTabelasCritica has no critique query, so the caller gets the same exception
  // type DefTabela and DefConsulta raise.
  throw std::out_of_range("Tabela sem crítica no módulo de dados: " + std::string(tabela));
}
