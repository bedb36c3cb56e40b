/*
 * Builds the envioLoteEventos document of a send. Items are cut from the events' signed texts at
 * each closing eSocial tag, and the employer and transmitter identification comes from Geral.
 * MontarXML checks the count, wraps every item in an evento element carrying its Id, then
 * validates the lot against its schema. GerarXML is the usual path: Carregar empties the lot and
 * refills it from the component's event lists, then MontarXML builds it.
 */
#include "esocial/service/lote_eventos.h"

#include "esocial/core/esocial_namespace.h"
#include "esocial/events/eventos.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_text.h"

namespace {

constexpr std::string_view kFimEvento = "</eSocial>";
constexpr const char* kEsquemaLote = "EnvioLoteEventos-v1_1_1.xsd";

// tpInsc of the lot: the code's ordinal + 1 (1 CNPJ, 2 CPF, ...).
std::string CodigoInscricao(tpTpInsc tipo) {
  return std::to_string(static_cast<int>(tipo) + 1);
}

}  // namespace

int eSocialGrupoToNumber(TeSocialGrupo grupo) {
  return static_cast<int>(grupo);
}

std::string TItemLoteEventos::IDEvento() const {
  // The first "Id=" anywhere in the text, whichever element carries it.
  const auto p = XML.find("Id=");
  if (p == std::string::npos) return {};
  std::string_view valor = std::string_view(XML).substr(p + 3);
  // Quoted: for Id="ID123" valor becomes ID123; unquoted, the text after "Id=" is taken as it
  // stands.
  if (!valor.empty() && (valor.front() == '"' || valor.front() == '\'')) {
    const char aspa = valor.front();
    valor.remove_prefix(1);
    // Only the attribute's own value: digits after its closing quote belong to others.
    valor = valor.substr(0, valor.find(aspa));
  }
  // Digits of at most 38 characters: "ID" plus 34 digits gives itself; a value with no digits
  // gives just "ID".
  return "ID" + OnlyDigits(valor.substr(0, 38));
}

TLoteEventos::TLoteEventos(TVrexeSocial& AOwner) : FOwner(AOwner) {}

void TLoteEventos::PreencherIdentificacao() {
  TGeralConfeSocial& geral = FOwner.Configuracoes().Geral();
  const std::string& empregador = geral.IdEmpregador();
  // Example: an 11-character IdEmpregador with tePessoaFisica gives tiCPF; a 14-character one
  // gives tiCNPJ whatever the type.
  IdeEmpregador.TpInsc =
      empregador.size() != 14 && geral.TipoEmpregador() == TEmpregador::tePessoaFisica
          ? tpTpInsc::tiCPF
          : tpTpInsc::tiCNPJ;
  IdeEmpregador.NrInsc = empregador;
  const std::string& transmissor = geral.IdTransmissor();
  // The transmitter is decided by length alone.
  IdeTransmissor.TpInsc = transmissor.size() == 14 ? tpTpInsc::tiCNPJ : tpTpInsc::tiCPF;
  IdeTransmissor.NrInsc = transmissor;
}

bool TLoteEventos::LoadFromString(std::string_view AXMLString) {
  std::string_view resto = AXMLString;
  // Example: '<eSocial>A</eSocial>\n<eSocial>B</eSocial>' adds two items; a text without
  // "</eSocial>" adds none.
  for (auto fim = resto.find(kFimEvento); fim != std::string_view::npos;
       fim = resto.find(kFimEvento)) {
    Add().XML = std::string(resto.substr(0, fim + kFimEvento.size()));
    resto = TrimView(resto.substr(fim + kFimEvento.size()));
  }
  // Also true when only items from earlier calls are present.
  return !IsEmpty();
}

void TLoteEventos::GerarXML(TeSocialGrupo AGrupo) {
  Carregar(FOwner.Eventos());
  MontarXML(AGrupo);
}

void TLoteEventos::Carregar(TEventos& eventos) {
  // Emptied first, so a later send never carries the previous lot's items.
  Clear();
  TIniciais& i = eventos.Iniciais;
  TTabelas& t = eventos.Tabelas;
  TNaoPeriodicos& n = eventos.NaoPeriodicos;
  TPeriodicos& p = eventos.Periodicos;
  // The order of these calls fixes the order of the evento elements in the lot.
  CarregarListas(i.S1000, i.S1005);
  CarregarListas(t.S1010, t.S1020, t.S1030, t.S1035, t.S1040, t.S1050, t.S1060, t.S1070, t.S1080);
  CarregarListas(n.S2190, n.S2200, n.S2205, n.S2206, n.S2210, n.S2220, n.S2230, n.S2240, n.S2241,
                 n.S2250, n.S2260, n.S2298, n.S2299, n.S2300, n.S2306, n.S2399, n.S2400, n.S3000);
  CarregarListas(p.S1200, p.S1202, p.S1207, p.S1210, p.S1250, p.S1260, p.S1270, p.S1280, p.S1295,
                 p.S1298, p.S1299, p.S1300);
}

void TLoteEventos::MontarXML(TeSocialGrupo AGrupo) {
  // Checked before building, so an oversized lot raises even with schema errors switched off.
  if (Count() > kMaxEventos)
    throw EVrexeSocialException("O lote tem " + std::to_string(Count()) +
                                " eventos; o máximo por lote é " + std::to_string(kMaxEventos));
  std::string empregador = IdeEmpregador.NrInsc;
  // A company is identified by its root, the first 8 digits.
  if (IdeEmpregador.TpInsc == tpTpInsc::tiCNPJ) empregador = empregador.substr(0, 8);

  // 512 bytes for the frame plus each document and 64 for its wrapper; only a reserve, the text
  // may still grow past it.
  std::size_t tamanho = 512;
  for (const auto& item : *this) tamanho += item.XML.size() + 64;
  std::string xml;
  xml.reserve(tamanho);
  xml += "<eSocial xmlns=\"";
  xml += keSocialBaseURI;
  xml += "/schema/lote/eventos/envio/v1_1_1\">";
  // Example: Periodicos writes grupo="3".
  xml += "<envioLoteEventos grupo=\"" + std::to_string(eSocialGrupoToNumber(AGrupo)) + "\">";
  // The employer goes as its possibly shortened number; the transmitter always goes in full.
  xml += "<ideEmpregador><tpInsc>" + CodigoInscricao(IdeEmpregador.TpInsc) + "</tpInsc><nrInsc>" +
         empregador + "</nrInsc></ideEmpregador>";
  xml += "<ideTransmissor><tpInsc>" + CodigoInscricao(IdeTransmissor.TpInsc) + "</tpInsc><nrInsc>" +
         IdeTransmissor.NrInsc + "</nrInsc></ideTransmissor>";
  xml += "<eventos>";
  for (const auto& item : *this) {
    // The Id is taken from the document itself, so the wrapper carries the event's own Id.
    xml += "<evento Id=\"" + item.IDEvento() + "\"> ";
    // Only the exact UTF-8 declaration goes; the rest of the signed document stays as is.
    std::string_view documento = item.XML;
    // Only the first occurrence is removed; text before it is kept.
    const auto declaracao = documento.find(kUTF8XmlDeclaration);
    if (declaracao == std::string_view::npos) {
      xml += documento;
    } else {
      xml += documento.substr(0, declaracao);
      xml += documento.substr(declaracao + kUTF8XmlDeclaration.size());
    }
    xml += "</evento>";
  }
  xml += "</eventos></envioLoteEventos></eSocial>";
  // Stored before validation, so XML() holds the lot even when validation then raises.
  FXML = std::move(xml);

  TConfiguracoeseSocial& cfg = FOwner.Configuracoes();
  std::string erro;
  // Valid: the lot stays as built.
  if (FOwner.SSL().Validar(FXML, cfg.Arquivos().PathSchemas() + kEsquemaLote, erro)) return;
  // Invalid without ExibirErroSchema: the error is dropped and the call returns normally.
  if (cfg.Geral().ExibirErroSchema())
    throw EVrexeSocialException("Houve erro na validação do Lote: " + erro);
}
