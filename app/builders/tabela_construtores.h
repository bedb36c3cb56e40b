#pragma once
// The builders' table (kTabelaConstrutores, tabela_construtores.cpp): one row
// per event kind, the kind (TConstrutor) with the builder that makes it
// (TConstrutoresEventos::GeraS1000 ...). The start-up object installs it, when
// it is made, in the table through which the core reaches the builders
// (TConstrutores, app/core/construtores.h). A run reaches a builder so:
//
//   TRodadaEmCurso::Constroi(registro)          app/run/rodada_em_curso.cpp
//   -> TConstrutores::Gera(contexto, registro)  app/core/construtores.cpp
//   -> ConstroiPelaTabela, the row of registro.tipo   (here)
//   -> TConstrutoresEventos::GeraS2200(registro)      its family's file
//
//   InstalaConstrutores(construtores);   // TInicioPrograma does it once

class TConstrutores;

void InstalaConstrutores(TConstrutores& construtores);
