#pragma once
// TJanelaAtalho: what the single-record preparation (app/shortcuts,
// TAtalhoEvento) sees of the program: the common parts (TPartesPrograma: the
// data module, the prompt, the program state with the shortcut code and its
// selection), the single-record tab and the exclusion page it fills (the view state), the
// history lookups (the tab's grids are built on the view state by
// TGradesRegistro, app/shortcuts/grades_registro.h). The main window
// (TfrmeSocial) implements it.
//
//   TAtalhoEvento(janela).eSocialEvento(TAtalhoEvento::TituloAtalho(codigo));

#include <exception>
#include <string>

#include "app/window/partes_programa.h"

struct TEstadoJanela;
struct TRelatorio;

class TJanelaAtalho : public TPartesPrograma {
 public:
  // The single-record tab, the exclusion page and the receipt fields.
  virtual TEstadoJanela& Controles() = 0;
  // TP_TRAB of the worker prepared ("F": employee), which the builders read.
  virtual std::string& TipoTrabalhador() = 0;
  // The "Situação Atípica" box; a text shown and the window asked to close.
  virtual void MostraSituacaoAtipica(const std::exception& e) = 0;
  virtual void FechaComMensagem(const std::string& texto) = 0;
  // A report as a print preview (nothing when the window shows none).
  virtual void MostraRelatorio(const TRelatorio& relatorio) = 0;

  // The record's last receipted history row (ES_HIST on it when true).
  virtual bool BuscaUltimoCD_Es_Hist(int iNoReg, const std::string& sRegistro) = 0;
  virtual bool BuscaUltimoCD_Es_Hist_Mes(int iNoReg, const std::string& sRegistro,
                                         const std::string& sPeriodo) = 0;
  virtual bool BuscaUltimoCD_Es_Hist_Mes(int iNoReg, const std::string& sRegistro,
                                         const std::string& sPeriodo,
                                         const std::string& idedmdev) = 0;

 protected:
  ~TJanelaAtalho() = default;
};
