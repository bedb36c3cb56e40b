// What a run of the program killed while writing a file left in the
// company's work folder: removed at the next start.

#include <filesystem>
#include <string>
#include <vector>

#include "app/core/ganchos.h"
#include "app/startup/inicio_programa.h"
#include "foundation/util/file_utils.h"

namespace fs = std::filesystem;

void TInicioPrograma::RemoveSobrasDeArquivos() {
  // The work folder and its own folders (the employer's, the archive's top):
  // where the program writes its documents beside their names first.
  const fs::path trabalho = frm_.PastaTrabalho();
  std::vector<fs::path> pastas = {trabalho};
  std::error_code erro;
  for (fs::directory_iterator d(trabalho, erro); !erro && d != fs::directory_iterator();
       d.increment(erro)) {
    std::error_code e;
    if (d->is_directory(e) && !d->is_symlink(e)) pastas.push_back(d->path());
  }
  // Only the names the program writes there: its documents' (".xml")
  // temporary copies; each one removed is logged.
  std::size_t removidos = 0;
  for (const fs::path& pasta : pastas) {
    for (const fs::path& arquivo : RemoveAbandonedTempFiles(pasta, ".xml")) {
      ganchos_.Log("arquivo temporário abandonado removido: " + arquivo.string());
      ++removidos;
    }
  }
  if (removidos > 0)
    ganchos_.Log("arquivos temporários abandonados removidos de " + trabalho.string() + ": " +
                 std::to_string(removidos));
}
