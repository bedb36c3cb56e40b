#include "foundation/ssl/schema_validator.h"

#include <libxml/dict.h>
#include <libxml/globals.h>
#include <libxml/hash.h>
#include <libxml/schemasInternals.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <cstdint>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "foundation/ssl/libxml2_setup.h"
#include "foundation/ssl/xml_plain_reader.h"

namespace schemas {

namespace {

namespace fs = std::filesystem;

struct SchemaFree {
  void operator()(xmlSchema* schema) const { xmlSchemaFree(schema); }
};

struct ValidCtxtFree {
  void operator()(xmlSchemaValidCtxt* ctxt) const { xmlSchemaFreeValidCtxt(ctxt); }
};

struct Compilado {
  std::shared_ptr<xmlSchema> schema;
  std::int64_t segundos = 0, nanossegundos = 0;  // last modified
  std::int64_t tamanho = 0;
  std::int64_t vistoEm = 0;  // when its file was last looked at (Agora)
  bool estavel = false;      // then unchanged for kEstavel at least
};

// A compiled schema whose file had not changed for kEstavel when it was last looked at is
// used without looking again for kRevisao; one changed more recently (or dated ahead of the
// clock) is looked at on every use, so a file just written is never taken for its old self.
constexpr std::int64_t kEstavel = 2'000'000'000;  // ns
constexpr std::int64_t kRevisao = 1'000'000'000;  // ns

// The wall clock as the file system dates files (its coarse tick: no system call), in ns.
std::int64_t Agora() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// One slot per schema path; its mutex is held while the schema compiles, so a schema is
// compiled once even when many threads ask for it together.
struct Slot {
  std::mutex lock;
  Compilado atual;
};

std::mutex gMapLock;
std::map<std::string, std::shared_ptr<Slot>> gSlots;
// Bumped by LimparCache: a thread's remembered slot from before it is not used again.
std::atomic<unsigned> gGeracao{0};

void Ignorar(void*, xmlErrorPtr) {}

struct UltimoErro {
  bool presente = false;
  int codigo = 0;
  std::string mensagem;
};

void GuardarErro(void* data, xmlErrorPtr error) {
  auto* ultimo = static_cast<UltimoErro*>(data);
  if (!error) return;
  ultimo->presente = true;
  ultimo->codigo = error->code;
  ultimo->mensagem = error->message ? error->message : "";
}

// The slot of a schema path: the thread's last one when the same absolute path comes again
// (a lot's events are validated one after another against one schema), else the map's. A
// relative path is looked up each time: the current folder may have changed.
std::shared_ptr<Slot> SlotDe(const std::string& path) {
  thread_local std::string ultimoCaminho;
  thread_local std::shared_ptr<Slot> ultimoSlot;
  thread_local unsigned ultimaGeracao = 0;
  const unsigned geracao = gGeracao.load(std::memory_order_acquire);
  const bool absoluto = !path.empty() && path.front() == '/';
  if (absoluto && ultimoSlot && ultimaGeracao == geracao && ultimoCaminho == path)
    return ultimoSlot;
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  std::string key = ec ? path : absolute.lexically_normal().string();
  std::lock_guard<std::mutex> lock(gMapLock);
  auto& entry = gSlots[key];
  if (!entry) entry = std::make_shared<Slot>();
  ultimoCaminho = path;
  ultimoSlot = entry;
  ultimaGeracao = geracao;
  return entry;
}

// The compiled schema, or none with MsgErro set.
std::shared_ptr<xmlSchema> Obter(const std::string& path, std::string& MsgErro) {
  std::shared_ptr<Slot> slot = SlotDe(path);
  std::lock_guard<std::mutex> lock(slot->lock);
  Compilado& atual = slot->atual;
  const std::int64_t agora = Agora();
  if (atual.schema && atual.estavel && agora >= atual.vistoEm && agora - atual.vistoEm < kRevisao)
    return atual.schema;

  // One look at the file says whether the compiled copy is still its own.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) st = {};
  const std::int64_t segundos = st.st_mtim.tv_sec, nanossegundos = st.st_mtim.tv_nsec;
  const std::int64_t tamanho = st.st_size;
  const std::int64_t modificado = segundos * 1'000'000'000 + nanossegundos;
  const bool estavel = modificado <= agora - kEstavel;
  if (atual.schema && atual.segundos == segundos && atual.nanossegundos == nanossegundos &&
      atual.tamanho == tamanho) {
    atual.vistoEm = agora;
    atual.estavel = estavel;
    return atual.schema;
  }
  // Changed, gone or never compiled: what was compiled from it is not used again.
  atual = {};

  libxml2::Garantir();
  libxml2::SchemaFilesAllowed files;
  // Errors of the XSD files' own parsing go to the thread's handler: keep them quiet.
  xmlStructuredErrorFunc previousHandler = xmlStructuredError;
  void* previousContext = xmlStructuredErrorContext;
  xmlSetStructuredErrorFunc(nullptr, Ignorar);
  struct Restore {
    xmlStructuredErrorFunc handler;
    void* context;
    ~Restore() { xmlSetStructuredErrorFunc(context, handler); }
  } restore{previousHandler, previousContext};
  xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(path.c_str());
  if (!parser) {
    MsgErro = "Error: não foi possivel criar um contexto de validação para o Schema";
    return nullptr;
  }
  xmlSchemaSetParserStructuredErrors(parser, Ignorar, nullptr);
  xmlSchema* schema = xmlSchemaParse(parser);
  xmlSchemaFreeParserCtxt(parser);
  if (!schema) {
    MsgErro = "Erro: Schema inválido";
    return nullptr;
  }
  atual = {std::shared_ptr<xmlSchema>(schema, SchemaFree{}),
           segundos,
           nanossegundos,
           tamanho,
           agora,
           estavel};
  return atual.schema;
}

// The namespaces a compiled schema declares anything in: its own and every one it imports,
// at any depth (the schema's table of imports, which holds its own namespace too). An
// element of any other namespace has no declaration, so nothing types its attributes (a
// lot's events, in the lot's "skip" wildcard, are such elements). `todos`: the table is not
// there, and any namespace is taken as declared.
struct NamespacesDeclarados {
  std::vector<std::string> nomes;
  bool todos = false;

  bool Declara(const xmlChar* ns) const {
    if (todos || !ns) return true;
    const std::string_view nome(reinterpret_cast<const char*>(ns));
    for (const std::string& n : nomes)
      if (n == nome) return true;
    return false;
  }
};

NamespacesDeclarados DoSchema(const xmlSchema& schema) {
  NamespacesDeclarados d;
  if (!schema.schemasImports) {
    d.todos = true;
    return d;
  }
  xmlHashScanFull(
      schema.schemasImports,
      [](void*, void* dados, const xmlChar* nome, const xmlChar*, const xmlChar*) {
        if (nome)
          static_cast<NamespacesDeclarados*>(dados)->nomes.emplace_back(
              reinterpret_cast<const char*>(nome));
      },
      &d);
  if (schema.targetNamespace)
    d.nomes.emplace_back(reinterpret_cast<const char*>(schema.targetNamespace));
  return d;
}

// The thread's validation context for the schema, reused while the schema stays the same:
// one for trees and one for texts read as they are validated (a context keeps what a
// reading of either kind left in it); a reading's also holds the schema's namespaces.
struct Contexto {
  std::shared_ptr<xmlSchema> schema;
  std::unique_ptr<xmlSchemaValidCtxt, ValidCtxtFree> ctxt;
  NamespacesDeclarados declarados;
};

Contexto& ContextoDaThread(const std::shared_ptr<xmlSchema>& schema, bool leitura) {
  thread_local Contexto contextos[2];
  Contexto& c = contextos[leitura ? 1 : 0];
  if (!c.ctxt || c.schema != schema) {
    c.ctxt.reset(xmlSchemaNewValidCtxt(schema.get()));
    c.schema = c.ctxt ? schema : nullptr;
    if (leitura && c.ctxt) c.declarados = DoSchema(*schema);
  }
  return c;
}

// The message of a failed validation.
std::string MensagemDeErro(const UltimoErro& ultimo) {
  if (ultimo.presente) return std::to_string(ultimo.codigo) + " - " + ultimo.mensagem;
  return "Erro indefinido, ao validar o Documento com o Schema";
}

// An attribute value as an identifier (ID) is read: without the white space around it.
std::string_view ComoIdentificador(std::string_view valor) {
  const auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!valor.empty() && branco(valor.front())) valor.remove_prefix(1);
  while (!valor.empty() && branco(valor.back())) valor.remove_suffix(1);
  return valor;
}

// Whether an attribute value could be an identifier: ComoIdentificador not empty, without
// white space, ':' or ASCII other than letters, digits, '.', '-' and '_', not starting with
// a digit, '.' or '-' (other characters are taken as possible).
bool PodeSerIdentificador(std::string_view valor) {
  valor = ComoIdentificador(valor);
  if (valor.empty()) return false;
  const auto c0 = static_cast<unsigned char>(valor.front());
  if ((c0 >= '0' && c0 <= '9') || c0 == '.' || c0 == '-') return false;
  for (char ch : valor) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        c == '.' || c == '-' || c == '_')
      continue;
    return false;
  }
  return true;
}

// Hands what the plain reader reads to libxml2's validation as its parser would (SAX2
// events). Validating a tree also tells two identifiers (ID attributes) of the same value;
// read this way the schema's types are not at hand, so two attribute values that could both
// be identifiers, of elements of namespaces the schema declares, make the reading give way
// to a tree.
class Validacao final : public libxml2::TLeituraSimples {
 public:
  Validacao(xmlSAXHandler* sax, void* ctxt, const NamespacesDeclarados& declarados)
      : sax_(sax), ctxt_(ctxt), declarados_(declarados) {}

  bool Inicio(const xmlChar* nome, const xmlChar* ns, bool declara,
              std::span<const libxml2::TAtributoSimples> atributos) override {
    campos_.clear();
    const bool tipado = declarados_.Declara(ns);
    for (const libxml2::TAtributoSimples& a : atributos) {
      const auto* valor = reinterpret_cast<const xmlChar*>(a.valor.data());
      campos_.insert(campos_.end(), {a.nome, nullptr, nullptr, valor, valor + a.valor.size()});
      if (!tipado || !PodeSerIdentificador(a.valor)) continue;
      for (const std::string& visto : identificadores_)
        if (visto == ComoIdentificador(a.valor)) return false;
      identificadores_.emplace_back(ComoIdentificador(a.valor));
    }
    const xmlChar* declaracao[2] = {nullptr, ns};
    sax_->startElementNs(ctxt_, nome, nullptr, ns, declara ? 1 : 0, declara ? declaracao : nullptr,
                         static_cast<int>(atributos.size()), 0,
                         campos_.empty() ? nullptr : campos_.data());
    return true;
  }

  bool Texto(std::string_view texto) override {
    sax_->characters(ctxt_, reinterpret_cast<const xmlChar*>(texto.data()),
                     static_cast<int>(texto.size()));
    return true;
  }

  bool Fim(const xmlChar* nome, const xmlChar* ns) override {
    sax_->endElementNs(ctxt_, nome, nullptr, ns);
    return true;
  }

 private:
  xmlSAXHandler* sax_;
  void* ctxt_;
  const NamespacesDeclarados& declarados_;
  std::vector<const xmlChar*> campos_;  // five per attribute, as SAX2 gives them
  std::vector<std::string> identificadores_;
};

}  // namespace

bool ValidarDocumento(xmlDoc* doc, const std::string& ArqSchema, std::string& MsgErro) {
  MsgErro.clear();
  auto schema = Obter(ArqSchema, MsgErro);
  if (!schema) return false;
  xmlSchemaValidCtxt* ctxt = ContextoDaThread(schema, false).ctxt.get();
  if (!ctxt) {
    MsgErro = "Erro: Não foi possivel criar um contexto para o Schema";
    return false;
  }
  UltimoErro ultimo;
  xmlSchemaSetValidStructuredErrors(ctxt, GuardarErro, &ultimo);
  // Validation notes each ID attribute's value (an event's Id) in the document's
  // dictionary, which is the thread parser's, kept for the documents to come: every
  // Id validated would stay in it. The values go to a dictionary of the validation's
  // own, dropped with the table of IDs once it is done (the document is not looked up
  // by ID afterwards).
  xmlDict* const compartilhado = doc->dict;
  xmlDict* const valores =
      compartilhado && !doc->ids && !doc->refs ? xmlDictCreateSub(compartilhado) : nullptr;
  if (valores) doc->dict = valores;
  int result = xmlSchemaValidateDoc(ctxt, doc);
  if (valores) {
    xmlFreeIDTable(static_cast<xmlIDTablePtr>(doc->ids));
    doc->ids = nullptr;
    xmlFreeRefTable(static_cast<xmlRefTablePtr>(doc->refs));
    doc->refs = nullptr;
    doc->dict = compartilhado;
    xmlDictFree(valores);
  }
  xmlSchemaSetValidStructuredErrors(ctxt, nullptr, nullptr);
  if (result == 0) return true;
  MsgErro = MensagemDeErro(ultimo);
  return false;
}

bool ValidarLeituraSimples(const std::function<bool(libxml2::TLeituraSimples&)>& ler,
                           const std::string& ArqSchema, std::string& MsgErro, bool& lido) {
  lido = false;
  MsgErro.clear();
  std::string erroDoSchema;
  auto schema = Obter(ArqSchema, erroDoSchema);
  if (!schema) return false;
  Contexto& contexto = ContextoDaThread(schema, true);
  xmlSchemaValidCtxt* ctxt = contexto.ctxt.get();
  if (!ctxt) return false;
  UltimoErro ultimo;
  xmlSchemaSetValidStructuredErrors(ctxt, GuardarErro, &ultimo);
  xmlSAXHandler* sax = nullptr;
  void* dados = nullptr;
  bool valido = false;
  if (xmlSchemaSAXPlugPtr plug = xmlSchemaSAXPlug(ctxt, &sax, &dados)) {
    Validacao validacao(sax, dados, contexto.declarados);
    lido = ler(validacao);
    xmlSchemaSAXUnplug(plug);
    valido = xmlSchemaIsValid(ctxt) == 1;
  }
  xmlSchemaSetValidStructuredErrors(ctxt, nullptr, nullptr);
  if (!lido || valido) return lido;
  MsgErro = MensagemDeErro(ultimo);
  return false;
}

void LimparCache() {
  std::lock_guard<std::mutex> lock(gMapLock);
  gSlots.clear();
  gGeracao.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace schemas
