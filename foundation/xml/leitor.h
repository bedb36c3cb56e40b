#pragma once
// TLeitor: reads values out of an XML text by plain text search. The owner
// sets Arquivo, narrows it to a group level by level with rExtrai, then
// reads typed fields (rCampo) and attributes (rAtributo) of the current
// group. Absent groups and fields give empty values; only contents that
// cannot be converted raise (EConvertError).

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

  // The field `TAG` of Grupo (letter case ignored), typed; a `TAGparada` found
  // before the field means the field belongs to a later group (absent).
  // tcStr: text with entities decoded; tcEsp: raw text; tcInt: integer;
  // dates and times: TDateTime; decimals: float. An absent or empty field
  // gives "" for tcStr/tcEsp and the integer 0 otherwise.
  TVariant rCampo(TpcnTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada = {});

  // The value of an attribute of Grupo; `Atributo` includes its equals sign
  // ("Id="). With `Tag`, the first such attribute after that tag is read.
  TVariant rAtributo(std::string_view Atributo, std::string_view Tag = {});
};
