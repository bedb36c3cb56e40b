#include "foundation/ssl/schema_validator.h"

#include <libxml/globals.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdint>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "foundation/ssl/libxml2_setup.h"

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
};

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
  // One look at the file says whether the compiled copy is still its own.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) st = {};
  const std::int64_t segundos = st.st_mtim.tv_sec, nanossegundos = st.st_mtim.tv_nsec;
  const std::int64_t tamanho = st.st_size;

  std::shared_ptr<Slot> slot = SlotDe(path);
  std::lock_guard<std::mutex> lock(slot->lock);
  if (slot->atual.schema && slot->atual.segundos == segundos &&
      slot->atual.nanossegundos == nanossegundos && slot->atual.tamanho == tamanho)
    return slot->atual.schema;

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
  slot->atual = {std::shared_ptr<xmlSchema>(schema, SchemaFree{}), segundos, nanossegundos,
                 tamanho};
  return slot->atual.schema;
}

}  // namespace

bool ValidarDocumento(xmlDoc* doc, const std::string& ArqSchema, std::string& MsgErro) {
  MsgErro.clear();
  auto schema = Obter(ArqSchema, MsgErro);
  if (!schema) return false;
  // The thread's context for the schema it validated last is used again.
  thread_local std::shared_ptr<xmlSchema> ctxtSchema;
  thread_local std::unique_ptr<xmlSchemaValidCtxt, ValidCtxtFree> ctxt;
  if (!ctxt || ctxtSchema != schema) {
    ctxt.reset(xmlSchemaNewValidCtxt(schema.get()));
    ctxtSchema = ctxt ? schema : nullptr;
  }
  if (!ctxt) {
    MsgErro = "Erro: Não foi possivel criar um contexto para o Schema";
    return false;
  }
  UltimoErro ultimo;
  xmlSchemaSetValidStructuredErrors(ctxt.get(), GuardarErro, &ultimo);
  int result = xmlSchemaValidateDoc(ctxt.get(), doc);
  xmlSchemaSetValidStructuredErrors(ctxt.get(), nullptr, nullptr);
  if (result == 0) return true;
  if (ultimo.presente)
    MsgErro = std::to_string(ultimo.codigo) + " - " + ultimo.mensagem;
  else
    MsgErro = "Erro indefinido, ao validar o Documento com o Schema";
  return false;
}

void LimparCache() {
  std::lock_guard<std::mutex> lock(gMapLock);
  gSlots.clear();
  gGeracao.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace schemas
