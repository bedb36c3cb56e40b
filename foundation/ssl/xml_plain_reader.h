#pragma once
// The tree of a document in the plain shape this system's writer produces, built straight
// from the text: what the signer reads right after an event is written, without the general
// parser's work.
//
// The plain shape: the UTF-8 declaration exactly as the writer puts it, then one element
// tree and nothing after it; names without prefix; a default namespace
// declaration (never an empty one) and plain attributes in double or single quotes, one space
// or more between them, all names ASCII; text in well-formed UTF-8 with the five predefined
// entities and character references to printable ASCII, tab or line feed. Anything else
// (comments, CDATA, processing instructions, a document type, prefixes, other references,
// control characters, carriage returns, raw tabs or line breaks in attribute values) gives
// no tree: the caller then parses with LerXml, which also tells a document that is not
// well-formed. Every tree given is the one LerXml builds from the same text.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ssl/libxml2_setup.h"

namespace libxml2 {

// An attribute of a start tag read without a tree (namespace declarations apart): its name,
// the thread's dictionary's copy, and its value with references replaced (followed by a NUL).
struct TAtributoSimples {
  const xmlChar* nome;
  std::string_view valor;
};

// What PercorrerXmlSimples hands on, in document order. The names and namespaces are the
// thread's dictionary's copies, valid until the reading ends; the texts only during the
// call. A false answer stops the reading.
class TLeituraSimples {
 public:
  virtual ~TLeituraSimples() = default;
  // An element's start: its name, the default namespace in scope for it (none: no
  // namespace), whether the element itself declares it, and its other attributes in the
  // order written.
  virtual bool Inicio(const xmlChar* nome, const xmlChar* ns, bool declara,
                      std::span<const TAtributoSimples> atributos) = 0;
  // A text between tags, references replaced.
  virtual bool Texto(std::string_view texto) = 0;
  // An element's end (right after its start for an empty-element tag).
  virtual bool Fim(const xmlChar* nome, const xmlChar* ns) = 0;
};

// What a reading handed on, kept to be handed on again without reading the text again: the
// names are the dictionary's copies (the dictionary is held while they are kept), the texts
// and attribute values are copied.
class TLeituraGravada final : public TLeituraSimples {
 public:
  TLeituraGravada() = default;
  ~TLeituraGravada() override;
  TLeituraGravada(const TLeituraGravada&) = delete;
  TLeituraGravada& operator=(const TLeituraGravada&) = delete;

  // Forgets what was kept (its room stays).
  void Limpar();
  std::size_t Count() const { return eventos_.size(); }
  // Hands on the kept events from `de` up to (not including) `ate`, as they came; false
  // when `destino` stopped.
  bool Repassar(TLeituraSimples& destino, std::size_t de, std::size_t ate) const;

  bool Inicio(const xmlChar* nome, const xmlChar* ns, bool declara,
              std::span<const TAtributoSimples> atributos) override;
  bool Texto(std::string_view texto) override;
  bool Fim(const xmlChar* nome, const xmlChar* ns) override;

 private:
  enum class TTipo : unsigned char { Inicio, Texto, Fim };
  struct Evento {
    TTipo tipo;
    bool declara;
    const xmlChar* nome;
    const xmlChar* ns;
    std::size_t inicio, fim;  // Inicio: its attributes in atributos_; Texto: its text in textos_
  };
  struct Atributo {
    const xmlChar* nome;
    std::size_t inicio, fim;  // its value in textos_ (a NUL follows it)
  };
  void Segurar();

  std::vector<Evento> eventos_;
  std::vector<Atributo> atributos_;
  std::string textos_;
  mutable std::vector<TAtributoSimples> lidos_;
  xmlDict* dict_ = nullptr;  // the names' dictionary, referenced
};

// Reads a text in the plain shape without building a tree, handing its elements and texts
// to `leitura` as LerXmlSimples would put them in the tree. False when the text falls
// outside the plain shape or `leitura` stopped: what was handed on until then is to be
// dropped. `canonico` as for LerXmlSimples.
bool PercorrerXmlSimples(std::string_view text, TLeituraSimples& leitura, bool* canonico = nullptr);

// PercorrerXmlSimples for a text in the plain shape but for its declaration, which it does
// not have (the root's start tag comes first), as the lots this system assembles.
bool PercorrerXmlSimplesSemDeclaracao(std::string_view text, TLeituraSimples& leitura);

// The document's tree, or none when the text falls outside the plain shape. With
// `canonico`, also whether the text after the declaration is already the document's
// inclusive canonical form (Canonical XML 1.0 without comments), so that it needs no
// canonicalisation: false when unsure.
DocPtr LerXmlSimples(std::string_view text, bool* canonico = nullptr);

// LerXmlSimples, and LerXml when it gives no tree (`canonico` false then).
DocPtr LerXmlRapido(const std::string& text, bool* canonico = nullptr);

}  // namespace libxml2
