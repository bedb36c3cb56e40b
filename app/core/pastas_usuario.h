#pragma once
// The folders the program keeps its own files in: per user, never beside
// the executable nor in the current folder.

#include <filesystem>
#include <string>

// The settings folder: $KVESOCIAL_CONFIG_DIR when set, else
// $XDG_CONFIG_HOME/kvesocial, else ~/.config/kvesocial.
std::filesystem::path PastaConfiguracao();
// The run files of a company (viewers' XML, logs): $XDG_STATE_HOME/kvesocial/
// <company folder name>-<digest of its real path> (pasta_empresa.h), else
// under ~/.local/state/kvesocial: one folder per company folder, however
// the command line writes it.
std::filesystem::path PastaEstado(const std::string& pastaEmpresa);
// The folder of the running executable.
std::filesystem::path PastaExecutavel();
// The government's schema files: $ESOCIAL_SCHEMAS when set, else "Schemas"
// beside the executable.
std::filesystem::path PastaSchemas();
// Creates a folder (and its parents) readable by its owner only.
void CriaPastaPrivada(const std::filesystem::path& pasta);
