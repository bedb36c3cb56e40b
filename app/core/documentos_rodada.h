#pragma once
// The documents of a run in the company's work folder (DocseSocial): removed
// before every run and query, and archived under the protocol of the lot once
// it was received or answered (Logsxml/<protocol>). An archived document is
// never overwritten nor lost: a name taken there gets "-2", "-3", ...

#include <filesystem>
#include <string>

// Removes the "*.xml" files of the work folder and of its folder named after
// the employer (only when that name is one plain folder name: the user types
// it); makes Logsxml when missing. Raises on a failure.
void ApagaDocumentosDaRodada(const std::filesystem::path& trabalho, const std::string& empregador);

// Moves the work folder's and the events folder's documents into
// Logsxml/<the protocol's last 15 characters>, dropping the answers ("Resp-",
// "-ped-sit"). Raises on a protocol that is not one plain folder name, and on
// a failure.
void ArquivaDocumentosDoProtocolo(const std::filesystem::path& trabalho,
                                  const std::filesystem::path& eventos,
                                  const std::string& protocolo);
