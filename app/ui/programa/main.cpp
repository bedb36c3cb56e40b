// kvesocial COMPANY_FOLDER USER [SHORTCUT SEL1 SEL2 SEL3 SEL4]
// kvesocial --help
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/shortcuts/uso_programa.h"
#include "app/ui/programa.h"

int main(int argc, char** argv) {
  // The help needs no display: it is printed before Qt starts.
  if (argc > 1 && PedeAjuda(argv[1])) {
    std::fputs(TextoAjudaPrograma().c_str(), stdout);
    return 0;
  }
  PreparaPastaDeExecucao();
  QApplication app(argc, argv);
  QApplication::setApplicationName("kvesocial");
  // Read after Qt took its own options (-style, -platform...) out.
  std::vector<std::string> argumentos;
  for (int i = 1; i < argc; ++i) argumentos.emplace_back(argv[i]);
  TProgramaKV programa;
  if (!programa.Inicia(argumentos)) return 1;
  return app.exec();
}
