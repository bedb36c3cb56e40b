/*
 * Parses the answer script line by line into a default section and into sections keyed by lot
 * number or by protocol; each section is a ScriptRules whose unset fields Merge later fills. Each
 * value is split by Tokenize into bare words, commas and quoted texts. ReadAnswer, ReadOccurrence
 * and RequireNumber walk that token list through a shared index, and ExpectEnd rejects anything
 * left over. A ScriptError from a line is rethrown prefixed with "name:line:", and an out-of-range
 * number from stoi is reported the same way. For then layers the lot and protocol sections over
 * the defaults.
 */
#include "script.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace esim {

namespace {

struct Token {
  std::string text;
  bool quoted = false;
};

std::string TrimText(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// Quoted text runs to the next double quote with no escape, so a quoted token cannot contain a
// quote. A bare word stops at whitespace, a comma or a quote, so a"b" gives the word a and the
// quoted b.
std::vector<Token> Tokenize(const std::string& text) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == ',') {
      tokens.push_back({",", false});
      ++i;
    } else if (c == '"') {
      size_t close = text.find('"', i + 1);
      if (close == std::string::npos) throw ScriptError("unterminated quoted text");
      tokens.push_back({text.substr(i + 1, close - i - 1), true});
      i = close + 1;
    } else {
      size_t end = text.find_first_of(" \t\r,\"", i);
      if (end == std::string::npos) end = text.size();
      tokens.push_back({text.substr(i, end - i), false});
      i = end;
    }
  }
  return tokens;
}

// Accepts only a whole, unquoted, non-negative decimal that fits an int: "42" gives 42, while 4x,
// -1 or a quoted 42 give nullopt. from_chars accepts a leading minus, hence the value check.
std::optional<int> Number(const Token& token) {
  if (token.quoted || token.text.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
  if (ec != std::errc{} || end != token.text.data() + token.text.size() || value < 0)
    return std::nullopt;
  return value;
}

// Consumes the token at i only when it is a number, so a failed call throws with i unchanged.
int RequireNumber(const std::vector<Token>& tokens, size_t& i, const char* what) {
  if (i >= tokens.size()) throw ScriptError(std::string("missing ") + what);
  auto value = Number(tokens[i]);
  if (!value)
    throw ScriptError(std::string("expected ") + what + ", found \"" + tokens[i].text + "\"");
  ++i;
  return *value;
}

// [occurrence-code] ["text"]
void ReadOccurrence(const std::vector<Token>& tokens, size_t& i, std::optional<int>& code,
                    std::optional<std::string>& text) {
  // The code is optional: a comma or a quoted token in its place means there is none. Any other
  // bare word must be a number, so "202 abc" fails rather than being skipped.
  if (i < tokens.size() && !tokens[i].quoted && tokens[i].text != ",") {
    code = Number(tokens[i]);
    if (!code)
      throw ScriptError("expected an occurrence code or quoted text, found \"" + tokens[i].text +
                        "\"");
    ++i;
  }
  if (i < tokens.size() && tokens[i].quoted) text = tokens[i++].text;
}

// query decides which words are allowed: 201, cut and 202 only for send, 101 and final only for
// query, the rest for both. A word of the other side falls through to the unknown-answer error.
Answer ReadAnswer(const std::vector<Token>& tokens, size_t& i, bool query) {
  if (i >= tokens.size()) throw ScriptError("missing answer");
  const Token& head = tokens[i++];
  Answer answer;
  if (head.quoted) throw ScriptError("expected an answer, found quoted text");
  const std::string& word = head.text;
  if (!query && word == "201") {
    answer.kind = AnswerKind::kAccept;
    answer.code = 201;
  } else if (!query && word == "cut") {
    answer.kind = AnswerKind::kCut;
    answer.code = 201;
  } else if (!query && word == "202") {
    answer.kind = AnswerKind::kAccept;
    answer.code = 202;
    ReadOccurrence(tokens, i, answer.occurrence_code, answer.text);
  } else if (query && word == "101") {
    answer.kind = AnswerKind::kProcessing;
    answer.code = 1;
    // The seconds after 101 are optional and default to 1: "101 30" sets code 30, while "101,
    // final" leaves 1 because the comma is not a number.
    if (i < tokens.size() && Number(tokens[i])) answer.code = *Number(tokens[i++]);
  } else if (query && word == "final") {
    answer.kind = AnswerKind::kFinal;
  } else if (word == "reject") {
    answer.kind = AnswerKind::kReject;
    answer.code = RequireNumber(tokens, i, "a status code after reject");
    ReadOccurrence(tokens, i, answer.occurrence_code, answer.text);
  } else if (word == "empty") {
    answer.kind = AnswerKind::kEmpty;
  } else if (word == "garbage") {
    answer.kind = AnswerKind::kGarbage;
  } else if (word == "empty-result") {
    answer.kind = AnswerKind::kEmptyResult;
  } else if (word == "http") {
    answer.kind = AnswerKind::kHttp;
    answer.code = RequireNumber(tokens, i, "an HTTP status after http");
    if (answer.code < 200 || answer.code > 599)
      throw ScriptError("HTTP status must be from 200 to 599");
  } else if (word == "close") {
    answer.kind = AnswerKind::kClose;
  } else {
    throw ScriptError("unknown " + std::string(query ? "query" : "send") + " answer \"" + word +
                      "\"");
  }
  return answer;
}

void ExpectEnd(const std::vector<Token>& tokens, size_t i) {
  if (i < tokens.size()) throw ScriptError("unexpected \"" + tokens[i].text + "\"");
}

void ParseSetting(ScriptRules& rules, const std::string& key, const std::string& value) {
  std::vector<Token> tokens = Tokenize(value);
  size_t i = 0;
  if (key == "send") {
    rules.send = ReadAnswer(tokens, i, false);
    ExpectEnd(tokens, i);
  } else if (key == "query") {
    std::vector<Answer> answers;
    answers.push_back(ReadAnswer(tokens, i, true));
    // Query answers form a comma-separated list; "query = 101 5, 101, final" gives three answers.
    // A trailing comma makes ReadAnswer throw "missing answer".
    while (i < tokens.size() && tokens[i].text == "," && !tokens[i].quoted) {
      ++i;
      answers.push_back(ReadAnswer(tokens, i, true));
    }
    ExpectEnd(tokens, i);
    rules.query = std::move(answers);
  } else if (key == "result") {
    if (tokens.size() != 1) throw ScriptError("result takes one of xml, escaped, prefixed");
    if (tokens[0].text == "xml")
      rules.form = ResultForm::kXml;
    else if (tokens[0].text == "escaped")
      rules.form = ResultForm::kEscaped;
    else if (tokens[0].text == "prefixed")
      rules.form = ResultForm::kPrefixed;
    else
      throw ScriptError("result takes one of xml, escaped, prefixed");
  } else if (key.rfind("event ", 0) == 0) {
    std::string which = TrimText(key.substr(6));
    // An all-digit key is a position. "3" and "03" both pass and are stored as "3", so lines for
    // either replace each other. Digits too long for an int make stoi throw out_of_range, which
    // Parse reports as "number out of range". A key starting with ID is kept verbatim as an event
    // Id.
    bool position = !which.empty() && which.find_first_not_of("0123456789") == std::string::npos;
    if (!(position && std::stoi(which) > 0) && which.rfind("ID", 0) != 0)
      throw ScriptError("event takes a position (1, 2, ...) or an event Id (ID...)");
    EventOutcome outcome;
    outcome.code = RequireNumber(tokens, i, "an event result code");
    ReadOccurrence(tokens, i, outcome.occurrence_code, outcome.text);
    ExpectEnd(tokens, i);
    rules.events[position ? std::to_string(std::stoi(which)) : which] = outcome;
  } else {
    throw ScriptError("unknown setting \"" + key + "\"");
  }
}

}  // namespace

// Fields set in over replace those here. Events merge key by key, so an event not named in over
// keeps its earlier outcome, but the query list is replaced whole.
void ScriptRules::Merge(const ScriptRules& over) {
  if (over.send) send = over.send;
  if (!over.query.empty()) query = over.query;
  for (const auto& [key, outcome] : over.events) events[key] = outcome;
  if (over.form) form = over.form;
}

Script Script::Parse(const std::string& text, const std::string& name) {
  Script script;
  // Lines before any header belong to the defaults.
  ScriptRules* current = &script.defaults_;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    try {
      // A '#' outside quotes starts a comment.
      bool quoted = false;
      // Each quote toggles the state, so a # between quotes stays in the value.
      for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) {
          line.resize(i);
          break;
        }
      }
      line = TrimText(line);
      if (line.empty()) continue;
      if (line.front() == '[') {
        if (line.back() != ']') throw ScriptError("section header without ']'");
        std::string header = TrimText(line.substr(1, line.size() - 2));
        if (header == "default") {
          current = &script.defaults_;
        } else if (header.rfind("lot ", 0) == 0) {
          std::string n = TrimText(header.substr(4));
          if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos ||
              std::stoi(n) < 1)
            throw ScriptError("[lot N] takes a send request number from 1");
          // A repeated header for the same lot reopens the same rules, so later lines add to or
          // replace earlier ones.
          current = &script.lots_[std::stoi(n)];
        } else if (header.rfind("protocol ", 0) == 0) {
          std::string protocol = TrimText(header.substr(9));
          if (protocol.empty()) throw ScriptError("[protocol P] takes a protocol number");
          current = &script.protocols_[protocol];
        } else {
          throw ScriptError("unknown section [" + header + "]");
        }
        continue;
      }
      auto equals = line.find('=');
      if (equals == std::string::npos) throw ScriptError("expected key = value");
      std::string key = TrimText(line.substr(0, equals));
      // "event   3" and "event 3" are the same key.
      if (key.rfind("event", 0) == 0 && key.size() > 5 && (key[5] == ' ' || key[5] == '\t'))
        key = "event " + TrimText(key.substr(5));
      // Only the text after the first = is tokenized, so a quoted value may itself contain =.
      ParseSetting(*current, key, line.substr(equals + 1));
    } catch (const ScriptError& e) {
      throw ScriptError(name + ":" + std::to_string(number) + ": " + e.what());
    } catch (const std::out_of_range&) {
      throw ScriptError(name + ":" + std::to_string(number) + ": number out of range");
    }
  }
  return script;
}

Script Script::Load(const std::filesystem::path& path) {
  std::error_code ec;
  // No path configured or no file present gives an empty script, so every answer takes its
  // built-in default.
  if (path.empty() || !std::filesystem::exists(path, ec)) return Script{};
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptError(path.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path.string());
}

// Starts from a copy of the defaults, merges the lot section, then the protocol section, so the
// protocol wins where both set a field. Lot 0 and an empty protocol skip their lookups.
ScriptRules Script::For(int lot, const std::string& protocol) const {
  ScriptRules rules = defaults_;
  if (auto it = lots_.find(lot); lot > 0 && it != lots_.end()) rules.Merge(it->second);
  if (auto it = protocols_.find(protocol); !protocol.empty() && it != protocols_.end())
    rules.Merge(it->second);
  return rules;
}

}  // namespace esim
