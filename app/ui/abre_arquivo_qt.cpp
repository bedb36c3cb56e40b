#include "app/ui/abre_arquivo_qt.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include "app/ui/vinculos.h"

void AbreArquivoSalvo(const std::string& caminho, QLabel* aviso) {
  const QString arquivo = QtTexto(caminho);
  QPointer<QLabel> rotulo(aviso);
  auto avisa = [rotulo, arquivo] {
    if (rotulo)
      rotulo->setText("Nenhum programa desta máquina abre o arquivo. Salvo em: " + arquivo);
  };
  if (rotulo) rotulo->clear();
  // Qt's own opening prints a warning on the terminal where there is no
  // launcher, and cannot tell when the launcher found no program.
  const QString lancador = QStandardPaths::findExecutable("xdg-open");
  if (lancador.isEmpty()) {
    avisa();
    return;
  }
  // Kept by the application, not the window: closing the window neither
  // stops the launcher nor waits for it.
  auto* processo = new QProcess(QCoreApplication::instance());
  processo->setProgram(lancador);
  processo->setArguments({arquivo});
  processo->setStandardOutputFile(QProcess::nullDevice());
  processo->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(processo, &QProcess::finished, processo,
                   [processo, avisa](int codigo, QProcess::ExitStatus estado) {
                     if (estado != QProcess::NormalExit || codigo != 0) avisa();
                     processo->deleteLater();
                   });
  QObject::connect(processo, &QProcess::errorOccurred, processo,
                   [processo, avisa](QProcess::ProcessError erro) {
                     if (erro != QProcess::FailedToStart) return;
                     avisa();
                     processo->deleteLater();
                   });
  // A launcher still waiting for the program it started when the program
  // ends is left running (a QProcess destroyed while it runs kills it and
  // says so on the terminal).
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, processo,
                   [processo] {
                     if (processo->state() != QProcess::NotRunning) processo->setParent(nullptr);
                   });
  processo->start();
}
