#pragma once
// Opens a file the program wrote (the spreadsheet export) with the program
// this machine opens such files with, through the desktop's launcher
// (xdg-open). Where nothing opens it (no launcher, or the launcher finds no
// program for the file) `aviso` says where the file was saved; nothing goes
// to the terminal either way.
//
//   pagina.AbreArquivo = [rotulo](const std::string& c) { AbreArquivoSalvo(c, rotulo); };
//
// The launcher runs on its own: the window goes on meanwhile, and the
// notice comes when it ends.

#include <string>

class QLabel;

void AbreArquivoSalvo(const std::string& caminho, QLabel* aviso);
