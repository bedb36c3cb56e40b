/*
 * Answers the core's prompt calls with modal Qt dialogs parented to the widget in pai_. Texts from
 * the core pass through QtTexto, and message texts also have their CR LF and lone CR turned into
 * LF. Each chooser runs its dialog with exec() and reports a cancel as an empty string, or as -1
 * for the certificate. File filters in the "desc|mask" form are rewritten by FiltroQt before they
 * reach QFileDialog.
 */
#include "app/ui/prompt_qt.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ui/tabela_qt.h"
#include "app/ui/vinculos.h"

namespace {

// Text for message boxes and labels: "a\r\nb\rc" becomes "a\nb\nc". CR LF is replaced first, so it
// yields one newline and not two.
QString TextoDialogo(const std::string& texto) {
  QString q = QtTexto(texto);
  q.replace("\r\n", "\n");
  q.replace('\r', '\n');
  return q;
}

}  // namespace

QString FiltroQt(const std::string& filtro) {
  const QStringList partes = QtTexto(filtro).split('|');
  QStringList filtros;
  for (int i = 0; i + 1 < partes.size(); i += 2) {
    QString descricao = partes[i].trimmed();
    // Qt separates the patterns of one filter with spaces, so semicolons become spaces.
    const QString mascara = partes[i + 1].trimmed().replace(';', ' ');
    // Qt takes the patterns from the parentheses.
    descricao = descricao.section('(', 0, 0).trimmed() + " (" + mascara + ")";
    filtros << descricao;
  }
  return filtros.join(";;");
}

void TPromptQt::Informa(const std::string& texto) {
  QMessageBox::information(pai_, "KVeSocial", TextoDialogo(texto));
}

bool TPromptQt::Confirma(const std::string& texto) {
  // No is the default button, and any answer but Yes counts as false.
  return QMessageBox::question(pai_, "KVeSocial", TextoDialogo(texto),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

std::string TPromptQt::EscolheArquivo(const TPedidoArquivo& pedido) {
  QFileDialog dialogo(pai_, QtTexto(pedido.Titulo), QtTexto(pedido.PastaInicial),
                      FiltroQt(pedido.Filtro));
  dialogo.setObjectName("dialogoArquivo");
  QString sufixo = QtTexto(pedido.ExtensaoPadrao);
  // "*.pdf" becomes "pdf", the form setDefaultSuffix takes; Qt appends it to a typed name that has
  // no extension.
  sufixo.remove("*.");
  dialogo.setDefaultSuffix(sufixo);
  if (pedido.Salvar) {
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    if (!pedido.NomeArquivo.empty()) dialogo.selectFile(QtTexto(pedido.NomeArquivo));
    // Qt asks before overwriting by default, so the question is switched off only when the caller
    // did not ask for it.
    if (!pedido.ConfirmaSobrescrever) dialogo.setOption(QFileDialog::DontConfirmOverwrite);
  } else {
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
  }
  // The empty string is the "no choice" answer that callers test for.
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
  return TextoDe(dialogo.selectedFiles().first());
}

// Returns the chosen text, not its index. With no items the combo has index -1, so the result is
// empty. The label, combo and buttons are owned by the dialog through the layout and are freed
// with it on return.
std::string TPromptQt::EscolheNaLista(const std::string& titulo, const std::string& rotulo,
                                      const std::vector<std::string>& itens) {
  QDialog dialogo(pai_);
  dialogo.setObjectName("dialogoLista");
  dialogo.setWindowTitle(QtTexto(titulo));
  auto* v = new QVBoxLayout(&dialogo);
  auto* texto = new QLabel(TextoDialogo(rotulo));
  texto->setWordWrap(true);
  v->addWidget(texto);
  auto* lista = new QComboBox;
  lista->setObjectName("listaEscolha");
  lista->setMinimumWidth(680);
  for (const std::string& item : itens) lista->addItem(QtTexto(item));
  v->addWidget(lista);
  auto* botoes = new QDialogButtonBox;
  botoes->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
  botoes->addButton("Cancelar", QDialogButtonBox::RejectRole);
  QObject::connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
  QObject::connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
  v->addWidget(botoes);
  // The width is fixed and the height is taken from the size hint once every widget has been
  // added.
  dialogo.resize(700, dialogo.sizeHint().height());
  if (dialogo.exec() != QDialog::Accepted || lista->currentIndex() < 0) return {};
  return TextoDe(lista->currentText());
}

// Returns the row, which is also the index into certificados, or -1 on cancel.
int TPromptQt::EscolheCertificado(const std::vector<TCertificadoLista>& certificados) {
  QDialog dialogo(pai_);
  dialogo.setObjectName("TfrSelecionarCertificado");
  dialogo.setWindowTitle("Selecione o Certificado");
  dialogo.resize(800, 550);
  auto* v = new QVBoxLayout(&dialogo);
  auto* grade = new QTableWidget(static_cast<int>(certificados.size()), 5);
  grade->setObjectName("StringGrid1");
  grade->setHorizontalHeaderLabels(
      {"Num.Série", "Razão Social", "CNPJ", "Validade", "Certificadora"});
  SoLeituraUmaLinha(grade);
  grade->verticalHeader()->setVisible(false);
  for (size_t i = 0; i < certificados.size(); ++i) {
    const TCertificadoLista& c = certificados[i];
    const std::string colunas[] = {c.NumeroSerie, c.RazaoSocial, c.CNPJ, c.Validade,
                                   c.Certificadora};
    for (int k = 0; k < 5; ++k)
      grade->setItem(static_cast<int>(i), k, new QTableWidgetItem(QtTexto(colunas[k])));
  }
  ColunasPeloConteudo(grade);
  // The first row is preselected, so OK without a click returns 0. With an empty list no row is
  // current, and OK also returns -1.
  if (!certificados.empty()) grade->selectRow(0);
  v->addWidget(grade, 1);
  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
  QObject::connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
  // A double-click on a cell accepts the dialog with that row current.
  QObject::connect(grade, &QTableWidget::cellDoubleClicked, &dialogo, &QDialog::accept);
  v->addWidget(botoes);
  if (dialogo.exec() != QDialog::Accepted) return -1;
  return grade->currentRow();
}
