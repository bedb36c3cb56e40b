// A recorded lot's events: the DADOS memo of the lot record (registro_lote.h)
// written and read back, the environment their signed documents tell, the
// event files written again from them, and the lot's history rows.

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/registro_lote.h"
#include "esocial/core/evento.h"
#include "foundation/util/errors.h"
#include "foundation/util/file_utils.h"
#include "foundation/util/text_utils.h"

namespace {

// Every encoded memo starts with this marker; decoding refuses any text without it.
constexpr const char* kCabecalho = "KVLOTE1\n";
// The eight TLinhaEnvio fields plus the signed document, in the order CodificaEventosLote writes
// them.
constexpr int kCamposPorEvento = 9;
// Open the optional lists after the events: the events' files (a memo
// without it, as earlier versions wrote, reads as a lot without files), and
// the change marks the lot cleared (without it, as earlier versions wrote,
// the lot keeps no marks: TEventoLote::marcas is none).
constexpr std::string_view kArquivos = "ARQUIVOS";
constexpr std::string_view kMarcas = "MARCAS";

// Each field is its byte length in decimal, a colon and the raw bytes, so a field may hold colons
// or line breaks; "abc" becomes "3:abc".
void Acrescenta(std::string& saida, std::string_view campo) {
  saida += std::to_string(campo.size());
  saida += ':';
  saida += campo;
}

// The next length-prefixed field from `pos` on.
std::string Proximo(const std::string& dados, size_t& pos) {
  // A missing colon, a length that does not parse right up to the colon, or a length running past
  // the end of the data raises EKvError, so a cut-off memo is never read out of range.
  const size_t doisPontos = dados.find(':', pos);
  size_t tamanho = 0;
  if (doisPontos == std::string::npos ||
      std::from_chars(dados.data() + pos, dados.data() + doisPontos, tamanho).ptr !=
          dados.data() + doisPontos ||
      tamanho > dados.size() - doisPontos - 1)
    throw EKvError("os seus eventos têm um campo inválido na posição " + std::to_string(pos));
  pos = doisPontos + 1 + tamanho;
  return dados.substr(doisPontos + 1, tamanho);
}

// Text that does not start with a number gives 0.
int Inteiro(const std::string& texto) {
  int v = 0;
  std::from_chars(texto.data(), texto.data() + texto.size(), v);
  return v;
}

// The text of the first element `tag` of a document ("" when none).
std::string_view TextoDoElemento(std::string_view documento, std::string_view tag) {
  // Only an exact "<tag>" opening is matched, and the element's text ends at the next '<' after
  // it.
  const std::string abre = "<" + std::string(tag) + ">";
  const size_t inicio = documento.find(abre);
  if (inicio == std::string_view::npos) return {};
  const size_t fim = documento.find('<', inicio + abre.size());
  if (fim == std::string_view::npos) return {};
  return documento.substr(inicio + abre.size(), fim - inicio - abre.size());
}

}  // namespace

std::string CodificaEventosLote(const std::vector<TEventoLote>& eventos) {
  std::string saida = kCabecalho;
  // The count goes first, so decoding knows how many groups of nine fields come before the
  // optional lists.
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
    // One field per event, empty ones included, so the list lines up with the events by position.
    for (const TEventoLote& e : eventos) Acrescenta(saida, e.arquivo);
  }
  Acrescenta(saida, kMarcas);
  for (const TEventoLote& e : eventos) {
    // An event without marks is written as two empty fields, so after decoding every event carries
    // marks, possibly empty ones.
    const TMarcasDoEvento m = e.marcas.value_or(TMarcasDoEvento{});
    Acrescenta(saida, m.p2205);
    Acrescenta(saida, m.p2206);
  }
  return saida;
}

std::vector<TEventoLote> DecodificaEventosLote(const std::string& dados) {
  if (dados.rfind(kCabecalho, 0) != 0)
    throw EKvError("os seus eventos estão num formato desconhecido");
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
  // Each optional list is a name field followed by fields for every event, and the lists may come
  // in any order.
  while (pos < dados.size()) {
    const std::string lista = Proximo(dados, pos);
    if (lista == kArquivos) {
      for (TEventoLote& e : eventos) e.arquivo = Proximo(dados, pos);
    } else if (lista == kMarcas) {
      for (TEventoLote& e : eventos) {
        TMarcasDoEvento& m = e.marcas.emplace();
        m.p2205 = Proximo(dados, pos);
        m.p2206 = Proximo(dados, pos);
      }
    } else {
      break;  // a list of a later version: what this one knows is read
    }
  }
  return eventos;
}

// Gives the tpAmb shared by every event that has a document. It gives empty when one of them lacks
// tpAmb, when two disagree, or when no event has a document.
std::string AmbienteDosEventos(const std::vector<TEventoLote>& eventos) {
  std::string ambiente;
  for (const TEventoLote& e : eventos) {
    if (e.documento.empty()) continue;
    const std::string_view tpAmb = TrimView(TextoDoElemento(e.documento, "tpAmb"));
    if (tpAmb.empty() || (!ambiente.empty() && tpAmb != ambiente)) return {};
    ambiente = tpAmb;
  }
  return ambiente;
}

// With soFaltando, a file whose bytes already equal the text rebuilt from its document is left
// alone. The count returned is of the files queued, taken before Commit.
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
  // Only events that kept their signed document are returned, in lot order.
  std::vector<std::string> documentos;
  for (const TEventoLote& e : eventos) {
    if (!e.documento.empty()) documentos.push_back(e.documento);
  }
  return documentos;
}

// Events with no EVENTO have no row in the send table, so they are skipped here, as in the history
// numbering below.
void TLoteGravado::RefazTabelaEnvio(TTabelaEnvio& envio) const {
  envio.Clear();
  for (const TEventoLote& e : eventos) {
    if (!e.linha.EVENTO.empty()) envio.Append(e.linha);
  }
}

// History rows are numbered from codReg, one per event with an EVENTO, in lot order: with codReg
// 100 the third such event is row 102. The result is 0 when there is no record or no such Id.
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

// The lot's last history row, or -1 without a record; with codReg 100 and three events with an
// EVENTO it is 102, and with none it is 99.
int64_t TLoteGravado::UltimaLinha() const {
  if (codReg <= 0) return -1;
  const auto comLinha = std::count_if(eventos.begin(), eventos.end(),
                                      [](const TEventoLote& e) { return !e.linha.EVENTO.empty(); });
  return codReg + comLinha - 1;
}
