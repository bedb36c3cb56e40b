#pragma once
// TDadosInicio: what the program learns as it starts (the command line, the
// folders, the installation, the company it opened) and keeps unchanged
// afterwards. The start-up object (TInicioPrograma) fills it while it
// starts the program and lends it read-only to everything else.

#include <string>

#include "foundation/util/date_time.h"

struct TDadosInicio {
  std::string mDiretorio_Empresa;  // company folder, upper-cased
  std::string mUsuario;
  std::string mAtalho = "0";      // the command line's shortcut code, as given
  std::string mPathSistema;       // payroll product's root folder
  std::string mDiretorio_FIRMA0;  // shared folder
  std::string diretorio;          // the company folder as given
  std::string sVersaoSistema;
  // The installation copy identifier (CONTROLE.KV; empty when unreadable).
  std::string sNomeCopia;
  // The start of the periodic events, from the company's DADOS.DT_INIES.
  TDateTime dDataInicioPeriodicos;
  std::string mPathSalvarArquivos;  // the work folder
  // The company folder as given (its case kept, for file access); the
  // upper-cased mDiretorio_Empresa when none was given.
  std::string PastaEmpresa() const { return diretorio.empty() ? mDiretorio_Empresa : diretorio; }
};
