/*
 * Builds the main window's core over the parts it is handed and gives its controls their item
 * lists, first selections and page captions. The other methods forward to the core functions, the
 * data module, the prompt and the start-up facts. BuscaTpAmb also writes the environment onto the
 * status bar. FechaComMensagem sets the mode's close flag before it calls the close hook.
 */
#include "app/window/frm_esocial.h"

#include "app/core/ambiente_envio.h"
#include "app/core/funcoes_esocial.h"
#include "foundation/util/format_settings.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

// Only stores references to the parts. Each combo then gets item 0 selected, so a run that reads
// the controls before the user touches them gets the first entry (for example "LT_all" or
// "Mensal").
TfrmeSocial::TfrmeSocial(TDMeSocial& dm, THistorico& historico, TRegistroLote& registroLote,
                         TPrompt& prompt, const TDadosInicio& inicio, TModoJanela& modo,
                         TGanchos& ganchos, TVrexeSocial& componente,
                         const TConstrutores& construtores, const TSoftwareHouse& softwareHouse,
                         TSaidaRelatorios& relatorios, TFonteIdsEvento& idsEvento)
    : dm_(dm),
      historico_(historico),
      registroLote_(registroLote),
      prompt_(prompt),
      inicio_(inicio),
      modo_(modo),
      ganchos_(ganchos),
      vrexeSocial1_(componente),
      construtores_(construtores),
      softwareHouse_(softwareHouse),
      relatorios_(relatorios),
      idsEvento_(idsEvento) {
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
  // The captions are pushed in TPaginaPrincipal order, so an enum value is its page's index. A
  // page added here needs its enum entry at the same position.
  for (const char* c :
       {"  Eventos   ", "  Dados de Retorno Envio", "  XML de Envio   ", "  XML Retorno  ",
        "  Consulta Status   ", "Validações", "Conferência", "Pendências", "Dados da Empresa"})
    PageControl1.Pages.push_back({true, true, c});
  // The same rule holds for TPaginaEventos. The single-record tab starts with kTituloIndividual,
  // the caption it shows while it holds no record.
  for (const char* c :
       {"       Tabelas       ", "       Não Periódicos       ", "       Periódicos       ",
        kTituloIndividual, "       Consulta Protocolo       ", "       Exclusão de Evento       ",
        "       Envio Lote        "})
    PagCont_Eventos.Pages.push_back({true, true, c});
  btnGerar.Caption = "Gerar Arquivos e Enviar";
  // The exclusion page's event list.
  cbEvento.Items = {"S1000", "S1005", "S1010", "S1020", "S1030", "S1035", "S1040", "S1050",
                    "S1060", "S1070", "S1080", "S2100", "S1200", "S1202", "S1207", "S1210",
                    "S1220", "S1250", "S1260", "S1270", "S1280", "S1295", "S1298", "S1299",
                    "S1300", "S2190", "S2200", "S2205", "S2206", "S2210", "S2220", "S2230",
                    "S2240", "S2241", "S2250", "S2260", "S2298", "S2299", "S2300", "S2305",
                    "S2306", "S2399", "S2400", "S3000", "S4000", "S4999"};
}

TfrmeSocial::~TfrmeSocial() = default;

std::string TfrmeSocial::FormataValor(int seletor, double valor) {
  return ::FormataValor(seletor, valor);
}

TpcnTipoAmbiente TfrmeSocial::BuscaTpAmb() {
  const TpcnTipoAmbiente ambiente = ::BuscaTpAmb(dm_, Atalho());
  // Panel 4 is the environment panel. Any environment other than taProducao shows the test text.
  StatusBar[4] = ambiente == TpcnTipoAmbiente::taProducao ? "Ambiente Produção/Real"
                                                          : "Ambiente Testes/Homologação";
  return ambiente;
}

void TfrmeSocial::FechaComMensagem(const std::string& texto) {
  // An empty text closes without a box, which is how Escape closes.
  if (!texto.empty()) prompt_.Informa(texto);
  // The flag is set before the hook runs, so the hook's handler already sees the close request.
  // With no hook set, only the flag changes.
  modo_.bFecharSolicitado = true;
  if (Ganchos().FechaJanela) Ganchos().FechaJanela();
}

void TfrmeSocial::MostraSituacaoAtipica(const std::exception& e) {
  dm_.MostraSituacaoAtipica(e);
}

void TfrmeSocial::FormKeyDown(int tecla) {
  // 27 is the Escape key code. Every other key is ignored.
  if (tecla == 27) FechaComMensagem("");
}

bool TfrmeSocial::ChecaVazio(const std::string& texto) const {
  return ::ChecaVazio(texto);
}

// Forwards to the start-up facts, not to the mode's copy of the folders.
std::string TfrmeSocial::PastaEmpresa() const {
  return inicio_.PastaEmpresa();
}
