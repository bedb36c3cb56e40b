// kvesocial COMPANY_FOLDER USER [SHORTCUT SEL1 SEL2 SEL3 SEL4]
#include <QApplication>
#include <string>
#include <vector>

#include "app/ui/programa.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("kvesocial");
  std::vector<std::string> argumentos;
  for (int i = 1; i < argc; ++i) argumentos.emplace_back(argv[i]);
  TProgramaKV programa;
  if (!programa.Inicia(argumentos)) return 1;
  return app.exec();
}
