/*
 * Sets the window core's control defaults and holds the helpers that format numbers, pick the
 * eSocial environment, ask for closing, show errors and test texts for emptiness.
 */
#include "app/frm_esocial.h"

#include "app/funcoes_esocial.h"
#include "foundation/util/format_settings.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

// Each combo starts on its first item: SSL type LT_all, web service Versão 2.4.01, and Mensal in
// both period boxes.
TfrmeSocial::TfrmeSocial(TDMeSocial& dm, TPrompt& prompt) : dm_(dm), prompt_(prompt) {
  cbSSLType.Items = {"LT_all",     "LT_SSLv2",   "LT_SSLv3", "LT_TLSv1",
                     "LT_TLSv1_1", "LT_TLSv1_2", "LT_SSHv2"};
  cbSSLType.ItemIndex = 0;
  cVersaoWebService.Items = {"Versão 2.4.01", "Versão 2.4.02", "Versão 2.5.00"};
  cVersaoWebService.ItemIndex = 0;
  cbbPerApurLote.Items = {"Mensal", "Anual"};
  cbbPerApurLote.ItemIndex = 0;
  cbbPerApur.Items = {"Mensal", "Anual"};
  cbbPerApur.ItemIndex = 0;
  edt_UF.Text = "MG";
}

TfrmeSocial::~TfrmeSocial() = default;

std::string TfrmeSocial::FormataValor(int seletor, double valor) {
  const char* mascara;
  // Selectors 4 and 5 share four decimals, and any value outside 0 to 5 gives eight; seletor 2
  // with 1234.5 gives "1.234,50".
  switch (seletor) {
    case 0:
      mascara = "###,###,##0";
      break;
    case 1:
      mascara = "###,###,##0.0";
      break;
    case 2:
      mascara = "###,###,##0.00";
      break;
    case 3:
      mascara = "###,###,##0.000";
      break;
    case 4:
    case 5:
      mascara = "###,###,##0.0000";
      break;
    default:
      mascara = "###,###,##0.00000000";
  }
  return FormatFloatMask(mascara, valor, FormatSettings());
}

TpcnTipoAmbiente TfrmeSocial::BuscaTpAmb() {
  xbase::TTable& dados = dm_.adst_DADOS();
  // With iAtalho 81 the table is not read; otherwise DADOS must be on a row whose trimmed ESOCIAL
  // is "P", and Eof gives homologation.
  const bool producao =
      iAtalho == 81 || (!dados.Eof() && TrimText(dados.FieldByName("ESOCIAL").AsString()) == "P");
  StatusBar[4] = producao ? "Ambiente Produção/Real" : "Ambiente Testes/Homologação";
  return producao ? TpcnTipoAmbiente::taProducao : TpcnTipoAmbiente::taHomologacao;
}

void TfrmeSocial::FechaComMensagem(const std::string& texto) {
  if (!texto.empty()) prompt_.Informa(texto);
  // The flag is set whether or not a close hook is installed.
  bFecharSolicitado = true;
  if (Ganchos.FechaJanela) Ganchos.FechaJanela();
}

void TfrmeSocial::MostraSituacaoAtipica(const std::exception& e) {
  prompt_.Informa(TextoSituacaoAtipica(e.what()));
}

bool TfrmeSocial::ChecaVazio(const std::string& texto) const {
  return TrimView(LimpaPontuacao(texto)).empty();
}
