#include "foundation/ssl/xml_plain_reader.h"

#include <libxml/dict.h>
#include <libxml/hash.h>
#include <libxml/parser.h>

#include <array>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/util/code_page.h"
#include "foundation/util/xml_text.h"

namespace libxml2 {

namespace {

// The one declaration the writer puts first (the signer skips it by the same constant).
constexpr std::string_view kDeclaracao = kUTF8XmlDeclaration;
// Beyond these the general parser has limits of its own: it decides.
constexpr std::size_t kTamanhoMaximo = 10'000'000;
constexpr std::size_t kProfundidadeMaxima = 200;
constexpr std::size_t kNomeMaximo = 1000;

// The characters that start a name (ASCII letters and '_') and that go on with one (also
// digits, '.' and '-').
struct CaracteresDeNome {
  bool inicio[256] = {}, resto[256] = {};
  constexpr CaracteresDeNome() {
    for (int c = 0; c < 256; ++c) {
      inicio[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
      resto[c] = inicio[c] || (c >= '0' && c <= '9') || c == '.' || c == '-';
    }
  }
};
constexpr CaracteresDeNome kNome;

bool InicioDeNome(char c) {
  return kNome.inicio[static_cast<unsigned char>(c)];
}

bool CaractereDeNome(char c) {
  return kNome.resto[static_cast<unsigned char>(c)];
}

// A character reference's value (the text between "&#" and ";"), or -1.
long ValorDaReferencia(std::string_view ref) {
  int base = 10;
  if (!ref.empty() && ref.front() == 'x') {
    base = 16;
    ref.remove_prefix(1);
  }
  if (ref.empty() || ref.size() > 6) return -1;
  long valor = 0;
  for (char c : ref) {
    int digito = c >= '0' && c <= '9'                 ? c - '0'
                 : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                 : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
    if (digito < 0) return -1;
    valor = valor * base + digito;
  }
  return valor;
}

// The characters that stand for themselves in text and in canonical text (tab, line feed
// and printable ASCII but '&', '<', '>' and ']'); in an attribute value without tab and line
// feed, with '>'.
struct Comuns {
  bool texto[256] = {}, atributo[256] = {};
  constexpr Comuns() {
    for (int c = 0x20; c < 0x7F; ++c) texto[c] = atributo[c] = c != '&' && c != '<' && c != ']';
    texto[int{'\t'}] = texto[int{'\n'}] = true;
    texto[int{'>'}] = false;
  }
};
constexpr Comuns kComuns;

// Text or an attribute value with its references replaced, appended to `out`; false when
// it holds anything outside the plain shape. A raw tab or line feed stays in text; in an
// attribute value the parser would turn it into a space: not plain there. `canonico` goes
// false at a reference, or a '>' in text: the canonical form writes them otherwise.
bool Decodificar(std::string_view in, bool atributo, std::string& out, bool& canonico) {
  const bool* comum = atributo ? kComuns.atributo : kComuns.texto;
  for (std::size_t i = 0; i < in.size(); ++i) {
    std::size_t fimComum = i;
    while (fimComum < in.size() && comum[static_cast<unsigned char>(in[fimComum])]) ++fimComum;
    out.append(in.data() + i, fimComum - i);
    if (fimComum == in.size()) return true;
    i = fimComum;
    const char c = in[i];
    if (c == '>') {
      out += c;
      canonico = false;
      continue;
    }
    if (c == ']') {
      if (in.substr(i).starts_with("]]>")) return false;
      out += c;
      continue;
    }
    if (static_cast<unsigned char>(c) >= 0x80) {
      // UTF-8, whole and well-formed, of a character XML allows.
      std::size_t depois = i;
      const char32_t cp = NextCodePoint(in, depois);
      if ((cp == 0xFFFD && depois - i != 3) || cp == 0xFFFE || cp == 0xFFFF) return false;
      out.append(in.data() + i, depois - i);
      i = depois - 1;
      continue;
    }
    if (c != '&') return false;
    canonico = false;
    const std::size_t fim = in.find(';', i);
    if (fim == std::string_view::npos || fim - i > 8) return false;
    const std::string_view nome = in.substr(i + 1, fim - i - 1);
    char valor;
    if (nome == "amp") {
      valor = '&';
    } else if (nome == "lt") {
      valor = '<';
    } else if (nome == "gt") {
      valor = '>';
    } else if (nome == "quot") {
      valor = '"';
    } else if (nome == "apos") {
      valor = '\'';
    } else if (nome.starts_with('#')) {
      const long v = ValorDaReferencia(nome.substr(1));
      if (v != '\t' && v != '\n' && (v < 0x20 || v > 0x7E)) return false;
      valor = static_cast<char>(v);
    } else {
      return false;
    }
    out += valor;
    i = fim;
  }
  return true;
}

// The thread's dictionary of names, shared by the documents it reads (each holds a
// reference), with the names it gave last kept by a cheap hash of their text: a document
// repeats a few dozen names hundreds of times. One grown past the names of ordinary
// documents is dropped, and what was kept of it with it.
class Nomes {
 public:
  static Nomes& DaThread() {
    thread_local Nomes nomes;
    return nomes;
  }

  // The dictionary in use (none before the first reading).
  xmlDict* Atual() const { return dict_.get(); }

  xmlDict* Dicionario() {
    constexpr int kNomesNoDicionario = 20000;
    if (dict_ && xmlDictSize(dict_.get()) > kNomesNoDicionario) {
      dict_.reset();
      guardados_ = {};
    }
    if (!dict_) dict_.reset(xmlDictCreate());
    return dict_.get();
  }

  // The dictionary's copy of a name (not empty), or none when it has no room.
  const xmlChar* Interno(std::string_view nome) {
    const std::size_t n = nome.size();
    const auto byte = [&](std::size_t i) {
      return std::size_t{static_cast<unsigned char>(nome[i])};
    };
    Guardado& g =
        guardados_[(n * 131 + byte(0) * 31 + byte(n - 1) * 7 + byte(n / 2)) % guardados_.size()];
    if (g.nome && g.tamanho == n && std::memcmp(g.nome, nome.data(), n) == 0) return g.nome;
    const xmlChar* interno = xmlDictLookup(
        dict_.get(), reinterpret_cast<const xmlChar*>(nome.data()), static_cast<int>(n));
    if (interno) g = {interno, n};
    return interno;
  }

 private:
  struct DictFree {
    void operator()(xmlDict* d) const { xmlDictFree(d); }
  };
  struct Guardado {
    const xmlChar* nome = nullptr;
    std::size_t tamanho = 0;
  };
  std::unique_ptr<xmlDict, DictFree> dict_;
  std::array<Guardado, 256> guardados_{};
};

class Leitor {
 public:
  Leitor(std::string_view texto, TLeituraSimples& destino, Nomes& nomes)
      : t_(texto), destino_(destino), nomes_(nomes) {}

  // The root element and everything in it, from the first character after the declaration
  // to the end of the text.
  bool Documento() {
    if (!Elemento()) return false;
    while (!pilha_.empty()) {
      const std::size_t menor = t_.find('<', p_);
      if (menor == std::string_view::npos) return false;
      if (menor > p_ && !Texto(t_.substr(p_, menor - p_))) return false;
      p_ = menor;
      if (t_.substr(p_).starts_with("</")) {
        if (!Fechamento()) return false;
      } else if (!Elemento()) {
        return false;
      }
    }
    return p_ == t_.size();
  }

  // After Documento: the text after the declaration is already the document's inclusive
  // canonical form (no empty-element tag, one space before each attribute and none before
  // '>', the namespace declaration first and not repeating the one in scope, the other
  // attributes in name order, values in double quotes without references, text without
  // references or '>').
  bool Canonico() const { return canonico_; }

 private:
  struct Aberto {
    std::string_view nome;
    const xmlChar* interno;  // the dictionary's copy of the name
    const xmlChar* ns;       // the default namespace in scope (the dictionary's copy)
  };
  struct Atributo {
    std::string_view nome;
    std::size_t inicio, fim;  // its decoded value in valores_
  };

  bool Nome(std::string_view& nome) {
    const std::size_t inicio = p_;
    if (p_ >= t_.size() || !InicioDeNome(t_[p_])) return false;
    while (p_ < t_.size() && CaractereDeNome(t_[p_])) ++p_;
    nome = t_.substr(inicio, p_ - inicio);
    return nome.size() <= kNomeMaximo;
  }

  std::size_t Espacos() {
    const std::size_t inicio = p_;
    while (p_ < t_.size() && t_[p_] == ' ') ++p_;
    return p_ - inicio;
  }

  const xmlChar* Interno(std::string_view nome) { return nomes_.Interno(nome); }

  // The attributes of a start tag, up to its '>' or "/>" (left at p_).
  bool Atributos() {
    atributos_.clear();
    valores_.clear();
    for (;;) {
      const std::size_t espacos = Espacos();
      if (p_ >= t_.size()) return false;
      if (t_[p_] == '>' || t_[p_] == '/') {
        if (espacos) canonico_ = false;
        return true;
      }
      if (espacos != 1) canonico_ = false;
      std::string_view nome;
      if (!espacos || !Nome(nome) || p_ + 1 >= t_.size() || t_[p_] != '=') return false;
      const char aspa = t_[p_ + 1];
      if (aspa != '"' && aspa != '\'') return false;
      const std::size_t fecha = t_.find(aspa, p_ + 2);
      if (fecha == std::string_view::npos) return false;
      for (const Atributo& a : atributos_)
        if (a.nome == nome) return false;
      const std::string_view bruto = t_.substr(p_ + 2, fecha - p_ - 2);
      if (aspa != '"') canonico_ = false;
      // The namespace declaration comes first, then the attributes by name.
      if (!atributos_.empty() && (nome == "xmlns" || (atributos_.back().nome != "xmlns" &&
                                                      atributos_.back().nome >= nome)))
        canonico_ = false;
      const std::size_t inicio = valores_.size();
      if (!Decodificar(bruto, true, valores_, canonico_)) return false;
      valores_ += '\0';
      atributos_.push_back({nome, inicio, valores_.size() - 1});
      p_ = fecha + 1;
    }
  }

  // A start tag at p_ (or an empty element), handed on with its attributes.
  bool Elemento() {
    if (pilha_.size() >= kProfundidadeMaxima || p_ >= t_.size() || t_[p_] != '<') return false;
    ++p_;
    std::string_view nome;
    if (!Nome(nome) || !Atributos()) return false;
    const bool vazio = t_[p_] == '/';
    if (vazio && (p_ + 1 >= t_.size() || t_[p_ + 1] != '>')) return false;
    if (vazio) canonico_ = false;
    p_ += vazio ? 2 : 1;

    const xmlChar* interno = Interno(nome);
    if (!interno) return false;
    const xmlChar* ns = pilha_.empty() ? nullptr : pilha_.back().ns;
    bool declara = false;
    lidos_.clear();
    for (const Atributo& a : atributos_) {
      const std::string_view valor(valores_.data() + a.inicio, a.fim - a.inicio);
      if (a.nome == "xmlns") {
        if (ns && xmlStrEqual(ns, reinterpret_cast<const xmlChar*>(valor.data())))
          canonico_ = false;  // dropped from that form
        if (valor.empty() || !(ns = Interno(valor))) return false;
        declara = true;
      } else if (a.nome.starts_with("xml") || a.nome.starts_with("XML")) {
        return false;  // names the language reserves (xml:lang, xml:id...) are not plain
      } else {
        const xmlChar* nomeAtributo = Interno(a.nome);
        if (!nomeAtributo) return false;
        lidos_.push_back({nomeAtributo, valor});
      }
    }
    if (!destino_.Inicio(interno, ns, declara, lidos_)) return false;
    if (vazio) return destino_.Fim(interno, ns);
    pilha_.push_back({nome, interno, ns});
    return true;
  }

  // An end tag at p_: "</name>" of the element open last.
  bool Fechamento() {
    p_ += 2;
    // The open element's own name and '>' (its name ends there): nothing else closes it.
    const Aberto aberto = pilha_.back();
    const std::size_t fim = p_ + aberto.nome.size();
    if (t_.compare(p_, aberto.nome.size(), aberto.nome) != 0 || fim >= t_.size() || t_[fim] != '>')
      return false;
    p_ = fim + 1;
    pilha_.pop_back();
    return destino_.Fim(aberto.interno, aberto.ns);
  }

  bool Texto(std::string_view bruto) {
    texto_.clear();
    if (!Decodificar(bruto, false, texto_, canonico_)) return false;
    return destino_.Texto(texto_);
  }

  std::string_view t_;
  std::size_t p_ = 0;
  TLeituraSimples& destino_;
  Nomes& nomes_;
  std::vector<Aberto> pilha_;
  std::vector<Atributo> atributos_;
  std::vector<TAtributoSimples> lidos_;
  std::string valores_, texto_;
  bool canonico_ = true;
};

// The tree of what is read, as the parser builds it.
class Arvore final : public TLeituraSimples {
 public:
  explicit Arvore(xmlDoc* doc) : doc_(doc) {}

  bool Inicio(const xmlChar* nome, const xmlChar* ns, bool declara,
              std::span<const TAtributoSimples> atributos) override {
    xmlNode* no = xmlNewDocNodeEatName(doc_, nullptr, const_cast<xmlChar*>(nome), nullptr);
    if (!no) return false;
    if (pilha_.empty()) {
      xmlDocSetRootElement(doc_, no);
    } else {
      xmlAddChild(pilha_.back().no, no);
    }
    xmlNs* nsDoNo = pilha_.empty() ? nullptr : pilha_.back().ns;
    if (declara && !(nsDoNo = xmlNewNs(no, ns, nullptr))) return false;
    no->ns = nsDoNo;
    for (const TAtributoSimples& a : atributos)
      if (!xmlNewNsPropEatName(no, nullptr, const_cast<xmlChar*>(a.nome),
                               reinterpret_cast<const xmlChar*>(a.valor.data())))
        return false;
    pilha_.push_back({no, nsDoNo});
    return true;
  }

  bool Texto(std::string_view texto) override {
    // A short text lives inside its node, as the parser keeps it (XML_PARSE_COMPACT): the
    // node's attribute and namespace fields, unused by text, hold it.
    const bool curto = texto.size() < 2 * sizeof(void*);
    xmlNode* no = curto ? xmlNewDocTextLen(doc_, nullptr, 0)
                        : xmlNewDocTextLen(doc_, reinterpret_cast<const xmlChar*>(texto.data()),
                                           static_cast<int>(texto.size()));
    if (!no) return false;
    if (curto) {
      auto* dentro = reinterpret_cast<xmlChar*>(&no->properties);
      std::memcpy(dentro, texto.data(), texto.size());
      dentro[texto.size()] = '\0';
      no->content = dentro;
    }
    xmlAddChild(pilha_.back().no, no);
    return true;
  }

  bool Fim(const xmlChar*, const xmlChar*) override {
    pilha_.pop_back();
    return true;
  }

 private:
  struct Aberto {
    xmlNode* no;
    xmlNs* ns;  // the default namespace in scope
  };
  xmlDoc* doc_;
  std::vector<Aberto> pilha_;
};

}  // namespace

TLeituraGravada::~TLeituraGravada() {
  if (dict_) xmlDictFree(dict_);
}

void TLeituraGravada::Limpar() {
  eventos_.clear();
  atributos_.clear();
  textos_.clear();
  if (dict_) xmlDictFree(dict_);
  dict_ = nullptr;
}

void TLeituraGravada::Segurar() {
  // The names come from the thread's dictionary of this reading: held while they are kept,
  // even if the thread drops it for a new one.
  if (dict_) return;
  dict_ = Nomes::DaThread().Atual();
  if (dict_) xmlDictReference(dict_);
}

bool TLeituraGravada::Inicio(const xmlChar* nome, const xmlChar* ns, bool declara,
                             std::span<const TAtributoSimples> atributos) {
  Segurar();
  const std::size_t inicio = atributos_.size();
  for (const TAtributoSimples& a : atributos) {
    const std::size_t valor = textos_.size();
    textos_.append(a.valor);
    textos_ += '\0';
    atributos_.push_back({a.nome, valor, valor + a.valor.size()});
  }
  eventos_.push_back({TTipo::Inicio, declara, nome, ns, inicio, atributos_.size()});
  return true;
}

bool TLeituraGravada::Texto(std::string_view texto) {
  const std::size_t inicio = textos_.size();
  textos_.append(texto);
  eventos_.push_back({TTipo::Texto, false, nullptr, nullptr, inicio, textos_.size()});
  return true;
}

bool TLeituraGravada::Fim(const xmlChar* nome, const xmlChar* ns) {
  eventos_.push_back({TTipo::Fim, false, nome, ns, 0, 0});
  return true;
}

bool TLeituraGravada::Repassar(TLeituraSimples& destino, std::size_t de, std::size_t ate) const {
  for (std::size_t i = de; i < ate && i < eventos_.size(); ++i) {
    const Evento& e = eventos_[i];
    switch (e.tipo) {
      case TTipo::Inicio:
        lidos_.clear();
        for (std::size_t a = e.inicio; a < e.fim; ++a)
          lidos_.push_back({atributos_[a].nome,
                            std::string_view(textos_).substr(
                                atributos_[a].inicio, atributos_[a].fim - atributos_[a].inicio)});
        if (!destino.Inicio(e.nome, e.ns, e.declara, lidos_)) return false;
        break;
      case TTipo::Texto:
        if (!destino.Texto(std::string_view(textos_).substr(e.inicio, e.fim - e.inicio)))
          return false;
        break;
      case TTipo::Fim:
        if (!destino.Fim(e.nome, e.ns)) return false;
        break;
    }
  }
  return true;
}

namespace {

// The element tree after the declaration (if any), handed to `leitura`.
bool PercorrerArvore(std::string_view arvore, TLeituraSimples& leitura, bool* canonico) {
  if (canonico) *canonico = false;
  Garantir();
  Nomes& nomes = Nomes::DaThread();
  if (!nomes.Dicionario()) return false;
  Leitor leitor(arvore, leitura, nomes);
  if (!leitor.Documento()) return false;
  if (canonico) *canonico = leitor.Canonico();
  return true;
}

}  // namespace

bool PercorrerXmlSimples(std::string_view text, TLeituraSimples& leitura, bool* canonico) {
  if (canonico) *canonico = false;
  if (!text.starts_with(kDeclaracao) || text.size() > kTamanhoMaximo) return false;
  return PercorrerArvore(text.substr(kDeclaracao.size()), leitura, canonico);
}

bool PercorrerXmlSimplesSemDeclaracao(std::string_view text, TLeituraSimples& leitura) {
  if (!text.starts_with('<') || text.starts_with("<?") || text.size() > kTamanhoMaximo)
    return false;
  return PercorrerArvore(text, leitura, nullptr);
}

DocPtr LerXmlSimples(std::string_view text, bool* canonico) {
  if (canonico) *canonico = false;
  if (!text.starts_with(kDeclaracao) || text.size() > kTamanhoMaximo) return nullptr;
  Garantir();
  Nomes& nomes = Nomes::DaThread();
  xmlDict* dict = nomes.Dicionario();
  DocPtr doc(dict ? xmlNewDoc(BAD_CAST "1.0") : nullptr);
  if (!doc) return nullptr;
  doc->dict = dict;
  xmlDictReference(dict);
  // As the parser leaves a document read from the same text.
  doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
  doc->properties = XML_DOC_WELLFORMED | XML_DOC_NSVALID;
  // The table of identifiers the schema's validation fills (an event has one or two): small,
  // grown when needed, instead of the 256 entries the first one would make.
  doc->ids = xmlHashCreateDict(4, dict);
  Arvore arvore(doc.get());
  Leitor leitor(text.substr(kDeclaracao.size()), arvore, nomes);
  if (!leitor.Documento()) return nullptr;
  if (canonico) *canonico = leitor.Canonico();
  return doc;
}

DocPtr LerXmlRapido(const std::string& text, bool* canonico) {
  if (DocPtr doc = LerXmlSimples(text, canonico)) return doc;
  return LerXml(text);
}

}  // namespace libxml2
