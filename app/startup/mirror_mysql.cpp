/*
 * Reads the MySQL mirror's settings from the settings file and runs the mirror export for the open
 * company. The export's wait and message callbacks are routed to the main window's wait form,
 * prompt and message pump. ExportaBDMysql first checks that the history is open and the
 * environment is production. It then fills a request from the window's fields, the start-up data
 * and freshly read settings, and hands it with a TObservadorMirror to mirror::ExportaBDMysql. The
 * observer saves the wait form's lines and visibility in ShowWait and restores them in CloseWait,
 * so those two calls must come in that order.
 */
#include "app/startup/mirror_mysql.h"

#include <charconv>

#include "app/core/dados_inicio.h"
#include "app/core/ganchos.h"
#include "app/core/historico.h"
#include "app/core/prompt.h"
#include "app/mysql_mirror/mirror_export.h"
#include "app/startup/configuracoes_empresa.h"
#include "app/window/estado_janela.h"
#include "app/window/servicos_configuracoes.h"
#include "foundation/util/text_utils.h"

namespace {

// The setting as a whole number in [min, max]; `padrao` otherwise.
unsigned Numero(const TArquivoConfiguracoes& ini, const char* chave, unsigned min, unsigned max,
                unsigned padrao) {
  // Blank padding around the number is dropped first. An empty text is rejected by from_chars, so
  // it also yields the default.
  const std::string texto = TrimText(ini.Le("", chave));
  unsigned valor = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // Trailing characters, overflow and out-of-range values all fall back to padrao. For example,
  // "80x" stops at the x, so fim is not the end, and "70000" for the port exceeds 65535.
  if (erro != std::errc() || fim != texto.data() + texto.size() || valor < min || valor > max)
    return padrao;
  return valor;
}

// The export's wait window and messages through the main window's.
class TObservadorMirror : public mirror::TMirrorObserver {
 public:
  TObservadorMirror(TfrmAguradeeSocial& aguarde, TPrompt& prompt, const TGanchos& ganchos)
      : aguarde_(aguarde), prompt_(prompt), ganchos_(ganchos) {}

  void ShowWait(const std::string& linha) override {
    // Saved before clearing, so CloseWait can put back whatever the wait form showed before the
    // export.
    anteriores_ = aguarde_.Memo1.Lines;
    visivel_ = aguarde_.Visible;
    aguarde_.Memo1.Lines.Clear();
    aguarde_.Memo1.Lines.Add(linha);
    aguarde_.Visible = true;
    ganchos_.Processa();
  }
  void CloseWait() override {
    ganchos_.Processa();
    // After pumping messages, a short wait keeps the last line on screen before the earlier
    // content returns.
    ganchos_.Espera(200);
    aguarde_.Memo1.Lines = anteriores_;
    aguarde_.Visible = visivel_;
  }
  void ShowMessage(const std::string& texto) override { prompt_.Informa(texto); }

 private:
  TfrmAguradeeSocial& aguarde_;
  TPrompt& prompt_;
  const TGanchos& ganchos_;
  TLinhas anteriores_;
  bool visivel_ = false;
};

}  // namespace

mirror::TMirrorSettings LeConfiguracaoMirror(const TArquivoConfiguracoes& ini) {
  mirror::TMirrorSettings settings;
  settings.host = TrimText(ini.Le("", "MYSQL_SERVIDOR"));
  settings.port = Numero(ini, "MYSQL_PORTA", 1, 65535, settings.port);
  settings.database = TrimText(ini.Le("", "MYSQL_BANCO"));
  // User and password are read untrimmed, unlike the other keys, so surrounding spaces stay part
  // of them.
  settings.user = ini.Le("", "MYSQL_USUARIO");
  settings.password = ini.Le("", "MYSQL_SENHA");
  settings.caFile = TrimText(ini.Le("", "MYSQL_CA"));
  settings.connectTimeoutSeconds =
      Numero(ini, "MYSQL_TEMPO_LIMITE", 1, 60, settings.connectTimeoutSeconds);
  return settings;
}

TMirrorMysql::TMirrorMysql(TEstadoJanela& controles, TServicosConfiguracoes& servicos,
                           THistorico& historico, TPrompt& prompt, const TGanchos& ganchos,
                           const TConfiguracoesEmpresa& configuracoes)
    : controles_(controles),
      servicos_(servicos),
      historico_(historico),
      prompt_(prompt),
      ganchos_(ganchos),
      configuracoes_(configuracoes) {}

bool TMirrorMysql::ExportaBDMysql() {
  // Nothing to export while the company's tables are not open (a company
  // open that failed closes the window without them).
  if (!historico_.Aberto()) return false;
  try {
    // Outside production nothing is sent and the result is false, before any settings are read.
    if (servicos_.BuscaTpAmb() != TpcnTipoAmbiente::taProducao) return false;
    mirror::TMirrorRequest pedido;
    pedido.history = &historico_.adst_ES_HIST();
    pedido.production = true;
    pedido.registration = controles_.edt_IDEMPREGADO.Text;
    pedido.companyName = controles_.edt_EMPRESANOME.Text;
    pedido.copyId = configuracoes_.DadosInicio().sNomeCopia;
    pedido.settings =
        LeConfiguracaoMirror(TArquivoConfiguracoes(configuracoes_.ArquivoConfiguracoes()));
    TObservadorMirror observador(controles_.frmAguarde, prompt_, ganchos_);
    const mirror::TMirrorResult resultado = mirror::ExportaBDMysql(pedido, observador);
    if (!resultado.message.empty()) ganchos_.Log("Espelho MySQL: " + resultado.message);
    // True only when the export marked at least one row. A message alone still gives false.
    return resultado.marked > 0;
  } catch (const std::exception& e) {
    prompt_.Informa("Situação Atípica encontrado no Sistema\r\r\r =>>ExportaBDMysql \r" +
                    std::string(e.what()));
    return false;
  }
}
