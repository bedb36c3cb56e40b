// The event document: Id, header and footer, and the generation recipe.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "esocial/core/esocial_exception.h"
#include "esocial/core/esocial_namespace.h"
#include "esocial/core/evento.h"
#include "foundation/ssl/dfe_ssl.h"
#include "foundation/util/file_utils.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_text.h"
#include "foundation/xml/leitor.h"

namespace {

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
  return std::string(keSocialBaseURI) + "/schema/evt/" + root + "/v" + VersaoeSocialToText(versao);
}

void TeSocialEvento::AbrirDocumentoeSocial(const std::string& root) {
  const std::string ns = NamespaceEvento(root, FVersaoDF);
  if (FVrexeSocial != nullptr) FVrexeSocial->SSL().SetNameSpaceURI(ns);
  FGerador.wGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
  FGerador.wGrupo("eSocial xmlns=\"" + ns + "\"");
}

void TeSocialEvento::FecharDocumentoeSocial() {
  FGerador.wGrupo("/eSocial");
}

bool TeSocialEvento::GerarEventoXML(TTipoEvento tipo, const TIdeEmpregador& ideEmpregador,
                                    const std::function<void()>& corpo, bool prefixoId) {
  // A new generation rewrites the document from scratch.
  FGerador.ArquivoFormatoXML.clear();
  FGerador.ListaDeAlertas.clear();
  FGerador.LimparTagNivel();
  // Room for a document the size of the thread's last one (up to 64 KB): the text is
  // written in hundreds of small appends, and each regrowth would copy it.
  thread_local std::size_t tamanhoAnterior = 0;
  FGerador.ArquivoFormatoXML.reserve(std::min<std::size_t>(tamanhoAnterior, 64 * 1024));
  const std::string root = TipoEventoToRootName(tipo);
  try {
    if (FVrexeSocial != nullptr) FVersaoDF = FVrexeSocial->VersaoDF();
    Id = GerarChaveEsocial(Emissao(), ideEmpregador.NrInsc, Sequencial);
    AbrirDocumentoeSocial(root);
    FGerador.wGrupo(root + " Id=\"" + Id + "\"");
    corpo();
    FGerador.wGrupo("/" + root);
    FecharDocumentoeSocial();
    tamanhoAnterior = FGerador.ArquivoFormatoXML.size();
    if (FVrexeSocial != nullptr) {
      // Signed here: kept as it is, without the check SetXML makes of outside text.
      FXML = Assinar(FGerador.ArquivoFormatoXML, root);
      Validar(TipoEventoToeSocialSchema(tipo));
    } else {
      FXML = FGerador.ArquivoFormatoXML;
    }
  } catch (const std::exception& e) {
    throw std::runtime_error((prefixoId ? "ID: " : "") + Id + "\r\n " + e.what());
  }
  return !FGerador.ArquivoFormatoXML.empty();
}

IComponenteeSocial& TeSocialEvento::Componente() const {
  if (FVrexeSocial == nullptr)
    throw EVrexeSocialException(
        "Evento sem o componente eSocial: não é possível assinar nem validar.");
  return *FVrexeSocial;
}

TDateTime TeSocialEvento::Emissao() const {
  if (Relogio) return Relogio();
  return FVrexeSocial != nullptr ? FVrexeSocial->Agora() : TDateTime::Now();
}

TEmpregador TeSocialEvento::TipoEmpregador() const {
  if (FVrexeSocial == nullptr) return FTipoEmpregador;
  return FVrexeSocial->TipoEmpregador();
}

std::string TeSocialEvento::Assinar(const std::string& XMLEvento, const std::string& NomeEvento) {
  TDFeSSL& ssl = Componente().SSL();
  // The writer's documents already declare UTF-8: they are signed without a copy.
  const bool declarado = XmlDeclaresUTF8(XMLEvento);
  const std::string comDeclaracao =
      declarado ? std::string() : PrependUTF8XmlDeclaration(XMLEvento);
  const std::string& texto = declarado ? XMLEvento : comDeclaracao;
  if (ssl.SSLCryptLib() != cryOpenSSL && ssl.SSLCryptLib() != cryWinCrypt)
    throw EVrexeSocialException(
        "Necessário DigestMethod Algorithm SHA256. use cryOpenSSL ou cryWinCrypt na "
        "propriedade SSLCryptLib.");
  if (ssl.SSLXmlSignLib() != xsXmlSec && ssl.SSLXmlSignLib() != xsLibXml2)
    throw EVrexeSocialException(
        "Necessário DigestMethod Algorithm SHA256. use xsXmlSec ou xsLibXml2 na "
        "propriedade SSLXmlSignLib.");

  FXMLAssinado = ssl.Assinar(texto, "eSocial", NomeEvento, "", "", "", "ID");
  // The signed text stays UTF-8 (it goes to the lot and the wire as signed); only the
  // standalone and the bare declarations are dropped. A declaration can only open the
  // text, so only its start is looked at.
  std::string_view assinado = FXMLAssinado;
  for (std::string_view declaracao :
       {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>", "<?xml version=\"1.0\"?>"})
    if (assinado.starts_with(declaracao)) assinado.remove_prefix(declaracao.size());
  return std::string(assinado);
}

void TeSocialEvento::Validar(TeSocialSchema Schema) {
  IComponenteeSocial& componente = Componente();
  const std::string nome =
      eSocialSchemaToText(Schema) + "-v" + VersaoeSocialToText(componente.VersaoDF());
  if (FXMLAssinado.empty())
    throw EVrexeSocialException("Evento não assinado: nada a validar com o schema " + nome);

  std::string erro;
  if (componente.SSL().Validar(FXMLAssinado, componente.PathSchemas() + nome + ".xsd", erro))
    return;

  // The writer's alerts usually say, in the user's terms, which field made the schema fail.
  FErroValidacao = "Falha na validação dos dados do evento: " + nome + "\r\n";
  for (const std::string& alerta : FGerador.ListaDeAlertas) FErroValidacao += alerta + "\r\n";
  FErroValidacaoCompleto = FErroValidacao + "\r\n" + erro;
  throw EVrexeSocialException(componente.ExibirErroSchema() ? FErroValidacaoCompleto
                                                            : FErroValidacao);
}

void TeSocialEvento::SetXML(const std::string& value) {
  if (XmlHasSignature(value)) {
    FXML = value;
    return;
  }
  // Text from outside: an unsigned event document, signed and checked here.
  bool ok = false;
  TTipoEvento tipo = XmlTextToTipoEvento(ok, value);
  if (!ok)
    throw EVrexeSocialException(
        "XML não reconhecido como evento do eSocial: nenhum elemento de evento com o "
        "atributo Id.");
  FXML = value;
  // Alerts of an earlier generation say nothing about this text.
  FGerador.ListaDeAlertas.clear();
  FXML = Assinar(value, TipoEventoToRootName(tipo));
  TLeitor leitor;
  leitor.Grupo = FXML;
  Id = leitor.rAtributo("Id=").AsString();
  tipo = XmlTextToTipoEvento(ok, FXML);
  Validar(TipoEventoToeSocialSchema(tipo));
}

namespace {

bool SemQuebras(const std::string& xml) {
  return std::memchr(xml.data(), '\n', xml.size()) == nullptr &&
         std::memchr(xml.data(), '\r', xml.size()) == nullptr;
}

// Hands `gravar` the event's file name and its text (TextoDoArquivoDoEvento), a text
// without line breaks as it is with its final CR LF asked for (written without a copy).
template <class Gravar>
void GravarEvento(const std::string& CaminhoArquivo, const std::string& xml, Gravar gravar) {
  const std::string nome = NomeDoArquivoDoEvento(CaminhoArquivo);
  if (SemQuebras(xml)) {
    gravar(nome, xml, !xml.empty());
    return;
  }
  gravar(nome, TextoDoArquivoDoEvento(xml), false);
}

}  // namespace

std::string NomeDoArquivoDoEvento(const std::string& CaminhoArquivo) {
  std::string nome = NormalizePathDelimiters(CaminhoArquivo);
  // The name's extension (from its last '.', unless the name starts there) becomes ".xml",
  // or ".xml" is added.
  const std::size_t barra = nome.rfind('/');
  const std::size_t inicio = barra == std::string::npos ? 0 : barra + 1;
  const std::string_view arquivo = std::string_view(nome).substr(inicio);
  if (arquivo.empty() || arquivo == "." || arquivo == "..") {
    std::filesystem::path caminho(nome);
    caminho.replace_extension(".xml");
    return caminho.string();
  }
  const std::size_t ponto = arquivo.rfind('.');
  if (ponto != std::string_view::npos && ponto > 0) nome.resize(inicio + ponto);
  nome += ".xml";
  return nome;
}

std::string TextoDoArquivoDoEvento(const std::string& xml) {
  if (SemQuebras(xml)) return xml.empty() ? std::string() : xml + "\r\n";
  std::string texto = ChangeLineBreaks(xml, "\r\n");
  if (!texto.empty() && (texto.size() < 2 || texto.compare(texto.size() - 2, 2, "\r\n") != 0))
    texto += "\r\n";
  return texto;
}

void TeSocialEvento::SaveToFile(const std::string& CaminhoArquivo) const {
  GravarEvento(CaminhoArquivo, FXML,
               [](const std::string& nome, const std::string& texto, bool quebra) {
                 WriteToFile(nome, texto, false, false, quebra);
               });
}

void TeSocialEvento::SaveToFile(const std::string& CaminhoArquivo, TFileBatch& lote) const {
  GravarEvento(CaminhoArquivo, FXML,
               [&](const std::string& nome, const std::string& texto, bool quebra) {
                 lote.Write(nome, texto, quebra);
               });
}
