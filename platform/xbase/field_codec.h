#pragma once
// Reading and writing one field's bytes inside a DBF record buffer.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/xbase/dbf_format.h"

class TCodePage;  // foundation/util/code_page.h

namespace xbase {
class TValue;
}  // namespace xbase

namespace xbase {

inline std::string_view RawField(const TFieldDef& f, const char* record) {
  return std::string_view(record + f.offset, f.length);
}

// Numeric value of N F I Y B fields (blank → 0). `strict` raises
// EConversionError for text that is not a number; otherwise it reads as 0.
double FieldNumber(const TFieldDef& f, const char* record, bool strict);
// Days since 30/12/1899 of D and T fields (blank → 0). `strict` raises on
// malformed bytes; otherwise they read as 0.
double FieldDate(const TFieldDef& f, const char* record, bool strict);
bool FieldLogic(const TFieldDef& f, const char* record);
uint32_t FieldMemoBlock(const TFieldDef& f, const char* record, bool binary_pointer);

// How text longer than its field is written: refused (EConversionError: a receipt, a
// protocol or a key must never be stored cut), or cut to the width (display texts only).
// Trailing blanks beyond the width never count.
enum class TTextOverflow { Raise, Truncate };

// Writers. Text is code-page bytes, blank padded.
void PutFieldText(const TFieldDef& f, char* record, std::string_view bytes,
                  TTextOverflow overflow = TTextOverflow::Raise);
// Raises EConversionError when the number does not fit the field.
void PutFieldNumber(const TFieldDef& f, char* record, double v);
void PutFieldDate(const TFieldDef& f, char* record, double days);
void PutFieldLogic(const TFieldDef& f, char* record, bool v);
void PutFieldMemoBlock(const TFieldDef& f, char* record, uint32_t block, bool binary_pointer);
// The bytes of an empty field of this type (blanks or binary zeros).
void BlankField(const TFieldDef& f, char* record);

bool IsBinaryNumeric(const TFieldDef& f);

// N F I Y and B: the types that hold numbers.
bool IsNumericFieldType(char type);
// Writes a typed value into a field of a record buffer (not memos): null blanks it,
// text is converted to the table's code page.
void PutFieldValue(const TFieldDef& f, char* record, const TValue& v, const TCodePage& page,
                   TTextOverflow overflow = TTextOverflow::Raise);

}  // namespace xbase
