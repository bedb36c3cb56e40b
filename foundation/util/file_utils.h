#pragma once
// Paths and file writing.
//
// Paths stored by the original carry Windows backslashes; here "/" is the
// delimiter and every backslash handed in is taken as one.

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

// Files saved as one batch and made durable together, for what is written by the
// hundred (a lot's event files): each file is written beside its name under a temporary
// one, unflushed; Commit() flushes them all with one sync of their file system, renames
// each over its name and flushes the folders. After a crash every file holds its old
// content or its whole new one, and a batch costs two flushes instead of one per file.
// A batch of a few files (up to kPorArquivo, such as a lot of one worker's events)
// flushes each file instead: a sync of the file system also waits for every other
// program's unwritten data on it, which costs more than a few flushes of our own.
// A batch dropped before Commit() removes its temporaries and leaves every file as it was.
// The batch's folders stay open until its commit: each file is made and renamed by its
// name inside the folder, without walking the folder's path again.
class TFileBatch {
 public:
  TFileBatch() = default;
  ~TFileBatch();
  TFileBatch(const TFileBatch&) = delete;
  TFileBatch& operator=(const TFileBatch&) = delete;

  // Writes the file's new content (and CR LF when asked), creating missing folders.
  // Raises EFileError, also when the name is taken by a folder.
  void Write(const std::string& file_name, std::string_view data, bool add_line_break = false);
  // Makes every written file durable under its name. Raises EFileError; the files
  // renamed before the failure keep their new content, the others their old one.
  void Commit();
  std::size_t Count() const { return pending_.size(); }

  // Up to this many files, each is flushed on its own rather than the file system whole.
  static constexpr std::size_t kPorArquivo = 4;

 private:
  struct Pasta {
    std::filesystem::path caminho;
    int fd;
  };
  struct Pending {
    std::size_t pasta;  // in pastas_
    int fd;             // the temporary, kept open while the batch is small; else -1
    std::string temp, nome;
    std::filesystem::path target;
  };
  // The folder's descriptor in pastas_, the folder made when missing; with `reabrir`, the
  // folder went away since it was opened: made and opened again.
  std::size_t AbrirPasta(const std::filesystem::path& caminho, bool reabrir = false);
  void FecharPastas();
  void FecharArquivos();
  // Makes the written temporaries' contents durable: each file's, or the file system's
  // of each folder in use.
  void SincronizarConteudos(const std::vector<bool>& usadas);

  std::vector<Pasta> pastas_;
  std::vector<Pending> pending_;
};

// Deletes every file matching the mask (a folder plus a file pattern with
// "*" and "?", letter case ignored as on Windows). With `raise_on_error` a
// failed delete raises EFileError "Erro ao apagar: " + folder + file name;
// otherwise failures are ignored.
void DeleteFilesByMask(const std::string& mask, bool raise_on_error = false);
