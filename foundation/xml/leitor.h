#pragma once
// TLeitor: reads values out of an XML text by plain text search. The owner
// sets Arquivo, narrows it to a group level by level with rExtrai, then
// reads typed fields (rCampo) and attributes (rAtributo) of the current
// group. Absent groups and fields give empty values; only contents that
// cannot be converted raise (EConvertError).
//
// Comments and processing instructions are never read, CDATA content is read
// as text, and a document with a DOCTYPE is refused (EVrexDFeException): see
// texto_para_leitura.h.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/util/variant.h"
#include "foundation/xml/tipo_campo.h"

class TLeitor {
 public:
  static constexpr int kNiveis = 11;  // levels 0 to 10; 0 is the whole document

  TLeitor() : Nivel(kNiveis) {}

  std::string Arquivo;
  // The current group: the last result of rExtrai, or set by the owner.
  std::string Grupo;
  std::vector<std::string> Nivel;

  // The `item`-th (from 1) element `TagInicio` of the text of level
  // nivel - 1, stored as level `nivel` and as Grupo; an empty `TagFim` means
  // `TagInicio`. Not found: empty, and the level is emptied. Searches are
  // case-sensitive; nested elements of the same name are not supported.
  std::string rExtrai(int nivel, std::string_view TagInicio, std::string_view TagFim = {},
                      int item = 1);

  // The next element `TagInicio` of level nivel - 1 from `posicao` (0 for the
  // first), as rExtrai with the item after the one read before; `posicao`
  // moves past it. Reading every item this way is one pass over the level,
  // where counting items from the start again would grow with the square of
  // the text. Level nivel - 1 must not change between the calls.
  std::string rExtraiSeguinte(int nivel, std::string_view TagInicio, std::size_t& posicao);

  // The field `TAG` of Grupo (letter case ignored), typed; a `TAGparada` found
  // before the field means the field belongs to a later group (absent).
  // tcStr: text with entities decoded; tcEsp: raw text; tcInt: integer;
  // dates and times: TDateTime; decimals: float. An absent or empty field
  // gives "" for tcStr/tcEsp and the integer 0 otherwise.
  TVariant rCampo(TpcnTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada = {});

  // The value of an attribute of Grupo; `Atributo` includes its equals sign
  // ("Id="). With `Tag`, the first such attribute after that tag is read.
  TVariant rAtributo(std::string_view Atributo, std::string_view Tag = {});

  // The text of level `nivel` as rExtrai reads it, without a copy of a
  // large document: level 0 is Arquivo itself unless its markup needs
  // resolving. Valid until the reader changes.
  std::string_view TextoDoNivel(int nivel);
  // The element `TagInicio` in `texto`, found as rExtrai finds it (searched
  // before the first closing tag, up to its own closing tag), as a view of
  // `texto`; empty when absent. With `proximo`, where the next item's search
  // starts (npos when no closing tag follows).
  static std::string_view Procura(std::string_view texto, std::string_view TagInicio,
                                  std::string_view TagFim, std::size_t* proximo = nullptr);
  // Empties every text the reader holds, freeing its memory (a reader kept
  // with what it read, once the reading is done).
  void Esvazia();

 private:
  // The text of level `nivel` ready for searching: level 0 follows Arquivo,
  // a level the owner set with raw markup is resolved in place.
  std::string_view NivelLegivel(int nivel);
  const std::string& GrupoLegivel();
  std::string Extrair(int nivel, std::string_view t, std::string_view TagInicio,
                      std::string_view TagFim, std::size_t* proximo);

  // The Arquivo that level 0 was resolved from; level 0 holds a copy only
  // for a text whose markup needed resolving past its start (comments,
  // CDATA); a declaration or comments before the root are skipped in place.
  std::string FFonte;
  bool FNivel0Resolvido = false;  // level 0 is Nivel[0], resolved from FFonte
};
