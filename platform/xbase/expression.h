#pragma once
// A small xBase expression evaluator for index keys and FOR conditions.
//
// Supported: field names (with an optional "alias->" prefix), string literals
// ('..', "..", [..]), numbers, .T./.F., the operators + - * / % (string "+"
// concatenates, string "-" concatenates moving trailing blanks to the end),
// comparisons = == <> # != < > <= >= $, .AND. .OR. .NOT. !, and the functions
// UPPER LOWER STR DTOS DTOC LEFT RIGHT SUBSTR ALLTRIM TRIM RTRIM LTRIM PADL
// PADR VAL IIF DELETED EMPTY YEAR MONTH DAY CTOD RECNO. Text values are the
// table's code-page bytes, so keys come out exactly as stored in the CDX.
// Anything else fails to parse with EIndexError; the table then refuses
// writes that would change such a key instead of leaving a stale index.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/util/code_page.h"
#include "platform/xbase/dbf_format.h"

namespace xbase {

struct TExprValue {
  enum class TType { Char, Num, Date, Logic };
  TType type = TType::Char;
  std::string s;  // Char: code-page bytes
  double n = 0;   // Num; Date: days since 30/12/1899 (0 = empty)
  bool b = false;

  static TExprValue Char(std::string v) { return {TType::Char, std::move(v), 0, false}; }
  static TExprValue Num(double v) { return {TType::Num, {}, v, false}; }
  static TExprValue Date(double v) { return {TType::Date, {}, v, false}; }
  static TExprValue Logic(bool v) { return {TType::Logic, {}, 0, v}; }
};

class TExpression {
 public:
  struct TNode;

  // Raises EIndexError naming the expression when it is not supported.
  static std::shared_ptr<TExpression> Parse(std::string_view text,
                                            const std::vector<TFieldDef>& fields,
                                            const TCodePage& page);
  ~TExpression();

  TExprValue Evaluate(const char* record, uint32_t recno = 0) const;
  const std::string& Text() const { return text_; }
  // Indexes of the fields the expression reads.
  const std::vector<int>& FieldsUsed() const { return fields_used_; }
  // Field index when the expression is one bare field, else -1.
  int SingleField() const;
  // The parts of a "+" chain, each a bare field or STR/DTOS/UPPER of one
  // field, with the field and the part's width; empty when the expression is
  // of another shape. Used to seek composite keys from field values.
  struct TPart {
    int field = -1;
    char function = 0;  // 0 bare, 'S' STR(field,len,dec), 'D' DTOS, 'U' UPPER
    int length = 0;
    int decimals = 0;
  };
  const std::vector<TPart>& Parts() const { return parts_; }

 private:
  TExpression() = default;
  std::string text_;
  std::unique_ptr<TNode> root_;
  std::vector<int> fields_used_;
  std::vector<TPart> parts_;
  const std::vector<TFieldDef>* fields_ = nullptr;
  const TCodePage* page_ = nullptr;
  friend class TExprParser;
  friend struct TEvaluator;
};

// Field names an expression text mentions (a superset of what it reads),
// for expressions that failed to parse.
std::vector<int> FieldsMentioned(std::string_view text, const std::vector<TFieldDef>& fields);

// Right-justified STR() text, '*' filled when it does not fit.
std::string XBaseStr(double v, int length, int decimals);

}  // namespace xbase
