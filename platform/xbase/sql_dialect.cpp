/*
 * Splits a statement's text into tokens and rebuilds it as SQLite text. Tokenize sorts each span
 * of the text into one token kind: blanks, words, quoted identifiers, string literals, numbers,
 * :parameters or symbols. TranslateTokens then walks the tokens once in order. It writes blanks as
 * one space, upper-cases parameter names, double-quotes identifiers and maps CAST type words
 * through SqliteType. It decides each "+" with TranslatePlus, which reads the caller's map of text
 * columns keyed by upper-case name.
 */
#include "platform/xbase/sql_dialect.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace xbase {
namespace {

// A word or a quoted identifier that names a text column, or a string literal.
bool IsTextOperand(const TSqlToken& t, const std::map<std::string, bool>& char_columns) {
  if (t.type == TSqlToken::T::String) return true;
  if (t.type != TSqlToken::T::Word && t.type != TSqlToken::T::Quoted) return false;
  // The map is keyed in upper case, so "nome" and "NOME" find the same entry; a column missing
  // from the map, or mapped to false, is not text.
  auto it = char_columns.find(UpperSql(t.text));
  return it != char_columns.end() && it->second;
}

// The dialect's CAST types become SQLite's; any other word stays.
std::string SqliteType(const std::string& word) {
  std::string up = UpperSql(word);
  if (up == "SQL_VARCHAR" || up == "SQL_CHAR" || up == "SQL_LONGVARCHAR" || up == "SQL_DATE" ||
      up == "SQL_WVARCHAR")
    return "TEXT";
  if (up == "SQL_INTEGER" || up == "SQL_SMALLINT" || up == "SQL_BIGINT") return "INTEGER";
  if (up == "SQL_NUMERIC" || up == "SQL_DOUBLE" || up == "SQL_FLOAT" || up == "SQL_MONEY" ||
      up == "SQL_DECIMAL")
    return "REAL";
  // Every word token passes through here, so identifiers and keywords come back unchanged, case
  // included.
  return word;
}

// The "+" at tokens[i]: "||" between character operands, else "+" (a "+" with no operand
// before it is unary and stays).
std::string TranslatePlus(const std::vector<TSqlToken>& tokens, size_t i,
                          const std::map<std::string, bool>& char_columns) {
  // Neighbours, skipping blanks.
  size_t p = i, n = i + 1;
  while (p > 0 && tokens[p - 1].type == TSqlToken::T::Space) --p;
  while (n < tokens.size() && tokens[n].type == TSqlToken::T::Space) ++n;
  // Only blanks precede the "+", so nothing stands to its left and it is unary.
  if (p == 0) return "+";
  const TSqlToken& l = tokens[p - 1];
  static const std::set<std::string> keywords = {
      "SELECT", "WHERE", "AND",     "OR",   "NOT",    "ON",       "BY", "WHEN", "THEN", "ELSE",
      "HAVING", "IN",    "BETWEEN", "CASE", "RETURN", "DISTINCT", "AS", "IS",   "LIKE"};
  // The left token must be one that can end a value. In "SELECT +1" the left is the keyword
  // SELECT, so the "+" stays unary; in "A + 1" the left is a plain word, so it is binary.
  bool binary = l.type == TSqlToken::T::String || l.type == TSqlToken::T::Number ||
                l.type == TSqlToken::T::Param || l.type == TSqlToken::T::Quoted ||
                (l.type == TSqlToken::T::Symbol && l.text == ")") ||
                (l.type == TSqlToken::T::Word && !keywords.count(UpperSql(l.text)));
  if (!binary) return "+";
  bool left = IsTextOperand(l, char_columns);
  // Example: with NOME mapped to true, "NOME + 'X'" is text on both sides; with SALARIO mapped to
  // false, "SALARIO + 1" is text on neither side.
  bool right = n < tokens.size() && IsTextOperand(tokens[n], char_columns);
  // "alias.COLUMN": the word after the dot decides.
  if (n + 2 < tokens.size() && tokens[n + 1].text == "." &&
      IsTextOperand(tokens[n + 2], char_columns))
    right = true;
  // One text side is enough: "'A' + 1" becomes "'A' || 1".
  return (left || right) ? "||" : "+";
}

}  // namespace

std::string UpperSql(std::string s) {
  // The byte is cast to unsigned char before toupper, since passing a negative char to toupper is
  // undefined.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string QuoteIdent(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    // An embedded quote is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::vector<TSqlToken> Tokenize(const std::string& s) {
  std::vector<TSqlToken> out;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    // A run of blanks, carriage returns and newlines included, is one token, later written as a
    // single space.
    if (std::isspace(static_cast<unsigned char>(c))) {
      size_t st = i;
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      out.push_back({TSqlToken::T::Space, s.substr(st, i - st)});
    } else if (c == '\'') {
      size_t st = i++;
      while (i < s.size()) {
        // A doubled quote inside a literal is an escaped quote and does not end it. The token
        // keeps its enclosing quotes and is copied verbatim later; an unclosed literal runs to the
        // end of the text.
        if (s[i] == '\'' && i + 1 < s.size() && s[i + 1] == '\'') {
          i += 2;
        } else if (s[i] == '\'') {
          ++i;
          break;
        } else {
          ++i;
        }
      }
      out.push_back({TSqlToken::T::String, s.substr(st, i - st)});
    } else if (c == '"' || c == '[' || c == '`') {
      char close = c == '[' ? ']' : c;
      size_t end = s.find(close, i + 1);
      if (end == std::string::npos) end = s.size() - 1;
      // The token text leaves out the delimiters; "[x]", "`x`" and "\"x\"" all yield x.
      out.push_back({TSqlToken::T::Quoted, s.substr(i + 1, end - i - 1)});
      i = end + 1;
    } else if (c == ':' && i + 1 < s.size() &&
               (std::isalpha(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '_')) {
      // ":" starts a parameter only before a letter or underscore, so ":1" or "::" fall through to
      // symbols. The stored name omits the colon.
      size_t st = ++i;
      while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
      out.push_back({TSqlToken::T::Param, s.substr(st, i - st)});
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t st = i;
      while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
      out.push_back({TSqlToken::T::Number, s.substr(st, i - st)});
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
               static_cast<unsigned char>(c) >= 0x80) {
      size_t st = i;
      while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' ||
                              static_cast<unsigned char>(s[i]) >= 0x80)) {
        ++i;
      }
      out.push_back({TSqlToken::T::Word, s.substr(st, i - st)});
    } else {
      std::string sym(1, c);
      ++i;
      if (i < s.size()) {
        std::string two = sym + s[i];
        // Only these pairs join; any other character stays a symbol of its own, so "+=" gives "+"
        // then "=".
        if (two == "<>" || two == "<=" || two == ">=" || two == "!=" || two == "||" ||
            two == "==") {
          sym = two;
          ++i;
        }
      }
      out.push_back({TSqlToken::T::Symbol, sym});
    }
  }
  return out;
}

std::string TranslateTokens(const std::vector<TSqlToken>& tokens,
                            const std::map<std::string, bool>& char_columns,
                            std::vector<std::string>* params) {
  std::string out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const TSqlToken& t = tokens[i];
    switch (t.type) {
      case TSqlToken::T::Space:
        // String literals are whole tokens, so the blanks inside them are kept.
        out += ' ';
        break;
      case TSqlToken::T::Param: {
        std::string up = UpperSql(t.text);
        // Names are de-duplicated in order of first use. ":a = :A or :b" yields params {A, B}, and
        // both :a and :A are written as :A, so one binding serves them.
        if (std::find(params->begin(), params->end(), up) == params->end()) params->push_back(up);
        out += ":" + up;
        break;
      }
      case TSqlToken::T::Quoted:
        // Identifiers in brackets or backticks also come out double-quoted.
        out += QuoteIdent(t.text);
        break;
      case TSqlToken::T::Word:
        out += SqliteType(t.text);
        break;
      case TSqlToken::T::Symbol:
        if (t.text == "+") {
          out += TranslatePlus(tokens, i, char_columns);
        } else {
          out += t.text;
        }
        break;
      // String literals and numbers are copied as written.
      default:
        out += t.text;
        break;
    }
  }
  return out;
}

}  // namespace xbase
