/*
 * Implements the data module. It keeps three connections and builds tables and queries on first
 * use, keyed by upper-cased name, each on the company or shared connection by its group's DADOS
 * flag. Conecta and Desconecta close every dataset before touching the connections. AbreTabelas
 * reads the flags, drops the datasets of non-own groups when they change, then opens the window's
 * tables and queries in a fixed order. The company lock is an ES_1000 handle of its own held in
 * edit, and the copy name is read from the root folder's CONTROLE.KV.
 */
#include "app/core/dm_esocial.h"

#include <stdexcept>

#include "app/core/funcoes_esocial.h"
#include "foundation/util/text_utils.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/redo_log.h"

namespace {

// Names match without regard to case: "adst_funcao" and "ADST_FUNCAO" share one map entry.
std::string Chave(std::string_view nome) {
  return UpperCaseAscii(nome);
}

// The order in which the window's tables are opened (DADOS and ES_1000 are
// opened by the company open before).
const char* const kOrdemAbertura[] = {
    "adst_EVENTOS",    "adst_FOPLANO",      "adst_FOENTIDADE",  "adst_FUNCAO",
    "adst_FOHORESC",   "adst_SINDICATOS",   "adst_ES_HIST",     "adst_ES_PROCJ",
    "adst_ES_HINFC",   "adst_ES_HINFB",     "adst_FOHORAR",     "adst_FOTABESC",
    "adst_SECAO",      "adst_FUNCIONARIOS", "adst_DEPENDENTES", "adst_FOCADAUT",
    "adst_FOAUTONOMO", "adst_FOAVISOP",     "adst_FUNAFA",      "adst_FORECISA",
    "adst_S1005",      "adst_S1020",        "adst_ES_PROFS"};
// These are opened by AbreTabelas right after the tables; any other catalogue query is built on
// first use and left closed.
const char* const kConsultasAbertas[] = {"adsq_Eventos",  "adsq_FUNCAO",      "adsq_FOHORARIO",
                                         "adsq_FOHORESC", "adsq_SINDICATOS",  "adsq_FOTABESC",
                                         "adsq_SECAO",    "adsq_FUNCIONARIOS"};

}  // namespace

TDMeSocial::TDMeSocial(TPrompt& prompt) : prompt_(prompt) {}

TDMeSocial::~TDMeSocial() {
  FechaTudo();
}

void TDMeSocial::FechaTudo() {
  empresaAberta_ = false;
  LiberaEmpresa();
  consultas_.clear();
  tabelas_.clear();
}

void TDMeSocial::Conecta(const std::string& empresa, const std::string& firma0,
                         const std::string& raiz) {
  FechaTudo();
  // The flags are forgotten too, so until AbreTabelas reads them again every group resolves to the
  // company connection.
  compartilhado_.clear();
  conexaoEmpresa_.Disconnect();
  conexaoTabelas_.Disconnect();
  conexaoRaiz_.Disconnect();
  if (!empresa.empty()) conexaoEmpresa_.Connect(empresa);
  if (!firma0.empty()) conexaoTabelas_.Connect(firma0);
  if (!raiz.empty()) conexaoRaiz_.Connect(raiz);
}

void TDMeSocial::Desconecta() {
  FechaTudo();
  conexaoEmpresa_.Disconnect();
  conexaoTabelas_.Disconnect();
  conexaoRaiz_.Disconnect();
}

// A group absent from the map, as before the first AbreTabelas, counts as not shared.
bool TDMeSocial::Compartilhada(TGrupoTabelas grupo) const {
  auto it = compartilhado_.find(grupo);
  return it != compartilhado_.end() && it->second;
}

xbase::TConnection& TDMeSocial::ConexaoDoGrupo(TGrupoTabelas grupo) {
  return Compartilhada(grupo) ? conexaoTabelas_ : conexaoEmpresa_;
}

xbase::TConnection& TDMeSocial::ConexaoDaTabela(std::string_view tabela) {
  return ConexaoDoGrupo(GrupoDaTabela(tabela));
}

xbase::TTable& TDMeSocial::Tabela(std::string_view dataset) {
  const std::string chave = Chave(dataset);
  auto it = tabelas_.find(chave);
  // The object is created once per name, bound to the connection its group resolves to at that
  // moment. AbreTabelas erases entries when the flags change, so they are rebuilt on the new
  // folder.
  if (it == tabelas_.end()) {
    const TDefTabela& def = DefTabela(dataset);
    xbase::TTableOptions opcoes;
    opcoes.indexFiles = def.indices;
    auto tabela = std::make_unique<xbase::TTable>(ConexaoDaTabela(def.tabela), def.tabela, opcoes);
    it = tabelas_.emplace(chave, std::move(tabela)).first;
  }
  xbase::TTable& t = *it->second;
  // A table closed by FechaTabela, or just made, is reopened here, so a caller always gets an
  // active dataset.
  if (!t.Active()) {
    t.Open();
    InformaLinhasNaoRefeitas();
    const TDefTabela& def = DefTabela(dataset);
    // The first catalogue tag the file actually has becomes the active index; when none is present
    // the table keeps its default order.
    for (const auto& tag : def.tags) {
      bool existe = false;
      for (const auto& d : t.Tags()) existe = existe || SameTextAscii(d.name, tag);
      if (existe) {
        t.SetIndexName(UpperCaseAscii(tag));
        break;
      }
    }
    // Every open or reopen leaves the cursor on the first row in the chosen order.
    t.First();
  }
  return t;
}

bool TDMeSocial::LocalizaNaConsulta(xbase::TQuery& q, const char* campo,
                                    const xbase::TValue& valor) {
  if (!q.Active()) q.Open();
  if (q.Locate({campo}, {valor})) return true;
  // A row appended after the query opened is seen only after a close and reopen; the second
  // Locate's answer is final.
  q.Close();
  q.Open();
  return q.Locate({campo}, {valor});
}

void TDMeSocial::InformaLinhasNaoRefeitas() {
  const std::vector<xbase::TRowNotReplayed> linhas = xbase::TakeRowsNotReplayed();
  if (linhas.empty()) return;
  std::string texto =
      "Uma gravação do programa interrompida (o programa fechado ou o computador desligado no "
      "meio dela) foi completada agora, menos nestas linhas, que outro programa alterou "
      "depois dela: ficaram como o outro programa as gravou, e o que o programa gravava nelas "
      "(um recibo, uma marca) não está lá. Confira-as:";
  // Each row goes on its own line, with its row number only when positive.
  for (const xbase::TRowNotReplayed& l : linhas)
    texto += "\r  " + l.file.string() + (l.row > 0 ? ", linha " + std::to_string(l.row) : "");
  prompt_.Informa(texto);
}

void TDMeSocial::FechaTabela(std::string_view dataset) {
  auto it = tabelas_.find(Chave(dataset));
  // An unknown or unused name is ignored; the entry is kept, so the next Tabela reopens this same
  // object.
  if (it != tabelas_.end()) it->second->Close();
}

xbase::TQuery& TDMeSocial::Consulta(std::string_view consulta) {
  const std::string chave = Chave(consulta);
  auto it = consultas_.find(chave);
  if (it == consultas_.end()) {
    const TDefConsulta& def = DefConsulta(consulta);
    it = consultas_.emplace(chave, NovaConsulta(def.tabela, def.sql)).first;
  }
  return *it->second;
}

std::unique_ptr<xbase::TQuery> TDMeSocial::NovaConsulta(std::string_view tabela, std::string sql) {
  auto q = std::make_unique<xbase::TQuery>(ConexaoDaTabela(tabela));
  q->SetSQL(std::move(sql));
  return q;
}

std::unique_ptr<xbase::TQuery> TDMeSocial::NovaConsultaDoCatalogo(std::string_view consulta) {
  const TDefConsulta& def = DefConsulta(consulta);
  return NovaConsulta(def.tabela, def.sql);
}

bool TDMeSocial::AbreTabelas() {
  try {
    xbase::TTable& dados = adst_DADOS();
    dados.First();
    const TGrupoTabelas grupos[] = {TGrupoTabelas::Entidades, TGrupoTabelas::Eventos,
                                    TGrupoTabelas::Funcoes, TGrupoTabelas::Horarios,
                                    TGrupoTabelas::Sindicatos};
    std::map<TGrupoTabelas, bool> flags;
    for (TGrupoTabelas g : grupos) {
      const std::string_view coluna = FlagDoGrupo(g);
      // A flag is true only when DADOS has a row, has the group's column, and that column trims to
      // "S"; a missing column keeps the group on the company folder.
      flags[g] = !dados.Eof() && dados.HasField(coluna) &&
                 TrimText(dados.FieldByName(coluna).AsString()) == "S";
    }
    // Datasets made before the flags were known may sit on the wrong folder:
    // drop those of the shared groups so they are made again.
    if (flags != compartilhado_) {
      compartilhado_ = flags;
      // Only Proprio entries survive. Others are rebuilt by Tabela and Consulta on the newly
      // resolved connection, so references to them must be taken again.
      for (auto it = tabelas_.begin(); it != tabelas_.end();) {
        const TDefTabela& def = DefTabela(it->first);
        it = GrupoDaTabela(def.tabela) == TGrupoTabelas::Proprio ? std::next(it)
                                                                 : tabelas_.erase(it);
      }
      for (auto it = consultas_.begin(); it != consultas_.end();) {
        const TDefConsulta& def = DefConsulta(it->first);
        it = GrupoDaTabela(def.tabela) == TGrupoTabelas::Proprio ? std::next(it)
                                                                 : consultas_.erase(it);
      }
    }
    // The first failure throws out of the loops, skipping the rest and leaving empresaAberta_
    // false.
    for (const char* dataset : kOrdemAbertura) Tabela(dataset);
    for (const char* consulta : kConsultasAbertas) Consulta(consulta).Open();
    empresaAberta_ = true;
    return true;
  } catch (const std::exception& e) {
    MostraSituacaoAtipica(e);
    return false;
  }
}

void TDMeSocial::JuntaUnidade(xbase::TWriteUnit& unidade) {
  // Only connected connections join, so one left without a folder by Conecta is skipped.
  for (xbase::TConnection* c : {&conexaoEmpresa_, &conexaoTabelas_, &conexaoRaiz_})
    if (c->Connected()) unidade.Join(*c);
}

void TDMeSocial::ConfereIndices(std::string_view dataset) {
  xbase::TTable& t = Tabela(dataset);
  const std::vector<xbase::TIndexProblem> problemas = t.CheckIndexes(false);
  if (problemas.empty()) return;
  // Only the first problem is described; the table name comes from the catalogue definition.
  throw ETabelaDanificada(
      "A tabela " + DefTabela(dataset).tabela + " está com um índice danificado (" +
      problemas.front().description +
      "). Nada foi enviado: reconstrua os índices dessa tabela e envie de novo.");
}

bool TDMeSocial::TravaEmpresa() {
  // A second call while the lock is held succeeds without opening another handle.
  if (trava_) return true;
  // Any failure to hold the row counts as the row being in use.
  try {
    auto trava = std::make_unique<xbase::TTable>(conexaoEmpresa_, "ES_1000");
    trava->Open();
    trava->First();
    // On an empty ES_1000 or a refused edit, the handle is discarded and not kept in trava_.
    if (trava->Eof() || !trava->TryEdit()) return false;
    trava_ = std::move(trava);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TDMeSocial::LiberaEmpresa() {
  if (!trava_) return;
  // Cancel abandons the edit that held the row, then the handle is closed and freed.
  trava_->Cancel();
  trava_->Close();
  trava_.reset();
}

void TDMeSocial::MostraSituacaoAtipica(const std::exception& e) {
  prompt_.Informa(TextoSituacaoAtipica(e.what()));
}

std::string TDMeSocial::CampoControle() {
  // A fresh handle on the root connection each call, kept out of the dataset map.
  xbase::TTable controle(conexaoRaiz_, "CONTROLE.KV");
  controle.Open();
  controle.First();
  // An empty control file raises, so LeNomeCopia passes the error to its caller.
  if (controle.Eof()) throw xbase::EXBaseError("O arquivo CONTROLE.KV não tem registro");
  return controle.FieldByName("CAMPO1").AsBytes();
}

std::string TDMeSocial::CopiaDoControle(const std::string& texto) {
  // Characters 1-2 and 4-6 are joined and the third is skipped. Example: "ABCDEFG" gives "AB" +
  // "DEF" = "ABDEF".
  return Copia(texto, 1, 2) + Copia(texto, 4, 3);
}
