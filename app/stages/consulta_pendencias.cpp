#include "app/stages/consulta_pendencias.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/core/catalogo_dados.h"
#include "app/core/dm_esocial.h"
#include "app/core/envio_devido.h"
#include "foundation/util/text_utils.h"

namespace {

using T = TTipoRegistro;

#define TABELAS "'1ª etapa Tabelas' etapa"
#define NAO_PERIODICOS "'2ª etapa Não Periódicos' etapa"

const std::vector<TSelecaoPendente> kSelecoes = {
    {"S-1000", "ES_1000",
     "SELECT CAST(NO_REG AS SQL_VARCHAR) registro, NMRAZAO descricao, cdes_reg, 'S-1000' tipo, "
     "'Tabela do Empregador' desc_tipo, " TABELAS " FROM ES_1000",
     true, T::Empregador},
    {"S-1005", "ES_1005",
     "SELECT CAST(NO_REG AS SQL_VARCHAR) registro, NRINSC descricao, cdes_reg, 'S-1005' tipo, "
     "'Tabela de Estabelecimentos' desc_tipo, " TABELAS " FROM ES_1005",
     true, T::Estabelecimento},
    {"S-1010", "EVENTOS",
     "SELECT CODIGO_EVE registro, desc_eve descricao, cdes_reg, 'S-1010' tipo, "
     "'Tabela de Rúbricas' desc_tipo, " TABELAS " FROM EVENTOS",
     true, T::Rubrica},
    {"S-1020", "ES_1020",
     "SELECT CAST(NO_REG AS SQL_VARCHAR) registro, NRINSC descricao, cdes_reg, 'S-1020' tipo, "
     "'Tabela de Lotação Tributária' desc_tipo, " TABELAS " FROM ES_1020",
     true, T::Lotacao},
    {"S-1030", "FUNCAO",
     "SELECT COD_FUNC registro, desc_func descricao, cdes_reg, 'S-1030' tipo, "
     "'Tabela de Funções' desc_tipo, " TABELAS " FROM FUNCAO",
     true, T::Funcao},
    {"S-1050", "FOTABESC",
     "SELECT COD_ESC registro, DESC_ESC descricao, cdes_reg, 'S-1050' tipo, "
     "'Tabela de Horários' desc_tipo, " TABELAS " FROM FOTABESC",
     true, T::Horario},
    {"S-1070", "ES_PROCJ",
     "SELECT CAST(COD_REG AS SQL_VARCHAR) registro, NRPROC descricao, cdes_reg, 'S-1070' tipo, "
     "'Tabela de Processos Judiciais' desc_tipo, " TABELAS " FROM ES_PROCJ",
     true, T::Processo},
    {"S-2200", "FUNCIONA",
     "SELECT CODIGO_FUN registro, NOME_FUN descricao, cdes_reg, 'S-2200' tipo, "
     "'Cadastro inicial do Trabalhador' desc_tipo, " NAO_PERIODICOS
     " FROM FUNCIONA WHERE SITUAC_FUN <> 'D'",
     true, T::Admissao},
    {"S-2250", "FO_AVISOP",
     "SELECT CAST(a.NO_REG AS SQL_VARCHAR) registro, f.CODIGO_FUN + ' - ' + f.NOME_FUN descricao, "
     "a.cdes_reg cdes_reg, 'S-2250' tipo, 'Aviso Prévio' desc_tipo, " NAO_PERIODICOS
     " FROM FO_AVISOP a INNER JOIN FUNCIONA f ON f.CODIGO_FUN = a.CODIGO_FUN"
     " WHERE f.SITUAC_FUN <> 'D'",
     true, T::AvisoPrevio,
     // A notice is sent (and listed) by its own number, but its event is
     // kept in the history under its employee, as the notice's preparation
     // looks it up.
     "SELECT CAST(NO_REG AS SQL_VARCHAR) registro, CODIGO_FUN chave FROM FO_AVISOP"},
    {"S-2230", "FUNAFA",
     "SELECT a.CODIGO_AFA registro, a.CODFUN_AFA + ' - ' + f.NOME_FUN descricao, "
     "a.cdes_reg cdes_reg, 'S-2230' tipo, 'Afastamento Temporário' desc_tipo, " NAO_PERIODICOS
     " FROM FUNAFA a INNER JOIN FUNCIONA f ON f.CODIGO_FUN = a.CODFUN_AFA"
     " WHERE f.SITUAC_FUN <> 'D'",
     true, T::Afastamento},
    {"S-2260", "ES_2260",
     "SELECT CAST(c.NO_REG AS SQL_VARCHAR) registro, f.CODIGO_FUN + ' - ' + f.NOME_FUN descricao, "
     "0 cdes_reg, 'S-2260' tipo, 'Convocação para Trabalho Intermitente' desc_tipo, " NAO_PERIODICOS
     " FROM ES_2260 c INNER JOIN FUNCIONA f ON f.CODIGO_FUN = c.CODIGO_FUN"
     " WHERE f.SITUAC_FUN <> 'D'"},
    {"S-2300", "FOCADAUT",
     "SELECT CODCAD_AUT registro, NOME_AUT descricao, cdes_reg, 'S-2300' tipo, "
     "'Trabalhador sem Vínculo' desc_tipo, " NAO_PERIODICOS
     " FROM FOCADAUT WHERE SITUAC_AUT <> 'D'",
     true, T::InicioSemVinculo},
    {"S-2206", "FUNCIONA",
     "SELECT CODIGO_FUN registro, NOME_FUN descricao, cdes_reg, 'S-2206' tipo, "
     "'Alteração Contratual do Trabalhador' desc_tipo, " NAO_PERIODICOS
     " FROM FUNCIONA WHERE SITUAC_FUN <> 'D'",
     false, T::Admissao},
};

#undef TABELAS
#undef NAO_PERIODICOS

constexpr const char* kColunas =
    " SELECT registro, descricao, iif(cdes_reg > 0, 'Sim', 'Não') cdes_reg, tipo, desc_tipo, "
    "etapa";

std::string Une(const std::vector<const TSelecaoPendente*>& selecoes, bool soSemMarca) {
  std::string texto;
  for (const TSelecaoPendente* s : selecoes) {
    if (s->soSemMarca != soSemMarca) continue;
    if (!texto.empty()) texto += "\n UNION \n";
    texto += s->sql;
  }
  return texto;
}

// The history's key of each row of a selection that keeps its rows under
// another key than `registro`.
std::map<std::string, std::string> ChavesHistorico(TDMeSocial& dm, const TSelecaoPendente& s) {
  std::map<std::string, std::string> chaves;
  auto q = dm.NovaConsulta(s.tabela, s.chavesHistorico);
  q->Open();
  const int registro = q->FieldIndex("registro"), chave = q->FieldIndex("chave");
  for (q->First(); !q->Eof(); q->Next())
    chaves[q->Fields(registro).AsString()] = TrimText(q->Fields(chave).AsString());
  return chaves;
}

}  // namespace

const std::vector<TSelecaoPendente>& SelecoesPendentes() {
  return kSelecoes;
}

std::string TextoConsultaPendencias(const std::vector<const TSelecaoPendente*>& selecoes,
                                    bool filtraTipo) {
  // The unmarked rows of the union (a blank mark counts as none), then the
  // contract-change candidates whatever their mark.
  std::string texto;
  const std::string pendentes = Une(selecoes, true);
  if (!pendentes.empty()) {
    texto = std::string(kColunas) + "\n FROM (\n" + pendentes +
            "\n ) pendentes\n WHERE IFNULL(cdes_reg, 0) = 0";
  }
  const std::string candidatos = Une(selecoes, false);
  if (!candidatos.empty()) {
    if (!texto.empty()) texto += "\n UNION \n";
    texto += std::string(kColunas) + "\n FROM (\n" + candidatos + "\n ) candidatos";
  }
  if (filtraTipo) texto = "SELECT * FROM (\n" + texto + "\n ) lista WHERE tipo = :xTipo";
  return texto + "\n ORDER BY tipo, registro";
}

std::vector<TPendencia> ConsultaPendencias(TDMeSocial& dm, const std::string& tipo) {
  // The selections grouped by the folder their table lives in, in the order
  // the folders are first met.
  std::vector<std::pair<std::string, std::vector<const TSelecaoPendente*>>> porPasta;
  std::map<const xbase::TConnection*, size_t> indice;
  // A table shared by the companies of FIRMA0 (ARQ_* "S") carries the mark
  // of whichever company's receipt was written last: its rows are listed
  // whatever their mark, and this company's history alone says which are
  // due.
  std::vector<TSelecaoPendente> daEmpresa = kSelecoes;
  std::set<std::string> marcaDeOutras;
  for (TSelecaoPendente& s : daEmpresa) {
    if (!s.soSemMarca || !dm.Compartilhada(GrupoDaTabela(s.tabela))) continue;
    s.soSemMarca = false;
    marcaDeOutras.insert(s.tipo);
  }
  for (const TSelecaoPendente& s : daEmpresa) {
    if (!tipo.empty() && tipo != s.tipo) continue;
    const xbase::TConnection* conexao = &dm.ConexaoDaTabela(s.tabela);
    auto [it, novo] = indice.emplace(conexao, porPasta.size());
    if (novo) porPasta.push_back({s.tabela, {}});
    porPasta[it->second].second.push_back(&s);
  }

  std::vector<TPendencia> linhas;
  for (const auto& [tabela, selecoes] : porPasta) {
    auto q = dm.NovaConsulta(tabela, TextoConsultaPendencias(selecoes, !tipo.empty()));
    if (!tipo.empty()) q->ParamByName("xTipo") = xbase::TValue(tipo);
    q->Open();
    const int registro = q->FieldIndex("registro"), descricao = q->FieldIndex("descricao"),
              cdes = q->FieldIndex("cdes_reg"), tp = q->FieldIndex("tipo"),
              desc_tipo = q->FieldIndex("desc_tipo"), etapa = q->FieldIndex("etapa");
    for (q->First(); !q->Eof(); q->Next()) {
      linhas.push_back({q->Fields(registro).AsString(), q->Fields(descricao).AsString(),
                        q->Fields(cdes).AsString(), q->Fields(tp).AsString(),
                        q->Fields(desc_tipo).AsString(), q->Fields(etapa).AsString()});
    }
  }
  // What the history says: a record sent (a receipt kept after its
  // write-back failed included) or waiting for its answer is not pending.
  std::map<std::string, int> tipoReg;
  std::map<std::string, std::map<std::string, std::string>> chaves;  // by type, by registro
  for (const auto& [tabela, selecoes] : porPasta) {
    for (const TSelecaoPendente* s : selecoes) {
      tipoReg[s->tipo] = Numero(s->tipoReg);
      if (s->chavesHistorico) chaves[s->tipo] = ChavesHistorico(dm, *s);
    }
  }
  auto chave = [&](const TPendencia& l) -> const std::string& {
    const auto doTipo = chaves.find(l.tipo);
    if (doTipo == chaves.end()) return l.registro;
    const auto c = doTipo->second.find(l.registro);
    return c == doTipo->second.end() ? l.registro : c->second;
  };
  std::erase_if(linhas, [&](TPendencia& l) {
    const int tr = tipoReg[l.tipo];
    if (tr == 0) return false;
    if (l.tipo == "S-2206") {
      const TSituacaoNoHistorico h = SituacaoNoHistorico(dm, tr, l.registro);
      if (h.enviado || h.aguardando) l.cdes_reg = "Sim";
      return false;
    }
    if (!RegistroDevido(dm, tr, chave(l))) return true;
    // A row listed is not this company's sent record, whatever mark another
    // company left on the shared row.
    if (marcaDeOutras.count(l.tipo)) l.cdes_reg = "Não";
    return false;
  });
  if (porPasta.size() > 1) {
    std::stable_sort(linhas.begin(), linhas.end(), [](const TPendencia& a, const TPendencia& b) {
      return a.tipo != b.tipo ? a.tipo < b.tipo : a.registro < b.registro;
    });
  }
  return linhas;
}
