#pragma once
// Installs the builders of this unit in the table through which the core
// reaches them (app/core/construtores.h). The program calls it once, after making
// the main window's core; tests of whole runs do the same.
//
//   InstalaConstrutores(inicio.Construtores());

class TConstrutores;

void InstalaConstrutores(TConstrutores& construtores);
