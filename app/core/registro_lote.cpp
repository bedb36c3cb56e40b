#include "app/core/registro_lote.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "app/core/dm_esocial.h"
#include "app/core/texto_coluna.h"
#include "esocial/core/evento.h"
#include "foundation/util/errors.h"
#include "foundation/util/file_utils.h"
#include "foundation/util/text_utils.h"
#include "platform/xbase/table.h"

namespace {

constexpr const char* kTabela = "ES_LOTE";
constexpr const char* kCabecalho = "KVLOTE1\n";
constexpr int kCamposPorEvento = 9;
// Opens the optional list of the events' files after the events (a memo
// without it, as earlier versions wrote, reads as a lot without files).
constexpr std::string_view kArquivos = "ARQUIVOS";

const std::vector<xbase::TFieldDef>& Colunas() {
  static const std::vector<xbase::TFieldDef> colunas = {
      {"LOTE", 'N', 10},      {"SITUACAO", 'C', 1},   {"GRUPO", 'N', 1},        {"EVENTOS", 'N', 3},
      {"PROTOCOLO", 'C', 40}, {"COD_ENVIO", 'C', 8},  {"DESC_ENVIO", 'C', 200}, {"DATA", 'C', 10},
      {"HORA", 'C', 10},      {"VERS_LOTE", 'C', 20}, {"COD_REG", 'N', 10},     {"DADOS", 'M', 10},
  };
  return colunas;
}

void Acrescenta(std::string& saida, std::string_view campo) {
  saida += std::to_string(campo.size());
  saida += ':';
  saida += campo;
}

// The next length-prefixed field from `pos` on.
std::string Proximo(const std::string& dados, size_t& pos) {
  const size_t doisPontos = dados.find(':', pos);
  size_t tamanho = 0;
  if (doisPontos == std::string::npos ||
      std::from_chars(dados.data() + pos, dados.data() + doisPontos, tamanho).ptr !=
          dados.data() + doisPontos ||
      tamanho > dados.size() - doisPontos - 1)
    throw EKvError("Registro de lote ilegível (ES_LOTE): campo inválido na posição " +
                   std::to_string(pos) + ".");
  pos = doisPontos + 1 + tamanho;
  return dados.substr(doisPontos + 1, tamanho);
}

int Inteiro(const std::string& texto) {
  int v = 0;
  std::from_chars(texto.data(), texto.data() + texto.size(), v);
  return v;
}

}  // namespace

std::string CodificaEventosLote(const std::vector<TEventoLote>& eventos) {
  std::string saida = kCabecalho;
  Acrescenta(saida, std::to_string(eventos.size()));
  for (const TEventoLote& e : eventos) {
    const TLinhaEnvio& l = e.linha;
    for (const std::string& campo : {l.NR_ID, l.EVENTO, l.TIPO, std::to_string(l.TIPO_REG),
                                     l.REGISTRO, std::to_string(l.OPCAO), l.PERAPUR, l.IDEDMDEV})
      Acrescenta(saida, campo);
    Acrescenta(saida, e.documento);
  }
  const bool comArquivos = std::any_of(eventos.begin(), eventos.end(),
                                       [](const TEventoLote& e) { return !e.arquivo.empty(); });
  if (comArquivos) {
    Acrescenta(saida, kArquivos);
    for (const TEventoLote& e : eventos) Acrescenta(saida, e.arquivo);
  }
  return saida;
}

std::vector<TEventoLote> DecodificaEventosLote(const std::string& dados) {
  if (dados.rfind(kCabecalho, 0) != 0)
    throw EKvError("Registro de lote ilegível (ES_LOTE): formato desconhecido.");
  size_t pos = std::char_traits<char>::length(kCabecalho);
  const int quantos = Inteiro(Proximo(dados, pos));
  std::vector<TEventoLote> eventos;
  for (int i = 0; i < quantos; ++i) {
    std::string campos[kCamposPorEvento];
    for (std::string& campo : campos) campo = Proximo(dados, pos);
    TEventoLote e;
    TLinhaEnvio& l = e.linha;
    l.NR_ID = std::move(campos[0]);
    l.EVENTO = std::move(campos[1]);
    l.TIPO = std::move(campos[2]);
    l.TIPO_REG = Inteiro(campos[3]);
    l.REGISTRO = std::move(campos[4]);
    l.OPCAO = Inteiro(campos[5]);
    l.PERAPUR = std::move(campos[6]);
    l.IDEDMDEV = std::move(campos[7]);
    e.documento = std::move(campos[8]);
    eventos.push_back(std::move(e));
  }
  if (pos < dados.size() && Proximo(dados, pos) == kArquivos) {
    for (TEventoLote& e : eventos) e.arquivo = Proximo(dados, pos);
  }
  return eventos;
}

size_t GravaArquivosDoLote(const TLoteGravado& lote, bool soFaltando) {
  TFileBatch arquivos;
  std::string existente;
  for (const TEventoLote& e : lote.eventos) {
    if (e.arquivo.empty() || e.documento.empty()) continue;
    std::string texto = TextoDoArquivoDoEvento(e.documento);
    if (soFaltando && ReadFileBytes(e.arquivo, existente) && existente == texto) continue;
    arquivos.Write(e.arquivo, texto);
  }
  const size_t n = arquivos.Count();
  arquivos.Commit();
  return n;
}

// ---- TLoteGravado -----------------------------------------------------------

std::vector<std::string> TLoteGravado::Documentos() const {
  std::vector<std::string> documentos;
  for (const TEventoLote& e : eventos) {
    if (!e.documento.empty()) documentos.push_back(e.documento);
  }
  return documentos;
}

void TLoteGravado::RefazTabelaEnvio(TTabelaEnvio& envio) const {
  envio.Clear();
  for (const TEventoLote& e : eventos) {
    if (!e.linha.EVENTO.empty()) envio.Append(e.linha);
  }
}

int64_t TLoteGravado::LinhaDoHistorico(const std::string& id) const {
  if (codReg <= 0 || id.empty()) return 0;
  int64_t linha = codReg;
  for (const TEventoLote& e : eventos) {
    if (e.linha.EVENTO.empty()) continue;
    if (e.linha.NR_ID == id) return linha;
    ++linha;
  }
  return 0;
}

int64_t TLoteGravado::UltimaLinha() const {
  if (codReg <= 0) return -1;
  const auto comLinha = std::count_if(eventos.begin(), eventos.end(),
                                      [](const TEventoLote& e) { return !e.linha.EVENTO.empty(); });
  return codReg + comLinha - 1;
}

// ---- TRegistroLote ----------------------------------------------------------

xbase::TTable& TRegistroLote::Tabela() {
  xbase::TConnection& empresa = dm_.ConexaoDaTabela(kTabela);
  if (!std::filesystem::exists(empresa.PathFor(kTabela)))
    xbase::TTable::Create(empresa, kTabela, Colunas(), {});
  return dm_.Tabela("adst_ES_LOTE");
}

TLoteGravado TRegistroLote::Le(xbase::TTable& t, bool eventos) {
  TLoteGravado lote;
  lote.linhaTabela = t.RecNo();
  lote.numero = t.FieldByName("LOTE").AsInteger();
  lote.situacao = TrimText(t.FieldByName("SITUACAO").AsString());
  lote.grupo = static_cast<int>(t.FieldByName("GRUPO").AsInteger());
  TRespostaEnvio& r = lote.resposta;
  r.protocolo = TrimText(t.FieldByName("PROTOCOLO").AsString());
  r.codigo = TrimText(t.FieldByName("COD_ENVIO").AsString());
  r.descricao = TrimText(t.FieldByName("DESC_ENVIO").AsString());
  r.data = TrimText(t.FieldByName("DATA").AsString());
  r.hora = TrimText(t.FieldByName("HORA").AsString());
  r.versao = TrimText(t.FieldByName("VERS_LOTE").AsString());
  lote.codReg = t.FieldByName("COD_REG").AsInteger();
  if (eventos) lote.eventos = DecodificaEventosLote(t.FieldByName("DADOS").AsBytes());
  return lote;
}

TLoteGravado TRegistroLote::Grava(const TTabelaEnvio& envio,
                                  const std::vector<TDocumentoLote>& documentos, int grupo) {
  TLoteGravado lote;
  lote.grupo = grupo;
  lote.situacao = "E";
  std::vector<bool> usado(documentos.size(), false);
  for (const TLinhaEnvio& l : envio) {
    TEventoLote e{l, {}, {}};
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
    e.linha.NR_ID = documentos[i].id;
    e.documento = documentos[i].documento;
    e.arquivo = documentos[i].arquivo;
    lote.eventos.push_back(std::move(e));
  }

  // A free row is taken again; the numbers go on after the highest.
  xbase::TTable& t = Tabela();
  uint32_t livre = 0;
  int64_t maior = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    maior = std::max(maior, t.FieldByName("LOTE").AsInteger());
    if (livre == 0 && TrimView(t.FieldByName("SITUACAO").AsString()).empty()) livre = t.RecNo();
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

std::vector<TLoteGravado> TRegistroLote::Pendentes() {
  std::vector<TLoteGravado> lotes;
  xbase::TConnection& empresa = dm_.ConexaoDaTabela(kTabela);
  if (!std::filesystem::exists(empresa.PathFor(kTabela))) return lotes;
  xbase::TTable& t = Tabela();
  for (t.First(); !t.Eof(); t.Next()) {
    const std::string_view situacao = TrimView(t.FieldByName("SITUACAO").AsString());
    if (!situacao.empty()) lotes.push_back(Le(t, situacao == "E"));
  }
  std::sort(lotes.begin(), lotes.end(),
            [](const TLoteGravado& a, const TLoteGravado& b) { return a.numero < b.numero; });
  return lotes;
}

std::optional<TLoteGravado> TRegistroLote::DoProtocolo(const std::string& protocolo) {
  const std::string p = TrimText(protocolo);
  if (p.empty()) return std::nullopt;
  xbase::TConnection& empresa = dm_.ConexaoDaTabela(kTabela);
  if (!std::filesystem::exists(empresa.PathFor(kTabela))) return std::nullopt;
  xbase::TTable& t = Tabela();
  std::optional<TLoteGravado> achado;
  for (t.First(); !t.Eof(); t.Next()) {
    if (TrimView(t.FieldByName("SITUACAO").AsString()).empty() ||
        TrimView(t.FieldByName("PROTOCOLO").AsString()) != p)
      continue;
    // The oldest unsettled lot of the protocol, as the pending list orders them.
    const int64_t numero = t.FieldByName("LOTE").AsInteger();
    if (!achado || numero < achado->numero) achado = Le(t, true);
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
