#include "app/ui/abre_arquivo_qt.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTextOption>
#include <cmath>

#include "app/ui/vinculos.h"

TAvisoArquivo::TAvisoArquivo(QWidget* pai) : QTextEdit(pai) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The window's own background: a notice, not a field to type in.
  viewport()->setAutoFillBackground(false);
  setStyleSheet("QTextEdit { background: transparent; }");
  hide();
}

void TAvisoArquivo::Mostra(const QString& texto) {
  setPlainText(texto);
  setVisible(!texto.isEmpty());
  AjustaAltura();
}

void TAvisoArquivo::resizeEvent(QResizeEvent* e) {
  QTextEdit::resizeEvent(e);
  AjustaAltura();
}

void TAvisoArquivo::AjustaAltura() {
  // The text is laid out at the width the box has (its lines wrap there).
  const int altura = static_cast<int>(std::ceil(document()->size().height())) + 2 * frameWidth() +
                     contentsMargins().top() + contentsMargins().bottom();
  if (height() != altura) setFixedHeight(altura);
}

void AbreArquivoSalvo(const std::string& caminho, TAvisoArquivo* aviso) {
  const QString arquivo = QtTexto(caminho);
  QPointer<TAvisoArquivo> rotulo(aviso);
  auto avisa = [rotulo, arquivo] {
    if (rotulo)
      rotulo->Mostra("Nenhum programa desta máquina abre o arquivo. Salvo em: " + arquivo);
  };
  if (rotulo) rotulo->Mostra({});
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
