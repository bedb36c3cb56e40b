// TField: typed reading and writing of one field of the current or edited row.
#include "platform/xbase/table.h"

#include <cmath>

#include "platform/xbase/errors.h"
#include "platform/xbase/field_codec.h"

namespace xbase {

const TFieldDef& TField::Def() const {
  return table_->FieldDefs()[index_];
}

// Each type has its own text form; character fields and any type whose case falls through use the
// right-trimmed bytes converted from the table's code page.
std::string TField::AsString() const {
  const TFieldDef& f = Def();
  const char* rec = table_->CurrentRecord();
  const TCodePage& page = table_->CodePage();
  switch (f.type) {
    case 'N':
    case 'F':
      // The stored digits are trimmed on both sides, so a padded "   12.50" reads "12.50".
      return std::string(Trim(RawField(f, rec)));
    case 'I':
      return std::to_string(static_cast<int64_t>(FieldNumber(f, rec, false)));
    case 'Y':
    case 'B':
      // Only the binary form is formatted as a number here; the other Y and B fields fall through
      // to the text path.
      if (IsBinaryNumeric(f)) return TValue(FieldNumber(f, rec, false)).AsString();
      break;
    case 'D': {
      double d = FieldDate(f, rec, false);
      // Malformed bytes come back as they are, so a date parse of the text
      // fails loudly instead of reading as an empty date.
      if (d == 0) return page.ToUTF8(Trim(RawField(f, rec)));
      return FormatDate(TDateTime(d));
    }
    case 'T': {
      double d = FieldDate(f, rec, false);
      // An unset value reads as ""; a set value reads as "dd/mm/yyyy hh:mm:ss", with the
      // milliseconds dropped.
      if (d == 0) return "";
      int h, m, s, ms;
      TDateTime(d).DecodeTime(h, m, s, ms);
      char buf[16];
      std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", h, m, s);
      return FormatDate(TDateTime(d)) + buf;
    }
    case 'L':
      // A blank value or '?' is treated as unknown and reads as "".
      if (Trim(RawField(f, rec)).empty() || rec[f.offset] == '?') return "";
      return FieldLogic(f, rec) ? "True" : "False";
    default:
      break;
  }
  if (f.IsMemo()) return page.ToUTF8(table_->ReadMemo(f));
  return page.ToUTF8(TrimRight(RawField(f, rec)));
}

int64_t TField::AsInteger() const {
  const TFieldDef& f = Def();
  const char* rec = table_->CurrentRecord();
  if (IsNumericFieldType(f.type))
    return static_cast<int64_t>(std::llround(FieldNumber(f, rec, true)));
  if (f.type == 'D' || f.type == 'T') return static_cast<int64_t>(FieldDate(f, rec, true));
  if (f.type == 'L') return FieldLogic(f, rec) ? 1 : 0;
  return TValue(AsString()).AsInteger();
}

double TField::AsFloat() const {
  const TFieldDef& f = Def();
  const char* rec = table_->CurrentRecord();
  if (IsNumericFieldType(f.type)) return FieldNumber(f, rec, true);
  if (f.type == 'D' || f.type == 'T') return FieldDate(f, rec, true);
  if (f.type == 'L') return FieldLogic(f, rec) ? 1 : 0;
  return ParseNumber(AsString());
}

double TField::AsCurrency() const {
  // Rounds to cents, half away from zero: 3.14159 becomes 314.159, then 314, then 3.14.
  return std::round(AsFloat() * 100.0) / 100.0;
}

TDateTime TField::AsDateTime() const {
  const TFieldDef& f = Def();
  const char* rec = table_->CurrentRecord();
  if (f.type == 'D' || f.type == 'T') return TDateTime(FieldDate(f, rec, true));
  if (IsNumericFieldType(f.type)) return TDateTime(FieldNumber(f, rec, true));
  // The remaining types go through their text, which ParseDate reads as "dd/mm/yyyy".
  return ParseDate(AsString());
}

bool TField::AsBoolean() const {
  const TFieldDef& f = Def();
  if (f.type == 'L') return FieldLogic(f, table_->CurrentRecord());
  if (IsNumericFieldType(f.type)) return AsFloat() != 0;
  return TValue(AsString()).AsBoolean();
}

TValue TField::Value() const {
  const TFieldDef& f = Def();
  // Empty fields of any type other than character and memo give a null TValue; empty character and
  // memo fields give "" as text.
  if (IsEmpty() && f.type != 'C' && !f.IsMemo()) return TValue();
  switch (f.type) {
    case 'N':
    case 'F':
      // Fields with no decimals come back as integers, and the others as doubles.
      if (f.decimals == 0) return TValue(AsInteger());
      return TValue(AsFloat());
    case 'I':
      return TValue(AsInteger());
    case 'Y':
    case 'B':
      if (IsBinaryNumeric(f)) return TValue(AsFloat());
      break;
    case 'D':
    case 'T':
      return TValue(AsDateTime());
    case 'L':
      return TValue::Bool(AsBoolean());
    default:
      break;
  }
  return TValue(AsString());
}

bool TField::IsEmpty() const {
  const TFieldDef& f = Def();
  const char* rec = table_->CurrentRecord();
  if (f.IsMemo()) return table_->ReadMemo(f).empty();
  std::string_view raw = RawField(f, rec);
  // In binary fields a blank byte is part of a value, so only zero bytes count as empty; in text
  // fields, blanks and zero bytes both count as empty.
  bool binary = IsBinaryNumeric(f) || f.type == 'T';
  for (char c : raw) {
    if (binary ? c != '\0' : (c != ' ' && c != '\0')) return false;
  }
  return true;
}

std::string TField::AsBytes() const {
  const TFieldDef& f = Def();
  if (f.IsMemo()) return table_->ReadMemo(f);
  return std::string(RawField(f, table_->CurrentRecord()));
}

void TField::SetAsBytes(std::string_view bytes) {
  const TFieldDef& f = Def();
  char* rec = table_->EditRecord();
  // Memo bytes are kept through the table's SetMemo, without code-page conversion.
  if (f.IsMemo()) {
    table_->SetMemo(index_, std::string(bytes));
    return;
  }
  try {
    PutFieldText(f, rec, bytes);
  } catch (const EConversionError& e) {
    throw EConversionError(std::string(e.what()) + " (tabela " + table_->TableName() + ")");
  }
}

void TField::SetAsString(std::string_view text) {
  SetValue(TValue(text));
}
void TField::SetAsStringTruncated(std::string_view text) {
  SetValue(TValue(text), TTextOverflow::Truncate);
}
void TField::SetAsInteger(int64_t v) {
  SetValue(TValue(v));
}
void TField::SetAsFloat(double v) {
  SetValue(TValue(v));
}
void TField::SetAsCurrency(double v) {
  // The value is rounded to cents before it is stored, in the same way AsCurrency rounds when
  // reading.
  SetValue(TValue(std::round(v * 100.0) / 100.0));
}
void TField::SetAsDateTime(TDateTime v) {
  SetValue(TValue(v));
}
void TField::SetAsBoolean(bool v) {
  SetValue(TValue::Bool(v));
}
void TField::Clear() {
  SetValue(TValue());
}

void TField::SetValue(const TValue& v) {
  // Text longer than a character field raises here; only SetAsStringTruncated passes Truncate.
  SetValue(v, TTextOverflow::Raise);
}

void TField::SetValue(const TValue& v, TTextOverflow overflow) {
  const TFieldDef& f = Def();
  char* rec = table_->EditRecord();
  if (f.IsMemo()) {
    // Memo text is converted from UTF-8 to the table's code page, and the overflow rule does not
    // apply to memos.
    table_->SetMemo(index_, table_->CodePage().FromUTF8(v.AsString()));
    return;
  }
  try {
    PutFieldValue(f, rec, v, table_->CodePage(), overflow);
  } catch (const EConversionError& e) {
    // The conversion error is raised again with the field's name and the table's name added.
    throw EConversionError(std::string(e.what()) + " (campo " + f.name + " da tabela " +
                           table_->TableName() + ")");
  }
}

}  // namespace xbase
