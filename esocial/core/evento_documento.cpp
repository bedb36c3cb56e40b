// The event document: Id, header and footer, and the generation recipe.

#include <filesystem>
#include <random>
#include <stdexcept>

#include "esocial/core/evento.h"
#include "foundation/util/file_utils.h"
#include "foundation/util/text_utils.h"

namespace {

// Scheme and host of the eSocial schema namespaces.
constexpr const char* kSchemaBase = "http://www.esocial.gov.br";

// The process-wide generator for Id sequences, seeded once from the clock.
int SorteioPadrao() {
  static std::mt19937 gerador{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 99998)(gerador);
}

// Employer kinds identified by their whole number rather than the 8-digit root.
bool IdentificaPorNumeroCompleto(TEmpregador tipo) {
  return tipo >= TEmpregador::tePessoaFisica;
}

}  // namespace

std::string TeSocialEvento::GerarChaveEsocial(TDateTime emissao, const std::string& CNPJF,
                                              int sequencial) {
  if (Id.size() == 36) return Id;

  int sequencia = sequencial != 0 ? sequencial : (Aleatorio ? Aleatorio() : SorteioPadrao());
  int ano, mes, dia, hora, minuto, segundo, milis;
  emissao.DecodeDate(ano, mes, dia);
  emissao.DecodeTime(hora, minuto, segundo, milis);

  std::string chave = "ID";
  chave += CNPJF.size() == 14 ? "1" : "2";
  std::string numero = IdentificaPorNumeroCompleto(TipoEmpregador())
                           ? OnlyDigits(CNPJF)
                           : OnlyDigits(CNPJF.substr(0, 8));
  chave += (numero + std::string(14, '0')).substr(0, 14);
  chave += FormatIntZeros(ano, 4) + FormatIntZeros(mes, 2) + FormatIntZeros(dia, 2);
  chave += FormatIntZeros(hora, 2) + FormatIntZeros(minuto, 2) + FormatIntZeros(segundo, 2);
  chave += FormatIntZeros(sequencia, 5);
  return chave;
}

std::string TeSocialEvento::NamespaceEvento(const std::string& root, TVersaoeSocial versao) {
  return std::string(kSchemaBase) + "/schema/evt/" + root + "/v" + VersaoeSocialToText(versao);
}

void TeSocialEvento::AbrirDocumentoeSocial(const std::string& root) {
  FGerador.wGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
  FGerador.wGrupo("eSocial xmlns=\"" + NamespaceEvento(root, FVersaoDF) + "\"");
}

void TeSocialEvento::FecharDocumentoeSocial() {
  FGerador.wGrupo("/eSocial");
}

bool TeSocialEvento::GerarEventoXML(TTipoEvento tipo, const TIdeEmpregador& ideEmpregador,
                                    const std::function<void()>& corpo, bool prefixoId) {
  // A new generation rewrites the document from scratch.
  FGerador.ArquivoFormatoXML.clear();
  FGerador.ListaDeAlertas.clear();
  FGerador.TagNivel.clear();
  const std::string root = TipoEventoToRootName(tipo);
  try {
    Id = GerarChaveEsocial(Relogio(), ideEmpregador.NrInsc, Sequencial);
    AbrirDocumentoeSocial(root);
    FGerador.wGrupo(root + " Id=\"" + Id + "\"");
    corpo();
    FGerador.wGrupo("/" + root);
    FecharDocumentoeSocial();
    SetXML(Assinar(FGerador.ArquivoFormatoXML, root));
    Validar(TipoEventoToeSocialSchema(tipo));
  } catch (const std::exception& e) {
    throw std::runtime_error((prefixoId ? "ID: " : "") + Id + "\r\n " + e.what());
  }
  return !FGerador.ArquivoFormatoXML.empty();
}

// Until the component provides signing and validation, the event keeps its
// unsigned text.
std::string TeSocialEvento::Assinar(const std::string& XMLEvento, const std::string&) {
  FXMLAssinado = XMLEvento;
  return XMLEvento;
}

void TeSocialEvento::Validar(TeSocialSchema) {}

void TeSocialEvento::SetXML(const std::string& value) {
  FXML = value;
}

void TeSocialEvento::SaveToFile(const std::string& CaminhoArquivo) const {
  std::filesystem::path caminho(NormalizePathDelimiters(CaminhoArquivo));
  caminho.replace_extension(".xml");
  std::string texto;
  texto.reserve(FXML.size() + 64);
  // Every line break (CR LF, LF or CR) becomes CR LF; the last line ends with one too.
  for (std::size_t i = 0; i < FXML.size(); ++i) {
    char c = FXML[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < FXML.size() && FXML[i + 1] == '\n') ++i;
      texto += "\r\n";
    } else {
      texto += c;
    }
  }
  if (!texto.empty() && (texto.size() < 2 || texto.compare(texto.size() - 2, 2, "\r\n") != 0))
    texto += "\r\n";
  WriteToFile(caminho.string(), texto);
}
