/*
 * Parses xBase key and filter expressions into a tree and evaluates it against raw record bytes.
 * TLexer splits the text into tokens, and TExprParser builds TNode trees by recursive descent,
 * from loosest to tightest: OR, AND, NOT, one comparison, + and -, * / and %, unary sign, and
 * primary terms. Field names are resolved to indexes in the caller's field list, and string
 * literals are converted into code-page bytes. TEvaluator walks the tree for one record. Parse
 * also describes a chain of parts joined by "+" so that composite seeks can build keys part by
 * part.
 */
#include "platform/xbase/expression.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>

#include "platform/xbase/errors.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/value.h"

namespace xbase {

struct TExpression::TNode {
  // Field nodes carry an index into fields_; Literal nodes a value; Unary, Binary and Func nodes
  // carry op and their operands in args.
  enum class TKind { Field, Literal, Unary, Binary, Func };
  TKind kind;
  int field = -1;
  TExprValue literal;
  std::string op;  // operator or function name (upper case)
  std::vector<std::unique_ptr<TNode>> args;
};

namespace {

using TNode = TExpression::TNode;

struct TToken {
  enum class T { End, Ident, Number, String, Op, LParen, RParen, Comma };
  T type = T::End;
  std::string text;
};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

class TLexer {
 public:
  explicit TLexer(std::string_view s) : s_(s) {}

  std::vector<TToken> All() {
    std::vector<TToken> out;
    // '[' opens a string only where an operand may start: at the beginning, or after an operator,
    // '(' or ','. After any other token it is an error.
    bool operand_expected = true;
    while (true) {
      TToken t = Next(operand_expected);
      out.push_back(t);
      if (t.type == TToken::T::End) break;
      operand_expected =
          t.type == TToken::T::Op || t.type == TToken::T::LParen || t.type == TToken::T::Comma;
    }
    return out;
  }

 private:
  TToken Next(bool operand_expected) {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    TToken t;
    if (i_ >= s_.size()) return t;
    char c = s_[i_];
    // The string runs to the first matching closer; there is no escape, so a quote of the same
    // kind cannot appear inside it.
    if (c == '\'' || c == '"' || (c == '[' && operand_expected)) {
      char close = c == '[' ? ']' : c;
      size_t end = s_.find(close, i_ + 1);
      if (end == std::string_view::npos) Fail("texto sem fechamento");
      t.type = TToken::T::String;
      t.text = std::string(s_.substr(i_ + 1, end - i_ - 1));
      i_ = end + 1;
      return t;
    }
    // A run of digits and dots is taken whole, and ".5" counts as a number because a digit follows
    // the dot; ParseNumber judges the result.
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '.' && i_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))) {
      size_t st = i_;
      while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.'))
        ++i_;
      t.type = TToken::T::Number;
      t.text = std::string(s_.substr(st, i_ - st));
      return t;
    }
    // Dotted words become operators (.AND., .OR., .NOT.) or logical constants, which are kept with
    // their dots as identifiers; any other dotted word is an error.
    if (c == '.') {
      size_t end = s_.find('.', i_ + 1);
      if (end != std::string_view::npos) {
        std::string word = Upper(std::string(s_.substr(i_ + 1, end - i_ - 1)));
        if (word == "AND" || word == "OR" || word == "NOT" || word == "T" || word == "F" ||
            word == "Y" || word == "N") {
          i_ = end + 1;
          if (word == "T" || word == "F" || word == "Y" || word == "N") {
            t.type = TToken::T::Ident;
            t.text = "." + word + ".";
          } else {
            t.type = TToken::T::Op;
            t.text = word;
          }
          return t;
        }
      }
      Fail("símbolo inesperado '.'");
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t st = i_;
      while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
        ++i_;
      std::string word(s_.substr(st, i_ - st));
      // "alias->field": keep the field only.
      size_t save = i_;
      while (i_ < s_.size() && s_[i_] == ' ') ++i_;
      // "CLI->NOME" and "CLI -> NOME" both yield NOME; without an arrow, the position goes back to
      // the end of the word.
      if (i_ + 1 < s_.size() && s_[i_] == '-' && s_[i_ + 1] == '>') {
        i_ += 2;
        while (i_ < s_.size() && s_[i_] == ' ') ++i_;
        size_t st2 = i_;
        while (i_ < s_.size() &&
               (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
          ++i_;
        word = std::string(s_.substr(st2, i_ - st2));
      } else {
        i_ = save;
      }
      t.type = TToken::T::Ident;
      t.text = Upper(word);
      return t;
    }
    ++i_;
    switch (c) {
      case '(':
        t.type = TToken::T::LParen;
        return t;
      case ')':
        t.type = TToken::T::RParen;
        return t;
      case ',':
        t.type = TToken::T::Comma;
        return t;
      default:
        break;
    }
    t.type = TToken::T::Op;
    t.text = std::string(1, c);
    if (i_ < s_.size()) {
      std::string two = t.text + s_[i_];
      if (two == "==" || two == "<>" || two == "<=" || two == ">=" || two == "!=" || two == "**") {
        t.text = two;
        ++i_;
      }
    }
    // "#" and "!=" both become "<>", and a lone "!" becomes NOT, so the parser sees one spelling
    // for each.
    if (t.text == "#" || t.text == "!=") t.text = "<>";
    if (t.text == "!") t.text = "NOT";
    static const std::string ops = "+-*/%=<>$^";
    // Single-character tokens outside this set fail at once rather than reaching the parser.
    if (t.text.size() == 1 && ops.find(t.text[0]) == std::string::npos && t.text != "NOT") {
      Fail("símbolo inesperado '" + t.text + "'");
    }
    return t;
  }

  [[noreturn]] void Fail(const std::string& why) {
    throw EIndexError("expressão xBase não suportada (" + why + "): " + std::string(s_));
  }

  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

class TExprParser {
 public:
  TExprParser(TExpression& e, std::string_view text) : e_(e), text_(text) {
    tokens_ = TLexer(text).All();
  }

  std::unique_ptr<TNode> ParseAll() {
    auto n = Or();
    if (Peek().type != TToken::T::End) Fail("texto após o fim da expressão");
    return n;
  }

 private:
  const TToken& Peek() const { return tokens_[pos_]; }
  TToken Take() { return tokens_[pos_++]; }
  // Compares the whole token text, so "=" never matches a "==" token.
  bool IsOp(const char* op) const { return Peek().type == TToken::T::Op && Peek().text == op; }

  [[noreturn]] void Fail(const std::string& why) {
    throw EIndexError("expressão xBase não suportada (" + why + "): " + std::string(text_));
  }

  static std::unique_ptr<TNode> Make(TNode::TKind k, std::string op = {}) {
    auto n = std::make_unique<TNode>();
    n->kind = k;
    n->op = std::move(op);
    return n;
  }

  std::unique_ptr<TNode> Binary(std::string op, std::unique_ptr<TNode> l,
                                std::unique_ptr<TNode> r) {
    auto n = Make(TNode::TKind::Binary, std::move(op));
    n->args.push_back(std::move(l));
    n->args.push_back(std::move(r));
    return n;
  }

  std::unique_ptr<TNode> Or() {
    auto l = And();
    while (IsOp("OR")) {
      Take();
      l = Binary("OR", std::move(l), And());
    }
    return l;
  }
  std::unique_ptr<TNode> And() {
    auto l = Not();
    while (IsOp("AND")) {
      Take();
      l = Binary("AND", std::move(l), Not());
    }
    return l;
  }
  std::unique_ptr<TNode> Not() {
    if (IsOp("NOT")) {
      Take();
      auto n = Make(TNode::TKind::Unary, "NOT");
      n->args.push_back(Not());
      return n;
    }
    return Compare();
  }
  std::unique_ptr<TNode> Compare() {
    auto l = Additive();
    // Only one comparison is taken at a level, so in "A = B = C" the second "=" is left unconsumed
    // and raises an error in the caller.
    static const char* ops[] = {"=", "==", "<>", "<", ">", "<=", ">=", "$"};
    for (const char* op : ops) {
      if (IsOp(op)) {
        Take();
        return Binary(op, std::move(l), Additive());
      }
    }
    return l;
  }
  std::unique_ptr<TNode> Additive() {
    auto l = Term();
    while (IsOp("+") || IsOp("-")) {
      std::string op = Take().text;
      l = Binary(op, std::move(l), Term());
    }
    return l;
  }
  std::unique_ptr<TNode> Term() {
    auto l = Unary();
    while (IsOp("*") || IsOp("/") || IsOp("%")) {
      std::string op = Take().text;
      l = Binary(op, std::move(l), Unary());
    }
    return l;
  }
  std::unique_ptr<TNode> Unary() {
    // Minus binds tighter than * and /: "-A*B" parses as NEG(A)*B. A leading plus is dropped.
    if (IsOp("-")) {
      Take();
      auto n = Make(TNode::TKind::Unary, "NEG");
      n->args.push_back(Unary());
      return n;
    }
    if (IsOp("+")) {
      Take();
      return Unary();
    }
    return Primary();
  }
  std::unique_ptr<TNode> Primary() {
    TToken t = Take();
    switch (t.type) {
      case TToken::T::String: {
        auto n = Make(TNode::TKind::Literal);
        // Literals are held in the page's bytes, so they compare directly with raw field contents.
        n->literal = TExprValue::Char(e_.page_->FromUTF8(t.text));
        return n;
      }
      case TToken::T::Number: {
        auto n = Make(TNode::TKind::Literal);
        n->literal = TExprValue::Num(ParseNumber(t.text));
        return n;
      }
      case TToken::T::LParen: {
        auto n = Or();
        if (Take().type != TToken::T::RParen) Fail("falta ')'");
        return n;
      }
      case TToken::T::Ident:
        break;
      default:
        Fail("termo esperado");
    }
    if (t.text == ".T." || t.text == ".Y." || t.text == ".F." || t.text == ".N.") {
      auto n = Make(TNode::TKind::Literal);
      n->literal = TExprValue::Logic(t.text == ".T." || t.text == ".Y.");
      return n;
    }
    // An identifier followed by '(' is always a function call, even when a field has the same
    // name.
    if (Peek().type == TToken::T::LParen) {
      Take();
      auto n = Make(TNode::TKind::Func, t.text);
      // An empty argument list is accepted here; CheckFunction then enforces each function's own
      // count.
      if (Peek().type != TToken::T::RParen) {
        while (true) {
          n->args.push_back(Or());
          if (Peek().type == TToken::T::Comma) {
            Take();
            continue;
          }
          break;
        }
      }
      if (Take().type != TToken::T::RParen) Fail("falta ')'");
      CheckFunction(*n);
      return n;
    }
    const auto& fields = *e_.fields_;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].name == t.text) {
        auto n = Make(TNode::TKind::Field);
        n->field = static_cast<int>(i);
        // Memo fields hold only a pointer in the record, so they are rejected.
        if (fields[i].IsMemo()) Fail("campo memo " + t.text);
        // Each field used is listed once, in the order it first appears.
        if (std::find(e_.fields_used_.begin(), e_.fields_used_.end(), n->field) ==
            e_.fields_used_.end()) {
          e_.fields_used_.push_back(n->field);
        }
        return n;
      }
    }
    Fail("campo desconhecido " + t.text);
  }

  void CheckFunction(const TNode& n) {
    struct TSig {
      const char* name;
      size_t min, max;
    };
    // Minimum and maximum argument counts for each supported function; SUBS is a second name for
    // SUBSTR.
    static const TSig sigs[] = {
        {"UPPER", 1, 1}, {"LOWER", 1, 1},   {"STR", 1, 3},    {"DTOS", 1, 1},    {"DTOC", 1, 2},
        {"LEFT", 2, 2},  {"RIGHT", 2, 2},   {"SUBSTR", 2, 3}, {"ALLTRIM", 1, 1}, {"TRIM", 1, 1},
        {"RTRIM", 1, 1}, {"LTRIM", 1, 1},   {"PADL", 2, 3},   {"PADR", 2, 3},    {"VAL", 1, 1},
        {"IIF", 3, 3},   {"DELETED", 0, 0}, {"EMPTY", 1, 1},  {"YEAR", 1, 1},    {"MONTH", 1, 1},
        {"DAY", 1, 1},   {"CTOD", 1, 1},    {"RECNO", 0, 0},  {"SUBS", 2, 3}};
    for (const auto& s : sigs) {
      if (n.op == s.name) {
        if (n.args.size() < s.min || n.args.size() > s.max) Fail("argumentos de " + n.op);
        return;
      }
    }
    Fail("função " + n.op);
  }

  TExpression& e_;
  std::string_view text_;
  std::vector<TToken> tokens_;
  size_t pos_ = 0;
};

std::string XBaseStr(double v, int length, int decimals) {
  std::string s = FormatFixed(v, decimals);
  // Right-aligns the formatted number in length: a 4-character text in length 6 gets two leading
  // spaces, and text longer than length becomes all '*'.
  if (static_cast<int>(s.size()) > length) return std::string(length, '*');
  return std::string(length - s.size(), ' ') + s;
}

struct TEvaluator {
  const TExpression& e;
  // Raw record bytes; byte 0 is the deletion flag.
  const char* record;
  uint32_t recno;

  std::string CaseMap(const std::string& s, bool upper) const {
    std::string out = s;
    for (char& c : out) {
      auto b = static_cast<unsigned char>(c);
      if (b < 0x80) {
        c = static_cast<char>(upper ? std::toupper(b) : std::tolower(b));
      } else {
        // Accented letters follow the code page (ç → Ç in CP850).
        std::string utf = e.page_->ToUTF8(std::string(1, c));
        std::wstring ws;
        size_t i = 0;
        // Single code point: decode the UTF-8 by hand.
        auto u0 = static_cast<unsigned char>(utf[0]);
        char32_t cp = u0;
        if (u0 >= 0xE0 && utf.size() >= 3) {
          cp = ((u0 & 0x0F) << 12) | ((utf[1] & 0x3F) << 6) | (utf[2] & 0x3F);
        } else if (u0 >= 0xC0 && utf.size() >= 2) {
          cp = ((u0 & 0x1F) << 6) | (utf[1] & 0x3F);
        }
        (void)i;
        (void)ws;
        // Latin-1 letters, independent of the C library's locale.
        char32_t mapped = cp;
        // The multiplication sign (0xD7) and division sign (0xF7) sit inside these ranges but are
        // not letters, so they are excluded.
        if (upper && cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) mapped = cp - 0x20;
        if (!upper && cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) mapped = cp + 0x20;
        if (mapped != cp) {
          std::string enc;
          if (mapped < 0x800) {
            enc.push_back(static_cast<char>(0xC0 | (mapped >> 6)));
            enc.push_back(static_cast<char>(0x80 | (mapped & 0x3F)));
          } else {
            enc.push_back(static_cast<char>(0xE0 | (mapped >> 12)));
            enc.push_back(static_cast<char>(0x80 | ((mapped >> 6) & 0x3F)));
            enc.push_back(static_cast<char>(0x80 | (mapped & 0x3F)));
          }
          std::string back = e.page_->FromUTF8(enc);
          // The byte is replaced only when the mapped letter exists in the page as a single byte;
          // otherwise it stays as it was.
          if (back.size() == 1 && back[0] != '?') c = back[0];
        }
      }
    }
    return out;
  }

  [[noreturn]] void Fail(const std::string& why) const {
    throw EIndexError("expressão xBase não pode ser calculada (" + why + "): " + e.text_);
  }

  // Num, Str, DateOf and Bool evaluate a node and raise EIndexError when its type differs from the
  // one wanted.
  double Num(const TNode& n) const {
    TExprValue v = Eval(n);
    if (v.type != TExprValue::TType::Num) Fail("número esperado");
    return v.n;
  }
  std::string Str(const TNode& n) const {
    TExprValue v = Eval(n);
    if (v.type != TExprValue::TType::Char) Fail("texto esperado");
    return v.s;
  }
  double DateOf(const TNode& n) const {
    TExprValue v = Eval(n);
    if (v.type != TExprValue::TType::Date) Fail("data esperada");
    return v.n;
  }
  bool Bool(const TNode& n) const {
    TExprValue v = Eval(n);
    if (v.type != TExprValue::TType::Logic) Fail("valor lógico esperado");
    return v.b;
  }

  static int Compare(const TExprValue& a, const TExprValue& b, bool exact) {
    if (a.type == TExprValue::TType::Char) {
      std::string_view l = a.s, r = b.s;
      if (!exact) {
        // SET EXACT OFF: the right side only has to be a prefix.
        if (r.size() <= l.size() && l.compare(0, r.size(), r) == 0) return 0;
      } else {
        // Exact comparison ignores trailing spaces on both sides: "AB  " == "AB" holds.
        l = TrimRight(l);
        r = TrimRight(r);
      }
      return l < r ? -1 : l > r ? 1 : 0;
    }
    // False sorts before true.
    if (a.type == TExprValue::TType::Logic) return (a.b == b.b) ? 0 : (a.b ? 1 : -1);
    return a.n < b.n ? -1 : a.n > b.n ? 1 : 0;
  }

  TExprValue Eval(const TNode& n) const {
    using TT = TExprValue::TType;
    switch (n.kind) {
      case TNode::TKind::Literal:
        return n.literal;
      case TNode::TKind::Field: {
        const TFieldDef& f = (*e.fields_)[n.field];
        switch (f.type) {
          case 'N':
          case 'F':
          case 'I':
          case 'Y':
          case 'B':
            return TExprValue::Num(FieldNumber(f, record, false));
          case 'D':
          case 'T':
            return TExprValue::Date(FieldDate(f, record, false));
          case 'L':
            return TExprValue::Logic(FieldLogic(f, record));
          default:
            // Character and other types give the field's raw bytes, padding included.
            return TExprValue::Char(std::string(RawField(f, record)));
        }
      }
      case TNode::TKind::Unary: {
        if (n.op == "NOT") return TExprValue::Logic(!Bool(*n.args[0]));
        return TExprValue::Num(-Num(*n.args[0]));
      }
      case TNode::TKind::Binary:
        return EvalBinary(n);
      case TNode::TKind::Func:
        return EvalFunc(n);
    }
    Fail("nó desconhecido");
    (void)TT::Char;
  }

  TExprValue EvalBinary(const TNode& n) const {
    using TT = TExprValue::TType;
    const std::string& op = n.op;
    // AND and OR skip the right operand once the left decides, so a type error there is never
    // raised.
    if (op == "AND") return TExprValue::Logic(Bool(*n.args[0]) && Bool(*n.args[1]));
    if (op == "OR") return TExprValue::Logic(Bool(*n.args[0]) || Bool(*n.args[1]));
    TExprValue a = Eval(*n.args[0]);
    TExprValue b = Eval(*n.args[1]);
    if (op == "+" || op == "-") {
      if (a.type == TT::Char && b.type == TT::Char) {
        if (op == "+") return TExprValue::Char(a.s + b.s);
        // Character minus moves the left side's trailing spaces to the end: "AB  " - "CD" gives
        // "ABCD  ", keeping the total length of 6.
        std::string_view l = TrimRight(a.s);
        std::string r = std::string(l) + b.s;
        r.resize(a.s.size() + b.s.size(), ' ');
        return TExprValue::Char(r);
      }
      if (a.type == TT::Date && b.type == TT::Num) {
        return TExprValue::Date(op == "+" ? a.n + b.n : a.n - b.n);
      }
      // Date minus date gives a number of days; date plus or minus a number gives a date.
      if (a.type == TT::Date && b.type == TT::Date && op == "-") return TExprValue::Num(a.n - b.n);
      if (a.type == TT::Num && b.type == TT::Num)
        return TExprValue::Num(op == "+" ? a.n + b.n : a.n - b.n);
      Fail("tipos incompatíveis em " + op);
    }
    if (op == "*" || op == "/" || op == "%") {
      if (a.type != TT::Num || b.type != TT::Num) Fail("tipos incompatíveis em " + op);
      if (op == "*") return TExprValue::Num(a.n * b.n);
      // Both / and % raise EIndexError for a zero divisor.
      if (b.n == 0) Fail("divisão por zero");
      if (op == "/") return TExprValue::Num(a.n / b.n);
      return TExprValue::Num(std::fmod(a.n, b.n));
    }
    if (op == "$") {
      if (a.type != TT::Char || b.type != TT::Char) Fail("tipos incompatíveis em $");
      // True when the left text occurs inside the right: "AB" $ "XABY" holds.
      return TExprValue::Logic(b.s.find(a.s) != std::string::npos);
    }
    if (a.type != b.type) Fail("tipos incompatíveis em " + op);
    int c = Compare(a, b, op == "==");
    if (op == "=" || op == "==") return TExprValue::Logic(c == 0);
    if (op == "<>") return TExprValue::Logic(c != 0);
    if (op == "<") return TExprValue::Logic(c < 0);
    if (op == ">") return TExprValue::Logic(c > 0);
    if (op == "<=") return TExprValue::Logic(c <= 0);
    return TExprValue::Logic(c >= 0);
  }

  TExprValue EvalFunc(const TNode& n) const {
    using TT = TExprValue::TType;
    const std::string& f = n.op;
    auto arg = [&](size_t i) -> const TNode& { return *n.args[i]; };
    if (f == "UPPER" || f == "LOWER") return TExprValue::Char(CaseMap(Str(arg(0)), f == "UPPER"));
    if (f == "STR") {
      double v = Num(arg(0));
      // STR defaults to length 10 with no decimals.
      int len = n.args.size() > 1 ? static_cast<int>(Num(arg(1))) : 10;
      int dec = n.args.size() > 2 ? static_cast<int>(Num(arg(2))) : 0;
      return TExprValue::Char(XBaseStr(v, len, dec));
    }
    if (f == "DTOS" || f == "DTOC") {
      double d = DateOf(arg(0));
      // An empty date (0) gives 8 or 10 spaces, so keys keep their width.
      if (d == 0) return TExprValue::Char(std::string(f == "DTOS" ? 8 : 10, ' '));
      int y, m, dd;
      TDateTime(d).DecodeDate(y, m, dd);
      char buf[16];
      if (f == "DTOS") {
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, dd);
      } else {
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", dd, m, y);
      }
      return TExprValue::Char(buf);
    }
    if (f == "LEFT" || f == "RIGHT") {
      std::string s = Str(arg(0));
      // The count is clamped to 0..size, so LEFT("ABC", 9) is "ABC".
      auto k = static_cast<size_t>(std::max(0.0, Num(arg(1))));
      k = std::min(k, s.size());
      return TExprValue::Char(f == "LEFT" ? s.substr(0, k) : s.substr(s.size() - k));
    }
    if (f == "SUBSTR" || f == "SUBS") {
      std::string s = Str(arg(0));
      // Positions count from 1, and a start below 1 counts as 1; a start past the end gives "",
      // and the length is clamped by substr.
      auto start = static_cast<size_t>(std::max(1.0, Num(arg(1))));
      if (start > s.size()) return TExprValue::Char("");
      size_t len =
          n.args.size() > 2 ? static_cast<size_t>(std::max(0.0, Num(arg(2)))) : std::string::npos;
      return TExprValue::Char(s.substr(start - 1, len));
    }
    if (f == "ALLTRIM" || f == "TRIM" || f == "RTRIM" || f == "LTRIM") {
      std::string s = Str(arg(0));
      std::string_view v = s;
      if (f != "LTRIM") v = TrimRight(v);
      if (f == "ALLTRIM" || f == "LTRIM") {
        while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
      }
      return TExprValue::Char(std::string(v));
    }
    if (f == "PADL" || f == "PADR") {
      std::string s = Str(arg(0));
      auto len = static_cast<size_t>(std::max(0.0, Num(arg(1))));
      // The fill is the first character of the third argument; the appended space makes an empty
      // argument give a space.
      char fill = n.args.size() > 2 ? (Str(arg(2)) + " ")[0] : ' ';
      // Text at least len long is cut: PADL keeps the rightmost len characters and PADR the
      // leftmost.
      if (s.size() >= len)
        return TExprValue::Char(f == "PADL" ? s.substr(s.size() - len) : s.substr(0, len));
      std::string pad(len - s.size(), fill);
      return TExprValue::Char(f == "PADL" ? pad + s : s + pad);
    }
    if (f == "VAL") {
      std::string s(Trim(Str(arg(0))));
      size_t k = 0;
      // Only a leading sign, digits and dots are read: "12ABC" gives 12, "ABC" gives 0, and a
      // prefix ParseNumber rejects also gives 0.
      while (k < s.size() && (std::isdigit(static_cast<unsigned char>(s[k])) || s[k] == '.' ||
                              (k == 0 && (s[k] == '-' || s[k] == '+')))) {
        ++k;
      }
      s.resize(k);
      try {
        return TExprValue::Num(s.empty() ? 0 : ParseNumber(s));
      } catch (const EConversionError&) {
        return TExprValue::Num(0);
      }
    }
    // Only the chosen branch is evaluated.
    if (f == "IIF") return Bool(arg(0)) ? Eval(arg(1)) : Eval(arg(2));
    if (f == "DELETED") return TExprValue::Logic(record[0] == '*');
    if (f == "RECNO") return TExprValue::Num(recno);
    if (f == "EMPTY") {
      TExprValue v = Eval(arg(0));
      switch (v.type) {
        case TT::Char:
          return TExprValue::Logic(Trim(v.s).empty());
        case TT::Logic:
          return TExprValue::Logic(!v.b);
        default:
          return TExprValue::Logic(v.n == 0);
      }
    }
    if (f == "YEAR" || f == "MONTH" || f == "DAY") {
      double d = DateOf(arg(0));
      if (d == 0) return TExprValue::Num(0);
      int y, m, dd;
      TDateTime(d).DecodeDate(y, m, dd);
      return TExprValue::Num(f == "YEAR" ? y : f == "MONTH" ? m : dd);
    }
    if (f == "CTOD") {
      try {
        // Text that cannot be read as a date gives the empty date 0 instead of an error.
        return TExprValue::Date(ParseDate(Str(arg(0))).value);
      } catch (const EConversionError&) {
        return TExprValue::Date(0);
      }
    }
    Fail("função " + f);
  }
};

TExpression::~TExpression() = default;

std::shared_ptr<TExpression> TExpression::Parse(std::string_view text,
                                                const std::vector<TFieldDef>& fields,
                                                const TCodePage& page) {
  std::shared_ptr<TExpression> e(new TExpression());
  e->text_ = std::string(Trim(text));
  // Stores the addresses of the field list and the page; both must outlive the expression.
  e->fields_ = &fields;
  e->page_ = &page;
  if (e->text_.empty()) throw EIndexError("expressão xBase vazia");
  TExprParser p(*e, e->text_);
  e->root_ = p.ParseAll();
  // Describe "+" chains of simple parts for composite seeks.
  std::vector<const TNode*> chain;
  // Collects the leaves of the "+" tree from left to right: "A+DTOS(B)+STR(C,5)" gives A, DTOS(B)
  // and STR(C,5).
  std::function<bool(const TNode*)> flatten = [&](const TNode* n) {
    if (n->kind == TNode::TKind::Binary && n->op == "+")
      return flatten(n->args[0].get()) && flatten(n->args[1].get());
    chain.push_back(n);
    return true;
  };
  flatten(e->root_.get());
  std::vector<TPart> parts;
  for (const TNode* n : chain) {
    TPart part;
    if (n->kind == TNode::TKind::Field) {
      part.field = n->field;
      // A bare field has its full field length; DTOS makes 8 bytes, UPPER keeps the field length,
      // and STR uses its literal length or 10.
      part.length = fields[n->field].length;
    } else if (n->kind == TNode::TKind::Func && !n->args.empty() &&
               n->args[0]->kind == TNode::TKind::Field) {
      part.field = n->args[0]->field;
      if (n->op == "DTOS") {
        part.function = 'D';
        part.length = 8;
      } else if (n->op == "UPPER") {
        part.function = 'U';
        part.length = fields[part.field].length;
      } else if (n->op == "STR") {
        part.function = 'S';
        part.length = 10;
        bool literal_args = true;
        for (size_t i = 1; i < n->args.size(); ++i)
          literal_args &= n->args[i]->kind == TNode::TKind::Literal;
        // A leaf that fits no pattern returns early with parts_ left empty, so the expression has
        // no composite description.
        if (!literal_args) return e;
        if (n->args.size() > 1) part.length = static_cast<int>(n->args[1]->literal.n);
        if (n->args.size() > 2) part.decimals = static_cast<int>(n->args[2]->literal.n);
      } else {
        return e;
      }
    } else {
      return e;
    }
    parts.push_back(part);
  }
  e->parts_ = std::move(parts);
  return e;
}

TExprValue TExpression::Evaluate(const char* record, uint32_t recno) const {
  // A new evaluator is built for each call; it keeps no state between records.
  return TEvaluator{*this, record, recno}.Eval(*root_);
}

// Gives the field's index only when the whole expression is one bare field, and -1 otherwise.
int TExpression::SingleField() const {
  return root_ && root_->kind == TNode::TKind::Field ? root_->field : -1;
}

// Finds field names in the text by whole-word search without parsing it, so names inside string
// literals count too. Each field is reported at most once, in the order of the field list.
std::vector<int> FieldsMentioned(std::string_view text, const std::vector<TFieldDef>& fields) {
  std::vector<int> out;
  std::string up = Upper(std::string(text));
  for (size_t i = 0; i < fields.size(); ++i) {
    size_t pos = 0;
    while ((pos = up.find(fields[i].name, pos)) != std::string::npos) {
      // A match must not touch a letter, digit or '_' on either side; with fields COD and CODIGO,
      // "codigo>1" skips COD at 0 and matches CODIGO.
      bool left = pos == 0 ||
                  !(std::isalnum(static_cast<unsigned char>(up[pos - 1])) || up[pos - 1] == '_');
      size_t end = pos + fields[i].name.size();
      bool right = end >= up.size() ||
                   !(std::isalnum(static_cast<unsigned char>(up[end])) || up[end] == '_');
      if (left && right) {
        out.push_back(static_cast<int>(i));
        break;
      }
      pos = end;
    }
  }
  return out;
}

}  // namespace xbase
