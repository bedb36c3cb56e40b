/*
 * Writes files through POSIX calls. Apart from appends to an existing file, new content goes to a
 * temporary sibling named with the process id and a random number, and that sibling is renamed
 * onto the target only after every byte is written and the descriptor closed. WriteFile serves
 * single writes. TFileBatch gathers many writes into one buffer with open folder descriptors and
 * creates the files on Commit, in the order they were written. IsTempFileName and
 * RemoveAbandonedTempFiles recognise those temporary names and delete the ones whose writer is
 * gone or that are old. Failures raise EFileError carrying the system's reason.
 */
#include "foundation/util/file_utils.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "foundation/util/errors.h"
#include "foundation/util/process_id.h"
#include "foundation/util/text_utils.h"

namespace fs = std::filesystem;

namespace {

std::string ErrnoText() {
  // Must be called right after the failing call, before anything else can change errno.
  return std::strerror(errno);
}

// "Erro ao gravar o arquivo <nome>: <the system's reason>", for a call that just failed.
EFileError ErroAoGravar(const std::string& nome) {
  return EFileError("Erro ao gravar o arquivo " + nome + ": " + ErrnoText());
}

EFileError ErroEhPasta(const std::string& nome) {
  return EFileError("Erro ao gravar o arquivo " + nome + ": é uma pasta");
}

void WriteAll(int fd, std::string_view data, const std::string& name) {
  while (!data.empty()) {
    // write may take fewer bytes than asked. The loop drops what was taken and writes the rest,
    // and an interruption by a signal (EINTR) repeats the call.
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ErroAoGravar(name);
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The text and its tail (a line break) in one call where the system takes both at once.
void WriteAll(int fd, std::string_view data, std::string_view tail, const std::string& name) {
  // Loops while both parts still have bytes. Once one part is done, the single-buffer WriteAll
  // calls below finish the other.
  while (!data.empty() && !tail.empty()) {
    iovec partes[2] = {{const_cast<char*>(data.data()), data.size()},
                       {const_cast<char*>(tail.data()), tail.size()}};
    ssize_t n = ::writev(fd, partes, 2);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ErroAoGravar(name);
    }
    auto escrito = static_cast<std::size_t>(n);
    // Example: with 10 bytes of data and a 2-byte tail, a write of 11 finishes the data and
    // removes 1 byte of the tail, leaving one byte.
    if (escrito < data.size()) {
      data.remove_prefix(escrito);
    } else {
      tail.remove_prefix(escrito - data.size());
      data = {};
    }
  }
  WriteAll(fd, data, name);
  WriteAll(fd, tail, name);
}

// The writer is part of the name, so that what a killed writer left is told
// from what a running one is still writing.
std::string TempNameBeside(const fs::path& target) {
  // Each thread seeds its own generator, so threads of one process draw names without sharing
  // state.
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  return target.string() + ".tmp" + std::to_string(CurrentProcessId()) + "-" +
         std::to_string(rng() % 1000000000ULL);
}

// A number as the writer prints it: decimal digits, at most nine, no leading
// zero (but "0" itself).
bool PlainDecimal(std::string_view s) {
  // Only the exact form TempNameBeside prints is accepted, so "007" or a ten-digit number is not a
  // temp name. The nine-digit limit also keeps stol in range.
  return !s.empty() && s.size() <= 9 && (s.size() == 1 || s[0] != '0') &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string NormalizePathDelimiters(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string EnsureTrailingBackslash(std::string_view path) {
  // Trims and normalizes first; an empty path stays empty rather than becoming "/".
  std::string out = NormalizePathDelimiters(TrimView(path));
  if (!out.empty() && out.back() != '/') out += '/';
  return out;
}

std::string ApplicationPath() {
  std::error_code ec;
  // /proc/self/exe names the running binary on Linux. When it cannot be read, the working folder
  // is used instead.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return EnsureTrailingBackslash(fs::current_path().string());
  return EnsureTrailingBackslash(exe.parent_path().string());
}

bool ReadFileBytes(const fs::path& path, std::string& bytes) {
  bytes.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Sized up front: growing would leave copies of a secret (PFX bytes) in freed memory that
  // the caller's wipe never reaches.
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  // When the size is unknown, assign still reads the whole file, growing as it goes.
  if (!ec) bytes.reserve(static_cast<std::size_t>(size));
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

namespace {

void WriteFile(const std::string& file_name, std::string_view data, bool append,
               bool create_folders, bool add_line_break, bool flush) {
  // An empty name writes nothing and raises nothing.
  if (file_name.empty()) return;
  fs::path target = NormalizePathDelimiters(file_name);
  std::error_code ec;
  // Only empty data asks whether the file is there; otherwise the open answers it.
  if (data.empty() && fs::exists(target, ec)) return;
  // Lines end in "\r\n" whatever the platform.
  std::string_view line_break = add_line_break ? "\r\n" : "";

  if (append) {
    // No O_CREAT here: a missing file (ENOENT) falls through to the create path below, the same as
    // a non-append write.
    int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT)
      throw EFileError("Erro ao abrir o arquivo " + target.string() + ": " + ErrnoText());
    if (fd >= 0) {
      try {
        WriteAll(fd, data, line_break, target.string());
      } catch (...) {
        ::close(fd);
        throw;
      }
      // close can report a deferred write error, so its failure counts as a write failure.
      if (::close(fd) != 0) throw ErroAoGravar(target.string());
      return;
    }
  }

  std::string temp = TempNameBeside(target);
  // O_EXCL refuses an existing temp name, so two writers never share one temp file.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0 && errno == ENOENT && create_folders && target.has_parent_path()) {
    // The folder is missing: made, and the file created in it.
    fs::create_directories(target.parent_path(), ec);
    if (ec)
      throw EFileError("Erro ao criar a pasta " + target.parent_path().string() + ": " +
                       ec.message());
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  }
  if (fd < 0) throw EFileError("Erro ao criar o arquivo " + target.string() + ": " + ErrnoText());
  try {
    WriteAll(fd, data, line_break, target.string());
    // With flush on, fsync puts the data on storage before the rename makes the target name point
    // to them. WriteLogFile skips this step.
    if ((flush && ::fsync(fd) != 0) || ::close(fd) != 0) {
      // fd is set to -1 before throwing so the handler below does not close it a second time.
      fd = -1;
      throw ErroAoGravar(target.string());
    }
    fd = -1;
    fs::rename(temp, target, ec);
    if (ec) throw EFileError("Erro ao gravar o arquivo " + target.string() + ": " + ec.message());
  } catch (...) {
    if (fd >= 0) ::close(fd);
    // On any failure the temp file is removed, and the target is left as it was.
    fs::remove(temp, ec);
    throw;
  }
}

}  // namespace

void WriteToFile(const std::string& file_name, std::string_view data, bool append,
                 bool create_folders, bool add_line_break) {
  // Single writes always flush to storage before the rename.
  WriteFile(file_name, data, append, create_folders, add_line_break, true);
}

void WriteLogFile(const std::string& file_name, std::string_view data) {
  // Log files always replace the whole file, create missing folders and skip the fsync.
  WriteFile(file_name, data, false, true, false, false);
}

TFileBatch::~TFileBatch() {
  FecharPastas();
}

void TFileBatch::FecharPastas() {
  // Releases every folder descriptor and forgets the cached last folder, so the next Write opens
  // its folder afresh.
  for (const Pasta& pasta : pastas_) ::close(pasta.fd);
  pastas_.clear();
  ultimaPasta_.clear();
  ultimoIndice_ = 0;
}

std::size_t TFileBatch::AbrirPasta(const fs::path& caminho, bool reabrir) {
  // Folders are found by exact path with a linear scan of the list.
  std::size_t i = 0;
  while (i < pastas_.size() && pastas_[i].caminho != caminho) ++i;
  // reabrir forces a fresh descriptor for a folder that is already listed; Gravar uses it when the
  // folder has been removed since it was opened.
  if (i < pastas_.size() && !reabrir) return i;
  int fd = ::open(caminho.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    std::error_code ec;
    fs::create_directories(caminho, ec);
    fd = ::open(caminho.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) return pastas_.size();  // told by the caller, naming the file
  // The old descriptor is replaced in place, so the indexes held by pending entries stay valid.
  if (i < pastas_.size()) {
    ::close(pastas_[i].fd);
    pastas_[i].fd = fd;
    return i;
  }
  pastas_.push_back({caminho, fd});
  return i;
}

void TFileBatch::Write(const std::string& file_name, std::string_view data, bool add_line_break) {
  std::string target = NormalizePathDelimiters(file_name);
  const std::size_t barra = target.rfind('/');
  const std::size_t inicioNome = barra == std::string::npos ? 0 : barra + 1;
  const std::string_view textoPasta = std::string_view(target).substr(0, inicioNome);
  std::size_t pasta = ultimoIndice_;
  std::string nome;
  // Comparing the folder text with the last one avoids building paths and opening folders for
  // consecutive files of one folder.
  if (!pastas_.empty() && textoPasta == ultimaPasta_) {
    // The same folder text as the file before: the same folder, and the name is what follows.
    nome = target.substr(inicioNome);
  } else {
    const fs::path alvo(target);
    // A bare name is written in the current folder.
    const fs::path folder = alvo.has_parent_path() ? alvo.parent_path() : fs::path(".");
    nome = alvo.filename().string();
    pasta = AbrirPasta(folder);
    if (pasta == pastas_.size())
      throw EFileError("Erro ao criar o arquivo " + target + ": " + ErrnoText());
    ultimaPasta_ = textoPasta;
    ultimoIndice_ = pasta;
  }
  // A name ending in '/' leaves nothing after the slash and is refused as a folder.
  if (nome.empty()) throw ErroEhPasta(target);
  // A name left to the commit is taken for free: the commit's open tells otherwise.
  bool livre = nomes_ == TNomes::NoCommit;
  if (!livre) {
    struct stat st {};
    // livre is true only when the name is absent now. A stat failure other than ENOENT also leaves
    // it false, and the commit then writes through a temp file.
    livre = ::fstatat(pastas_[pasta].fd, nome.c_str(), &st, 0) != 0 && errno == ENOENT;
    if (!livre && S_ISDIR(st.st_mode)) throw ErroEhPasta(target);
  }
  // All data share textos_; each entry keeps its start and end offsets instead of its own copy.
  const std::size_t inicio = textos_.size();
  textos_.append(data);
  if (add_line_break) textos_ += "\r\n";
  // Entries keep the order of the Write calls, and Commit creates them in that order.
  pending_.push_back({pasta, inicio, textos_.size(), std::move(nome), std::move(target), livre});
}

void TFileBatch::Gravar(Pending& p, bool noLugar) {
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  const auto criar = [&](const std::string& nome) {
    int fd = ::openat(pastas_[p.pasta].fd, nome.c_str(), flags, 0644);
    if (fd < 0 && errno == ENOENT) {
      // The folder went away since it was opened: made again.
      const std::size_t pasta = AbrirPasta(pastas_[p.pasta].caminho, true);
      if (pasta != pastas_.size()) fd = ::openat(pastas_[pasta].fd, nome.c_str(), flags, 0644);
    }
    return fd;
  };
  // Writing in place is tried only for a name that was found free at Write time.
  noLugar = noLugar && p.novo;
  int fd = noLugar ? criar(p.nome) : -1;
  // EEXIST means the name appeared after Write, so the data go through a temp file that is renamed
  // over it.
  if (noLugar && fd < 0 && errno == EEXIST) noLugar = false;  // taken: written beside it
  // TempNameBeside receives the bare name, so the temp name is relative to the folder descriptor.
  const std::string temp = noLugar ? std::string() : TempNameBeside(p.nome);
  if (!noLugar) fd = criar(temp);
  if (fd < 0) throw EFileError("Erro ao criar o arquivo " + p.target + ": " + ErrnoText());
  const int pastaFd = pastas_[p.pasta].fd;
  const std::string& criado = noLugar ? p.nome : temp;
  try {
    WriteAll(fd, std::string_view(textos_).substr(p.inicio, p.fim - p.inicio), p.target);
    if (::close(fd) != 0) {
      fd = -1;
      throw ErroAoGravar(p.target);
    }
    fd = -1;
    // renameat replaces an existing file in one step. A folder of that name gives EISDIR and the
    // folder message.
    if (!noLugar && ::renameat(pastaFd, temp.c_str(), pastaFd, p.nome.c_str()) != 0)
      throw errno == EISDIR ? ErroEhPasta(p.target) : ErroAoGravar(p.target);
  } catch (...) {
    // Whichever file was created, the in-place target or the temp, is unlinked, so a failed entry
    // leaves no partial file behind.
    if (fd >= 0) ::close(fd);
    ::unlinkat(pastaFd, criado.c_str(), 0);
    throw;
  }
}

void TFileBatch::Commit(TNovos novos) {
  std::size_t gravados = 0;
  try {
    for (; gravados < pending_.size(); ++gravados)
      Gravar(pending_[gravados], novos == TNovos::NoLugar);
  } catch (...) {
    // The entries already written are dropped, so a repeated Commit starts at the failing entry.
    // textos_ and the open folders are kept for that retry.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(gravados));
    throw;
  }
  pending_.clear();
  textos_.clear();
  // After a full commit, the buffer and the folder descriptors are released.
  FecharPastas();
}

bool IsTempFileName(std::string_view name, long& pid) {
  pid = 0;
  const std::size_t tmp = name.rfind(".tmp");
  // A name that starts with ".tmp" has no target part and does not count.
  if (tmp == std::string_view::npos || tmp == 0) return false;
  const std::string_view tail = name.substr(tmp + 4);
  const std::size_t dash = tail.find('-');
  if (dash == std::string_view::npos) return false;
  const std::string_view writer = tail.substr(0, dash), random = tail.substr(dash + 1);
  if (!PlainDecimal(writer) || !PlainDecimal(random)) return false;
  // Example: "a.xml.tmp123-456" gives pid 123. The last ".tmp" is used, so a target name that
  // itself contains ".tmp" still parses.
  pid = std::stol(std::string(writer));
  return pid > 0;
}

std::vector<fs::path> RemoveAbandonedTempFiles(const fs::path& folder, std::string_view suffix,
                                               std::chrono::seconds idade) {
  std::vector<fs::path> removed;
  // The folder is opened once, so the stat and unlink below act on entries of this same folder.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return removed;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  const auto now = fs::file_time_type::clock::now();
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    long pid = 0;
    if (!IsTempFileName(name, pid)) continue;
    const std::string_view target = std::string_view(name).substr(0, name.rfind(".tmp"));
    // Only temp files whose target ends in suffix and is longer than suffix are candidates.
    if (target.size() <= suffix.size() || target.substr(target.size() - suffix.size()) != suffix)
      continue;
    // The entry itself, never what a link leads to.
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    // A writer of this machine that still runs renames its file soon.
    const bool writerGone = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    std::error_code e;
    const fs::file_time_type written = it->last_write_time(e);
    // A file whose time cannot be read is never counted as old; it goes only when its writer is
    // gone.
    const bool old = !e && now - written > idade;
    // Either condition is enough: a gone writer, or an age beyond idade even when the pid now
    // belongs to a running process.
    if (!writerGone && !old) continue;
    // unlinkat removes the entry as it is: were it made a link meanwhile, the
    // link, never its target.
    if (::unlinkat(dir, name.c_str(), 0) == 0) removed.push_back(it->path());
  }
  ::close(dir);
  return removed;
}

void DeleteFilesByMask(const std::string& mask, bool raise_on_error) {
  fs::path pattern_path = NormalizePathDelimiters(mask);
  fs::path folder = pattern_path.has_parent_path() ? pattern_path.parent_path() : fs::path(".");
  std::string pattern = pattern_path.filename().string();
  std::string folder_text = EnsureTrailingBackslash(folder.string());
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return;  // no folder, nothing to delete
  for (const auto& entry : it) {
    std::string name = entry.path().filename().string();
    if (name == "." || name == "..") continue;
    // Folders are never deleted, even when their names match the pattern.
    if (entry.is_directory(ec)) continue;
    if (::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
    std::error_code rm;
    fs::remove(entry.path(), rm);
    if (rm) {
      // Without raise_on_error, a failed removal is passed over and the remaining entries are
      // still tried.
      if (raise_on_error) throw EFileError(MessageText("Erro ao apagar: ") + folder_text + name);
    }
  }
}
