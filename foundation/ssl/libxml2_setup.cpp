#include "foundation/ssl/libxml2_setup.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <malloc.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace libxml2 {

namespace {

thread_local int gSchemaFiles = 0;
xmlExternalEntityLoader gDefaultLoader = nullptr;

bool IsNetwork(const char* url) {
  if (!url) return false;
  const char* scheme = std::strstr(url, "://");
  return scheme && std::strncmp(url, "file://", 7) != 0;
}

xmlParserInputPtr Loader(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  if (gSchemaFiles > 0 && !IsNetwork(url) && gDefaultLoader) return gDefaultLoader(url, id, ctxt);
  // Anything else a document asks to load (external entities, DTDs, network) is refused.
  return nullptr;
}

// An address-sanitized build sees every block freed: libxml2 keeps the C library's functions.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizado = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizado = true;
#else
constexpr bool kSanitizado = false;
#endif
#else
constexpr bool kSanitizado = false;
#endif

// The small blocks libxml2 frees, kept by the thread for its next allocations: a document's
// nodes and a validation's records are hundreds of blocks of a few sizes, freed together and
// asked for again by the next document, which the C library's allocator serves slowly once
// its own per-size lists are full. Every block is the C library's (malloc), so a block that
// crossed threads, or was allocated before this was set, is taken back as any other; a
// thread keeps at most kLimitePorClasse bytes of each size, and gives them back when it ends.
class Reserva {
 public:
  void* Pegar(std::size_t n) {
    const std::size_t classe = (n + kPasso - 1) / kPasso;  // serves up to classe * kPasso
    if (classe == 0 || classe > kClasses) return std::malloc(n);
    if (Livre* livre = livres_[classe - 1]) {
      livres_[classe - 1] = livre->proximo;
      --guardados_[classe - 1];
      return livre;
    }
    return std::malloc(classe * kPasso);
  }

  void Devolver(void* p) {
    if (!p) return;
    // The largest class the block can serve; a larger block is not kept.
    const std::size_t classe = malloc_usable_size(p) / kPasso;
    if (classe == 0 || classe > kClasses || encerrada_ ||
        (guardados_[classe - 1] + 1) * classe * kPasso > kLimitePorClasse) {
      std::free(p);
      return;
    }
    if (!registrada_) Registrar();
    auto* livre = static_cast<Livre*>(p);
    livre->proximo = livres_[classe - 1];
    livres_[classe - 1] = livre;
    ++guardados_[classe - 1];
  }

  void Encerrar() {
    encerrada_ = true;
    for (Livre*& lista : livres_)
      while (Livre* livre = lista) {
        lista = livre->proximo;
        std::free(livre);
      }
  }

 private:
  static constexpr std::size_t kPasso = 16, kClasses = 16;  // blocks of up to 256 bytes
  static constexpr std::size_t kLimitePorClasse = 128 * 1024;
  struct Livre {
    Livre* proximo;
  };
  void Registrar();

  Livre* livres_[kClasses] = {};
  std::size_t guardados_[kClasses] = {};  // blocks in each list
  bool registrada_ = false, encerrada_ = false;
};

// Trivially destroyed, so usable until the thread's very end; the guard, made with the
// first block kept, empties it when the thread's objects are destroyed (what frees blocks
// after that goes straight to the C library).
thread_local Reserva tReserva;
struct EncerrarReserva {
  ~EncerrarReserva() { tReserva.Encerrar(); }
};

void Reserva::Registrar() {
  thread_local EncerrarReserva guarda;
  static_cast<void>(&guarda);
  registrada_ = true;
}

void* Alocar(std::size_t n) {
  return tReserva.Pegar(n);
}
void Liberar(void* p) {
  tReserva.Devolver(p);
}
void* Realocar(void* p, std::size_t n) {
  return std::realloc(p, n);
}
char* Duplicar(const char* texto) {
  const std::size_t n = std::strlen(texto) + 1;
  auto* copia = static_cast<char*>(Alocar(n));
  if (copia) std::memcpy(copia, texto, n);
  return copia;
}

}  // namespace

void Garantir() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!kSanitizado) xmlGcMemSetup(Liberar, Alocar, Alocar, Realocar, Duplicar);
    xmlInitParser();
    gDefaultLoader = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(Loader);
  });
}

DocPtr LerXml(const std::string& text) {
  Garantir();
  // Short texts stored inside their nodes: fewer allocations for the many small fields.
  constexpr int kOptions = XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOERROR |
                           XML_PARSE_NOWARNING | XML_PARSE_COMPACT;
  // The thread's parser is used again, with its dictionary of names (documents keep a
  // reference to it); a dictionary grown past the names of ordinary documents is dropped.
  struct CtxtFree {
    void operator()(xmlParserCtxt* p) const { xmlFreeParserCtxt(p); }
  };
  thread_local std::unique_ptr<xmlParserCtxt, CtxtFree> parser;
  constexpr int kNomesNoDicionario = 20000;
  if (parser && parser->dict && xmlDictSize(parser->dict) > kNomesNoDicionario) parser.reset();
  if (!parser) parser.reset(xmlNewParserCtxt());
  if (!parser || text.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  DocPtr doc(xmlCtxtReadMemory(parser.get(), text.data(), static_cast<int>(text.size()), nullptr,
                               nullptr, kOptions));
  // A document type declaration is refused as a whole: external parts would be lost
  // silently (they are never loaded), and internal entities or declarations would let
  // what the plain-text readers see differ from what is signed and validated.
  if (doc && (doc->intSubset || doc->extSubset)) doc.reset();
  return doc;
}

SchemaFilesAllowed::SchemaFilesAllowed() {
  ++gSchemaFiles;
}
SchemaFilesAllowed::~SchemaFilesAllowed() {
  --gSchemaFiles;
}

bool NomeLocal(const xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && node->name &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

xmlNode* ProcurarElemento(xmlNode* start, const std::string& localName) {
  for (xmlNode* node = start; node;) {
    if (NomeLocal(node, localName.c_str())) return node;
    // Depth-first walk bounded by `start`'s subtree.
    if (node->children && node->type == XML_ELEMENT_NODE) {
      node = node->children;
      continue;
    }
    while (node && node != start && !node->next) node = node->parent;
    if (!node || node == start) break;
    node = node->next;
  }
  return nullptr;
}

std::string Conteudo(const xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

std::string Atributo(const xmlNode* node, const char* name, bool* found) {
  if (found) *found = false;
  if (!node || node->type != XML_ELEMENT_NODE) return {};
  for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
    if (attr->ns || std::strcmp(reinterpret_cast<const char*>(attr->name), name) != 0) continue;
    if (found) *found = true;
    return Conteudo(reinterpret_cast<const xmlNode*>(attr));
  }
  return {};
}

}  // namespace libxml2
