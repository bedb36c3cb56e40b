/*
 * Reads values out of XML text by plain string search. Level 0 follows Arquivo. When its leading
 * declaration and comments are closed and nothing else special follows, it is read in place;
 * otherwise a resolved copy is kept in Nivel[0], tied to FFonte and FNivel0Resolvido. rExtrai and
 * rExtraiSeguinte find an element in level nivel - 1 through Procura, and Extrair stores it both
 * as Nivel[nivel] and as Grupo. rCampo and rAtributo then search Grupo, which GrupoLegivel
 * resolves in place first. Esvazia drops every held text, including the cached copy.
 */
#include "foundation/xml/leitor.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/util/date_time.h"
#include "foundation/util/errors.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_text.h"
#include "foundation/xml/texto_para_leitura.h"

namespace {

constexpr auto npos = std::string_view::npos;

// Builds search strings such as "<tag>" and "</tag>" in a single allocation.
std::string Join(std::string_view a, std::string_view b, std::string_view c) {
  std::string out;
  out.reserve(a.size() + b.size() + c.size());
  out += a;
  out += b;
  out += c;
  return out;
}

// The part of `text` at 1-based character positions [from, from+len), as a
// number; raises when it is not one.
int Part(std::string_view text, std::size_t from, std::size_t len) {
  // `from` is 1-based and only digits between 0 and 9999 are accepted. For example, Part("ab12",
  // 3, 2) reads "12" and gives 12. A part that reaches past the end of the text is cut short by
  // substr.
  std::string_view part = from - 1 < text.size() ? text.substr(from - 1, len) : std::string_view();
  int64_t value = 0;
  if (!TryTextToInt(part, value) || value < 0 || value > 9999)
    throw EConvertError("'" + std::string(part) + "' não é um número válido em '" +
                        std::string(text) + "'");
  return static_cast<int>(value);
}

TDateTime MakeDateTime(std::string_view content, int y, int m, int d, int h, int n, int s) {
  // Part never returns a negative value, so hour, minute and second only need upper bounds here.
  if (!TDateTime::IsValidDate(y, m, d) || h > 23 || n > 59 || s > 59)
    throw EConvertError("'" + std::string(content) + "' não é uma data ou hora válida");
  return TDateTime::FromDateTime(y, m, d, h, n, s);
}

TDateTime TimeOfDay(std::string_view content, int h, int n, int s) {
  if (h > 23 || n > 59 || s > 59)
    throw EConvertError("'" + std::string(content) + "' não é uma hora válida");
  // The time is a fraction of a day: 12:00:00 gives 43200 / 86400 = 0.5.
  return TDateTime{((h * 60.0 + n) * 60.0 + s) / 86400.0};
}

}  // namespace

namespace {

// Where the text past a document's leading markup starts (its declaration,
// processing instructions and comments before the root, and the blanks
// between them): npos when that markup is not closed.
std::size_t InicioDoConteudo(std::string_view xml) {
  // The loop repeats: skip blanks, then skip one "<?...?>" or "<!--...-->" block. It returns the
  // first other position, which can be xml.size() when nothing follows the markup.
  std::size_t p = 0;
  while (true) {
    while (p < xml.size() && (xml[p] == ' ' || xml[p] == '\t' || xml[p] == '\r' || xml[p] == '\n'))
      ++p;
    std::string_view resto = xml.substr(p);
    std::string_view fim;
    if (resto.starts_with("<?")) {
      fim = "?>";
    } else if (resto.starts_with("<!--")) {
      fim = "-->";
    } else {
      return p;
    }
    // The search starts after "<?" or "<!", so the end marker is searched past the opening two
    // characters.
    const std::size_t e = xml.find(fim, p + 2);
    if (e == npos) return npos;
    p = e + fim.size();
  }
}

}  // namespace

std::string_view TLeitor::NivelLegivel(int nivel) {
  if (nivel == 0) {
    // A plain document is read where it is, past a declaration before its
    // root: a copy of an answer of many megabytes would double what reading
    // it holds.
    const std::size_t inicio = InicioDoConteudo(Arquivo);
    const std::string_view conteudo =
        inicio == npos ? std::string_view(Arquivo) : std::string_view(Arquivo).substr(inicio);
    // When the leading markup is unclosed, the text falls through to TextoParaLeitura, which
    // raises for an unterminated comment or instruction.
    if (inicio != npos && !TemMarcacaoEspecial(conteudo)) {
      if (FNivel0Resolvido) {
        // Swapping with an empty string frees a resolved copy that is no longer needed; clear()
        // would keep its capacity.
        std::string().swap(FFonte);
        std::string().swap(Nivel[0]);
        FNivel0Resolvido = false;
      }
      return conteudo;
    }
    // The owner may replace Arquivo at any time, so the cached copy is reused only while it was
    // made from this exact text.
    if (!FNivel0Resolvido || Arquivo != FFonte) {
      Nivel[0] = TextoParaLeitura(Arquivo);
      FFonte = Arquivo;
      FNivel0Resolvido = true;
    }
    return Nivel[0];
  }
  // Levels above 0 are resolved in place and overwritten, so later calls find no special markup
  // and skip the work.
  std::string& texto = Nivel[static_cast<std::size_t>(nivel)];
  if (TemMarcacaoEspecial(texto)) texto = TextoParaLeitura(texto);
  return texto;
}

const std::string& TLeitor::GrupoLegivel() {
  // Resolved in place like the levels: the first call pays for it, and later calls find the
  // returned text clean.
  if (TemMarcacaoEspecial(Grupo)) Grupo = TextoParaLeitura(Grupo);
  return Grupo;
}

namespace {

void VerificarNivel(int nivel) {
  // The target level must be 1..10; level 0 is only ever read, never written by extraction.
  if (nivel < 1 || nivel >= TLeitor::kNiveis)
    throw std::out_of_range("TLeitor::rExtrai: nível " + std::to_string(nivel) + " fora de 1..10");
}

}  // namespace

std::string TLeitor::rExtrai(int nivel, std::string_view TagInicio, std::string_view TagFim,
                             int item) {
  VerificarNivel(nivel);
  if (TagFim.empty()) TagFim = TagInicio;
  std::string_view t = NivelLegivel(nivel - 1);
  const std::string close = Join("</", TagFim, ">");
  // Each pass drops the text up to and including the next "</TagFim>". For item 3, two closings
  // are skipped and the search starts after the second one.
  for (int i = 1; i < item; ++i) {
    std::size_t p = t.find(close);
    // Fewer items than asked: nothing to extract.
    t = p == npos ? std::string_view() : t.substr(p + close.size());
  }
  return Extrair(nivel, t, TagInicio, TagFim, nullptr);
}

std::string TLeitor::rExtraiSeguinte(int nivel, std::string_view TagInicio, std::size_t& posicao) {
  VerificarNivel(nivel);
  // Markup the owner left in the level is resolved once, before the first item; level 0
  // is then its resolved copy or Arquivo past its leading markup.
  std::string_view nivelAnterior;
  if (posicao == 0) {
    // Only the first call (posicao 0) may resolve markup. Later calls must see the same text so
    // that the stored offset still points into it.
    nivelAnterior = NivelLegivel(nivel - 1);
  } else if (nivel - 1 == 0 && !FNivel0Resolvido) {
    const std::size_t inicio = InicioDoConteudo(Arquivo);
    // Level 0 read in place: the same skip of leading markup as in NivelLegivel is recomputed, so
    // offsets match the first call's view.
    nivelAnterior = std::string_view(Arquivo).substr(inicio == npos ? 0 : inicio);
  } else {
    nivelAnterior = Nivel[static_cast<std::size_t>(nivel - 1)];
  }
  // A posicao past the end yields an empty text, so the extraction finds nothing.
  std::string_view t = nivelAnterior.substr(std::min(posicao, nivelAnterior.size()));
  std::size_t proximo = npos;
  std::string result = Extrair(nivel, t, TagInicio, TagInicio, &proximo);
  // `proximo` is relative to `t`, so it is added to posicao. For example, a closing tag ending 120
  // characters into `t` moves posicao from 0 to 120. Without a closing tag posicao jumps to the
  // end, and the next call finds nothing.
  posicao = proximo == npos ? nivelAnterior.size() : posicao + proximo;
  return result;
}

std::string_view TLeitor::TextoDoNivel(int nivel) {
  // Unlike rExtrai, level 0 is accepted here because it is only read.
  if (nivel < 0 || nivel >= kNiveis)
    throw std::out_of_range("TLeitor::TextoDoNivel: nível " + std::to_string(nivel) +
                            " fora de 0..10");
  return NivelLegivel(nivel);
}

void TLeitor::Esvazia() {
  FNivel0Resolvido = false;
  // Swapping with empty strings frees the memory. Nivel keeps its kNiveis entries, so later
  // indexing stays valid.
  std::string().swap(Arquivo);
  std::string().swap(Grupo);
  std::string().swap(FFonte);
  for (std::string& n : Nivel) std::string().swap(n);
}

std::string_view TLeitor::Procura(std::string_view t, std::string_view TagInicio,
                                  std::string_view TagFim, std::size_t* proximo) {
  if (TagFim.empty()) TagFim = TagInicio;
  if (proximo) *proximo = npos;
  const std::string close = Join("</", TagFim, ">");
  const std::string close_ns = Join("</", TagFim, ":");

  // The opening tag is searched only before the first closing tag.
  std::string_view head = t;
  // Limiting the opening search to the text before the first exact closing tag keeps the match on
  // the element that this closing tag ends. Only the exact "</TagFim>" form sets proximo.
  if (std::size_t p = t.find(close); p != npos) {
    head = t.substr(0, p + close.size());
    if (proximo) *proximo = p + close.size();
  } else if (std::size_t q = t.find(close_ns); q != npos) {
    head = t.substr(0, q + close_ns.size());
  }

  // Three opening forms are tried in this order: plain, with attributes, with a colon after the
  // name. The first form that appears wins, not the earliest position.
  std::size_t start = head.find(Join("<", TagInicio, ">"));
  if (start == npos) start = head.find(Join("<", TagInicio, " "));
  if (start == npos) start = head.find(Join("<", TagInicio, ":"));
  if (start == npos) return {};

  std::string_view from = t.substr(start);
  std::string_view group = from;
  // The closing tag is searched again from the opening tag onward, so the element runs from its
  // opening tag to the first closing tag after it.
  if (std::size_t e = from.find(close); e != npos) {
    group = from.substr(0, e + close.size());
  } else if (std::size_t e2 = from.find(close_ns); e2 != npos) {
    group = from.substr(0, e2 + close_ns.size());
  }
  // The result is a view of `t`, so it is valid only while that text is unchanged.
  return TrimRightView(group);
}

std::string TLeitor::Extrair(int nivel, std::string_view t, std::string_view TagInicio,
                             std::string_view TagFim, std::size_t* proximo) {
  const std::string_view group = Procura(t, TagInicio, TagFim, proximo);
  std::string& level = Nivel[static_cast<std::size_t>(nivel)];
  // `group` may view the level being replaced (or Grupo): copy before assigning.
  std::string result(group);
  // When the element is not found, both this level and Grupo become empty, so later field reads
  // see an absent group.
  level = result;
  Grupo = result;
  return result;
}

TVariant TLeitor::rCampo(TpcnTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada) {
  const std::string& grupo = GrupoLegivel();
  const std::string_view tag = TrimView(TAG);
  const std::string open = Join("<", tag, ">");

  std::string conteudo;
  // FindTextAscii is the search used for letter-case-insensitive tags, as the header describes.
  // Only the plain "<tag>" opening form is matched, so a field tag with attributes is not found.
  std::size_t b = FindTextAscii(grupo, open);
  bool present = b != npos;
  if (present && !TAGparada.empty()) {
    std::size_t c = FindTextAscii(grupo, Join("<", TrimView(TAGparada), ">"));
    // A stop tag that appears before the field means the field belongs to a later group, so it is
    // treated as absent.
    if (c != npos && c < b) present = false;
  }
  if (present) {
    std::size_t start = b + open.size();
    // The closing tag is searched only after the opening tag. If it is missing, the content stays
    // empty.
    std::size_t end = FindTextAscii(grupo, Join("</", tag, ">"), start);
    if (end != npos) conteudo = TrimText(std::string_view(grupo).substr(start, end - start));
  }

  switch (Tipo) {
    case tcStr:
      return TVariant(DecodeXmlEntitiesHex(conteudo));
    case tcEsp:
      return TVariant(conteudo);
    default:
      break;
  }
  // Character and entity references stand for their text in every type.
  conteudo = DecodeXmlEntitiesHex(conteudo);
  // For every non-text type, including dates and decimals, an absent or empty field gives the
  // integer 0.
  if (conteudo.empty()) return TVariant(0);

  std::string_view c = conteudo;
  switch (Tipo) {
    case tcInt: {
      // A leading minus sign belongs to the number.
      bool negative = c.front() == '-';
      std::string digits = OnlyDigits(c);
      int64_t value = 0;
      if (!TryTextToInt(digits, value)) return TVariant(0);
      return TVariant(negative ? -value : value);
    }
    case tcDat:
      // Characters are read by position only and separators are not checked. tcDat reads positions
      // 1-4, 6-7 and 9-10 of a text laid out as year-month-day.
      return TVariant(MakeDateTime(c, Part(c, 1, 4), Part(c, 6, 2), Part(c, 9, 2), 0, 0, 0));
    case tcDatHor:
      return TVariant(MakeDateTime(c, Part(c, 1, 4), Part(c, 6, 2), Part(c, 9, 2), Part(c, 12, 2),
                                   Part(c, 15, 2), Part(c, 18, 2)));
    case tcHor:
      return TVariant(TimeOfDay(c, Part(c, 1, 2), Part(c, 4, 2), Part(c, 7, 2)));
    case tcDatCFe:
      // The CFe layouts have no separators: date as 8 digits (year, month, day), time as 6, and
      // date-time as 14.
      return TVariant(MakeDateTime(c, Part(c, 1, 4), Part(c, 5, 2), Part(c, 7, 2), 0, 0, 0));
    case tcHorCFe:
      return TVariant(TimeOfDay(c, Part(c, 1, 2), Part(c, 3, 2), Part(c, 5, 2)));
    case tcDatVcto:
      // tcDatVcto puts day first, month at 4-5 and year at 7-10.
      return TVariant(MakeDateTime(c, Part(c, 7, 4), Part(c, 4, 2), Part(c, 1, 2), 0, 0, 0));
    case tcDatHorCFe:
      return TVariant(MakeDateTime(c, Part(c, 1, 4), Part(c, 5, 2), Part(c, 7, 2), Part(c, 9, 2),
                                   Part(c, 11, 2), Part(c, 13, 2)));
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe10:
      return TVariant(ParseFloatDefault(c, 0));
    default:
      // Types that have no reading here (tcBoolStr, tcStrOrig, tcNumStr) raise when they have
      // content.
      throw std::runtime_error("Tag <" + UpperCaseAscii(tag) + "> com conteúdo inválido. " +
                               conteudo);
  }
}

TVariant TLeitor::rAtributo(std::string_view Atributo, std::string_view Tag) {
  Atributo = TrimView(Atributo);
  Tag = TrimView(Tag);
  if (Atributo.empty()) return TVariant(std::string());
  std::string_view g = GrupoLegivel();
  // The attribute text is searched case-sensitively anywhere in Grupo, including inside child
  // elements.
  std::size_t p = g.find(Atributo);
  if (p == npos) return TVariant(std::string());
  if (!Tag.empty()) {
    std::size_t t = g.find(Tag);
    // When `Tag` appears after the first match, the search restarts from `Tag`, so an earlier
    // attribute of another element is skipped.
    if (t != npos && t > p) p = g.find(Atributo, t);
    if (p == npos) return TVariant(std::string());
  }
  std::string_view r = TrimView(g.substr(p + Atributo.size()));
  // The value must start with its quote: an attribute without quotes is empty.
  if (r.empty() || (r.front() != '"' && r.front() != '\'')) return TVariant(std::string());
  char quote = r.front();
  // Blanks right after the opening quote are dropped. For `<x Id="N1">` with "Id=", the value is
  // N1. An empty quoted value gives "".
  r = TrimView(r.substr(1));
  std::size_t e = r.find(quote);
  if (e == npos || e == 0) return TVariant(std::string());
  return TVariant(DecodeXmlEntitiesHex(r.substr(0, e)));
}
