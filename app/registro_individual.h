#pragma once
// The single-record road as the batch page and the pending page take it:
// the shortcut code and the record's selection code are set, the record is
// prepared (located, its operation decided from the history) and the
// generate button's handler builds, sends and queries that one event.
//
//   if (!EnviaRegistroIndividual(frm, 21, "00007")) ...  // record not found: nothing sent

#include <functional>
#include <string>

class TfrmeSocial;

// Prepares the record named by frm.iAtalho and frm.mSelecao1 for the
// dispatcher: positions its table, decides inclusion or alteration (with the
// receipt to rectify) from the history, and enables the generate button when
// the record was found. The window's own preparation replaces it when set.
extern std::function<void(TfrmeSocial&, const std::string& titulo)> PreparacaoRegistroIndividual;
void PreparaRegistroIndividual(TfrmeSocial& frm, const std::string& titulo);

// iAtalho := atalho, bEvento_Individual := true, mSelecao1 := selecao, the
// preparation, then btnGerarClick. A record the preparation did not find is
// not sent (the dispatcher would build the shortcut's event on whatever row
// its table stands): false, and a line in the wait window.
bool EnviaRegistroIndividual(TfrmeSocial& frm, int atalho, const std::string& selecao);
