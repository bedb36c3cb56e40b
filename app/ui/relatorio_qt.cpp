/*
 * Lays out a TRelatorio on any paged paint device: a PDF writer, a printer or the print preview's
 * printer. DesenhaRelatorio opens a QPainter and hands the device and painter to TDiagramador.
 * TDiagramador works in points scaled by the device's logical DPI, tracks the vertical position y_
 * on the current page and starts a new page through Cabecalho whenever a block does not fit.
 * GravaRelatorioPdf draws into a ".parcial" file that it renames. MostraRelatorio keeps a shared
 * copy of the report for the preview's repaint and export callbacks, which report errors through
 * the prompt.
 */
#include "app/ui/relatorio_qt.h"

#include <QAction>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/core/prompt.h"

namespace fs = std::filesystem;

namespace {

// Distances are in points (1/72 inch) whatever the device's resolution.
constexpr double kRespiro = 3;
// The same millimetre margins go to both the PDF writer and the printer, so both get the same
// printable area.
const QMarginsF kMargensMm(12, 12, 12, 12);

QString Q(const std::string& texto) {
  return QString::fromStdString(texto);
}

// The size is in pixels of the painter's coordinates, which the transform set in Cabecalho makes
// points, so 9 gives 9-point text.
QFont Fonte(double tamanho, bool negrito) {
  QFont f("Helvetica");
  f.setPixelSize(static_cast<int>(tamanho));
  f.setBold(negrito);
  return f;
}

// Esquerda and any other value map to AlignLeft.
Qt::Alignment Alinhamento(TAlinhamento a) {
  switch (a) {
    case TAlinhamento::Centro:
      return Qt::AlignHCenter;
    case TAlinhamento::Direita:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

// Lays the report out page by page; y runs from the top of the printable
// area of the current page.
class TDiagramador {
 public:
  // Turns the printable area into points and splits it among the columns by their Largura, where a
  // value of 0 or less counts as 1. Example: a 300 dpi PDF gives escala_ ≈ 4.17. On a 528-point
  // width, columns of 2, 0 and 1 get 264, 132 and 132 points at x = 0, 264 and 396.
  TDiagramador(const TRelatorio& r, QPagedPaintDevice& d, QPainter& p) : r_(r), d_(d), p_(p) {
    escala_ = d.logicalDpiX() / 72.0;
    escalaY_ = d.logicalDpiY() / 72.0;
    largura_ = d.width() / escala_;
    altura_ = d.height() / escalaY_;
    // With no columns, one full-width left column still lets each detail line print its first
    // text.
    if (r.Colunas.empty()) {
      colunas_.push_back({0, largura_, Qt::AlignLeft});
    } else {
      double soma = 0;
      for (const TColunaGrade& c : r.Colunas) soma += c.Largura > 0 ? c.Largura : 1;
      double x = 0;
      for (const TColunaGrade& c : r.Colunas) {
        const double w = (c.Largura > 0 ? c.Largura : 1) * largura_ / soma;
        colunas_.push_back({x, w, Alinhamento(c.Alinhamento)});
        x += w;
      }
    }
  }

  // Draws the first page header, the groups and the total, and returns the number of pages
  // started.
  int Desenha() {
    Cabecalho();
    int linha = 0;
    for (const TRelatorio::TGrupo& g : r_.Grupos) {
      if (!g.Titulo.empty()) TituloGrupo(g);
      // linha counts across all groups, so shading alternates through the whole report and does
      // not restart per group; the 2nd, 4th and later lines are shaded.
      for (const auto& textos : g.Linhas) Detalhe(textos, linha++ % 2 == 1);
    }
    Total();
    return pagina_;
  }

 private:
  struct TColuna {
    double x, largura;
    Qt::Alignment alinhamento;
  };

  // Height of the text wrapped to the width, measured against a practically unlimited box so
  // nothing is cut. It is at least one line, so an empty text still takes a row.
  double AlturaTexto(const QFont& f, double largura, const QString& texto) {
    p_.setFont(f);
    const QRectF caixa = p_.boundingRect(QRectF(0, 0, largura, 1e6), Qt::TextWordWrap, texto);
    return std::max(caixa.height(), QFontMetricsF(f, &d_).height());
  }

  void Escreve(const QFont& f, const QRectF& area, Qt::Alignment a, const QString& texto) {
    p_.setFont(f);
    p_.drawText(area, static_cast<int>(a | Qt::AlignTop | Qt::TextWordWrap), texto);
  }

  // Starts a page. The first page is already open once the painter begins, so newPage is called
  // only from the second page on. It then resets y_ to the top and draws the repeated header.
  void Cabecalho() {
    if (pagina_ > 0 && !d_.newPage())
      throw std::runtime_error("não foi possível abrir nova página");
    ++pagina_;
    // Everything drawn after this is in points, whatever the device's resolution.
    p_.setTransform(QTransform::fromScale(escala_, escalaY_));
    p_.setPen(Qt::black);
    y_ = 0;
    const QFont titulo = Fonte(14, true);
    const double hTitulo = AlturaTexto(titulo, largura_, Q(r_.Titulo));
    Escreve(titulo, QRectF(0, y_, largura_, hTitulo), Qt::AlignHCenter, Q(r_.Titulo));
    y_ += hTitulo + kRespiro;
    const QFont cabecalho = Fonte(9, false);
    // The page number does not advance y_, so it shares its row with the first header line. Header
    // lines are drawn at 80% of the width so they do not run under the number.
    const QString pagina = QString("Página: %1").arg(pagina_);
    const double hLinha = AlturaTexto(cabecalho, largura_, pagina);
    Escreve(cabecalho, QRectF(0, y_, largura_, hLinha), Qt::AlignRight, pagina);
    for (const std::string& linha : r_.Cabecalho) {
      const double h = AlturaTexto(cabecalho, largura_ * 0.8, Q(linha));
      Escreve(cabecalho, QRectF(0, y_, largura_ * 0.8, h), Qt::AlignLeft, Q(linha));
      y_ += std::max(h, hLinha);
    }
    // With no header lines the page number still needs its own row.
    if (r_.Cabecalho.empty()) y_ += hLinha;
    y_ += kRespiro;
    p_.drawLine(QPointF(0, y_), QPointF(largura_, y_));
    y_ += kRespiro;
    // Column heads are inset by kRespiro on each side like the cells, and their row is as tall as
    // the tallest wrapped head.
    if (!r_.Colunas.empty()) {
      const QFont cabecas = Fonte(9, true);
      double h = 0;
      for (size_t i = 0; i < colunas_.size(); ++i) {
        const TColuna& c = colunas_[i];
        const double hc = AlturaTexto(cabecas, c.largura - 2 * kRespiro, Q(r_.Colunas[i].Titulo));
        Escreve(cabecas, QRectF(c.x + kRespiro, y_, c.largura - 2 * kRespiro, hc), c.alinhamento,
                Q(r_.Colunas[i].Titulo));
        h = std::max(h, hc);
      }
      y_ += h + kRespiro;
      p_.drawLine(QPointF(0, y_), QPointF(largura_, y_));
      y_ += kRespiro;
    }
  }

  // The tallest wrapped cell plus 2 points, 1 above and 1 below the text. Texts beyond the number
  // of columns are ignored here and in Detalhe.
  double AlturaDetalhe(const std::vector<std::string>& textos) {
    const QFont f = Fonte(9, false);
    double h = 0;
    for (size_t i = 0; i < colunas_.size() && i < textos.size(); ++i)
      h = std::max(h, AlturaTexto(f, colunas_[i].largura - 2 * kRespiro, Q(textos[i])));
    return std::max(h, QFontMetricsF(f, &d_).height()) + 2;
  }

  // Starts a new page when `altura` does not fit below y (a block taller
  // than a whole page is drawn anyway and clipped).
  void Reserva(double altura) {
    // altura_ is the printable height in points. Each block calls this once, so a block that still
    // does not fit under the new page's header is drawn there and clipped.
    if (y_ + altura > altura_ && y_ > 0) Cabecalho();
  }

  void TituloGrupo(const TRelatorio::TGrupo& g) {
    const QFont f = Fonte(10, true);
    const double h = AlturaTexto(f, largura_, Q(g.Titulo)) + kRespiro;
    // The title never stays alone at the foot of a page.
    Reserva(h + (g.Linhas.empty() ? 0 : AlturaDetalhe(g.Linhas.front())));
    // Space above the title, separating it from the previous group.
    y_ += kRespiro;
    Escreve(f, QRectF(0, y_, largura_, h), Qt::AlignLeft, Q(g.Titulo));
    y_ += h;
  }

  void Detalhe(const std::vector<std::string>& textos, bool sombreada) {
    const double h = AlturaDetalhe(textos);
    Reserva(h);
    // The shading is filled before the texts so they are drawn over it.
    if (sombreada) p_.fillRect(QRectF(0, y_, largura_, h), QColor(235, 235, 235));
    const QFont f = Fonte(9, false);
    for (size_t i = 0; i < colunas_.size() && i < textos.size(); ++i) {
      const TColuna& c = colunas_[i];
      // The 1-point offset matches the 2 points added in AlturaDetalhe.
      Escreve(f, QRectF(c.x + kRespiro, y_ + 1, c.largura - 2 * kRespiro, h), c.alinhamento,
              Q(textos[i]));
    }
    y_ += h;
  }

  // The total is printed only when RotuloTotal is set: a rule, then TextoTotal right-aligned below
  // it.
  void Total() {
    if (r_.RotuloTotal.empty()) return;
    const QFont f = Fonte(10, true);
    const double h = AlturaTexto(f, largura_, Q(r_.TextoTotal())) + 2 * kRespiro;
    Reserva(h);
    y_ += kRespiro;
    p_.drawLine(QPointF(0, y_), QPointF(largura_, y_));
    Escreve(f, QRectF(0, y_ + kRespiro, largura_, h), Qt::AlignRight, Q(r_.TextoTotal()));
    y_ += h;
  }

  const TRelatorio& r_;
  QPagedPaintDevice& d_;
  QPainter& p_;
  // y_ is the current position in points from the top of the printable area; pagina_ counts the
  // pages started so far.
  double escala_ = 1, escalaY_ = 1, largura_ = 0, altura_ = 0, y_ = 0;
  int pagina_ = 0;
  std::vector<TColuna> colunas_;
};

}  // namespace

// On any exception the painter is ended before the exception is rethrown, so the device is not
// left with an active painter.
int DesenhaRelatorio(const TRelatorio& relatorio, QPagedPaintDevice& dispositivo) {
  QPainter pintor;
  if (!pintor.begin(&dispositivo))
    throw std::runtime_error("não foi possível iniciar a impressão do relatório");
  int paginas = 0;
  try {
    paginas = TDiagramador(relatorio, dispositivo, pintor).Desenha();
  } catch (...) {
    pintor.end();
    throw;
  }
  if (!pintor.end()) throw std::runtime_error("não foi possível concluir a impressão do relatório");
  return paginas;
}

int GravaRelatorioPdf(const TRelatorio& relatorio, const fs::path& arquivo) {
  // Written beside the target and renamed at the end: a failure never
  // leaves half a file under the chosen name.
  const fs::path temporario = fs::path(arquivo).concat(".parcial");
  int paginas = 0;
  try {
    QPdfWriter pdf(QString::fromStdString(temporario.string()));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(kMargensMm, QPageLayout::Millimeter);
    // At 300 dpi, escala_ in TDiagramador is 300/72.
    pdf.setResolution(300);
    pdf.setTitle(Q(relatorio.Titulo));
    pdf.setCreator("KVeSocial");
    paginas = DesenhaRelatorio(relatorio, pdf);
  } catch (...) {
    std::error_code ignorado;
    fs::remove(temporario, ignorado);
    throw;
  }
  std::error_code erro;
  // The file is checked on disk: if the temporary file is missing or empty, the export has failed.
  if (!fs::exists(temporario, erro) || fs::file_size(temporario, erro) == 0)
    throw std::runtime_error("não foi possível gravar " + arquivo.string());
  // If the rename fails, the temporary file is removed before the error is raised.
  fs::rename(temporario, arquivo, erro);
  if (erro) {
    fs::remove(temporario, erro);
    throw std::runtime_error("não foi possível gravar " + arquivo.string());
  }
  return paginas;
}

void PreparaImpressoraRelatorio(QPrinter& impressora, const TRelatorio& relatorio,
                                const QString& nomeImpressora) {
  // The name is used only when such a printer is installed; otherwise the printer keeps the system
  // default.
  if (!nomeImpressora.isEmpty() && !QPrinterInfo::printerInfo(nomeImpressora).isNull())
    impressora.setPrinterName(nomeImpressora);
  impressora.setDocName(Q(relatorio.Nome.empty() ? relatorio.Titulo : relatorio.Nome));
  impressora.setPageSize(QPageSize(QPageSize::A4));
  impressora.setPageMargins(kMargensMm, QPageLayout::Millimeter);
}

QWidget* MostraRelatorio(const TRelatorio& relatorio, QWidget* pai, const QString& nomeImpressora,
                         TPrompt& prompt) {
  // The callbacks keep this copy alive as long as the preview exists, independent of the caller's
  // report. prompt is captured by reference, so it must outlive the preview.
  auto dados = std::make_shared<const TRelatorio>(relatorio);
  auto* previa = new QPrintPreviewDialog(pai);
  previa->setObjectName(Q(relatorio.Nome));
  previa->setAttribute(Qt::WA_DeleteOnClose);
  previa->setWindowTitle(Q(relatorio.Titulo));
  PreparaImpressoraRelatorio(*previa->printer(), relatorio, nomeImpressora);
  // paintRequested fires for every preview render and for printing. Errors are shown through the
  // prompt instead of leaving the Qt slot as exceptions.
  QObject::connect(previa, &QPrintPreviewDialog::paintRequested, previa,
                   [dados, &prompt](QPrinter* impressora) {
                     try {
                       DesenhaRelatorio(*dados, *impressora);
                     } catch (const std::exception& e) {
                       prompt.Informa(e.what());
                     }
                   });
  auto* exportar = new QAction("Exportar PDF", previa);
  exportar->setObjectName("acaoExportarPdf");
  QObject::connect(exportar, &QAction::triggered, previa, [dados, &prompt] {
    TPedidoArquivo pedido;
    pedido.Salvar = true;
    pedido.Titulo = "Exportar relatório";
    pedido.ExtensaoPadrao = "*.pdf";
    pedido.Filtro = "Arquivos PDF (*.pdf)|*.pdf";
    // The suggested file name is the report's name, or "relatorio" when it has none, plus ".pdf".
    pedido.NomeArquivo = (dados->Nome.empty() ? std::string("relatorio") : dados->Nome) + ".pdf";
    pedido.ConfirmaSobrescrever = true;
    const std::string arquivo = prompt.EscolheArquivo(pedido);
    if (arquivo.empty()) return;
    try {
      GravaRelatorioPdf(*dados, arquivo);
    } catch (const std::exception& e) {
      prompt.Informa("Não foi possível exportar o relatório. Erro: " + std::string(e.what()));
    }
  });
  previa->addAction(exportar);
  // The action is also placed on the preview's toolbar when one is found, so it appears as a
  // button.
  if (auto* barra = previa->findChild<QToolBar*>()) {
    barra->addSeparator();
    barra->addAction(exportar);
  }
  // The preview is not modal and is deleted on close, so the returned pointer is valid only until
  // the user closes it.
  previa->show();
  return previa;
}
