#pragma once
// A grid widget over a TGradeConsulta of the core (the single-record tab's
// grids): redrawn from the core's rows whenever the window refreshes,
// shown only while the core's grid is visible, and forwarding the selected
// row to the core so that the grids below follow it.

#include "app/reports/grade_consulta.h"
#include "app/ui/paginas.h"

class QTableWidget;

QTableWidget* CriaGradeConsulta(TContextoPagina& ctx, const char* nome, TGradeConsulta& grade);
