#pragma once
// TInicioPrograma: the start-up object the program (and each test) builds
// first. It owns what lives as long as the program: the program state
// (TEstadoPrograma: command line, folders, the run in progress), the hooks
// (TGanchos: message pump, waits, clock, log) and the eSocial component
// (VrexeSocial1), and builds the main window's core (TfrmeSocial) on
// references to them.
//
//   TPromptRoteiro prompt;                 // or the window's dialogs
//   TDMeSocial dm(prompt);
//   TInicioPrograma inicio(dm, prompt);
//   inicio.Ganchos().Aguarda = [](int) {};  // tests: no waiting
//   inicio.frm().FormCreate({"/dados/FIRMA1", "ANA"});
//
// The data module and the prompt are the caller's and outlive it.

#include "app/core/dm_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/prompt.h"
#include "app/window/estado_programa.h"
#include "app/window/frm_esocial.h"
#include "esocial/service/vrex_esocial.h"

class TInicioPrograma {
 public:
  TInicioPrograma(TDMeSocial& dm, TPrompt& prompt)
      : frm_(dm, prompt, estado_, ganchos_, vrexeSocial1_) {}
  TInicioPrograma(const TInicioPrograma&) = delete;
  TInicioPrograma& operator=(const TInicioPrograma&) = delete;

  TEstadoPrograma& EstadoPrograma() { return estado_; }
  TGanchos& Ganchos() { return ganchos_; }
  TVrexeSocial& VrexeSocial1() { return vrexeSocial1_; }
  TfrmeSocial& frm() { return frm_; }

 private:
  // Declared before the window, which refers to them.
  TEstadoPrograma estado_;
  TGanchos ganchos_;
  TVrexeSocial vrexeSocial1_;
  TfrmeSocial frm_;
};
