#pragma once
// TLinhas: the lines of a memo or list, as the application core writes them
// and the window shows them.
//
// A memo of a long run grows to a hundred thousand lines and more. Only the
// latest lines stay in memory; older ones go to a private scratch file
// (TArquivoLinhas) and are read back when asked for, at 8 bytes of memory a
// line. So lines come back by value: operator[], Last() and the iterator give
// copies, and a line is rewritten with Set().
//
// The window follows the changes without keeping a copy: Conteudo() changes
// when the lines are replaced wholesale (Clear, SetText, assignment) and
// Reescritas()/ReescritasApos() tell which lines were rewritten since a given
// point; lines are otherwise only appended.

#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TArquivoLinhas;

class TLinhas {
 public:
  // Lines kept in memory at least; the older ones go to the file in batches.
  static constexpr int kEmMemoria = 2048;
  static constexpr int kLoteArquivo = 512;

  TLinhas();
  TLinhas(const TLinhas& outro);
  // A new memo's containers allocate their first block, so building one by
  // move may throw; moving into an existing memo swaps and allocates nothing.
  TLinhas(TLinhas&& outro);  // NOLINT(performance-noexcept-move-constructor)
  TLinhas& operator=(const TLinhas& outro);
  TLinhas& operator=(TLinhas&& outro) noexcept;
  ~TLinhas();

  void Add(std::string linha);
  // Frees the lines in memory and lets go of the file.
  void Clear();
  int Count() const { return static_cast<int>(posicoes_.size() + recentes_.size()); }
  bool Empty() const { return Count() == 0; }
  std::string operator[](int i) const;
  // Rewrites line i (0 <= i < Count()).
  void Set(int i, std::string linha);
  std::string Last() const { return (*this)[Count() - 1]; }

  // True when some line passes `teste`, looking from the last line back. The
  // line is lent to the call as a view, so a long search copies no line.
  template <typename Teste>
  bool AlgumaDeTras(Teste&& teste) const {
    for (auto l = recentes_.rbegin(); l != recentes_.rend(); ++l)
      if (teste(std::string_view(*l))) return true;
    std::string lida;
    for (int i = static_cast<int>(posicoes_.size()) - 1; i >= 0; --i) {
      LeGuardada(i, lida);
      if (teste(std::string_view(lida))) return true;
    }
    return false;
  }

  // Random access over the lines by index, yielding each by value.
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    using reference = std::string;
    using pointer = void;
    const_iterator() = default;
    const_iterator(const TLinhas* l, int i) : l_(l), i_(i) {}
    std::string operator*() const { return (*l_)[i_]; }
    const_iterator& operator++() { return ++i_, *this; }
    const_iterator operator++(int) { return {l_, i_++}; }
    const_iterator& operator--() { return --i_, *this; }
    const_iterator& operator+=(difference_type n) { return i_ += static_cast<int>(n), *this; }
    friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return a.i_ - b.i_;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.i_ == b.i_;
    }

   private:
    const TLinhas* l_ = nullptr;
    int i_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, Count()}; }
  // The lines as a range (for (const std::string& l : m.Itens()) ...).
  const TLinhas& Itens() const { return *this; }

  // Every line followed by CR LF, as a memo's text reads.
  std::string Text() const;
  // Replaces the lines with those of a text (CR LF, LF or CR breaks; a final
  // break adds no empty line). The text the lines were last set to, set again
  // with nothing changed since, leaves them as they are (an answer reaches its
  // memo both as it arrives and once it is read).
  void SetText(std::string_view texto);

  // Changes whenever the lines are replaced wholesale; unique in the process.
  uint64_t Conteudo() const { return conteudo_; }
  // How many rewrites so far (a point to ask ReescritasApos from).
  uint64_t Reescritas() const { return reescritas_; }
  // The lines rewritten after point `ponto`, lowest first; none when the
  // record of rewrites no longer reaches back that far (the caller then
  // treats every line as changed).
  std::optional<std::vector<int>> ReescritasApos(uint64_t ponto) const;

 private:
  void Substitui();
  // Line i, one of those on file (i < posicoes_.size()).
  void LeGuardada(int i, std::string& linha) const;
  void GuardaAntigas();
  // The lines of a text appended to an empty memo.
  void PoeTexto(std::string_view texto);

  std::shared_ptr<TArquivoLinhas> arquivo_;
  // Lines [0, posicoes_.size()) are on file at these offsets, except those
  // in soltas_; the rest are recentes_.
  std::deque<uint64_t> posicoes_;
  std::deque<std::string> recentes_;
  // Old lines whose rewrite could not be written to the file.
  std::map<int, std::string> soltas_;
  // When the file fails, lines stay in memory and the next try waits until
  // twice as many are there, so a full disk is not retried at every line.
  size_t limite_ = kEmMemoria + kLoteArquivo;

  uint64_t conteudo_;
  uint64_t reescritas_ = 0;
  // The text of the last SetText (up to kTextoGuardado bytes) while the lines
  // are still its own: any other change of the lines drops it.
  static constexpr size_t kTextoGuardado = 1 << 20;
  std::optional<std::string> ultimoTexto_;
  // The latest rewrites: (rewrite number, line). A line rewritten again
  // right after itself only moves its entry's number, so every rewrite
  // numbered above cobertoDesde_ is represented by an entry.
  std::deque<std::pair<uint64_t, int>> registroReescritas_;
  uint64_t cobertoDesde_ = 0;
};
