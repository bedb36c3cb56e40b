#include "app/core/registro_lote.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app/core/dm_esocial.h"
#include "app/core/texto_coluna.h"
#include "foundation/util/errors.h"
#include "foundation/util/text_utils.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/table.h"

namespace {

constexpr const char* kTabela = "ES_LOTE";

const std::vector<xbase::TFieldDef>& Colunas() {
  static const std::vector<xbase::TFieldDef> colunas = {
      {"LOTE", 'N', 10},      {"SITUACAO", 'C', 1},   {"GRUPO", 'N', 1},        {"EVENTOS", 'N', 3},
      {"PROTOCOLO", 'C', 40}, {"COD_ENVIO", 'C', 8},  {"DESC_ENVIO", 'C', 200}, {"DATA", 'C', 10},
      {"HORA", 'C', 10},      {"VERS_LOTE", 'C', 20}, {"COD_REG", 'N', 10},     {"DADOS", 'M', 10},
  };
  return colunas;
}

// The table's index, made with it: the highest number (LOTE), the free and
// the pending rows (SITUACAO, whose blank key lists the free rows in record
// order) and a protocol's lots (PROTOCOLO). A table without them (an earlier
// version made it without an index) is read row by row, with the same
// answers.
const std::vector<xbase::TTagDef>& Tags() {
  static const std::vector<xbase::TTagDef> tags = {
      {"LOTE", "LOTE", "", "", false, false},
      {"SITUACAO", "SITUACAO", "", "", false, false},
      {"PROTOCOLO", "PROTOCOLO", "", "", false, false},
  };
  return tags;
}

// Puts the table in the order of `tag`: false, in record order, when its
// index has no such tag or cannot be read (the caller then walks the rows).
bool Ordena(xbase::TTable& t, const char* tag) {
  bool existe = false;
  for (const xbase::TTagDef& d : t.Tags()) existe = existe || SameTextAscii(d.name, tag);
  if (existe) {
    try {
      if (t.IndexName() != tag) t.SetIndexName(tag);
      return true;
    } catch (const xbase::EIndexError&) {
    }
  }
  if (!t.IndexName().empty()) t.SetIndexName("");
  return false;
}

bool Livre(xbase::TTable& t) {
  return TrimView(t.FieldByName("SITUACAO").AsString()).empty();
}

// The state letters this program writes on a lot that is not settled.
bool SituacaoConhecida(std::string_view situacao) {
  return situacao == "E" || situacao == "H";
}

// A row of the record this program cannot read: what it holds (a lot the
// service may have taken, or not) cannot be told, so nothing new is sent
// while it stands.
[[noreturn]] void LoteIlegivel(xbase::TTable& t, const std::string& motivo) {
  const std::string protocolo = TrimText(t.FieldByName("PROTOCOLO").AsString());
  throw ETabelaDanificada(
      "O lote " + std::to_string(t.FieldByName("LOTE").AsInteger()) +
      " do registro de lotes (ES_LOTE.DBF, na pasta da empresa) está ilegível: " + motivo +
      (protocolo.empty() ? std::string() : " (protocolo " + protocolo + ")") +
      ".\r\rNenhum lote é enviado enquanto ele não for reparado: não se sabe se o eSocial "
      "recebeu os seus eventos, que iriam duas vezes se fossem gerados de novo. Procure o "
      "suporte com o número do lote para reparar a linha (a coluna SITUACAO é \"E\" para um "
      "lote enviado sem resposta, \"H\" para um lote com o histórico gravado).");
}

// Claims the making of the table by making its work folder, whose name is
// fixed: `mkdir` lets one copy of the program through, also on a shared
// folder. False when another copy made the table meanwhile. A claim left by a
// copy that died is taken over once it is a minute old.
bool ReservaCriacao(const std::filesystem::path& pasta, const std::filesystem::path& destino) {
  namespace fs = std::filesystem;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (::mkdir(pasta.c_str(), 0755) != 0) {
    if (errno != EEXIST)
      throw xbase::EXBaseError("Não foi possível criar a pasta " + pasta.string() + ": " +
                               std::strerror(errno));
    if (fs::exists(destino)) return false;
    std::error_code ec;
    const auto feita = fs::last_write_time(pasta, ec);
    if (!ec && fs::file_time_type::clock::now() - feita > std::chrono::minutes(1)) {
      fs::remove_all(pasta, ec);
      continue;
    }
    if (std::chrono::steady_clock::now() > limite)
      throw xbase::EXBaseError("Outra cópia do programa está criando a tabela " + destino.string() +
                               " há mais de 30 segundos; tente de novo.");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!fs::exists(destino)) return true;
  std::error_code ec;
  fs::remove_all(pasta, ec);
  return false;
}

// Creates the table with its index where no program can open one without the
// other: made in a folder of its own beside it, then moved in, the table last.
// Two copies of the program sending a company's first lot at once make it
// once: the second uses the table the first moved in, never moves its own over
// it (which would drop a lot the first had just recorded).
void CriaTabela(xbase::TConnection& empresa) {
  namespace fs = std::filesystem;
  const fs::path destino = empresa.PathFor(kTabela);
  const fs::path pasta = destino.parent_path() / ("." + std::string(kTabela) + "-novo");
  if (!ReservaCriacao(pasta, destino)) return;
  std::error_code ec;
  try {
    std::vector<fs::path> arquivos;
    {
      xbase::TConnection nova(pasta.string());
      xbase::TTable::Create(nova, kTabela, Colunas(), {});
      xbase::TTable t(nova, kTabela);
      t.Open();
      t.CreateIndex(Tags());
      t.Close();
      const fs::path tabela = nova.Resolve(kTabela);
      for (const char* ext : {".CDX", ".FPT"}) {
        const fs::path a = nova.Resolve(kTabela, ext);
        if (!a.empty()) arquivos.push_back(a);
      }
      arquivos.push_back(tabela);
    }
    for (const fs::path& a : arquivos) {
      fs::path alvo = destino;
      alvo.replace_extension(a.extension());
      fs::rename(a, alvo);
    }
    if (empresa.SyncWrites) {
      // The names moved in last as long as the rows the table will hold.
      const int fd = ::open(destino.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
      }
    }
  } catch (...) {
    fs::remove_all(pasta, ec);
    throw;
  }
  fs::remove_all(pasta, ec);
}

}  // namespace

// ---- TRegistroLote ----------------------------------------------------------

xbase::TTable& TRegistroLote::Tabela() {
  if (!Existe()) {
    xbase::TConnection& empresa = dm_.ConexaoDaTabela(kTabela);
    CriaTabela(empresa);
    pastaComTabela_ = empresa.Folder();
  }
  return dm_.Tabela("adst_ES_LOTE");
}

TLoteGravado TRegistroLote::Le(xbase::TTable& t, bool eventos) {
  TLoteGravado lote;
  lote.linhaTabela = t.RecNo();
  lote.numero = t.FieldByName("LOTE").AsInteger();
  lote.situacao = TrimText(t.FieldByName("SITUACAO").AsString());
  if (!SituacaoConhecida(lote.situacao))
    LoteIlegivel(t, "situação \"" + lote.situacao + "\" desconhecida");
  lote.grupo = static_cast<int>(t.FieldByName("GRUPO").AsInteger());
  TRespostaEnvio& r = lote.resposta;
  r.protocolo = TrimText(t.FieldByName("PROTOCOLO").AsString());
  r.codigo = TrimText(t.FieldByName("COD_ENVIO").AsString());
  r.descricao = TrimText(t.FieldByName("DESC_ENVIO").AsString());
  r.data = TrimText(t.FieldByName("DATA").AsString());
  r.hora = TrimText(t.FieldByName("HORA").AsString());
  r.versao = TrimText(t.FieldByName("VERS_LOTE").AsString());
  lote.codReg = t.FieldByName("COD_REG").AsInteger();
  std::vector<TEventoLote> lidos;
  try {
    lidos = DecodificaEventosLote(t.FieldByName("DADOS").AsBytes());
  } catch (const EKvError& e) {
    LoteIlegivel(t, e.what());
  }
  lote.ambiente = AmbienteDosEventos(lidos);
  if (eventos) lote.eventos = std::move(lidos);
  return lote;
}

void TRegistroLote::ConfereSituacoes(xbase::TTable& t) {
  // The letter of the current row; raises for one this program never writes.
  auto confere = [&] {
    const std::string situacao = TrimText(t.FieldByName("SITUACAO").AsString());
    if (!situacao.empty() && !SituacaoConhecida(situacao))
      LoteIlegivel(t, "situação \"" + situacao + "\" desconhecida");
    return situacao;
  };
  if (!Ordena(t, "SITUACAO")) {
    for (t.First(); !t.Eof(); t.Next()) confere();
    return;
  }
  // In the letter's order one row of each letter is read, a seek past its
  // letter finding the next (a byte before the blank reads as blank; a letter
  // this program never writes sorts between or after the ones it writes).
  // However many lots wait for their answers, a run reads a handful of rows.
  // The letter sought only grows (an index out of step with its rows cannot
  // hold the walk on one row).
  char depois = ' ';
  for (t.First(); !t.Eof();) {
    const std::string situacao = confere();
    depois = static_cast<char>(std::max(depois, situacao.empty() ? ' ' : situacao[0]) + 1);
    if (!t.FindNearest({xbase::TValue(std::string(1, depois))})) break;
  }
}

TLoteGravado TRegistroLote::Grava(const TTabelaEnvio& envio,
                                  const std::vector<TDocumentoLote>& documentos, int grupo,
                                  const std::vector<TMarcasDoEvento>& marcas) {
  TLoteGravado lote;
  lote.grupo = grupo;
  lote.situacao = "E";
  std::vector<bool> usado(documentos.size(), false);
  for (const TLinhaEnvio& l : envio) {
    const size_t linha = lote.eventos.size();
    TEventoLote e{l, {}, {}, linha < marcas.size() ? marcas[linha] : TMarcasDoEvento{}};
    for (size_t i = 0; i < documentos.size(); ++i) {
      if (!usado[i] && !l.NR_ID.empty() && documentos[i].id == l.NR_ID) {
        e.documento = documentos[i].documento;
        e.arquivo = documentos[i].arquivo;
        usado[i] = true;
        break;
      }
    }
    lote.eventos.push_back(std::move(e));
  }
  for (size_t i = 0; i < documentos.size(); ++i) {
    if (usado[i]) continue;
    TEventoLote e;
    e.marcas = TMarcasDoEvento{};
    e.linha.NR_ID = documentos[i].id;
    e.documento = documentos[i].documento;
    e.arquivo = documentos[i].arquivo;
    lote.eventos.push_back(std::move(e));
  }

  // A free row is taken again (the first in record order); the numbers go
  // on after the highest.
  xbase::TTable& t = Tabela();
  uint32_t livre = 0;
  int64_t maior = 0;
  const bool porNumero = Ordena(t, "LOTE");
  if (porNumero) {
    t.Last();
    if (!t.Eof()) maior = t.FieldByName("LOTE").AsInteger();
  }
  const bool porSituacao = Ordena(t, "SITUACAO");
  if (porSituacao && t.FindKey({xbase::TValue(std::string())})) livre = t.RecNo();
  if (!porNumero || !porSituacao) {
    // What the index could not answer, in one pass over the rows.
    if (!t.IndexName().empty()) t.SetIndexName("");
    for (t.First(); !t.Eof(); t.Next()) {
      if (!porNumero) maior = std::max(maior, t.FieldByName("LOTE").AsInteger());
      if (!porSituacao && livre == 0 && Livre(t)) {
        livre = t.RecNo();
        if (porNumero) break;
      }
    }
  }
  lote.numero = maior + 1;
  if (livre != 0 && t.GoTo(livre)) {
    t.Edit();
  } else {
    t.Append();
  }
  try {
    t.FieldByName("LOTE").SetAsInteger(lote.numero);
    t.FieldByName("SITUACAO").SetAsString("E");
    t.FieldByName("GRUPO").SetAsInteger(grupo);
    t.FieldByName("EVENTOS").SetAsInteger(static_cast<int64_t>(lote.eventos.size()));
    for (const char* coluna : {"PROTOCOLO", "COD_ENVIO", "DESC_ENVIO", "DATA", "HORA", "VERS_LOTE"})
      t.FieldByName(coluna).Clear();
    t.FieldByName("COD_REG").SetAsInteger(0);
    t.FieldByName("DADOS").SetAsBytes(CodificaEventosLote(lote.eventos));
    t.Post();
  } catch (...) {
    t.Cancel();
    throw;
  }
  lote.linhaTabela = t.RecNo();
  return lote;
}

bool TRegistroLote::Existe() {
  // The program never removes the table: once seen in a folder, it is there.
  const xbase::TConnection& empresa = dm_.ConexaoDaTabela(kTabela);
  if (!pastaComTabela_.empty() && pastaComTabela_ == empresa.Folder()) return true;
  if (!std::filesystem::exists(empresa.PathFor(kTabela))) return false;
  pastaComTabela_ = empresa.Folder();
  return true;
}

std::vector<TLoteGravado> TRegistroLote::Pendentes(bool soEnviados) {
  std::vector<TLoteGravado> lotes;
  if (!Existe()) return lotes;
  ConfereSituacoes(Tabela());

  xbase::TTable& t = Tabela();
  auto le = [&] {
    const std::string situacao = TrimText(t.FieldByName("SITUACAO").AsString());
    if (situacao.empty() || (soEnviados && situacao != "E")) return false;
    lotes.push_back(Le(t, situacao == "E"));
    return true;
  };
  if (!Ordena(t, "SITUACAO")) {
    for (t.First(); !t.Eof(); t.Next()) le();
  } else if (soEnviados) {
    if (t.FindKey({xbase::TValue(std::string("E"))})) {
      for (; !t.Eof() && le(); t.Next()) {
      }
    }
  } else {
    // The blank key sorts first: the pending rows are the last ones.
    for (t.Last(); !t.Bof() && !t.Eof() && !Livre(t); t.Prior()) le();
  }
  std::sort(lotes.begin(), lotes.end(),
            [](const TLoteGravado& a, const TLoteGravado& b) { return a.numero < b.numero; });
  return lotes;
}

bool TRegistroLote::HaPendentes() {
  if (!Existe()) return false;
  xbase::TTable& t = Tabela();
  if (Ordena(t, "SITUACAO")) {
    t.Last();
    return !t.Eof() && !Livre(t);
  }
  for (t.First(); !t.Eof(); t.Next()) {
    if (!Livre(t)) return true;
  }
  return false;
}

std::optional<TLoteGravado> TRegistroLote::DoProtocolo(const std::string& protocolo) {
  const std::string p = TrimText(protocolo);
  if (p.empty() || !Existe()) return std::nullopt;
  xbase::TTable& t = Tabela();
  std::optional<TLoteGravado> achado;
  auto considera = [&] {
    // The oldest unsettled lot of the protocol, as the pending list orders them.
    if (Livre(t)) return;
    const int64_t numero = t.FieldByName("LOTE").AsInteger();
    if (!achado || numero < achado->numero) achado = Le(t, true);
  };
  auto doProtocolo = [&] { return TrimView(t.FieldByName("PROTOCOLO").AsString()) == p; };
  if (Ordena(t, "PROTOCOLO")) {
    if (t.FindKey({xbase::TValue(p)})) {
      for (; !t.Eof() && doProtocolo(); t.Next()) considera();
    }
  } else {
    for (t.First(); !t.Eof(); t.Next()) {
      if (doProtocolo()) considera();
    }
  }
  return achado;
}

void TRegistroLote::GravaSituacao(TLoteGravado& lote, const char* situacao,
                                  const TRespostaEnvio* resposta, int64_t codReg) {
  xbase::TTable& t = Tabela();
  if (!t.GoTo(lote.linhaTabela) || t.FieldByName("LOTE").AsInteger() != lote.numero)
    throw EKvError("O registro do lote " + std::to_string(lote.numero) +
                   " não está mais na tabela ES_LOTE.");
  t.Edit();
  try {
    t.FieldByName("SITUACAO").SetAsString(situacao);
    if (resposta) {
      GravaTextoInteiro(t, "PROTOCOLO", resposta->protocolo);
      GravaTextoCortado(t, "COD_ENVIO", resposta->codigo);
      GravaTextoCortado(t, "DESC_ENVIO", resposta->descricao);
      GravaTextoCortado(t, "DATA", resposta->data);
      GravaTextoCortado(t, "HORA", resposta->hora);
      GravaTextoCortado(t, "VERS_LOTE", resposta->versao);
    }
    t.FieldByName("COD_REG").SetAsInteger(codReg);
    t.Post();
  } catch (...) {
    t.Cancel();
    throw;
  }
  lote.situacao = situacao;
  if (resposta) lote.resposta = *resposta;
  lote.codReg = codReg;
}

void TRegistroLote::Aceito(TLoteGravado& lote, const TRespostaEnvio& resposta, int64_t codReg) {
  GravaSituacao(lote, "H", &resposta, codReg);
}

void TRegistroLote::SemHistorico(TLoteGravado& lote, const TRespostaEnvio& resposta) {
  GravaSituacao(lote, "E", &resposta, 0);
}

void TRegistroLote::Encerra(TLoteGravado& lote) {
  GravaSituacao(lote, " ", nullptr, lote.codReg);
}
