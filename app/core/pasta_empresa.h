#pragma once
// A company folder, however the command line or the settings file writes it:
// relative to the current folder or absolute, with "\" or "/", "." and ".."
// steps, doubled or trailing separators, through a symbolic link, or
// upper-cased as the settings file keeps it. One folder is one real path,
// and one settings section; two folders never share one. File access keeps
// the folder's case.

#include <filesystem>
#include <string>
#include <string_view>

// The folder's real absolute path: from the current folder when relative,
// symbolic links and "." / ".." steps resolved; a part written in another
// letter case than the disk's (the settings file upper-cases it) is the
// disk's part when only one part of the folder has that name, and the parts
// that do not exist stay as written. Empty for an empty name.
std::filesystem::path PastaReal(std::string_view pasta);

// The company folder as the settings file names its sections
// ("CERTIFICADO_" + name): its real path, upper-cased (letters a to z only)
// with "/" separators, so that "FIRMA1" from the root, "./FIRMA1/", the
// absolute path and a symbolic link to the folder name one section, and a
// section written before under any of them reads back as that folder's.
std::string NomeEmpresaConfig(std::string_view pasta);
