#include "foundation/ssl/xml_signer_libxml2.h"

#include <libxml/c14n.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "foundation/ssl/base64.h"
#include "foundation/ssl/c14n_libxml2.h"
#include "foundation/ssl/libxml2_setup.h"
#include "foundation/ssl/openssl_util.h"
#include "foundation/ssl/schema_validator.h"
#include "foundation/ssl/xml_dsig_names.h"
#include "foundation/ssl/xml_plain_reader.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_text.h"

namespace {

const char kErroParse[] = "Erro: Falha ao interpretar o XML \"xmlParseDoc\"";

std::string SemPrefixo(const std::string& name) {
  auto colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

bool EhAssinatura(const xmlNode* node) {
  return libxml2::NomeLocal(node, "Signature") && node->ns && node->ns->href &&
         std::strcmp(reinterpret_cast<const char*>(node->ns->href), xmldsig::kNamespace) == 0;
}

xmlNode* UltimoFilhoElemento(xmlNode* node) {
  for (xmlNode* child = node ? node->last : nullptr; child; child = child->prev)
    if (child->type == XML_ELEMENT_NODE) return child;
  return nullptr;
}

// The existing signature of the document: looked for as the last child of the signed
// element's parent or among that parent's following siblings, then the same around the
// document element.
xmlNode* LocalizarAssinatura(xmlDoc* doc, const std::string& infElement) {
  xmlNode* root = xmlDocGetRootElement(doc);
  if (!root) return nullptr;
  xmlNode* ponto = root;
  if (!infElement.empty()) {
    xmlNode* elemento = libxml2::ProcurarElemento(root, SemPrefixo(infElement));
    if (!elemento) return nullptr;
    ponto = elemento->parent && elemento->parent->type == XML_ELEMENT_NODE ? elemento->parent
                                                                           : elemento;
  }
  for (xmlNode* base : {ponto, root}) {
    if (xmlNode* last = UltimoFilhoElemento(base); EhAssinatura(last)) return last;
    for (xmlNode* sibling = base->next; sibling; sibling = sibling->next)
      if (EhAssinatura(sibling)) return sibling;
  }
  return nullptr;
}

// Takes CR and LF out of every text, attribute value, comment and processing instruction.
void RemoverQuebras(xmlNode* node) {
  for (; node; node = node->next) {
    switch (node->type) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
      case XML_COMMENT_NODE:
      case XML_PI_NODE:
        if (node->content && std::strpbrk(reinterpret_cast<const char*>(node->content), "\r\n")) {
          std::string text = RemoveLineBreaks(reinterpret_cast<const char*>(node->content));
          xmlNodeSetContentLen(node, reinterpret_cast<const xmlChar*>(text.data()),
                               static_cast<int>(text.size()));
        }
        break;
      case XML_ELEMENT_NODE:
        for (xmlAttr* attr = node->properties; attr; attr = attr->next)
          RemoverQuebras(attr->children);
        RemoverQuebras(node->children);
        break;
      default:
        break;
    }
  }
}

// Whether a node of the text may hold CR or LF: only a raw one or a character reference
// puts them there (a document type, and with it any other entity, is refused).
bool PodeTerQuebras(std::string_view texto) {
  return std::memchr(texto.data(), '\n', texto.size()) != nullptr ||
         std::memchr(texto.data(), '\r', texto.size()) != nullptr ||
         texto.find("&#") != std::string_view::npos;
}

std::string Serializar(xmlDoc* doc, bool declaracao) {
  xmlBufferPtr buffer = xmlBufferCreate();
  int options = XML_SAVE_NO_EMPTY | (declaracao ? 0 : XML_SAVE_NO_DECL);
  xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", options);
  std::string result;
  if (save) {
    xmlSaveDoc(save, doc);
    xmlSaveClose(save);
    result.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                  static_cast<size_t>(xmlBufferLength(buffer)));
  }
  xmlBufferFree(buffer);
  return result;
}

// Appends the signed document's canonical text to `texto`; false when the plain shape
// does not hold. `raiz`, the whole document's canonical form before the signature
// became its last child (or empty), is reused up to its closing tag.
bool TextoAssinado(const xmlNode* root, std::string_view raiz, const xmlNode* signature,
                   std::string& texto) {
  const std::string fecho = "</" + std::string(reinterpret_cast<const char*>(root->name)) + ">";
  if (!raiz.empty() && signature == root->last && raiz.ends_with(fecho)) {
    const std::size_t antes = texto.size();
    texto += raiz.substr(0, raiz.size() - fecho.size());
    if (libxml2::CanonicalizarSimples(signature, texto, true, true)) {
      texto += fecho;
      return true;
    }
    texto.resize(antes);
  }
  return libxml2::CanonicalizarSimples(root, texto, true);
}

xmlNode* Filho(xmlNode* node, const char* localName) {
  for (xmlNode* child = node ? node->children : nullptr; child; child = child->next)
    if (libxml2::NomeLocal(child, localName)) return child;
  return nullptr;
}

// Canonicalisation method identifier to libxml2's mode; false when not supported.
bool ModoC14N(const std::string& algorithm, int& mode, bool& comentarios) {
  comentarios = false;
  if (algorithm == xmldsig::kC14N) {
    mode = XML_C14N_1_0;
  } else if (algorithm == xmldsig::kC14NWithComments) {
    mode = XML_C14N_1_0;
    comentarios = true;
  } else if (algorithm == xmldsig::kExcC14N) {
    mode = XML_C14N_EXCLUSIVE_1_0;
  } else if (algorithm == xmldsig::kExcC14NWithComments) {
    mode = XML_C14N_EXCLUSIVE_1_0;
    comentarios = true;
  } else {
    return false;
  }
  return true;
}

// The fragment after '#' of an algorithm identifier.
std::string Fragmento(const std::string& algorithm) {
  auto hash = algorithm.rfind('#');
  return hash == std::string::npos ? algorithm : algorithm.substr(hash + 1);
}

// The element carrying the identifier in an attribute named `idAttr` (or Id, ID, id).
xmlNode* ElementoComId(xmlNode* node, const std::string& id, const std::string& idAttr) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    for (const char* name : {idAttr.c_str(), "Id", "ID", "id"}) {
      bool found = false;
      if (*name && libxml2::Atributo(node, name, &found) == id && found) return node;
    }
    if (xmlNode* inner = ElementoComId(node->children, id, idAttr)) return inner;
  }
  return nullptr;
}

// The first identifier (an `idAttr`, Id, ID or id attribute value) that two elements
// carry, or "": a reference to it could name either element, so what was signed and what
// is read could differ.
std::string IdRepetido(xmlNode* root, const std::string& idAttr) {
  std::set<std::string> vistos;
  for (xmlNode* node = root; node;) {
    if (node->type == XML_ELEMENT_NODE) {
      for (xmlAttr* attr = node->properties; attr; attr = attr->next) {
        const char* nome = reinterpret_cast<const char*>(attr->name);
        if (attr->ns || !(idAttr == nome || !std::strcmp(nome, "Id") || !std::strcmp(nome, "ID") ||
                          !std::strcmp(nome, "id")))
          continue;
        std::string valor = libxml2::Conteudo(reinterpret_cast<xmlNode*>(attr));
        if (!vistos.insert(valor).second) return valor;
      }
      if (node->children) {
        node = node->children;
        continue;
      }
    }
    while (node && node != root && !node->next) node = node->parent;
    if (!node || node == root) break;
    node = node->next;
  }
  return {};
}

// The certificates of the signature's KeyInfo, in document order (Base64 content).
std::vector<std::string> CertificadosDoKeyInfo(xmlNode* keyInfo) {
  std::vector<std::string> certificados;
  for (xmlNode* data = keyInfo ? keyInfo->children : nullptr; data; data = data->next) {
    if (!libxml2::NomeLocal(data, "X509Data")) continue;
    for (xmlNode* c = data->children; c; c = c->next)
      if (libxml2::NomeLocal(c, "X509Certificate"))
        certificados.push_back(TrimText(libxml2::Conteudo(c)));
  }
  return certificados;
}

// Checks the signer's certificate (the first one) against the authorities of
// `arquivoCA`, with the others as intermediates; false with the reason in `erro`.
bool SignatarioConfiavel(const std::vector<std::string>& certificados, const std::string& arquivoCA,
                         std::string& erro) {
  std::vector<openssl::X509Ptr> lidos;
  for (const std::string& base64 : certificados) {
    std::string der;
    openssl::X509Ptr cert = Base64Decode(base64, der) ? openssl::LerDER(der) : nullptr;
    if (!cert) {
      erro = "certificado ilegível em <X509Certificate>";
      return false;
    }
    lidos.push_back(std::move(cert));
  }
  if (lidos.empty()) {
    erro = "nenhum certificado em <X509Data>";
    return false;
  }
  // The stack only borrows the certificates `lidos` owns.
  struct SoAPilha {
    void operator()(STACK_OF(X509) * p) const { sk_X509_free(p); }
  };
  std::unique_ptr<STACK_OF(X509), SoAPilha> intermediarios(sk_X509_new_null());
  for (std::size_t i = 1; i < lidos.size(); ++i) sk_X509_push(intermediarios.get(), lidos[i].get());
  return openssl::VerificarCadeia(lidos.front().get(), intermediarios.get(), arquivoCA, erro);
}

// The elements of a signature the verification reads.
struct TPartesAssinatura {
  xmlNode* signedInfo = nullptr;
  xmlNode* reference = nullptr;
  xmlNode* c14nMethod = nullptr;
  xmlNode* signatureMethod = nullptr;
  xmlNode* digestMethod = nullptr;
  xmlNode* digestValue = nullptr;
  xmlNode* signatureValue = nullptr;
};

bool LerPartes(xmlNode* signature, TPartesAssinatura& p, std::string& MsgErro) {
  p.signedInfo = Filho(signature, "SignedInfo");
  p.reference = Filho(p.signedInfo, "Reference");
  p.c14nMethod = Filho(p.signedInfo, "CanonicalizationMethod");
  p.signatureMethod = Filho(p.signedInfo, "SignatureMethod");
  p.digestMethod = Filho(p.reference, "DigestMethod");
  p.digestValue = Filho(p.reference, "DigestValue");
  p.signatureValue = Filho(signature, "SignatureValue");
  if (!p.reference || !p.c14nMethod || !p.signatureMethod || !p.digestMethod || !p.digestValue ||
      !p.signatureValue) {
    MsgErro = "Erro: Assinatura incompleta";
    return false;
  }
  // One reference only: a second one would go unchecked.
  for (xmlNode* n = p.reference->next; n; n = n->next)
    if (libxml2::NomeLocal(n, "Reference")) {
      MsgErro = "Erro: Assinatura com mais de uma referência não suportada";
      return false;
    }
  return true;
}

// The reference's digest over the canonical form of the element it names,
// with enveloped-signature and canonicalisation transforms only.
bool ConfereReferencia(TDFeSSL& ssl, xmlDoc* doc, xmlNode* root, xmlNode* signature,
                       const TPartesAssinatura& p, const std::string& infElement,
                       const std::string& IdAttr, std::string& MsgErro) {
  int mode = XML_C14N_1_0;
  bool comentarios = false;
  for (xmlNode* t = Filho(Filho(p.reference, "Transforms"), "Transform"); t; t = t->next) {
    if (t->type != XML_ELEMENT_NODE) continue;
    std::string algorithm = libxml2::Atributo(t, "Algorithm");
    if (algorithm == xmldsig::kEnvelopedSignature) continue;
    if (!ModoC14N(algorithm, mode, comentarios)) {
      MsgErro = "Transformação não suportada: " + algorithm;
      return false;
    }
  }
  std::string uri = libxml2::Atributo(p.reference, "URI");
  xmlNode* apice = nullptr;
  if (!uri.empty()) {
    if (uri[0] != '#' ||
        !(apice = ElementoComId(root, uri.substr(1), IdAttr.empty() ? "Id" : IdAttr))) {
      MsgErro = "Erro: Elemento da referência \"" + uri + "\" não encontrado";
      return false;
    }
  }
  // A same-document reference never carries comments.
  std::string canonico = libxml2::Canonicalizar(doc, apice, signature, mode, false);
  TSSLDgst referenceDigest = TDFeSSLXmlSignClass::DigestDoFragmento(
      Fragmento(libxml2::Atributo(p.digestMethod, "Algorithm")));
  std::string esperado;
  if (!Base64Decode(libxml2::Conteudo(p.digestValue), esperado) ||
      ssl.CalcHash(canonico, referenceDigest, outBinary, false) != esperado) {
    MsgErro = "DigestValue não confere. Conteúdo de \"" + infElement + "\" foi alterado";
    return false;
  }
  return true;
}

// The signature value over the canonical SignedInfo, with the public key of
// the first certificate of KeyInfo (all of them are returned for the chain).
bool ConfereValorAssinatura(TDFeSSL& ssl, xmlDoc* doc, xmlNode* signature,
                            const TPartesAssinatura& p, std::vector<std::string>& certificados,
                            std::string& MsgErro) {
  certificados = CertificadosDoKeyInfo(Filho(signature, "KeyInfo"));
  if (certificados.empty()) {
    MsgErro = "Erro ao ler <X509Data> da Assinatura";
    return false;
  }
  if (!ssl.CarregarCertificadoPublico(certificados.front())) {
    MsgErro = "Erro obter a Chave Publica de <X509Certificate>";
    return false;
  }
  int siMode;
  bool siComentarios;
  if (!ModoC14N(libxml2::Atributo(p.c14nMethod, "Algorithm"), siMode, siComentarios)) {
    MsgErro = "Transformação não suportada: " + libxml2::Atributo(p.c14nMethod, "Algorithm");
    return false;
  }
  std::string signedInfoC14N =
      libxml2::Canonicalizar(doc, p.signedInfo, nullptr, siMode, siComentarios);
  std::string metodo = Fragmento(libxml2::Atributo(p.signatureMethod, "Algorithm"));
  if (!metodo.starts_with("rsa-")) {
    MsgErro = "Digest Algorithm, \"" + metodo + "\" não suportado";
    return false;
  }
  TSSLDgst signatureDigest = TDFeSSLXmlSignClass::DigestDoFragmento(metodo);
  std::string valor;
  if (!Base64Decode(libxml2::Conteudo(p.signatureValue), valor) || valor.empty() ||
      !ssl.ValidarHash(signedInfoC14N, signatureDigest, valor, true)) {
    MsgErro = "SignatureValue não confere. Assinatura inválida";
    return false;
  }
  return true;
}

}  // namespace

void TDFeSSLXmlSignLibXml2::AjustarNomeENamespace(std::string& SignatureNode,
                                                  std::string& NameSpace) const {
  SignatureNode = "Signature";
  NameSpace = xmldsig::kNamespace;
}

std::string TDFeSSLXmlSignLibXml2::Assinar(const std::string& ConteudoXML, const std::string&,
                                           const std::string& infElement,
                                           const std::string& SignatureNode, const std::string&,
                                           const std::string& IdSignature,
                                           const std::string& IdAttr) {
  std::string nodeName = SignatureNode, nameSpace;
  AjustarNomeENamespace(nodeName, nameSpace);
  bool declaraUTF8 = XmlDeclaresUTF8(ConteudoXML);
  const char* atributoId = IdAttr.empty() ? "Id" : IdAttr.c_str();
  std::string texto;
  if (declaraUTF8 && !PodeTerQuebras(ConteudoXML) &&
      AssinarSemArvore(ConteudoXML, SemPrefixo(infElement), atributoId, IdSignature, texto)) {
    FUltimoAssinado = texto;
    FUltimoDoc.reset();
    return texto;
  }
  FUltimaLeitura.Limpar();

  // What this system's writer produces is read into a tree without the general parser,
  // which also tells whether the text is already in canonical form.
  const std::string semDeclaracao =
      declaraUTF8 ? std::string()
                  : std::string(kUTF8XmlDeclaration) + RemoveXmlDeclaration(ConteudoXML);
  const std::string& lido = declaraUTF8 ? ConteudoXML : semDeclaracao;
  bool textoCanonico = false;
  libxml2::DocPtr doc = libxml2::LerXmlRapido(lido, &textoCanonico);
  xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (!root) throw EVrexDFeException(kErroParse);

  if (PodeTerQuebras(ConteudoXML)) {
    RemoverQuebras(doc->children);
    textoCanonico = false;
  }

  if (xmlNode* anterior = LocalizarAssinatura(doc.get(), infElement)) {
    xmlUnlinkNode(anterior);
    xmlFreeNode(anterior);
    textoCanonico = false;
  }

  // The reference names the signed element by its own identifier attribute, if it has one.
  std::string local = SemPrefixo(infElement);
  xmlNode* assinado = local.empty() ? root : libxml2::ProcurarElemento(root, local);
  std::string uri = assinado ? libxml2::Atributo(assinado, atributoId) : "";

  xmlNode* apice = uri.empty() ? root : assinado;
  std::string canonico;
  canonico.reserve(ConteudoXML.size() + 64);
  bool semComentarios = true;
  if (apice == root && textoCanonico)  // the text read, after its declaration
    canonico.assign(lido, kUTF8XmlDeclaration.size());
  else
    semComentarios = libxml2::CanonicalizarSimples(apice, canonico, true);
  if (!semComentarios && !libxml2::CanonicalizarSimples(apice, canonico))
    canonico = libxml2::Canonicalizar(doc.get(), uri.empty() ? nullptr : assinado, nullptr,
                                      XML_C14N_1_0, false);
  if (canonico.empty()) throw EVrexDFeException("Erro ao aplicar transformação C14N");

  // The document's plain shape is written as its canonical form (what the digest covers);
  // anything else by the serialiser, whose own breaks between top-level nodes go.
  // Refuses a digest that has no XML Signature name before anything is hashed.
  std::string modelo = AssinaturaXml(uri, true, IdSignature, FpDFeSSL.SSLDgst());
  xmlNode* signature = xmlDocCopyNode(Modelo(modelo), doc.get(), 1);
  if (!signature || !xmlAddChild(root, signature)) throw EVrexDFeException(kErroParse);
  texto.assign(declaraUTF8 ? kUTF8XmlDeclaration : std::string_view());
  if (!Assinatura(doc.get(), root, signature, canonico, apice == root && semComentarios, texto,
                  nullptr)) {
    texto = Serializar(doc.get(), declaraUTF8);
    std::erase_if(texto, [](char c) { return c == '\r' || c == '\n'; });
  }
  // The tree is the signed text's: its validation, next, needs no parse.
  FUltimoAssinado = texto;
  FUltimoDoc = std::move(doc);
  return texto;
}

namespace {

// What signing needs to know of a text in the plain shape, read without a tree: the root's
// name and namespace, whether the element to sign (the first one named `local`, or the root)
// has an identifier the reference would name, and whether any element is named Signature
// (one the tree would look for and replace). What it reads is kept in `gravada` as well.
class Sondagem final : public libxml2::TLeituraSimples {
 public:
  Sondagem(std::string_view local, const char* atributoId, libxml2::TLeituraGravada& gravada)
      : local_(local), atributoId_(atributoId), gravada_(gravada) {}

  bool Inicio(const xmlChar* nome, const xmlChar* ns, bool declara,
              std::span<const libxml2::TAtributoSimples> atributos) override {
    const char* n = reinterpret_cast<const char*>(nome);
    const bool raiz = !raiz_;
    if (raiz) {
      raiz_ = nome;
      nsRaiz_ = ns;
    }
    if (std::strcmp(n, "Signature") == 0) assinatura_ = true;
    if (!achado_ && (local_.empty() ? raiz : local_ == n)) {
      achado_ = true;
      for (const libxml2::TAtributoSimples& a : atributos)
        if (std::strcmp(reinterpret_cast<const char*>(a.nome), atributoId_) == 0 &&
            !a.valor.empty())
          identificado_ = true;
    }
    return gravada_.Inicio(nome, ns, declara, atributos);
  }
  bool Texto(std::string_view texto) override { return gravada_.Texto(texto); }
  bool Fim(const xmlChar* nome, const xmlChar* ns) override { return gravada_.Fim(nome, ns); }

  // The whole document is what the reference names, and no signature is there to replace.
  bool DocumentoInteiro() const { return !identificado_ && !assinatura_; }
  const xmlChar* Raiz() const { return raiz_; }
  const xmlChar* NsRaiz() const { return nsRaiz_; }

 private:
  std::string_view local_;
  const char* atributoId_;
  libxml2::TLeituraGravada& gravada_;
  const xmlChar* raiz_ = nullptr;
  const xmlChar* nsRaiz_ = nullptr;
  bool achado_ = false, identificado_ = false, assinatura_ = false;
};

// Hands `no` (an element) and everything in it to `leitura` as reading its canonical text
// would, under a parent whose default namespace is `nsAcima`: its namespace declared where
// it differs from the parent's, its attributes in name order, its texts, no empty one.
// False, with what was handed on to be dropped, for what that reading would not take as
// plain (another kind of node, an attribute or element outside every namespace under one).
bool RepassarNo(const xmlNode* no, const xmlChar* nsAcima, libxml2::TLeituraSimples& leitura) {
  const xmlChar* ns = no->ns ? no->ns->href : nullptr;
  if (!ns && nsAcima) return false;  // its text would declare an empty namespace
  if (no->ns && no->ns->prefix) return false;
  std::vector<libxml2::TAtributoSimples> atributos;
  for (const xmlAttr* a = no->properties; a; a = a->next) {
    if (a->ns || !a->children || a->children->type != XML_TEXT_NODE || a->children->next)
      return false;
    const auto* valor = reinterpret_cast<const char*>(a->children->content);
    atributos.push_back({a->name, valor ? std::string_view(valor) : std::string_view()});
  }
  std::sort(atributos.begin(), atributos.end(), [](const auto& x, const auto& y) {
    return std::strcmp(reinterpret_cast<const char*>(x.nome),
                       reinterpret_cast<const char*>(y.nome)) < 0;
  });
  if (!leitura.Inicio(no->name, ns, !xmlStrEqual(ns, nsAcima), atributos)) return false;
  for (const xmlNode* filho = no->children; filho; filho = filho->next) {
    if (filho->type == XML_ELEMENT_NODE) {
      if (!RepassarNo(filho, ns, leitura)) return false;
    } else if (filho->type == XML_TEXT_NODE) {
      const auto* texto = reinterpret_cast<const char*>(filho->content);
      if (texto && *texto && !leitura.Texto(texto)) return false;
    } else {
      return false;
    }
  }
  return leitura.Fim(no->name, ns);
}

}  // namespace

bool TDFeSSLXmlSignLibXml2::AssinarSemArvore(const std::string& ConteudoXML,
                                             const std::string& local, const char* atributoId,
                                             const std::string& IdSignature, std::string& texto) {
  FUltimaLeitura.Limpar();
  Sondagem sonda(local, atributoId, FUltimaLeitura);
  bool canonico = false;
  if (!libxml2::PercorrerXmlSimples(ConteudoXML, sonda, &canonico) || !canonico ||
      !sonda.DocumentoInteiro()) {
    FUltimaLeitura.Limpar();
    return false;
  }
  // The signature is made under a bare copy of the root, in a document of its own: its
  // canonical form there is the one it has as the root's last child (only the default
  // namespace passes down to it). The document is kept for the next text with the same
  // root and signature template: only the signature's values change.
  const xmlChar* nome = sonda.Raiz();
  const xmlChar* ns = sonda.NsRaiz();
  std::string modelo = AssinaturaXml("", true, IdSignature, FpDFeSSL.SSLDgst());
  xmlNode* root = FAssinaturaDoc ? xmlDocGetRootElement(FAssinaturaDoc.get()) : nullptr;
  if (!root || modelo != FAssinaturaModelo || !xmlStrEqual(root->name, nome) ||
      !xmlStrEqual(root->ns ? root->ns->href : nullptr, ns)) {
    FAssinaturaDoc.reset();
    FAssinaturaModelo.clear();
    FAssinaturaCertificado.clear();
    libxml2::DocPtr doc(xmlNewDoc(BAD_CAST "1.0"));
    root = doc ? xmlNewDocNode(doc.get(), nullptr, nome, nullptr) : nullptr;
    if (!root) throw EVrexDFeException(kErroParse);
    xmlDocSetRootElement(doc.get(), root);
    if (ns && !(root->ns = xmlNewNs(root, ns, nullptr))) throw EVrexDFeException(kErroParse);
    xmlNode* signature = xmlDocCopyNode(Modelo(modelo), doc.get(), 1);
    if (!signature || !xmlAddChild(root, signature)) throw EVrexDFeException(kErroParse);
    FAssinaturaDoc = std::move(doc);
    FAssinaturaModelo = std::move(modelo);
  }
  const std::string conteudo(ConteudoXML, kUTF8XmlDeclaration.size());
  texto.assign(kUTF8XmlDeclaration);
  if (Assinatura(FAssinaturaDoc.get(), root, root->last, conteudo, true, texto,
                 &FAssinaturaCertificado))
    return true;
  FUltimaLeitura.Limpar();
  return false;
}

bool TDFeSSLXmlSignLibXml2::Assinatura(xmlDoc* doc, xmlNode* root, xmlNode* signature,
                                       const std::string& canonico, bool canonicoDaRaiz,
                                       std::string& texto, std::string* certificadoPosto) {
  xmlNode* digestValue = libxml2::ProcurarElemento(signature, "DigestValue");
  if (!digestValue) throw EVrexDFeException("Node DigestValue não encontrado");
  std::string digest = FpDFeSSL.CalcHash(canonico, FpDFeSSL.SSLDgst(), outBase64, false);
  xmlNodeSetContent(digestValue, reinterpret_cast<const xmlChar*>(digest.c_str()));

  xmlNode* signedInfo = libxml2::ProcurarElemento(signature, "SignedInfo");
  std::string signedInfoC14N;
  if (signedInfo && !libxml2::CanonicalizarSimples(signedInfo, signedInfoC14N))
    signedInfoC14N = libxml2::CanonicalizarSubarvore(doc, signedInfo);
  if (signedInfoC14N.empty()) throw EVrexDFeException("Erro ao aplicar transformação C14N");
  xmlNode* signatureValue = libxml2::ProcurarElemento(signature, "SignatureValue");
  if (!signatureValue) throw EVrexDFeException("Node SignatureValue não encontrado");
  std::string valor = FpDFeSSL.CalcHash(signedInfoC14N, FpDFeSSL.SSLDgst(), outBase64, true);
  xmlNodeSetContent(signatureValue, reinterpret_cast<const xmlChar*>(valor.c_str()));

  xmlNode* certificate = libxml2::ProcurarElemento(signature, "X509Certificate");
  if (!certificate) throw EVrexDFeException("X509Certificate não encontrado");
  std::string der = FpDFeSSL.DadosCertificado().DERBase64;
  if (!certificadoPosto || *certificadoPosto != der) {
    xmlNodeSetContent(certificate, reinterpret_cast<const xmlChar*>(der.c_str()));
    if (certificadoPosto) *certificadoPosto = std::move(der);
  }

  texto.reserve(texto.size() + canonico.size() + 4096);
  return TextoAssinado(root, canonicoDaRaiz ? canonico : "", signature, texto);
}

xmlNode* TDFeSSLXmlSignLibXml2::Modelo(const std::string& modelo) {
  if (!FModeloDoc || modelo != FModelo) {
    FModeloDoc = libxml2::LerXml("<a>" + modelo + "</a>");
    FModelo = modelo;
  }
  xmlNode* root = FModeloDoc ? xmlDocGetRootElement(FModeloDoc.get()) : nullptr;
  if (!root || !root->children) {
    FModeloDoc.reset();
    throw EVrexDFeException(kErroParse);
  }
  return root->children;
}

bool TDFeSSLXmlSignLibXml2::Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
                                    std::string& MsgErro) {
  MsgErro.clear();
  libxml2::DocPtr doc;
  if (!FUltimoAssinado.empty() && ConteudoXML == FUltimoAssinado) {
    FUltimoAssinado.clear();
    doc = std::move(FUltimoDoc);
    // Signed without a tree: the validator is handed what signing read, the root's end
    // apart, then the signature's nodes and the root's end.
    const xmlNode* root = FAssinaturaDoc ? xmlDocGetRootElement(FAssinaturaDoc.get()) : nullptr;
    const std::size_t n = FUltimaLeitura.Count();
    bool lido = false;
    if (!doc && root && root->last && n > 0) {
      const xmlChar* ns = root->ns ? root->ns->href : nullptr;
      const bool valido = schemas::ValidarLeituraSimples(
          [&](libxml2::TLeituraSimples& leitura) {
            return FUltimaLeitura.Repassar(leitura, 0, n - 1) &&
                   RepassarNo(root->last, ns, leitura) &&
                   FUltimaLeitura.Repassar(leitura, n - 1, n);
          },
          ArqSchema, MsgErro, lido);
      if (lido) return valido;
    }
  }
  if (!doc) {
    // A document in the plain shape (an event, a lot as this system assembles it, with
    // no declaration) is validated as it is read, without its tree.
    const bool declarado = ConteudoXML.starts_with(kUTF8XmlDeclaration);
    bool lido = false;
    const bool valido = schemas::ValidarLeituraSimples(
        [&](libxml2::TLeituraSimples& leitura) {
          return declarado ? libxml2::PercorrerXmlSimples(ConteudoXML, leitura)
                           : libxml2::PercorrerXmlSimplesSemDeclaracao(ConteudoXML, leitura);
        },
        ArqSchema, MsgErro, lido);
    if (lido) return valido;
  }
  if (!doc) doc = libxml2::LerXml(ConteudoXML);
  if (!doc || !xmlDocGetRootElement(doc.get())) {
    MsgErro = kErroParse;
    return false;
  }
  return schemas::ValidarDocumento(doc.get(), ArqSchema, MsgErro);
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const std::string& ConteudoXML,
                                                std::string& MsgErro, const std::string& infElement,
                                                const std::string& SignatureNode,
                                                const std::string&, const std::string&,
                                                const std::string& IdAttr) {
  struct Descarregar {
    TDFeSSL& ssl;
    ~Descarregar() { ssl.DescarregarCertificado(); }
  } descarregar{FpDFeSSL};

  std::string nodeName = SignatureNode, nameSpace;
  AjustarNomeENamespace(nodeName, nameSpace);
  MsgErro.clear();
  libxml2::DocPtr doc = libxml2::LerXml(ConteudoXML);
  if (!doc) {
    MsgErro = kErroParse;
    return false;
  }
  xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root) {
    MsgErro = "Erro: Falha ao localizar o nó Raiz";
    return false;
  }
  xmlNode* signature = LocalizarAssinatura(doc.get(), infElement);
  if (!signature) {
    MsgErro = "Erro: Falha ao localizar o nó de Assinatura";
    return false;
  }
  if (std::string repetido = IdRepetido(root, IdAttr); !repetido.empty()) {
    MsgErro = "Erro: Identificador \"" + repetido + "\" repetido no documento";
    return false;
  }

  try {
    TPartesAssinatura partes;
    std::vector<std::string> certificados;
    if (!LerPartes(signature, partes, MsgErro) ||
        !ConfereReferencia(FpDFeSSL, doc.get(), root, signature, partes, infElement, IdAttr,
                           MsgErro) ||
        !ConfereValorAssinatura(FpDFeSSL, doc.get(), signature, partes, certificados, MsgErro))
      return false;

    TAssinaturaVerificada& relato = FpDFeSSL.AssinaturaVerificada();
    relato.Assinante = FpDFeSSL.DadosCertificado();
    const std::string& arquivoCA = FpDFeSSL.ArquivoCA();
    if (arquivoCA.empty()) {
      relato.Aviso = MsgErro =
          "Assinatura conferida, mas o certificado do assinante (" +
          relato.Assinante.SubjectName() +
          ") não foi verificado: nenhuma autoridade certificadora (ArquivoCA) foi informada.";
      return true;
    }
    std::string erro;
    if (!SignatarioConfiavel(certificados, arquivoCA, erro)) {
      MsgErro = "Certificado do assinante (" + relato.Assinante.SubjectName() +
                ") não reconhecido pelas autoridades de ArquivoCA: " + erro;
      return false;
    }
    relato.CadeiaVerificada = true;
    return true;
  } catch (const std::exception& e) {
    MsgErro = e.what();
    return false;
  }
}
