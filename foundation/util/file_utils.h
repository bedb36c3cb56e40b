#pragma once
// Paths and file writing.
//
// Paths stored by the original carry Windows backslashes; here "/" is the
// delimiter and every backslash handed in is taken as one.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Backslashes to "/".
std::string NormalizePathDelimiters(std::string_view path);

// Trims; a non-empty path not ending in a delimiter gets one ("/"); an empty
// path stays empty. Backslashes are converted.
std::string EnsureTrailingBackslash(std::string_view path);

// Folder of the running executable, ending in "/".
std::string ApplicationPath();

// The whole file, byte for byte, into `bytes`; false (and `bytes` empty) when it cannot be
// opened.
bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes);

// Does nothing for an empty file name, or when the file exists and the data
// is empty. Otherwise creates the missing folders (when asked and the file
// does not exist), then appends (append flag and file present) or writes the
// file anew, adding CR LF when asked. A new file is written beside its final
// name and renamed over it, so a failed write never leaves it half-written.
// Raises EFileError when the file cannot be written.
void WriteToFile(const std::string& file_name, std::string_view data, bool append = false,
                 bool create_folders = false, bool add_line_break = false);

// A log of what was exchanged, written as WriteToFile writes a new file
// (missing folders created; beside its name, then renamed over it) but not
// flushed: a crash of the program leaves the old file or the whole new one,
// and the system writes it to disk in its own time (a power failure just
// after may lose it). Raises EFileError.
void WriteLogFile(const std::string& file_name, std::string_view data);

// Files saved as one batch, for what is written by the dozen and is kept elsewhere as well
// (a lot's event files: the lot record holds their signed documents and writes a missing or
// short one again; a query's totalizers: the lot's protocol asks for them again). Write()
// keeps the text (and looks at the name, or leaves that to the commit); Commit() writes each
// file beside its name and renames it over the name, without flushing anything: after a
// crash of the program every file holds its old content or its whole new one, and the system
// writes them to disk in its own time (a power failure before it may leave one missing or
// short, which is why what a batch saves must be kept elsewhere). Where that record also
// writes again a file a crash of the program left short, Commit(TNovos::NoLugar) writes a
// new file straight under its name. A batch dropped before Commit() writes nothing. The
// batch's folders stay open until its commit: each file is made and renamed by its name
// inside the folder, without walking the folder's path again.
class TFileBatch {
 public:
  // Where a file's name is looked at: by Write(), which refuses a name a folder has, so
  // that what its caller records after it is only what will be written (NaEscrita); or by
  // the commit alone, a system call less each file, for a batch whose files are all or
  // nothing to its caller (NoCommit: a name a folder has fails the commit there).
  enum class TNomes { NaEscrita, NoCommit };
  explicit TFileBatch(TNomes nomes = TNomes::NaEscrita) : nomes_(nomes) {}
  ~TFileBatch();
  TFileBatch(const TFileBatch&) = delete;
  TFileBatch& operator=(const TFileBatch&) = delete;

  // Takes the file's new content (and CR LF when asked), creating missing folders.
  // Raises EFileError, also when the name is a folder's (with NoCommit: only a name ending
  // in a folder separator).
  void Write(const std::string& file_name, std::string_view data, bool add_line_break = false);

  // How Commit() writes a file whose name was free when it was given to Write() (with
  // NoCommit: is free when the commit makes it): beside its name and renamed over it
  // (AoLado), or straight under its name (NoLugar: a system call less each, for files whose
  // content a record keeps and writes again when a crash left one short, as a lot's record
  // does). A name already taken is always written beside and renamed over, so its old
  // content stays whole until the new one is.
  enum class TNovos { AoLado, NoLugar };
  // Writes every file under its name, in the order given. Raises EFileError (ending in
  // ": é uma pasta" for a name a folder has); the files written before the failure keep
  // their new content, the others their old one (a new file that could not be written whole
  // is removed), and the failed one and those after it stay pending.
  void Commit(TNovos novos = TNovos::AoLado);
  std::size_t Count() const { return pending_.size(); }

 private:
  struct Pasta {
    std::filesystem::path caminho;
    int fd;
  };
  struct Pending {
    std::size_t pasta;        // in pastas_
    std::size_t inicio, fim;  // its text in textos_
    std::string nome;
    std::string target;
    bool novo;  // no file had the name at Write() (with NoCommit: taken as true)
  };
  // The folder's descriptor in pastas_, the folder made when missing; with `reabrir`, the
  // folder went away since it was opened: made and opened again.
  std::size_t AbrirPasta(const std::filesystem::path& caminho, bool reabrir = false);
  void FecharPastas();
  // Writes one file beside its name and renames it over the name, or a new one under its
  // name when `noLugar`.
  void Gravar(Pending& p, bool noLugar);

  TNomes nomes_;
  std::vector<Pasta> pastas_;
  // The folder part (up to the last "/") of the name given last and its folder in pastas_:
  // a batch's files share a folder, found again without taking the path apart.
  std::string ultimaPasta_;
  std::size_t ultimoIndice_ = 0;
  std::vector<Pending> pending_;
  // The pending files' texts one after another; emptied at a commit but keeping its room,
  // so the next batch's texts need no allocation of their own.
  std::string textos_;
};

// Deletes every file matching the mask (a folder plus a file pattern with
// "*" and "?", letter case ignored as on Windows). With `raise_on_error` a
// failed delete raises EFileError "Erro ao apagar: " + folder + file name;
// otherwise failures are ignored.
void DeleteFilesByMask(const std::string& mask, bool raise_on_error = false);

// The files above are written beside their names before they are renamed
// over them, as "<name>.tmp<writer's process id>-<random digits>" (both
// numbers in plain decimal, as the writer prints them: no leading zeros, at
// most nine digits); a writer killed in between leaves that file behind.
// Whether a file name is exactly one such file, and its writer's `pid`. A
// name that merely resembles it (another separator, a leading zero, a
// number too long, no writer) is not.
bool IsTempFileName(std::string_view name, long& pid);
// Removes, directly in `folder`, the temporary files of the pattern above
// whose final name ends in `suffix` (the names the caller's files have,
// ".xml"; empty: any) and that no writer will rename any more: their writer
// no longer runs on this machine, or they are older than `idade` (a writer
// of another machine). A file of any other name, a running writer's recent
// one, and anything that is not a plain file (a link, even to such a file, a
// folder) stay: a link is neither followed nor removed. Returns the files
// removed; a folder that cannot be read removes none.
std::vector<std::filesystem::path> RemoveAbandonedTempFiles(
    const std::filesystem::path& folder, std::string_view suffix = {},
    std::chrono::seconds idade = std::chrono::hours(1));
