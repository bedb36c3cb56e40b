#pragma once
// The run's documents in the environment's work folder: emptied before each
// run and query, archived under a protocol once its answer is stored. The
// work itself is the core's (app/core/documentos_rodada.h).
//
//   ApagaXMLs(ambiente, entrada.empresa.idEmpregador);
//   ArquivaXMLsProtocolo(ambiente, protocolo);

#include <string>

class TAmbienteRodada;

// Deletes the documents left in the work folder and in its subfolder of the
// employer `idEmpregador` (the run's input's); a failure is told and the run
// goes on.
void ApagaXMLs(TAmbienteRodada& ambiente, const std::string& idEmpregador);
// Moves the documents of the work and event folders into the protocol's
// archive folder (DocseSocial/Logsxml/<last 15 characters>); a name already
// archived gets a free "-2", "-3", ... name, never overwritten.
void ArquivaXMLsProtocolo(TAmbienteRodada& ambiente, const std::string& protocolo);
