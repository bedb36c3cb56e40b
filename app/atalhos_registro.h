#pragma once
// The shortcut codes that name one record (the command line's, the pending
// page's and the S-2206 step's): the single-record tab's title, the batch
// group the record's event goes in and the builder that makes it. One row per
// code; the preparation (TfrmeSocial::eSocialEvento) and the generation
// dispatcher both read it.
//
//   if (const TAtalhoRegistro* a = AtalhoRegistro(8)) a->grupo;  // 1: non-periodic

#include "app/construtores.h"

struct TAtalhoRegistro {
  int codigo;
  const char* titulo;
  int grupo;  // rdgGrupo index: 0 tables, 1 non-periodic, 2 periodic
  TConstrutor construtor;
};

// The row of a code; nullptr for a code that names no record.
const TAtalhoRegistro* AtalhoRegistro(int codigo);
