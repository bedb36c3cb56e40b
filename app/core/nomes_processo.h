#pragma once
// The texts the process grid of the protocol page shows for four process
// codes; a value not listed is shown as stored (trailing blanks removed).

#include <string>

std::string colunaTipoProcessoGetDisplayText(const std::string& valor);  // TPPROC
std::string colunaIndAutoriGetDisplayText(const std::string& valor);     // INDAUTORI
std::string colunaIndMatProGetDisplayText(const std::string& valor);     // INDMATPRO
std::string colunaIndDeposGetDisplayText(const std::string& valor);      // INDDEPOS
