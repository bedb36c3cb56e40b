#pragma once
// The installation's MySQL history mirror as the program uses it: its
// settings from the settings file (section KVESOCIAL) and the export at the
// first activation and at the close (TMirrorMysql::ExportaBDMysql, which
// the start-up object owns).
//
//   MYSQL_SERVIDOR      server name or address; empty (the default): no mirror
//   MYSQL_PORTA         3306
//   MYSQL_BANCO         database of the mirror tables
//   MYSQL_USUARIO       account
//   MYSQL_SENHA         its password, enciphered like the certificate password
//   MYSQL_CA            PEM file of the server certificate's authorities: TLS,
//                       with the server verified
//   MYSQL_TEMPO_LIMITE  seconds to wait for the server (1 to 60), 5

#include "app/core/configuracoes_app.h"
#include "app/mysql_mirror/mirror_settings.h"

class TConfiguracoesEmpresa;
class THistorico;
class TPrompt;
class TServicosConfiguracoes;
struct TEstadoJanela;
struct TGanchos;

// The mirror's settings; a port or time-out that is not a number in range
// takes its default.
mirror::TMirrorSettings LeConfiguracaoMirror(const TArquivoConfiguracoes& ini);

class TMirrorMysql {
 public:
  // `controles`: the company's fields and the wait window; `servicos`: the
  // environment; `historico`: the history it copies; `prompt`:
  // the messages; `ganchos`: message pump, waits and log; `configuracoes`:
  // the settings file. All outlive this object.
  TMirrorMysql(TEstadoJanela& controles, TServicosConfiguracoes& servicos, THistorico& historico,
               TPrompt& prompt, const TGanchos& ganchos,
               const TConfiguracoesEmpresa& configuracoes);

  // Copies the answered, not yet mirrored history rows to the installation's
  // MySQL server, in production only, with the wait window and a message
  // when the server cannot be reached or the copy fails; never raises. True
  // when rows were marked.
  bool ExportaBDMysql();

 private:
  TEstadoJanela& controles_;
  TServicosConfiguracoes& servicos_;
  THistorico& historico_;
  TPrompt& prompt_;
  const TGanchos& ganchos_;
  const TConfiguracoesEmpresa& configuracoes_;
};
