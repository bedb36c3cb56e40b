/*
 * Holds the button presets and a second table that links each preset's image name to a
 * desktop-theme icon plus a style fallback, and applies them to TeBitBtn2. SetKindPersonalizado
 * looks the kind up in kPresets and copies the non-empty caption and hint. It then records the
 * cancel flag and image name, and resolves the icon through kIcones by a case-insensitive name
 * match. SetCaption and SetHint mark the button eCustom, so it no longer reports a preset kind.
 */
#include "app/ui/botao_preset.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <iostream>

namespace {

using K = TKindPersonalizado;

// PresetDoBotao returns the first entry whose kind matches, and eCustom has no entry. The empty
// captions of ePesquisar, ePesquisar2, ePrintSetup and eCD leave the button's current text
// untouched. eSair is the only entry with cancela set.
const TPresetBotao kPresets[] = {
    {K::eIncluir, "&Incluir", "Inclui um novo registro.", "eIncluir2", true, false},
    {K::eAlterar, "&Alterar", "Altera o registro selecionado.", "eAlterar2", true, false},
    {K::eCancelar, "Ca&ncelar", "Cancela a inclusão ou alterações.", "eCancelar2", true, false},
    {K::eGravar, "&Gravar", "Grava o registro atual.", "eGravar2", true, false},
    {K::eExcluir, "&Excluir", "Exclui o registro selecionado.", "eExcluir2", true, false},
    {K::ePrimeiro, "P&rimeiro", "Posiciona no primeiro registro.", "ePrimeiro2", true, false},
    {K::eAnterior, "Anteri&or", "Posiciona no registro anterior.", "eAnterior2", true, false},
    {K::eProximo, "&Próximo", "Posiciona no próximo registro.", "eProximo2", true, false},
    {K::eUltimo, "&Último", "Posiciona no último registro.", "eUltimo2", true, false},
    {K::ePesquisar, "", "", "ePesquisar2", true, false},
    {K::ePesquisar2, "", "", "ePesquisarN", true, false},
    {K::eAtualizar, "A&tualizar", "Atualiza a tabela.", "eAtualizar2", true, false},
    {K::eFechar, "&Fechar", "Fecha o formulário atual.", "eFechar2", true, false},
    {K::eVoltar, "&Voltar", "Fecha o formulário atual.", "eVoltar2", true, false},
    {K::eConfirmar, "&Confirmar", "Confirma a seleção.", "eConfirma2", true, false},
    {K::eSair, "Sair", "Fecha o formulário atual.", "eSair2", false, true},
    {K::eImprimir, "Im&primir", "Imprimir.", "eImprimir2", true, false},
    {K::eVisualiza, "&Visualizar", "Visualiza o relatório.", "eVisualiza2", true, false},
    {K::ePreview, "&Visualizar", "Visualiza o relatório.", "ePreview2", true, false},
    {K::eGrafico, "&Grafico", "Visualiza o Grafico.", "eGrafico2", true, false},
    {K::ePrintSetup, "", "Seleciona a Impressora.", "eCONFIG_IMPRESSORA2", true, false},
    {K::eCalculadora, "&Calculadora", "Calculadora", "eCALCULADORA2", false, false},
    {K::eCalcFita, "&Calculadora", "Calculadora", "eCALC_FITA2", false, false},
    {K::eCD, "", "", "eCD2", false, false},
    {K::eNovo, "&Novo", "Inclui um novo registro.", "eNovo2", false, false},
};

// Links a preset's image name to a theme icon name, and to a standard style pixmap used when the
// theme lacks that icon.
struct TIconeDoRecurso {
  const char* recurso;
  const char* tema;  // freedesktop icon name
  QStyle::StandardPixmap padrao;
};

// The image of each preset: the desktop theme's icon, else the style's.
const TIconeDoRecurso kIcones[] = {
    {"eIncluir2", "list-add", QStyle::SP_FileDialogNewFolder},
    {"eAlterar2", "document-edit", QStyle::SP_FileDialogDetailedView},
    {"eCancelar2", "dialog-cancel", QStyle::SP_DialogCancelButton},
    {"eGravar2", "document-save", QStyle::SP_DialogSaveButton},
    {"eExcluir2", "edit-delete", QStyle::SP_TrashIcon},
    {"ePrimeiro2", "go-first", QStyle::SP_MediaSkipBackward},
    {"eAnterior2", "go-previous", QStyle::SP_ArrowBack},
    {"eProximo2", "go-next", QStyle::SP_ArrowForward},
    {"eUltimo2", "go-last", QStyle::SP_MediaSkipForward},
    {"ePesquisar2", "edit-find", QStyle::SP_FileDialogContentsView},
    {"ePesquisarN", "system-search", QStyle::SP_FileDialogContentsView},
    {"eAtualizar2", "view-refresh", QStyle::SP_BrowserReload},
    {"eFechar2", "window-close", QStyle::SP_DialogCloseButton},
    {"eVoltar2", "go-previous", QStyle::SP_ArrowLeft},
    {"eConfirma2", "dialog-ok", QStyle::SP_DialogOkButton},
    {"eSair2", "application-exit", QStyle::SP_DialogCloseButton},
    {"eImprimir2", "document-print", QStyle::SP_ComputerIcon},
    {"eVisualiza2", "document-print-preview", QStyle::SP_FileDialogInfoView},
    {"ePreview2", "document-print-preview", QStyle::SP_FileDialogInfoView},
    {"eGrafico2", "x-office-spreadsheet", QStyle::SP_FileDialogListView},
    {"eCONFIG_IMPRESSORA2", "document-properties", QStyle::SP_DriveHDIcon},
    {"eCALCULADORA2", "accessories-calculator", QStyle::SP_DesktopIcon},
    {"eCALC_FITA2", "accessories-calculator", QStyle::SP_DesktopIcon},
    {"eCD2", "media-optical", QStyle::SP_DriveCDIcon},
    {"eNovo2", "document-new", QStyle::SP_FileIcon},
};

QIcon IconeDoRecurso(const std::string& recurso) {
  for (const TIconeDoRecurso& i : kIcones) {
    // Matching ignores case, so "EINCLUIR2" still finds eIncluir2. A name absent from the table
    // falls through to the null icon returned at the end.
    if (QString(i.recurso).compare(QString::fromStdString(recurso), Qt::CaseInsensitive) != 0)
      continue;
    QIcon icone = QIcon::fromTheme(i.tema);
    // QIcon::fromTheme returns a null icon when the current theme has no icon of that name, hence
    // the fallback to the style's standard pixmap.
    if (icone.isNull()) icone = QApplication::style()->standardIcon(i.padrao);
    return icone;
  }
  return {};
}

}  // namespace

const TPresetBotao* PresetDoBotao(TKindPersonalizado kind) {
  for (const TPresetBotao& p : kPresets)
    if (p.kind == kind) return &p;
  return nullptr;
}

TeBitBtn2::TeBitBtn2(QWidget* pai) : QPushButton(pai) {
  // Both the current and the minimum size are set, so layouts cannot shrink the button below 92 by
  // 46.
  resize(92, 46);
  setMinimumSize(92, 46);
}

void TeBitBtn2::SetKindPersonalizado(TKindPersonalizado kind) {
  kind_ = kind;
  QFont fonte = font();
  // The 10-point font is applied for every kind, eCustom included, because it comes before the
  // preset lookup can return.
  fonte.setPointSize(10);
  setFont(fonte);
  const TPresetBotao* p = PresetDoBotao(kind);
  if (!p) return;  // eCustom: caption, hint and icon stay
  // Dereferencing the string tests whether it is empty. Only a non-empty caption or hint replaces
  // the current one.
  if (*p->caption) setText(QString::fromUtf8(p->caption));
  if (*p->hint) setToolTip(QString::fromUtf8(p->hint));
  setLayoutDirection(Qt::LeftToRight);
  cancela_ = p->cancela;
  recurso_ = p->recurso;
  const QIcon icone = IconeDoRecurso(recurso_);
  // A null icon leaves any previous icon in place and writes a line to standard error instead of
  // failing.
  if (icone.isNull()) {
    std::cerr << "kvesocial: Erro lendo imagem do botão:" << recurso_ << "\n";
  } else {
    setIcon(icone);
  }
  update();
}

void TeBitBtn2::SetCaption(const QString& caption) {
  setText(caption);
  // Setting the text by hand detaches the button from its preset, but recurso_ and cancela_ keep
  // the last preset's values.
  kind_ = TKindPersonalizado::eCustom;
}

void TeBitBtn2::SetHint(const QString& hint) {
  setToolTip(hint);
  kind_ = TKindPersonalizado::eCustom;
}
