#pragma once
// The payroll SQL dialect: its tokens, and the translation of a statement into SQLite's
// dialect (see sql_engine.h for what is translated).

#include <map>
#include <string>
#include <vector>

namespace xbase {

struct TSqlToken {
  enum class T { Space, Word, Quoted, String, Number, Param, Symbol };
  T type;
  std::string text;
};

std::vector<TSqlToken> Tokenize(const std::string& s);

// ASCII upper case (identifiers and parameter names).
std::string UpperSql(std::string s);
// A double-quoted SQLite identifier.
std::string QuoteIdent(const std::string& name);

// The SQLite text of a tokenized statement. `char_columns` tells, per upper-case column
// name, whether the column holds text in every table the statement names (so "+" next to
// it concatenates); `params` receives the parameter names (upper case, without ':') in
// order of first use.
std::string TranslateTokens(const std::vector<TSqlToken>& tokens,
                            const std::map<std::string, bool>& char_columns,
                            std::vector<std::string>* params);

}  // namespace xbase
