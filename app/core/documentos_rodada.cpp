#include "app/core/documentos_rodada.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/core/funcoes_esocial.h"
#include "foundation/util/file_utils.h"
#include "foundation/util/text_utils.h"

namespace fs = std::filesystem;

namespace {

// A file named "*.xml" (any case); an entry the listing does not type, or a link, is
// looked at.
bool EhXml(const fs::path& pasta, const dirent& e) {
  const std::string_view nome = e.d_name;
  if (nome.size() <= 4 || !SameTextAscii(nome.substr(nome.size() - 4), ".xml")) return false;
  if (e.d_type == DT_REG) return true;
  if (e.d_type != DT_UNKNOWN && e.d_type != DT_LNK) return false;
  std::error_code erro;
  return fs::is_regular_file(pasta / nome, erro);
}

// The "*.xml" files directly in a folder (none when it is missing). Listed by the C
// library's directory reading: one open and its reads, where the standard library's
// iterator asks for the folder's flags twice more.
std::vector<fs::path> ArquivosXml(const fs::path& pasta) {
  std::vector<fs::path> arquivos;
  DIR* d = ::opendir(pasta.c_str());
  if (!d) {
    if (errno == ENOENT || errno == ENOTDIR) return arquivos;
    throw fs::filesystem_error("Falha ao listar a pasta", pasta,
                               std::error_code(errno, std::generic_category()));
  }
  struct Fecha {
    DIR* d;
    ~Fecha() { ::closedir(d); }
  } fecha{d};
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(d);
    if (!e) break;
    if (EhXml(pasta, *e)) arquivos.push_back(pasta / e->d_name);
  }
  if (errno)
    throw fs::filesystem_error("Falha ao listar a pasta", pasta,
                               std::error_code(errno, std::generic_category()));
  return arquivos;
}

// The same folder by its names, without asking the file system where they
// are the same text; else by the file system.
bool MesmaPasta(const fs::path& a, const fs::path& b) {
  auto normal = [](const fs::path& p) {
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
  };
  if (normal(a) == normal(b)) return true;
  std::error_code erro;
  return fs::equivalent(a, b, erro);
}

// A name that stays one folder below the work folder: the employer id is
// typed by the user and must not lead the deletion anywhere else.
bool ComponenteSimples(const std::string& nome) {
  return !nome.empty() && nome != "." && nome != ".." &&
         nome.find_first_of("/\\") == std::string::npos;
}

// Places `origem` in `destino` without ever replacing a file there: a hard
// link (no copy of the bytes, and refused when the name exists), else a
// copy. False when the name is taken; raises on any other failure.
bool ColocaSemSobrescrever(const fs::path& origem, const fs::path& destino) {
  std::error_code erro;
  fs::create_hard_link(origem, destino, erro);
  if (!erro) return true;
  if (erro == std::errc::file_exists) return false;
  if (fs::copy_file(origem, destino, fs::copy_options::none, erro)) return true;
  if (fs::exists(destino)) return false;
  throw fs::filesystem_error("Falha ao arquivar", origem, destino, erro);
}

// Moves `origem` into `pasta` under its own name or, when a file of that
// name is already there, under the first free "-2", "-3", ... name; removes
// the source only once it is in the archive. An archived document is never
// overwritten nor lost.
void Arquiva(const fs::path& origem, const fs::path& pasta) {
  const std::string base = origem.stem().string();
  const std::string extensao = origem.extension().string();
  fs::path destino = pasta / origem.filename();
  bool renomeia = true;  // one rename that never replaces, where the file system has it
  for (int n = 2;; ++n) {
    if (renomeia) {
      if (::renameat2(AT_FDCWD, origem.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE) == 0)
        return;
      const int e = errno;
      if (e != EEXIST && e != EINVAL && e != ENOSYS)
        throw fs::filesystem_error("Falha ao arquivar", origem, destino,
                                   std::error_code(e, std::generic_category()));
      renomeia = e == EEXIST;
    }
    if (!renomeia && ColocaSemSobrescrever(origem, destino)) break;
    destino = pasta / (base + "-" + std::to_string(n) + extensao);
  }
  fs::remove(origem);
}

bool Contem(const fs::path& arquivo, std::string_view trecho) {
  return arquivo.filename().string().find(trecho) != std::string::npos;
}

}  // namespace

void ApagaDocumentosDaRodada(const fs::path& trabalho, const std::string& empregador) {
  fs::create_directories(trabalho / "Logsxml");
  std::vector<fs::path> pastas = {trabalho};
  if (ComponenteSimples(empregador)) pastas.push_back(trabalho / empregador);
  for (const fs::path& pasta : pastas) {
    for (const fs::path& arquivo : ArquivosXml(pasta)) fs::remove(arquivo);
  }
}

void ArquivaDocumentosDoProtocolo(const fs::path& trabalho, const fs::path& eventos,
                                  const std::string& protocolo) {
  const std::string nome = Direita(TrimText(protocolo), 15);
  if (!ComponenteSimples(nome))
    throw std::runtime_error("Protocolo inválido para arquivar os documentos: \"" + protocolo +
                             "\"");
  const fs::path destino = trabalho / "Logsxml" / nome;
  // The protocol's folder is new but for a lot answered again: made at once.
  std::error_code feita;
  if (!fs::create_directory(destino, feita) && feita) fs::create_directories(destino);
  for (const fs::path& arquivo : ArquivosXml(trabalho)) {
    if (Contem(arquivo, "Resp-") || Contem(arquivo, "-ped-sit")) {
      fs::remove(arquivo);
    } else {
      Arquiva(arquivo, destino);
    }
  }
  if (MesmaPasta(eventos, trabalho)) return;
  for (const fs::path& arquivo : ArquivosXml(eventos)) {
    if (Contem(arquivo, "Resp-")) {
      fs::remove(arquivo);
    } else {
      Arquiva(arquivo, destino);
    }
  }
}
