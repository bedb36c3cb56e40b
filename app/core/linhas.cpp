#include "app/core/linhas.h"

#include <algorithm>
#include <atomic>

#include "app/core/arquivo_linhas.h"

namespace {

// The latest rewrites a memo remembers for the window (a try counter rewritten
// over and over takes one entry).
constexpr size_t kRegistroReescritas = 64;

uint64_t NovoConteudo() {
  static std::atomic<uint64_t> contador{0};
  return ++contador;
}

}  // namespace

TLinhas::TLinhas() : conteudo_(NovoConteudo()) {}

TLinhas::TLinhas(const TLinhas& outro)
    : arquivo_(outro.arquivo_),
      posicoes_(outro.posicoes_),
      recentes_(outro.recentes_),
      soltas_(outro.soltas_),
      limite_(outro.limite_),
      conteudo_(NovoConteudo()) {}

TLinhas::TLinhas(TLinhas&& outro) : TLinhas() {  // NOLINT(performance-noexcept-move-constructor)
  *this = std::move(outro);
}

TLinhas& TLinhas::operator=(const TLinhas& outro) {
  if (this != &outro) *this = TLinhas(outro);
  return *this;
}

TLinhas& TLinhas::operator=(TLinhas&& outro) noexcept {
  if (this == &outro) return *this;
  // Swapped, then the source emptied in place: no container allocates.
  arquivo_.swap(outro.arquivo_);
  posicoes_.swap(outro.posicoes_);
  recentes_.swap(outro.recentes_);
  soltas_.swap(outro.soltas_);
  limite_ = outro.limite_;
  Substitui();
  outro.arquivo_.reset();
  outro.posicoes_.clear();
  outro.recentes_.clear();
  outro.soltas_.clear();
  outro.limite_ = kEmMemoria + kLoteArquivo;
  outro.Substitui();
  return *this;
}

TLinhas::~TLinhas() = default;

void TLinhas::Substitui() {
  ultimoTexto_.reset();
  conteudo_ = NovoConteudo();
  registroReescritas_.clear();
  cobertoDesde_ = reescritas_;
}

void TLinhas::Add(std::string linha) {
  ultimoTexto_.reset();
  recentes_.push_back(std::move(linha));
  if (recentes_.size() >= limite_) GuardaAntigas();
}

// Moves all but the latest kEmMemoria lines to the file. If the file cannot
// be made or written the lines simply stay in memory: nothing is lost, the
// memo only costs more room until a later try succeeds.
void TLinhas::GuardaAntigas() {
  if (!arquivo_) arquivo_ = TArquivoLinhas::Cria();
  const size_t antigas = recentes_.size() - kEmMemoria;
  std::vector<uint64_t> posicoes;
  if (!arquivo_ ||
      !arquivo_->Grava(recentes_.begin(), recentes_.begin() + static_cast<std::ptrdiff_t>(antigas),
                       posicoes)) {
    limite_ = recentes_.size() * 2;
    return;
  }
  posicoes_.insert(posicoes_.end(), posicoes.begin(), posicoes.end());
  recentes_.erase(recentes_.begin(), recentes_.begin() + static_cast<std::ptrdiff_t>(antigas));
  limite_ = kEmMemoria + kLoteArquivo;
}

void TLinhas::Clear() {
  std::deque<uint64_t>().swap(posicoes_);
  std::deque<std::string>().swap(recentes_);
  soltas_.clear();
  arquivo_.reset();
  limite_ = kEmMemoria + kLoteArquivo;
  Substitui();
}

std::string TLinhas::operator[](int i) const {
  const auto k = static_cast<size_t>(i);
  if (k >= posicoes_.size()) return recentes_[k - posicoes_.size()];
  std::string linha;
  LeGuardada(i, linha);
  return linha;
}

void TLinhas::LeGuardada(int i, std::string& linha) const {
  if (!soltas_.empty()) {
    const auto s = soltas_.find(i);
    if (s != soltas_.end()) {
      linha = s->second;
      return;
    }
  }
  arquivo_->Le(posicoes_[static_cast<size_t>(i)], linha);
}

void TLinhas::Set(int i, std::string linha) {
  ultimoTexto_.reset();
  const auto k = static_cast<size_t>(i);
  if (k >= posicoes_.size()) {
    recentes_[k - posicoes_.size()] = std::move(linha);
  } else {
    // An old line: its new text is appended to the file and its offset moved
    // there; if that fails, the text is kept in memory instead.
    std::vector<uint64_t> posicao;
    const std::string* inicio = &linha;
    if (arquivo_->Grava(inicio, inicio + 1, posicao)) {
      posicoes_[k] = posicao[0];
      soltas_.erase(i);
    } else {
      soltas_[i] = std::move(linha);
    }
  }
  ++reescritas_;
  if (!registroReescritas_.empty() && registroReescritas_.back().second == i) {
    registroReescritas_.back().first = reescritas_;
    return;
  }
  registroReescritas_.emplace_back(reescritas_, i);
  if (registroReescritas_.size() > kRegistroReescritas) {
    cobertoDesde_ = registroReescritas_.front().first;
    registroReescritas_.pop_front();
  }
}

std::optional<std::vector<int>> TLinhas::ReescritasApos(uint64_t ponto) const {
  if (ponto < cobertoDesde_) return std::nullopt;
  std::vector<int> linhas;
  for (const auto& [numero, linha] : registroReescritas_)
    if (numero > ponto) linhas.push_back(linha);
  std::sort(linhas.begin(), linhas.end());
  linhas.erase(std::unique(linhas.begin(), linhas.end()), linhas.end());
  return linhas;
}

std::string TLinhas::Text() const {
  std::string texto;
  for (const std::string& l : *this) {
    texto += l;
    texto += "\r\n";
  }
  return texto;
}

void TLinhas::SetText(std::string_view texto) {
  if (ultimoTexto_ && texto == *ultimoTexto_) return;
  Clear();
  PoeTexto(texto);
  if (texto.size() <= kTextoGuardado) ultimoTexto_.emplace(texto);
}

void TLinhas::PoeTexto(std::string_view texto) {
  // Each line found first and copied whole: a lot's raw answer is hundreds of kB.
  // The next CR and the next LF are each looked up by the library's search and kept
  // until passed: a document of one long line is scanned once, not byte by byte.
  const size_t n = texto.size();
  size_t inicio = 0;
  size_t cr = texto.find('\r');
  size_t lf = texto.find('\n');
  while (inicio < n) {
    if (cr < inicio) cr = texto.find('\r', inicio);
    if (lf < inicio) lf = texto.find('\n', inicio);
    const size_t fim = std::min({cr, lf, n});
    Add(std::string(texto.substr(inicio, fim - inicio)));
    if (fim == n) return;
    inicio = fim + (texto[fim] == '\r' && fim + 1 < n && texto[fim + 1] == '\n' ? 2 : 1);
  }
}
