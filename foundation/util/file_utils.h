#pragma once
// Paths and file writing.
//
// Paths stored by the original carry Windows backslashes; here "/" is the
// delimiter and every backslash handed in is taken as one.

#include <filesystem>
#include <string>
#include <string_view>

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

// Deletes every file matching the mask (a folder plus a file pattern with
// "*" and "?", letter case ignored as on Windows). With `raise_on_error` a
// failed delete raises EFileError "Erro ao apagar: " + folder + file name;
// otherwise failures are ignored.
void DeleteFilesByMask(const std::string& mask, bool raise_on_error = false);
