/*
 * Implements the scratch line file: Cria opens an unlinked temporary file, Grava appends
 * length-prefixed records at the tracked end through Registro and Escreve, and Le reads a record
 * back through a cached window. tamanho_ alone marks where valid data ends. Escreve advances it
 * only after a whole block is written, and Le rejects any offset or length that runs past it. A
 * read outside the window refills it around the requested offset, and a record that does not fit
 * in the window is read straight from the file.
 */
#include "app/core/arquivo_linhas.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

// With a 65536-byte window, a read at offset 100000 fills it from 67232, so records about 32 KiB
// behind and ahead are served from memory.
constexpr size_t kJanela = 64 * 1024;
constexpr size_t kCabecalho = sizeof(uint32_t);

// An unlinked file in `pasta`: O_TMPFILE where the file system has it, else a
// named file removed at once.
int AbreSemNome(const std::filesystem::path& pasta) {
  int fd = -1;
#ifdef O_TMPFILE
  fd = ::open(pasta.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd >= 0) return fd;
  // Anything but "not supported here" means the folder itself is unusable.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
#endif
  std::string modelo = (pasta / "kvesocial-linhas-XXXXXX").string();
  // mkostemp fills in the XXXXXX of modelo in place, so the unlink below removes the name that was
  // actually created.
  fd = ::mkostemp(modelo.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return -1;
  ::unlink(modelo.c_str());
  return fd;
}

}  // namespace

std::shared_ptr<TArquivoLinhas> TArquivoLinhas::Cria() {
  std::error_code erro;
  const std::filesystem::path pasta = std::filesystem::temp_directory_path(erro);
  if (erro) return nullptr;
  const int fd = AbreSemNome(pasta);
  if (fd < 0) return nullptr;
  // new is used instead of make_shared because the constructor is private.
  return std::shared_ptr<TArquivoLinhas>(new TArquivoLinhas(fd));
}

TArquivoLinhas::~TArquivoLinhas() {
  ::close(fd_);
}

void TArquivoLinhas::Registro(std::string& bloco, std::string_view linha) {
  const auto n = static_cast<uint32_t>(linha.size());
  // The prefix is the raw host-order bytes of the uint32_t, and Le copies them back with memcpy.
  bloco.append(reinterpret_cast<const char*>(&n), kCabecalho);
  bloco.append(linha);
}

bool TArquivoLinhas::Escreve(const std::string& bloco) {
  // Written at the recorded end: a failed, partial write is overwritten by
  // the next one and never read.
  size_t feito = 0;
  while (feito < bloco.size()) {
    const ssize_t n = ::pwrite(fd_, bloco.data() + feito, bloco.size() - feito,
                               static_cast<off_t>(tamanho_ + feito));
    // An interrupted call is retried. A zero-byte write counts as failure, so the loop cannot
    // spin, and tamanho_ stays unchanged.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    feito += static_cast<size_t>(n);
  }
  tamanho_ += bloco.size();
  return true;
}

void TArquivoLinhas::LeExato(uint64_t posicao, char* destino, size_t n) const {
  size_t feito = 0;
  while (feito < n) {
    const ssize_t lido =
        ::pread(fd_, destino + feito, n - feito, static_cast<off_t>(posicao + feito));
    if (lido < 0 && errno == EINTR) continue;
    // End of file here means the record claims more bytes than were written, so it is reported and
    // not padded.
    if (lido <= 0)
      throw std::runtime_error(
          std::string("Falha ao ler as linhas guardadas em arquivo temporário: ") +
          (lido < 0 ? std::strerror(errno) : "fim do arquivo"));
    feito += static_cast<size_t>(lido);
  }
}

void TArquivoLinhas::Le(uint64_t posicao, std::string& linha) const {
  // The header must lie inside the written data: with tamanho_ 10, offset 7 fails because 7+4 >
  // 10.
  if (posicao + kCabecalho > tamanho_)
    throw std::runtime_error(
        "Falha ao ler as linhas guardadas em arquivo temporário: posição inválida");
  const bool naJanela =
      posicao >= inicioJanela_ && posicao + kCabecalho <= inicioJanela_ + janela_.size();
  if (!naJanela) {
    // Centred on the record, so a backward scan reuses the window too.
    inicioJanela_ = posicao > kJanela / 2 ? posicao - kJanela / 2 : 0;
    // Near the end the window shrinks to what remains, so LeExato never asks for bytes past
    // tamanho_.
    janela_.resize(std::min<uint64_t>(kJanela, tamanho_ - inicioJanela_));
    LeExato(inicioJanela_, janela_.data(), janela_.size());
  }
  const size_t emJanela = static_cast<size_t>(posicao - inicioJanela_);
  uint32_t n = 0;
  std::memcpy(&n, janela_.data() + emJanela, kCabecalho);
  // A corrupt length is caught before linha is resized. n is at most about 4 GiB, so the sum
  // cannot overflow uint64_t.
  if (posicao + kCabecalho + n > tamanho_)
    throw std::runtime_error(
        "Falha ao ler as linhas guardadas em arquivo temporário: registro inválido");
  // Most lines lie inside the window and are copied from it. A record that crosses the window's
  // end, or is larger than the window, is read directly and leaves the window as it is.
  if (emJanela + kCabecalho + n <= janela_.size()) {
    linha.assign(janela_, emJanela + kCabecalho, n);
    return;
  }
  linha.resize(n);
  LeExato(posicao + kCabecalho, linha.data(), n);
}
