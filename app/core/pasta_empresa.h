#pragma once
// The company folder as the settings file names it: upper-cased (letters a
// to z only) with "/" separators, so that "c:\orva\firma7" and
// "C:/ORVA/FIRMA7" share one section. File access keeps the folder's case.

#include <string>
#include <string_view>

std::string NomeEmpresaConfig(std::string_view pasta);
