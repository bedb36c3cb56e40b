/*
 * Reads the MySQL mirror's settings from the settings file and exports the history of sent events
 * to MySQL, with progress shown in the main window's wait window. LeConfiguracaoEspelho turns the
 * file's keys into mirror settings. TEspelhoMysql::ExportaBDMysql builds a request from the
 * window's company fields and the history dataset, and hands the export an observer that drives
 * the wait window and messages. It logs the result's message.
 */
#include "app/startup/espelho_mysql.h"

#include <charconv>

#include "app/mysql_mirror/mirror_export.h"
#include "app/startup/configuracoes_empresa.h"
#include "app/window/frm_esocial.h"
#include "foundation/util/text_utils.h"

namespace {

// The setting as a whole number in [min, max]; `padrao` otherwise.
unsigned Numero(const TArquivoConfiguracoes& ini, const char* chave, unsigned min, unsigned max,
                unsigned padrao) {
  const std::string texto = TrimText(ini.Le("", chave));
  unsigned valor = 0;
  // The whole trimmed text must parse: "3306x" leaves `fim` short of the end and an empty text
  // sets `erro`, so both give `padrao`; "70000" for MYSQL_PORTA exceeds 65535 and also gives
  // `padrao`.
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (erro != std::errc() || fim != texto.data() + texto.size() || valor < min || valor > max)
    return padrao;
  return valor;
}

// The export's wait window and messages through the main window's.
class TObservadorEspelho : public mirror::TMirrorObserver {
 public:
  explicit TObservadorEspelho(TfrmeSocial& frm) : frm_(frm) {}

  void ShowWait(const std::string& linha) override {
    // The memo's lines and visibility are saved so that CloseWait can restore what the wait window
    // showed before, so each ShowWait needs a later CloseWait.
    anteriores_ = frm_.frmAguarde.Memo1.Lines;
    visivel_ = frm_.frmAguarde.Visible;
    frm_.frmAguarde.Memo1.Lines.Clear();
    frm_.frmAguarde.Memo1.Lines.Add(linha);
    frm_.frmAguarde.Visible = true;
    frm_.Ganchos().Processa();
  }
  void CloseWait() override {
    frm_.Ganchos().Processa();
    // Messages are pumped and the last line stays up for 200 before the earlier state comes back.
    frm_.Ganchos().Espera(200);
    frm_.frmAguarde.Memo1.Lines = anteriores_;
    frm_.frmAguarde.Visible = visivel_;
  }
  void ShowMessage(const std::string& texto) override { frm_.Prompt().Informa(texto); }

 private:
  TfrmeSocial& frm_;
  TLinhas anteriores_;
  bool visivel_ = false;
};

}  // namespace

mirror::TMirrorSettings LeConfiguracaoEspelho(const TArquivoConfiguracoes& ini) {
  mirror::TMirrorSettings settings;
  settings.host = TrimText(ini.Le("", "MYSQL_SERVIDOR"));
  settings.port = Numero(ini, "MYSQL_PORTA", 1, 65535, settings.port);
  settings.database = TrimText(ini.Le("", "MYSQL_BANCO"));
  // Unlike the host, database and CA file, the user and password keep any surrounding spaces.
  settings.user = ini.Le("", "MYSQL_USUARIO");
  settings.password = ini.Le("", "MYSQL_SENHA");
  settings.caFile = TrimText(ini.Le("", "MYSQL_CA"));
  settings.connectTimeoutSeconds =
      Numero(ini, "MYSQL_TEMPO_LIMITE", 1, 60, settings.connectTimeoutSeconds);
  return settings;
}

TEspelhoMysql::TEspelhoMysql(TfrmeSocial& janela, const TConfiguracoesEmpresa& configuracoes)
    : janela_(janela), configuracoes_(configuracoes) {}

bool TEspelhoMysql::ExportaBDMysql() {
  // Nothing to export while the company's tables are not open (a company
  // open that failed closes the window without them).
  if (!janela_.DM().EmpresaAberta()) return false;
  try {
    // Only the production environment is mirrored; any other returns false with nothing exported.
    if (janela_.BuscaTpAmb() != TpcnTipoAmbiente::taProducao) return false;
    mirror::TMirrorRequest pedido;
    pedido.history = &janela_.DM().adst_ES_HIST();
    pedido.production = true;
    pedido.registration = janela_.edt_IDEMPREGADO.Text;
    pedido.companyName = janela_.edt_EMPRESANOME.Text;
    pedido.copyId = janela_.DM().sNomeCopia;
    pedido.settings =
        LeConfiguracaoEspelho(TArquivoConfiguracoes(configuracoes_.ArquivoConfiguracoes()));
    TObservadorEspelho observador(janela_);
    const mirror::TMirrorResult resultado = mirror::ExportaBDMysql(pedido, observador);
    if (!resultado.message.empty()) janela_.Ganchos().Log("Espelho MySQL: " + resultado.message);
    // True only when the export marked at least one row.
    return resultado.marked > 0;
  } catch (const std::exception& e) {
    janela_.Prompt().Informa("Situação Atípica encontrado no Sistema\r\r\r =>>ExportaBDMysql \r" +
                             std::string(e.what()));
    return false;
  }
}
