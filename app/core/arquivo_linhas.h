#pragma once
// TArquivoLinhas: a private scratch file that keeps the old lines of a long
// memo out of memory. It is made in the system's temporary folder (TMPDIR, else
// /tmp) already unlinked, readable and writable by this user only, so nobody
// else opens it and it disappears with the process, even after a crash.
//
// Records are only ever appended: a 4-byte length and the line's bytes. A
// record's offset is its key; rewriting a line appends a new record and the
// owner points its index at it. Memos that copy one another share the file
// (each keeps its own offsets), and it is closed when the last one lets go.
//
// Used from the thread that owns the memos only (the window's thread): the
// read buffer is not guarded.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TArquivoLinhas {
 public:
  // Null when no file can be made (no temporary folder, not writable, no
  // room): the caller then keeps its lines in memory.
  static std::shared_ptr<TArquivoLinhas> Cria();
  ~TArquivoLinhas();
  TArquivoLinhas(const TArquivoLinhas&) = delete;
  TArquivoLinhas& operator=(const TArquivoLinhas&) = delete;

  // Appends one record per line in a single write and gives their offsets in
  // order. False, with nothing recorded, when the file cannot be written.
  template <typename It>
  bool Grava(It inicio, It fim, std::vector<uint64_t>& posicoes) {
    std::string bloco;
    posicoes.clear();
    for (It i = inicio; i != fim; ++i) {
      posicoes.push_back(tamanho_ + bloco.size());
      Registro(bloco, *i);
    }
    if (!Escreve(bloco)) {
      posicoes.clear();
      return false;
    }
    return true;
  }

  // The line whose record starts at `posicao`, into `linha` (its room is
  // reused). Throws std::runtime_error when the file cannot be read back.
  void Le(uint64_t posicao, std::string& linha) const;

 private:
  explicit TArquivoLinhas(int fd) : fd_(fd) {}
  static void Registro(std::string& bloco, std::string_view linha);
  bool Escreve(const std::string& bloco);
  void LeExato(uint64_t posicao, char* destino, size_t n) const;

  int fd_;
  uint64_t tamanho_ = 0;
  // A window of the file around the last record read: reading the lines in
  // order (or backwards) costs one read per window, not one per line.
  mutable std::string janela_;
  mutable uint64_t inicioJanela_ = 0;
};
