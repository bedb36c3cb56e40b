/*
 * This file builds the program and runs its start-up. The constructor installs Qt's Brazilian
 * Portuguese translation when found and picks the dialogs (a given prompt or its own Qt one). It
 * then makes the data module, the start-up object and the main window in that order, each taking
 * the one before by reference. Inicia runs the command line and the first showing inside the
 * window's Acao. The destructor tears down in reverse. Two free functions prepare a private
 * runtime folder and apply a named Qt style.
 */
#include "app/ui/programa.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/ui/janela_principal.h"
#include "app/ui/prompt_qt.h"

#ifndef KV_VERSAO
// When the build defines no version, "0.0" is used.
#define KV_VERSAO "0.0"
#endif

namespace {

// "major.minor.release.build" from the project's version.
std::string VersaoQuatroPartes(const std::string& versao) {
  int partes[4] = {0, 0, 0, 0};
  std::sscanf(versao.c_str(), "%d.%d.%d.%d", &partes[0], &partes[1], &partes[2], &partes[3]);
  return std::to_string(partes[0]) + "." + std::to_string(partes[1]) + "." +
         std::to_string(partes[2]) + "." + std::to_string(partes[3]);
}

// Qt's own texts in Brazilian Portuguese (Debian's qt6-translations-l10n),
// installed on the application; nullptr when the files are not there.
std::unique_ptr<QTranslator> CarregaTraducaoQt() {
  auto traducao = std::make_unique<QTranslator>();
  // Qt's locale-based lookup tries names built from "qtbase", "_" and the locale, such as
  // qtbase_pt_BR, in Qt's translations folder.
  if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return nullptr;
  // The translator must stay alive while installed, so it is returned, held in traducaoQt_ and
  // removed in the destructor.
  QCoreApplication::installTranslator(traducao.get());
  return traducao;
}

}  // namespace

void PreparaPastaDeExecucao() {
  const char* atual = std::getenv("XDG_RUNTIME_DIR");
  // A set, non-empty value is left as it is.
  if (atual && *atual) return;
  const uid_t uid = geteuid();
  const passwd* conta = getpwuid(uid);
  // Without an account entry, the numeric uid serves as the user name.
  const std::string usuario = conta ? conta->pw_name : std::to_string(uid);
  const char* temporaria = std::getenv("TMPDIR");
  std::string pasta = temporaria && *temporaria ? temporaria : "/tmp";
  while (pasta.size() > 1 && pasta.back() == '/') pasta.pop_back();
  pasta += "/runtime-" + usuario;
  // A newly made folder is chmod'ed to exactly 0700. An existing one is checked below. Any other
  // mkdir error leaves the variable unset.
  if (mkdir(pasta.c_str(), 0700) == 0) {
    chmod(pasta.c_str(), 0700);  // whatever the umask took away
  } else if (errno != EEXIST) {
    return;
  }
  struct stat dados {};
  // lstat does not follow a symlink. The path must be a directory owned by this uid with
  // permission bits exactly 0700, or the variable stays unset.
  if (lstat(pasta.c_str(), &dados) != 0 || !S_ISDIR(dados.st_mode) || dados.st_uid != uid ||
      (dados.st_mode & 07777) != 0700)
    return;
  setenv("XDG_RUNTIME_DIR", pasta.c_str(), 1);
}

bool AplicaEstiloVisual(const std::string& nome) {
  const QString chave = QString::fromStdString(nome);
  // The name is matched case-insensitively against the styles installed, so "fusion" matches
  // "Fusion".
  for (const QString& estilo : QStyleFactory::keys()) {
    if (estilo.compare(chave, Qt::CaseInsensitive) == 0) {
      QApplication::setStyle(QStyleFactory::create(estilo));
      return true;
    }
  }
  return false;
}

// The translator is the first member, so it is installed before anything else is built.
TProgramaKV::TProgramaKV(TPrompt* prompt) : traducaoQt_(CarregaTraducaoQt()) {
  if (!prompt) {
    promptQt_ = std::make_unique<TPromptQt>();
    prompt = promptQt_.get();
  }
  prompt_ = prompt;
  dm_ = std::make_unique<TDMeSocial>(*prompt_);
  inicio_ = std::make_unique<TInicioPrograma>(*dm_, *prompt_);
  TfrmeSocial& frm = inicio_->frm();
  frm.VersaoPrograma = VersaoQuatroPartes(KV_VERSAO);
  if (!traducaoQt_)
    inicio_->Ganchos().Log(
        "Traduções do Qt (pt_BR) não encontradas: os diálogos do Qt ficam em inglês");
  inicio_->Configuracoes().DefineAplicaSkin(
      [](const std::string& nome) { return AplicaEstiloVisual(nome); });
  janela_ = std::make_unique<TJanelaPrincipal>(*inicio_);
  // The Qt dialogs get the main window as parent only once it exists, and only when the program
  // owns them.
  if (promptQt_) promptQt_->SetPai(janela_.get());
}

TProgramaKV::~TProgramaKV() {
  // The window is closed only when still open and not in first-run mode. Then the members are
  // reset in reverse order of creation, since each refers to the ones made before it.
  if (janela_ && !janela_->Fechada() && inicio_ && !inicio_->Modo().bPrimeira) janela_->close();
  janela_.reset();
  inicio_.reset();
  dm_.reset();
  if (traducaoQt_) QCoreApplication::removeTranslator(traducaoQt_.get());
}

bool TProgramaKV::Inicia(const std::vector<std::string>& argumentos, bool mostrar) {
  if (!inicio_->FormCreate(argumentos)) return false;
  bool aberta = false;
  // FormShow runs inside the window's Acao, so the widgets are synced around it.
  janela_->Acao([&] { aberta = inicio_->FormShow(); });
  if (!aberta || inicio_->Modo().bFecharSolicitado) return false;
  janela_->setWindowTitle(QString::fromStdString("KVeSocial - " + frm().edt_EMPRESANOME.Text));
  // With mostrar false the window is prepared but stays hidden.
  if (mostrar) janela_->show();
  return true;
}
