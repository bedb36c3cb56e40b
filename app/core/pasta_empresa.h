#pragma once
// The company folder as the settings file names it: upper-cased (letters a
// to z only) with "/" separators, without "." and ".." steps, doubled
// separators or a trailing one, so that "c:\orva\firma7", "C:/ORVA/FIRMA7/"
// and "/orva/x/../FIRMA7" each name one section per folder. File access
// keeps the folder's case.

#include <string>
#include <string_view>

std::string NomeEmpresaConfig(std::string_view pasta);
